#include "code93barcode_p.h"

#include "barcodeutil_p.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

using namespace Zolvar;

namespace {

struct Code93Symbol
{
    const char *modules;
};

// Code 93 symbols by value: nine modules each, "1" for a bar module.
// clang-format off
static const Code93Symbol code93_symbols[] = {
    {"100010100"}, {"101001000"}, {"101000100"}, {"101000010"}, // 0 1 2 3
    {"100101000"}, {"100100100"}, {"100100010"}, {"101010000"}, // 4 5 6 7
    {"100010010"}, {"100001010"}, {"110101000"}, {"110100100"}, // 8 9 A B
    {"110100010"}, {"110010100"}, {"110010010"}, {"110001010"}, // C D E F
    {"101101000"}, {"101100100"}, {"101100010"}, {"100110100"}, // G H I J
    {"100011010"}, {"101011000"}, {"101001100"}, {"101000110"}, // K L M N
    {"100101100"}, {"100010110"}, {"110110100"}, {"110110010"}, // O P Q R
    {"110101100"}, {"110100110"}, {"110010110"}, {"110011010"}, // S T U V
    {"101101100"}, {"101100110"}, {"100110110"}, {"100111010"}, // W X Y Z
    {"100101110"}, {"111010100"}, {"111010010"}, {"111001010"}, // - . space $
    {"101101110"}, {"101110110"}, {"110101110"}, {"100100110"}, // / + % shift($)
    {"111011010"}, {"111010110"}, {"100110010"}, {"101011110"}, // shift(%) shift(/) shift(+) start/stop
};
// clang-format on
static_assert(sizeof(code93_symbols) / sizeof(code93_symbols[0]) == 48,
              "Code 93 has 48 symbol values");

enum {
    LetterA = 10,
    Space = 38,
    Dollar = 39,
    Percent = 42,
    ShiftDollar = 43,
    ShiftPercent = 44,
    ShiftSlash = 45,
    ShiftPlus = 46,
    StartStop = 47,
    NoShift = -1,
    QuietZone = 10,
    CheckWrapC = 20,
    CheckWrapK = 15,
};

struct Code93AsciiRange
{
    uint first;
    uint last;
    int shift; // NoShift for characters that are a symbol of their own
    int firstValue;
};

// The full-ASCII scheme: consecutive characters map to an optional shift and consecutive values.
// clang-format off
static constexpr Code93AsciiRange code93_ascii_ranges[] = {
    {0x00, 0x00, ShiftPercent, LetterA + 20}, // NUL: U
    {0x01, 0x1A, ShiftDollar,  LetterA},      // A … Z
    {0x1B, 0x1F, ShiftPercent, LetterA},      // A … E
    {0x20, 0x20, NoShift,      Space},
    {0x21, 0x23, ShiftSlash,   LetterA},      // A … C
    {0x24, 0x24, NoShift,      Dollar},
    {0x25, 0x25, NoShift,      Percent},
    {0x26, 0x2A, ShiftSlash,   LetterA + 5},  // F … J
    {0x2B, 0x2B, NoShift,      41},           // +
    {0x2C, 0x2C, ShiftSlash,   LetterA + 11}, // L
    {0x2D, 0x2D, NoShift,      36},           // -
    {0x2E, 0x2E, NoShift,      37},           // .
    {0x2F, 0x2F, NoShift,      40},           // /
    {0x30, 0x39, NoShift,      0},            // digits
    {0x3A, 0x3A, ShiftSlash,   LetterA + 25}, // Z
    {0x3B, 0x3F, ShiftPercent, LetterA + 5},  // F … J
    {0x40, 0x40, ShiftPercent, LetterA + 21}, // V
    {0x41, 0x5A, NoShift,      LetterA},      // upper-case letters
    {0x5B, 0x5F, ShiftPercent, LetterA + 10}, // K … O
    {0x60, 0x60, ShiftPercent, LetterA + 22}, // W
    {0x61, 0x7A, ShiftPlus,    LetterA},      // A … Z
    {0x7B, 0x7F, ShiftPercent, LetterA + 15}, // P … T
};
// clang-format on

constexpr bool asciiRangesCoverAscii()
{
    uint next = 0;
    for (const Code93AsciiRange &range : code93_ascii_ranges) {
        if (range.first != next || range.last < range.first) {
            return false;
        }
        next = range.last + 1;
    }
    return next == 0x80;
}
static_assert(asciiRangesCoverAscii(), "every 7-bit character has exactly one range");

QList<int> codesForChar(uint c)
{
    for (const Code93AsciiRange &range : code93_ascii_ranges) {
        if (c >= range.first && c <= range.last) {
            const int value = range.firstValue + int(c - range.first);
            if (range.shift == NoShift) {
                return {value};
            }
            return {range.shift, value};
        }
    }
    return {};
}

int checksum(const QList<int> &codes, int wrap)
{
    const int n = codes.size();
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        sum = (sum + codes.at(i) * (((n - 1 - i) % wrap) + 1)) % 47;
    }
    return sum;
}

QList<bool> sequenceForID(int id)
{
    if (id < 0 || id >= int(sizeof(code93_symbols) / sizeof(code93_symbols[0]))) {
        qWarning("Code93Barcode::sequenceForID called with unknown ID");
        return {};
    }
    return BarCodeUtil::barSequence(code93_symbols[id].modules);
}

} // namespace

Code93Barcode::Code93Barcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{ }

Code93Barcode::~Code93Barcode() = default;

QImage Code93Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)

    // The length is passed on so that a NUL byte stays a character.
    const QByteArray bytes = byteArrayData();
    const QString text =
        data().isEmpty() ? QString::fromLatin1(bytes.constData(), bytes.size()) : data();

    QList<int> values;
    for (const QChar c : text) {
        values.append(codesForChar(c.unicode()));
    }
    values.append(checksum(values, CheckWrapC));
    // K covers C as well.
    values.append(checksum(values, CheckWrapK));

    QList<bool> modules = sequenceForID(StartStop);
    for (const int value : qAsConst(values)) {
        modules.append(sequenceForID(value));
    }
    modules.append(sequenceForID(StartStop));
    // The termination bar closes the last space of the stop symbol.
    modules.append(true);

    const QRgb foreground = foregroundColor().rgba();
    QImage image(modules.size() + 2 * QuietZone, 1, QImage::Format_ARGB32);
    image.fill(backgroundColor().rgba());
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(0));
    for (int i = 0; i < modules.size(); ++i) {
        if (modules.at(i)) {
            row[QuietZone + i] = foreground;
        }
    }
    return image;
}
