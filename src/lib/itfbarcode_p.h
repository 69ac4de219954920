#ifndef ZOLVAR_ITFBARCODE_P_H
#define ZOLVAR_ITFBARCODE_P_H

#include "abstractbarcode.h"

namespace Zolvar {

/** Interleaved 2 of 5: an even count of digits, in pairs of a bar digit and a space digit. */
class ItfBarcode : public AbstractBarcode
{
public:
    ItfBarcode();
    ~ItfBarcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

/** ITF-14: a GTIN-14 as ITF, its check digit computed or verified. */
class Itf14Barcode : public AbstractBarcode
{
public:
    Itf14Barcode();
    ~Itf14Barcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
