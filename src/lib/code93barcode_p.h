/*
 * Draws 7-bit ASCII text as Code 93, through encoding functions the constructor registers.
 */
#ifndef ZOLVAR_CODE93BARCODE_P_H
#define ZOLVAR_CODE93BARCODE_P_H

#include "abstractbarcode.h"

namespace Zolvar {

class Code93Barcode : public AbstractBarcode
{
public:
    Code93Barcode();
    ~Code93Barcode() override;

protected:
    // @p size is ignored.
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
