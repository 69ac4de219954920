#ifndef ZOLVAR_CODE39BARCODE_P_H
#define ZOLVAR_CODE39BARCODE_P_H

#include "abstractbarcode.h"

#include <QtGlobal>

namespace Zolvar {

class Code39Barcode : public AbstractBarcode
{
public:
    Code39Barcode();
    ~Code39Barcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

/**
 * How many Code 39 characters full ASCII spells @p character (a UTF-16 code unit) with: 1 or 2
 * for ASCII, 0 for what it leaves out.
 */
int code39FullAsciiLength(ushort character);

} // namespace Zolvar

#endif
