#ifndef ZOLVAR_EANUPCBARCODE_P_H
#define ZOLVAR_EANUPCBARCODE_P_H

#include "abstractbarcode.h"

namespace Zolvar {

class Symbol;

/** EAN-13's digits in the standard arrangement, when the barcode's options ask for them. */
void decorateEan13(const AbstractBarcode &barcode, Symbol &symbol);

/** EAN-8: seven digits and the check digit. */
class Ean8Barcode : public AbstractBarcode
{
public:
    Ean8Barcode();
    ~Ean8Barcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

/** UPC-A: eleven digits and the check digit, drawn as the EAN-13 number with a leading 0. */
class UpcABarcode : public AbstractBarcode
{
public:
    UpcABarcode();
    ~UpcABarcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

/** UPC-E: the zero-suppressed UPC-A number, six digits whose parities carry the check digit. */
class UpcEBarcode : public AbstractBarcode
{
public:
    UpcEBarcode();
    ~UpcEBarcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
