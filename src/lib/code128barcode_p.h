#ifndef ZOLVAR_CODE128BARCODE_P_H
#define ZOLVAR_CODE128BARCODE_P_H

#include "abstractbarcode.h"
#include "barcodeutil_p.h"

class QByteArray;

namespace Zolvar {

/**
 * Code 128 for 7-bit ASCII content. The code sets A, B and C are chosen by a look-ahead over
 * the data; bytes from 0x80 upward are left out.
 */
class Code128Barcode : public AbstractBarcode
{
public:
    Code128Barcode();
    ~Code128Barcode() override;

    /**
     * The modules of the whole symbol for @p data (start, data, check symbol, stop), 1 for a
     * bar; empty for empty data, null when too long for an image. Depends on nothing but
     * @p data, hence static.
     */
    static ModuleRow encode(const QByteArray &data);
    /**
     * GS1-128: the same for @p elementData, a GS1 element string as Gs1::ElementString::data()
     * gives it, with FNC1 after the start and in place of each separator.
     */
    static ModuleRow encodeGs1(const QByteArray &elementData);

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
