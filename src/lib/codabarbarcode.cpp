#include "codabarbarcode_p.h"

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

struct CodabarSymbol
{
    char character;
    const char *elements; // bar, space, … , bar: "1" for a wide element
};

// clang-format off
constexpr CodabarSymbol codabar_symbols[] = {
    {'0', "0000011"}, {'1', "0000110"}, {'2', "0001001"}, {'3', "1100000"},
    {'4', "0010010"}, {'5', "1000010"}, {'6', "0100001"}, {'7', "0100100"},
    {'8', "0110000"}, {'9', "1001000"}, {'-', "0001100"}, {'$', "0011000"},
    {':', "1000101"}, {'/', "1010001"}, {'.', "1010100"}, {'+', "0010101"},
    {'A', "0011010"}, {'B', "0101001"}, {'C', "0001011"}, {'D', "0001110"},
};
// clang-format on

enum : int {
    NarrowWidth = 1,
    WideWidth = 3, // as ITF: the top of the 2.25-3 ratio
    NoSymbol = -1,
    FirstStartStop = 16, // A
    // Its standard asks for one character between start and stop, but ZXing and zbar read none
    // with fewer than two: they take a shorter one for a misread, as it mostly is.
    LeastDataCharacters = 2,
};

struct Modules
{
    std::uint32_t bits; // the character and its narrow gap, leftmost in bit 0
    int width; // with the gap
};

// Even elements are bars, odd ones spaces. For 0, "0000011", the widths 1, 1, 1, 1, 1, 3, 3 make
// 11 modules, 12 with the gap, and the bits are 0x715.
constexpr Modules modulesOf(const CodabarSymbol &symbol)
{
    Modules m {0, 0};
    for (int i = 0; i < 7; ++i) {
        const int width = symbol.elements[i] == '1' ? WideWidth : NarrowWidth;
        for (int j = 0; j < width; ++j, ++m.width) {
            m.bits |= std::uint32_t(i % 2 == 0 ? 1 : 0) << m.width;
        }
    }
    m.width += NarrowWidth;
    return m;
}

constexpr auto codabar_modules =
    BarCodeUtil::convertTable<Modules>(codabar_symbols, [](const auto &s) { return modulesOf(s); });

// Characters outside the table keep NoSymbol, lower-case a to d among them.
constexpr std::array<std::int8_t, 128> asciiIndex()
{
    std::array<std::int8_t, 128> index {};
    for (auto &entry : index) {
        entry = NoSymbol;
    }
    for (std::size_t i = 0; i < std::size(codabar_symbols); ++i) {
        index[std::size_t(codabar_symbols[i].character)] = std::int8_t(i);
    }
    return index;
}
constexpr std::array<std::int8_t, 128> codabar_index = asciiIndex();

int symbolFor(QChar c)
{
    const ushort u = c.unicode();
    return u < 128 ? int(codabar_index[u]) : int(NoSymbol);
}

bool isStartStop(int symbol)
{
    return symbol >= FirstStartStop;
}

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    const QString text = BarCodeUtil::linearText(barcode);
    const int size = text.size();
    const bool framed =
        size >= 2 && isStartStop(symbolFor(text.front())) && isStartStop(symbolFor(text.back()));
    const int first = framed ? 1 : 0;
    const int end = framed ? size - 1 : size;
    if (end - first < LeastDataCharacters) {
        return Symbol();
    }

    std::int64_t width = 0;
    for (int i = first; i < end; ++i) {
        const int symbol = symbolFor(text.at(i));
        if (symbol == NoSymbol || isStartStop(symbol)) {
            return Symbol();
        }
        width += codabar_modules[std::size_t(symbol)].width;
    }
    const Modules start =
        codabar_modules[std::size_t(framed ? symbolFor(text.front()) : int(FirstStartStop))];
    const Modules stop =
        codabar_modules[std::size_t(framed ? symbolFor(text.back()) : int(FirstStartStop))];
    // The stop character has no gap after it.
    ModuleRow row(width + start.width + stop.width - NarrowWidth);
    if (row.isNull()) {
        return Symbol();
    }
    {
        ModuleRow::Writer out(row);
        out.append(start.bits, start.width);
        for (int i = first; i < end; ++i) {
            const Modules &m = codabar_modules[std::size_t(symbolFor(text.at(i)))];
            out.append(m.bits, m.width);
        }
        out.append(stop.bits, stop.width - NarrowWidth);
    }
    return Symbol::row(std::move(row), BarCodeUtil::QuietZone);
}

// The widest natural image, 2^26 − 1 pixels: 47 modules of start, stop and quiet zones, and 12
// for each character with its gap.
enum : qint64 {
    Capacity = 5592401,
};

// The encoder's own table decides: a start and a stop A-D around characters of the table, at
// least two of them. Too few are counted as the lengths say, start and stop left out.
bool checkData(DataCheck &check)
{
    const DataUnits &units = check.units;
    const int size = units.size();
    check.d->capacity = Capacity;
    check.d->length = size;
    const auto symbolAt = [&units](int i) { return symbolFor(QChar(units.at(i))); };
    const bool framed = size >= 2 && isStartStop(symbolAt(0)) && isStartStop(symbolAt(size - 1));
    const int first = framed ? 1 : 0;
    const int end = framed ? size - 1 : size;
    for (int i = first; i < end; ++i) {
        const int symbol = symbolAt(i);
        if (symbol == NoSymbol || isStartStop(symbol)) {
            check.problemAt(EncodeCheck::Unencodable, i);
            return false;
        }
    }
    if (end - first < LeastDataCharacters) {
        check.d->problem = EncodeCheck::WrongLength;
        check.d->length = end - first;
        return false;
    }
    return true;
}

} // namespace

namespace Zolvar {
extern const SymbologyDescriptor codabarSymbology;
const SymbologyDescriptor codabarSymbology {
    Codabar,
    "Codabar", // enumName
    "Codabar", // name
    "codabar", // key
    nullptr, // aliases
    "Codabar: 0-9 - $ : / . +, start and stop A-D (A when left out)", // summary
    AbstractBarcode::OneDimension, // dimensions
    BarcodeOptions::HumanReadableText, // options
    nullptr, // optionRules
    0, // optionRuleCount
    checkData, // dataRule
    "it takes 0-9 and - $ : / . + between start and stop A-D", // takes
    "2 or more characters between start and stop", // lengths
    "characters", // textUnit
    "characters", // bytesUnit
    createOf<CodabarBarcode>, // create
    encodeSymbol, // encode
    SymbolTextLayout::addDataText, // decorate
    TextDefault::Hidden, // text
    {}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

CodabarBarcode::CodabarBarcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
    AbstractBarcodePrivate::get(this)->setSymbology(codabarSymbology);
}

CodabarBarcode::~CodabarBarcode() = default;

QImage CodabarBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}
