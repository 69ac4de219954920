#include "qrcodebarcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeoptions_p.h"
#include "barcodeutil_p.h"
#include "encodecheck_p.h"
#include "gs1_p.h"
#include "qrencodeptr_p.h"
#include "qrfnc1_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"

#include <QByteArray>
#include <QString>

#include <qrencode.h>

#include <iterator>
#include <memory>
#include <vector>

using namespace Zolvar;

namespace {

enum {
    QuietZone = 4,
};

// Error-correction levels tried for text, most robust first; the first that fits wins.
static const QRecLevel qr_level_fallback[] = {QR_ECLEVEL_Q, QR_ECLEVEL_M, QR_ECLEVEL_L};

// The level names that the error-correction option takes, in the order of QRecLevel.
static const char qr_level_names[] = "LMQH";

// ECI 26 declares the bytes that follow as UTF-8.
enum {
    EciUtf8 = 26,
    LargestVersion = 40,
};

// What the options ask of the encoder. Without any: any version, the fallback of levels for text
// and level L for binary data, no ECI.
struct QrChoice
{
    int version = 0; // the smallest version; 0 lets the data decide alone
    bool levelFixed = false;
    QRecLevel level = QR_ECLEVEL_L;
    bool eci = false;
    bool valid = true;
};

bool parseLevel(const QString &text, QRecLevel *level)
{
    if (text.size() != 1) {
        return false;
    }
    const char c = text.at(0).toUpper().toLatin1();
    for (int i = 0; i < 4; ++i) {
        if (c == qr_level_names[i]) {
            *level = QRecLevel(i);
            return true;
        }
    }
    return false;
}

// A version in plain decimal digits, "1" to "40"; 0 for anything else.
int parseVersion(const QString &text)
{
    if (text.isEmpty() || text.size() > 2 || text.at(0) == QLatin1Char('0')) {
        return 0;
    }
    int version = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return 0;
        }
        version = version * 10 + (c.unicode() - '0');
    }
    return version <= LargestVersion ? version : 0;
}

QrChoice qrChoice(const BarcodeOptions &options)
{
    QrChoice choice;
    choice.eci = options.eci();
    if (!options.errorCorrection().isEmpty()) {
        choice.levelFixed = true;
        choice.valid = parseLevel(options.errorCorrection(), &choice.level);
    }
    if (!options.symbolSize().isEmpty()) {
        choice.version = parseVersion(options.symbolSize());
        choice.valid = choice.valid && choice.version > 0;
    }
    return choice;
}

// The levels to try, most robust first: the chosen one alone, or the fallback of text.
struct Levels
{
    const QRecLevel *begin;
    const QRecLevel *end;
};
Levels levelsFor(const QrChoice &choice)
{
    if (choice.levelFixed) {
        return {&choice.level, &choice.level + 1};
    }
    return {std::begin(qr_level_fallback), std::end(qr_level_fallback)};
}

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

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Whether the @p size units that @p at gives are UTF-8, strictly (no overlong form, no
// surrogate, nothing beyond U+10FFFF), with at least one character beyond ASCII.
template<typename At>
bool isUtf8BeyondAscii(int size, At at)
{
    bool beyondAscii = false;
    for (int i = 0; i < size;) {
        const unsigned lead = at(i);
        int continuations = 0;
        unsigned low = 0x80; // the range of the first continuation byte
        unsigned high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuations = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuations = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuations = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + continuations >= size) {
            return false; // cut short
        }
        for (int k = 1; k <= continuations; ++k) {
            const unsigned c = at(i + k);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        beyondAscii = true;
        i += continuations + 1;
    }
    return beyondAscii;
}

bool isUtf8BeyondAscii(const QByteArray &bytes)
{
    return isUtf8BeyondAscii(int(bytes.size()),
                             [&bytes](int i) { return unsigned(uchar(bytes.at(i))); });
}

void qrEncodeString(QRcode_ptr &code, const QByteArray &data, const QrChoice &choice)
{
    const Levels levels = levelsFor(choice);
    for (const QRecLevel *level = levels.begin; level != levels.end; ++level) {
        code.reset(QRcode_encodeString(data.constData(), choice.version, *level, QR_MODE_8, 1));
        if (code) {
            return;
        }
    }
}

// One 8-bit segment taken by its length, so NUL bytes are kept, after the ECI header @p eci
// unless it is 0. A version that is too small grows: libqrencode takes it as the smallest.
void qrEncodeSegment(QRcode_ptr &code, const QByteArray &data, int version, QRecLevel level,
                     unsigned eci)
{
    const QRinput_ptr input(QRinput_new2(version, level));
    if (!input) {
        return;
    }
    if (eci != 0 && QRinput_appendECIheader(input.get(), eci) != 0) {
        return;
    }
    if (QRinput_append(input.get(), QR_MODE_8, data.size(),
                       reinterpret_cast<const unsigned char *>(data.constData()))
        != 0) {
        return;
    }
    code.reset(QRcode_encodeInput(input.get()));
}

// Binary data keeps level L unless a level is chosen.
void qrEncodeBinary(QRcode_ptr &code, const QByteArray &data, const QrChoice &choice)
{
    qrEncodeSegment(code, data, choice.version, choice.levelFixed ? choice.level : QR_ECLEVEL_L, 0);
}

// Text beyond ASCII declared as UTF-8, with the same fallback of levels as any text.
void qrEncodeUtf8WithEci(QRcode_ptr &code, const QByteArray &utf8, const QrChoice &choice)
{
    const Levels levels = levelsFor(choice);
    for (const QRecLevel *level = levels.begin; level != levels.end && !code; ++level) {
        qrEncodeSegment(code, utf8, choice.version, *level, EciUtf8);
    }
}

// GS1 QR Code: FNC1 in first position, with the chosen level and version, or the same fallback
// of levels as for any text.
void qrEncodeGs1(QRcode_ptr &code, const QByteArray &elementData, const QrChoice &choice)
{
    const std::vector<QrFnc1::Segment> segments = QrFnc1::gs1Segments(elementData);
    const Levels levels = levelsFor(choice);
    for (const QRecLevel *level = levels.begin; level != levels.end && !code; ++level) {
        code.reset(QrFnc1::encode(segments, *level, choice.version));
    }
}

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    const QrChoice choice = qrChoice(barcode.options());
    if (!choice.valid) {
        return Symbol();
    }
    QRcode_ptr code;
    const QString text = barcode.data();
    if (barcode.options().gs1()) {
        const QByteArray elementData = Gs1::encoderData(barcode);
        if (!elementData.isEmpty()) {
            qrEncodeGs1(code, elementData, choice);
        }
    } else if (!text.isEmpty()) {
        const QByteArray utf8 = BarCodeUtil::trimmedText(text).toUtf8();
        if (choice.eci && !isAscii(utf8)) {
            qrEncodeUtf8WithEci(code, utf8, choice);
        } else if (utf8.contains('\0')) {
            // A NUL would end the string that libqrencode parses and silently drop the rest.
            qrEncodeBinary(code, utf8, choice);
        } else {
            qrEncodeString(code, utf8, choice);
        }
    } else {
        const QByteArray bytes = barcode.byteArrayData();
        if (choice.eci && isUtf8BeyondAscii(bytes)) {
            // What eci() promises holds for the bytes of a text too, which are handed over
            // where the white space around it is to be kept.
            qrEncodeUtf8WithEci(code, bytes, choice);
        } else if (hasControlByte(bytes)) {
            qrEncodeBinary(code, bytes, choice);
        } else {
            qrEncodeString(code, bytes, choice);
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

// The most that QR Code holds under @p options in its largest version: digits, or, for a text
// (or the bytes of one) beyond ASCII that the options declare as UTF-8, the bytes of its one
// 8-bit segment.
qint64 capacity(const BarcodeOptions &options, bool textBeyondAscii)
{
    // Version 40: digits in numeric mode, and the bytes of one 8-bit segment after the 12 bits
    // of an ECI header, at L, M, Q and H.
    static const qint64 digits[] = {7089, 5596, 3993, 3057};
    static const qint64 eciBytes[] = {2952, 2330, 1662, 1272};
    const QrChoice choice = qrChoice(options);
    // Without a chosen level the fallback ends at L.
    const int level = choice.levelFixed ? int(choice.level) : int(QR_ECLEVEL_L);
    return textBeyondAscii && choice.eci ? eciBytes[level] : digits[level];
}

BarcodeOptions::OptionProblem levelProblem(const BarcodeOptions &options)
{
    QRecLevel level = QR_ECLEVEL_L;
    if (!options.errorCorrection().isEmpty() && !parseLevel(options.errorCorrection(), &level)) {
        return unreadableOption(
            BarcodeOptions::ErrorCorrection,
            QStringLiteral("QR Code error correction %1 is not a level; it takes L, M, Q or H")
                .arg(shownOptionValue(options.errorCorrection())));
    }
    return {};
}

BarcodeOptions::OptionProblem versionProblem(const BarcodeOptions &options)
{
    if (!options.symbolSize().isEmpty() && parseVersion(options.symbolSize()) == 0) {
        return unreadableOption(BarcodeOptions::SymbolSize,
                                QStringLiteral("QR Code symbol size %1 is not a version; it takes "
                                               "1 to 40, the smallest version to use")
                                    .arg(shownOptionValue(options.symbolSize())));
    }
    return {};
}

// A text goes trimmed, as UTF-8; bytes as they are, after ECI 26 where the options ask for it
// and they are UTF-8.
bool checkData(DataCheck &check)
{
    EncodeCheckPrivate *d = check.d;
    d->capacity = capacity(check.options, false);
    if (!check.units.isText()) {
        const DataUnits &units = check.units;
        d->length = units.size();
        if (isUtf8BeyondAscii(units.size(), [&units](int i) { return unsigned(units.at(i)); })) {
            d->capacity = capacity(check.options, true);
        }
        return true;
    }
    const QString &text = check.units.text();
    const BarCodeUtil::TextSpan span = check.trimmedText();
    bool beyondAscii = false;
    for (int i = span.first; i < span.last; ++i) {
        const ushort u = text.at(i).unicode();
        beyondAscii = beyondAscii || u >= 0x80;
        if (QChar::isHighSurrogate(u) && i + 1 < span.last && text.at(i + 1).isLowSurrogate()) {
            d->length += 4;
            ++i;
        } else {
            d->length += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        }
    }
    if (beyondAscii) {
        // Declared as UTF-8, such a text goes in one 8-bit segment.
        d->capacity = capacity(check.options, true);
    }
    return true;
}

const OptionRule option_rules[] = {levelProblem, versionProblem};

} // namespace

namespace Zolvar {
extern const SymbologyDescriptor qrCodeSymbology;
const SymbologyDescriptor qrCodeSymbology {
    QRCode,
    "QRCode", // enumName
    "QR Code", // name
    "qrcode", // key
    nullptr, // aliases
    "QR Code", // summary
    AbstractBarcode::TwoDimensions, // dimensions
    BarcodeOptions::ErrorCorrection | BarcodeOptions::SymbolSize | BarcodeOptions::Eci
        | BarcodeOptions::Gs1, // options
    option_rules, // optionRules
    std::size(option_rules), // optionRuleCount
    checkData, // dataRule
    "it takes any text or bytes", // takes
    "", // lengths
    "bytes of UTF-8", // textUnit
    "bytes", // bytesUnit
    createOf<QRCodeBarcode>, // create
    encodeSymbol, // encode
    nullptr, // decorate
    TextDefault::NoText, // text
    {}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

QRCodeBarcode::QRCodeBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
    AbstractBarcodePrivate::get(this)->setSymbology(qrCodeSymbology);
}

QRCodeBarcode::~QRCodeBarcode() = default;

QImage QRCodeBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}
