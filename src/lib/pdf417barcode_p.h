#ifndef ZOLVAR_PDF417BARCODE_P_H
#define ZOLVAR_PDF417BARCODE_P_H

#include "abstractbarcode.h"

namespace Zolvar {

class Pdf417Barcode : public AbstractBarcode
{
public:
    Pdf417Barcode();
    ~Pdf417Barcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
