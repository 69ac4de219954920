#include "qrcodebarcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeoptions_p.h"
#include "gs1_p.h"
#include "symbol_p.h"

#include <QByteArray>
#include <QString>

#include <qrencode.h>

#include <algorithm>
#include <memory>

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

// The characters of alphanumeric mode. Under FNC1 in first position '%' stands for FNC1 there,
// and a '%' of the data is written twice.
bool isAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '$' || c == '%'
        || c == '*' || c == '+' || c == '-' || c == '.' || c == '/' || c == ':'
        || c == Gs1::Separator;
}

// A run of digits pays for a numeric segment of its own once its 3⅓ bits a digit, against 5½ in
// alphanumeric and 8 in 8-bit mode, outweigh the headers of the segment and of the one after it.
int numericRunWorthIt(bool alphanumeric, bool atAnEnd)
{
    if (alphanumeric) {
        return atAnEnd ? 7 : 13;
    }
    return atAnEnd ? 4 : 6;
}

bool qrAppendGs1Segment(QRinput *input, const QByteArray &segment, bool alphanumeric)
{
    QByteArray bytes;
    QRencodeMode mode = QR_MODE_8;
    if (alphanumeric) {
        mode = QR_MODE_AN;
        for (const char c : segment) {
            bytes += c == Gs1::Separator ? QByteArray("%")
                : c == '%'               ? QByteArray("%%")
                                         : QByteArray(1, c);
        }
    } else {
        // In an 8-bit segment GS itself is the separator.
        bytes = segment;
    }
    return QRinput_append(input, mode, bytes.size(),
                          reinterpret_cast<const unsigned char *>(bytes.constData()))
        == 0;
}

// GS1 QR Code: FNC1 in first position, then the element data in numeric segments for long runs
// of digits and alphanumeric or 8-bit segments between them.
QRinput_ptr qrGs1Input(const QByteArray &elementData, QRecLevel level)
{
    QRinput_ptr input(QRinput_new2(0, level));
    if (!input || QRinput_setFNC1First(input.get()) != 0) {
        return nullptr;
    }
    const bool alphanumeric = std::all_of(elementData.begin(), elementData.end(), isAlphanumeric);
    const int size = int(elementData.size());
    int textStart = 0;
    for (int i = 0; i <= size;) {
        int digitsEnd = i;
        while (digitsEnd < size && elementData.at(digitsEnd) >= '0'
               && elementData.at(digitsEnd) <= '9') {
            ++digitsEnd;
        }
        const bool atAnEnd = i == 0 || digitsEnd == size;
        if (digitsEnd - i >= numericRunWorthIt(alphanumeric, atAnEnd) || i == size) {
            if (i > textStart
                && !qrAppendGs1Segment(input.get(), elementData.mid(textStart, i - textStart),
                                       alphanumeric)) {
                return nullptr;
            }
            if (digitsEnd > i
                && QRinput_append(input.get(), QR_MODE_NUM, digitsEnd - i,
                                  reinterpret_cast<const unsigned char *>(elementData.constData())
                                      + i)
                    != 0) {
                return nullptr;
            }
            textStart = digitsEnd;
        }
        i = digitsEnd == i ? i + 1 : digitsEnd;
    }
    return input;
}

// libqrencode 4.1.1 (Debian 12) takes the FNC1-first flag but then fails to encode anything
// (EINVAL), and a segment of that mode appended instead writes no bits: GS1 QR Code is had only
// from a libqrencode whose flag works, which is tried once.
bool libqrencodeWritesFnc1First()
{
    static const bool works = [] {
        const QRinput_ptr input(QRinput_new());
        static const unsigned char digit = '1';
        if (!input || QRinput_setFNC1First(input.get()) != 0
            || QRinput_append(input.get(), QR_MODE_NUM, 1, &digit) != 0) {
            return false;
        }
        const QRcode_ptr flagged(QRcode_encodeInput(input.get()));
        const QRcode_ptr plain(QRcode_encodeString("1", 0, QR_ECLEVEL_L, QR_MODE_NUM, 1));
        if (!flagged || !plain || flagged->width != plain->width) {
            return bool(flagged);
        }
        // Written at all, the indicator changes the symbol.
        const int cells = flagged->width * flagged->width;
        return !std::equal(flagged->data, flagged->data + cells, plain->data);
    }();
    return works;
}

// The same fallback of levels as for any text.
void qrEncodeGs1(QRcode_ptr &code, const QByteArray &elementData)
{
    for (const QRecLevel level : qr_level_fallback) {
        const QRinput_ptr input = qrGs1Input(elementData, level);
        if (input) {
            code.reset(QRcode_encodeInput(input.get()));
        }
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
    if (options.gs1() && !libqrencodeWritesFnc1First()) {
        return QStringLiteral("QR Code cannot take the GS1 option: this libqrencode writes no "
                              "FNC1 in first position; Code 128, Data Matrix and Aztec have it");
    }
    Q_UNUSED(options)
    return QString();
}
