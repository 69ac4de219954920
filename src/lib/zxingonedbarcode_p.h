#ifndef ZOLVAR_ZXINGONEDBARCODE_P_H
#define ZOLVAR_ZXINGONEDBARCODE_P_H

#include "abstractbarcode.h"
#include "abstractbarcode_p.h"
#include "eanupcbarcode_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"
#include "zxingutil_p.h"

#include <QByteArray>
#include <QString>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <stdexcept>

namespace Zolvar {

/** The barcode type of a linear ZXing format that the library draws, Null for any other. */
constexpr BarcodeType barcodeTypeOf(ZXing::BarcodeFormat format)
{
    return format == ZXing::BarcodeFormat::EAN13 ? EAN13 : Null;
}

/** A linear symbology encoded by ZXing's writer for @p Format. */
template<ZXing::BarcodeFormat Format>
class ZXingOneDBarcode : public AbstractBarcode
{
    static_assert(barcodeTypeOf(Format) != Null, "a format with a barcode type and descriptor");

public:
    ZXingOneDBarcode()
        : AbstractBarcode(AbstractBarcode::OneDimension)
    {
        AbstractBarcodePrivate::get(this)->setSymbology(*symbology(barcodeTypeOf(Format)));
    }
    ~ZXingOneDBarcode() override = default;

    /** The encoder of the format's descriptor. */
    static Symbol encodeSymbol(const AbstractBarcode &barcode)
    {
        const QString text = barcode.data();
        const std::wstring content = text.isEmpty()
            ? ZXingUtil::toStdWString(barcode.byteArrayData())
            : ZXingUtil::toStdWString(text);
        const ZXing::MultiFormatWriter writer(Format);
        try {
            // 1 × 1 asks for the code at its smallest size, quiet zone included.
            const ZXing::BitMatrix matrix = writer.encode(content, 1, 1);
            // The writer centres the code, so the quiet zone is at least the light cells before
            // its first bar on either side.
            int margin = 0;
            while (margin < matrix.width() && !matrix.get(margin, 0)) {
                ++margin;
            }
            return ZXingUtil::toSymbol(matrix, margin);
        } catch (const std::invalid_argument &) {
            return Symbol(); // content the format cannot take
        }
    }

protected:
    QImage paintImage(const QSizeF &size) override
    {
        Q_UNUSED(size)
        return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
    }
};

} // namespace Zolvar

#endif
