#ifndef ZOLVAR_AZTECBARCODE_P_H
#define ZOLVAR_AZTECBARCODE_P_H

#include "abstractbarcode.h"

namespace Zolvar {

class AztecBarcode : public AbstractBarcode
{
public:
    AztecBarcode();
    ~AztecBarcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
