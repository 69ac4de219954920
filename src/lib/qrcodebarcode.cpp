#include "qrcodebarcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeoptions_p.h"
#include "gs1_p.h"
#include "qrfnc1_p.h"
#include "symbol_p.h"

#include <QByteArray>
#include <QString>

#include <qrencode.h>

#include <memory>
#include <vector>

using namespace Zolvar;

namespace {

enum {
    QuietZone = 4,
};

// Error-correction levels tried for text, most robust first; the first that fits wins.
static const QRecLevel qr_level_fallback[] = {QR_ECLEVEL_Q, QR_ECLEVEL_M, QR_ECLEVEL_L};

struct QRcodeDeleter
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};
struct QRinputDeleter
{
    void operator()(QRinput *input) const { QRinput_free(input); }
};
using QRcode_ptr = std::unique_ptr<QRcode, QRcodeDeleter>;
using QRinput_ptr = std::unique_ptr<QRinput, QRinputDeleter>;

// C control characters other than the white-space bytes 0x09-0x0D.
bool isControlByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x08 || (u >= 0x0E && u <= 0x1F) || u == 0x7F;
}

bool hasControlByte(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (isControlByte(c)) {
            return true;
        }
    }
    return false;
}

void qrEncodeString(QRcode_ptr &code, const QByteArray &data)
{
    for (const QRecLevel level : qr_level_fallback) {
        code.reset(QRcode_encodeString(data.constData(), 0, level, QR_MODE_8, 1));
        if (code) {
            return;
        }
    }
}

// One 8-bit segment taken by its length, so NUL bytes are kept; always level L.
void qrEncodeBinary(QRcode_ptr &code, const QByteArray &data)
{
    const QRinput_ptr input(QRinput_new());
    if (!input) {
        return;
    }
    if (QRinput_append(input.get(), QR_MODE_8, data.size(),
                       reinterpret_cast<const unsigned char *>(data.constData()))
        != 0) {
        return;
    }
    code.reset(QRcode_encodeInput(input.get()));
}

// GS1 QR Code: FNC1 in first position, with the same fallback of levels as for any text.
void qrEncodeGs1(QRcode_ptr &code, const QByteArray &elementData)
{
    const std::vector<QrFnc1::Segment> segments = QrFnc1::gs1Segments(elementData);
    for (const QRecLevel level : qr_level_fallback) {
        code.reset(QrFnc1::encode(segments, level));
        if (code) {
            return;
        }
    }
}

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    QRcode_ptr code;
    const QString text = barcode.data();
    if (barcode.options().gs1()) {
        const QByteArray elementData = Gs1::encoderData(barcode);
        if (!elementData.isEmpty()) {
            qrEncodeGs1(code, elementData);
        }
    } else if (!text.isEmpty()) {
        const QByteArray utf8 = text.trimmed().toUtf8();
        // A NUL would end the string that libqrencode parses and silently drop the rest.
        if (utf8.contains('\0')) {
            qrEncodeBinary(code, utf8);
        } else {
            qrEncodeString(code, utf8);
        }
    } else {
        const QByteArray bytes = barcode.byteArrayData();
        if (hasControlByte(bytes)) {
            qrEncodeBinary(code, bytes);
        } else {
            qrEncodeString(code, bytes);
        }
    }
    if (!code || code->width <= 0 || !code->data) {
        return Symbol();
    }

    const int width = code->width;
    Symbol symbol = Symbol::matrix(width, width, QuietZone);
    if (symbol.isNull()) {
        return symbol;
    }
    // Bit 0 is the module's colour; the other bits say what part of the symbol it is.
    const Symbol::Cells cells {code->data, width, 1, 0x01, false};
    symbol.setRowsFromCells(cells, 0, 0);
    return symbol;
}

} // namespace

QRCodeBarcode::QRCodeBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
    AbstractBarcodePrivate::get(this)->setSymbology(QRCode, encodeSymbol);
}

QRCodeBarcode::~QRCodeBarcode() = default;

QImage QRCodeBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}

QString Zolvar::qrCodeOptionProblem(const BarcodeOptions &options)
{
    Q_UNUSED(options)
    return QString();
}
