#ifndef ZOLVAR_CODE128BARCODE_P_H
#define ZOLVAR_CODE128BARCODE_P_H

#include "abstractbarcode.h"

namespace Zolvar {

class Code128Barcode : public AbstractBarcode
{
public:
    Code128Barcode();
    ~Code128Barcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
