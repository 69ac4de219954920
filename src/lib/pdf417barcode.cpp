#include "pdf417barcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeoptions_p.h"
#include "symbol_p.h"
#include "zxingutil_p.h"

#include <QByteArray>
#include <QString>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <stdexcept>

using namespace Zolvar;

namespace {

enum {
    // Modules of quiet zone the writer puts inside the matrix.
    Margin = 2,
};

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    const QString text = barcode.data();
    const bool isText = !text.isEmpty();

    // The same wide string as the linear ZXing codes: one element per code point or per byte.
    const std::wstring content =
        isText ? ZXingUtil::toStdWString(text) : ZXingUtil::toStdWString(barcode.byteArrayData());
    const bool beyondLatin1 =
        isText && std::any_of(content.cbegin(), content.cend(), [](wchar_t c) { return c > 0xFF; });

    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::PDF417);
    writer.setMargin(Margin);
    if (!isText) {
        // Raw bytes: without this the writer would pick a text character set for 0–255.
        writer.setEncoding(ZXing::CharacterSet::BINARY);
    } else if (beyondLatin1) {
        // Left to itself this writer only takes Latin-1 text and refuses anything else; UTF-8
        // (announced to readers by an ECI) carries every code point.
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    }
    try {
        // Smaller than any symbol, and wider than high: the writer returns its smallest symbol.
        return ZXingUtil::toSymbol(writer.encode(content, 4, 1), Margin);
    } catch (const std::invalid_argument &) {
        return Symbol();
    }
}

} // namespace

Pdf417Barcode::Pdf417Barcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
    AbstractBarcodePrivate::get(this)->setSymbology(PDF417, encodeSymbol);
}

Pdf417Barcode::~Pdf417Barcode() = default;

QImage Pdf417Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}

QString Zolvar::pdf417OptionProblem(const BarcodeOptions &options)
{
    Q_UNUSED(options)
    return QString();
}
