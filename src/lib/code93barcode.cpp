#include "code93barcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeutil_p.h"
#include "encodecheck_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"
#include "symboltext_p.h"

#include <QString>

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

using namespace Zolvar;

namespace {

struct Code93Symbol
{
    const char *modules;
};

// Code 93 symbols by value: nine modules each, "1" for a bar module.
// clang-format off
constexpr Code93Symbol code93_symbols[] = {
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
    SymbolWidth = 9,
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

// The symbol values of one 7-bit character: an optional shift, then the value.
struct Code93Codes
{
    std::int8_t shift; // NoShift for a character that is a symbol of its own
    std::int8_t value;
};

constexpr std::array<Code93Codes, 128> asciiCodes()
{
    std::array<Code93Codes, 128> codes {};
    for (const Code93AsciiRange &range : code93_ascii_ranges) {
        for (uint c = range.first; c <= range.last; ++c) {
            codes[c] = {std::int8_t(range.shift),
                        std::int8_t(range.firstValue + int(c - range.first))};
        }
    }
    return codes;
}
constexpr std::array<Code93Codes, 128> code93_ascii_codes = asciiCodes();

// The nine modules of every symbol value, bars as 1 and the leftmost in bit 0.
constexpr std::uint32_t modulesOf(const char *table)
{
    std::uint32_t modules = 0;
    for (int i = 0; i < SymbolWidth; ++i) {
        modules |= std::uint32_t(table[i] == '1' ? 1 : 0) << i;
    }
    return modules;
}

constexpr auto code93_modules = BarCodeUtil::convertTable<std::uint32_t>(
    code93_symbols, [](const auto &symbol) { return modulesOf(symbol.modules); });

// The check characters weight the values from the right, 1, 2, … up to a wrap, then 1 again.
class CheckSum
{
public:
    // @p count values will follow, the first of them at the highest weight.
    CheckSum(std::int64_t count, int wrap)
        : m_wrap(wrap)
        , m_weight(int((count - 1) % wrap) + 1)
    { }
    void add(int value)
    {
        m_sum += std::int64_t(value) * m_weight;
        m_weight = m_weight == 1 ? m_wrap : m_weight - 1;
    }
    int value() const { return int(m_sum % 47); }

private:
    std::int64_t m_sum = 0;
    int m_wrap;
    int m_weight;
};

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    const QString text = BarCodeUtil::linearText(barcode);

    // Characters beyond 7-bit ASCII add nothing.
    std::int64_t values = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 128) {
            values += code93_ascii_codes[u].shift == NoShift ? 1 : 2;
        }
    }
    // Start, the values, C, K and stop; the termination bar closes the last space of the stop.
    ModuleRow row(SymbolWidth * (values + 4) + 1);
    if (row.isNull()) {
        return Symbol();
    }

    {
        ModuleRow::Writer out(row);
        // K covers C as well, which comes last with weight 1.
        CheckSum c(values, CheckWrapC);
        CheckSum k(values + 1, CheckWrapK);
        auto write = [&out](int value) {
            out.append(code93_modules[std::size_t(value)], SymbolWidth);
        };
        auto writeValue = [&](int value) {
            c.add(value);
            k.add(value);
            write(value);
        };
        write(StartStop);
        for (const QChar ch : text) {
            const ushort u = ch.unicode();
            if (u >= 128) {
                continue;
            }
            const Code93Codes codes = code93_ascii_codes[u];
            if (codes.shift != NoShift) {
                writeValue(codes.shift);
            }
            writeValue(codes.value);
        }
        const int checkC = c.value();
        k.add(checkC);
        write(checkC);
        write(k.value());
        write(StartStop);
        out.append(1, 1);
    }
    return Symbol::row(std::move(row), BarCodeUtil::QuietZone);
}

// The ASCII characters of the data, which are all it encodes.
QString heldText(const AbstractBarcode &barcode)
{
    return BarCodeUtil::asciiOnly(BarCodeUtil::linearText(barcode));
}

void decorate(const AbstractBarcode &barcode, Symbol &symbol)
{
    SymbolTextLayout::addHeldText(barcode, symbol, heldText);
}

// The widest natural image, 2^26 − 1 pixels: 57 modules of start, stop, check characters and
// quiet zones, and 9 for each character.
enum : qint64 {
    Capacity = 7456534,
};

bool checkData(DataCheck &check)
{
    return check.asciiOnly(Capacity, false);
}

} // namespace

namespace Zolvar {
extern const SymbologyDescriptor code93Symbology;
const SymbologyDescriptor code93Symbology {
    Code93,
    "Code93", // enumName
    "Code 93", // name
    "code93", // key
    nullptr, // aliases
    "Code 93: ASCII", // summary
    AbstractBarcode::OneDimension, // dimensions
    BarcodeOptions::HumanReadableText, // options
    nullptr, // optionRules
    0, // optionRuleCount
    checkData, // dataRule
    "it takes ASCII only", // takes
    "", // lengths
    "characters that it encodes", // textUnit
    "characters that it encodes", // bytesUnit
    createOf<Code93Barcode>, // create
    encodeSymbol, // encode
    decorate, // decorate
    TextDefault::Hidden, // text
    {}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

Code93Barcode::Code93Barcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
    AbstractBarcodePrivate::get(this)->setSymbology(code93Symbology);
}

Code93Barcode::~Code93Barcode() = default;

QImage Code93Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}
