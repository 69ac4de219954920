#include "code128barcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeutil_p.h"
#include "encodecheck_p.h"
#include "gs1_p.h"
#include "logging_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"
#include "symboltext_p.h"

#include <QByteArray>
#include <QDebug>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

using namespace Zolvar;

namespace {

enum : unsigned {
    SymbolSize = 11,
    StopPatternSize = 13,
    StopPattern = 108,
    // The same value in all three code sets.
    Fnc1 = 102,
};

enum CodeSet : std::uint8_t {
    CodeSetA = 0,
    CodeSetB = 1,
    CodeSetC = 2,
    CodeSetUnknown = 3, // before the start symbol
};

// The values are the symbol values that perform the operation.
enum CodeSetOp : std::uint8_t {
    None = 255,
    Shift = 98,
    LatchC = 99,
    LatchB = 100,
    LatchA = 101,
    StartA = 103,
    StartB = 104,
    StartC = 105,
};

struct CodeSetChange
{
    CodeSet set; // the set the current character is encoded in
    CodeSetOp symbol; // emitted before it
};

// Module patterns of the symbol values, first module in the most significant bit, 1 for a bar;
// 106 and 107 are the stop's first eleven modules and the reverse stop, 108 the whole stop.
// clang-format off
constexpr std::uint16_t code128_symbols[] = {
    1740, 1644, 1638, 1176, 1164, 1100, 1224, 1220, 1124, 1608,
    1604, 1572, 1436, 1244, 1230, 1484, 1260, 1254, 1650, 1628,
    1614, 1764, 1652, 1902, 1868, 1836, 1830, 1892, 1844, 1842,
    1752, 1734, 1590, 1304, 1112, 1094, 1416, 1128, 1122, 1672,
    1576, 1570, 1464, 1422, 1134, 1496, 1478, 1142, 1910, 1678,
    1582, 1768, 1762, 1774, 1880, 1862, 1814, 1896, 1890, 1818,
    1914, 1602, 1930, 1328, 1292, 1200, 1158, 1068, 1062, 1424,
    1412, 1232, 1218, 1076, 1074, 1554, 1616, 1978, 1556, 1146,
    1340, 1212, 1182, 1508, 1268, 1266, 1956, 1940, 1938, 1758,
    1782, 1974, 1400, 1310, 1118, 1512, 1506, 1960, 1954, 1502,
    1518, 1886, 1966, 1668, 1680, 1692, 1594, 1720, 6379,
};
// clang-format on
static_assert(sizeof(code128_symbols) / sizeof(code128_symbols[0]) == StopPattern + 1,
              "one pattern per symbol value, the reverse stop and the stop");

// Bytes are compared as signed values, so 0x80 and above count as control characters of A.
bool isInCodeSetA(char c)
{
    return static_cast<signed char>(c) <= 95;
}

bool isInCodeSetB(char c)
{
    return static_cast<signed char>(c) >= 32;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the run of bytes that match a predicate from a position on. The positions asked
// for never decrease, so the end of the last run found stays valid until it is passed, and each
// byte is looked at once: the look-ahead stays linear in the data.
template<bool (*Matches)(char)>
class RunLength
{
public:
    explicit RunLength(const QByteArray &data)
        : m_data(data.constData())
        , m_size(data.size())
    { }

    int from(int index)
    {
        if (index >= m_end) {
            m_end = index;
            while (m_end < m_size && Matches(m_data[m_end])) {
                ++m_end;
            }
        }
        return m_end - index;
    }

private:
    const char *m_data;
    int m_size;
    int m_end = 0;
};

struct LookAhead
{
    explicit LookAhead(const QByteArray &data)
        : digits(data)
        , inA(data)
        , inB(data)
    { }
    RunLength<isDigit> digits;
    RunLength<isInCodeSetA> inA;
    RunLength<isInCodeSetB> inB;
};

CodeSetChange opForData(const QByteArray &data, int index, CodeSet currentSet, LookAhead &ahead)
{
    const int codeC = ahead.digits.from(index);
    if (currentSet == CodeSetC && codeC >= 2) {
        return {CodeSetC, None};
    }

    // Set C pays off only when the saved symbols outweigh the latches around the run.
    if (codeC >= 6 || (codeC >= 4 && index == 0) || (codeC >= 4 && index + codeC == data.size())
        || (codeC == 2 && data.size() == 2)) {
        return {CodeSetC, currentSet == CodeSetUnknown ? StartC : LatchC};
    }

    const char c = data.at(index);
    if (currentSet == CodeSetA && isInCodeSetA(c)) {
        return {CodeSetA, None};
    }
    if (currentSet == CodeSetB && isInCodeSetB(c)) {
        return {CodeSetB, None};
    }

    const int countA = ahead.inA.from(index + 1);
    const int countB = ahead.inB.from(index + 1);

    switch (currentSet) {
    case CodeSetA:
        return {CodeSetB, countB >= countA ? LatchB : Shift};
    case CodeSetB:
        return {CodeSetA, countA > countB ? LatchA : Shift};
    case CodeSetC:
    case CodeSetUnknown:
        break;
    }

    bool useB;
    if (c < 0x20 || c > 0x5F) {
        useB = static_cast<signed char>(c) >= 96;
    } else {
        useB = countB >= countA;
    }
    if (currentSet == CodeSetC) {
        return useB ? CodeSetChange {CodeSetB, LatchB} : CodeSetChange {CodeSetA, LatchA};
    }
    return useB ? CodeSetChange {CodeSetB, StartB} : CodeSetChange {CodeSetA, StartA};
}

std::uint8_t symbolForCharacter(const QByteArray &data, int index, CodeSet set)
{
    const char c = data.at(index);
    switch (set) {
    case CodeSetA:
        return c >= 32 ? c - 32 : c + 64;
    case CodeSetB:
        return c - 32;
    case CodeSetC:
        return (c - '0') * 10 + (data.at(index + 1) - '0');
    case CodeSetUnknown:
        break;
    }
    Q_UNREACHABLE();
    return 0;
}

// The eleven modules of every symbol value and the thirteen of the stop pattern, the only one
// wider than eleven, bars as 1 and the leftmost in bit 0.
constexpr auto code128_modules =
    BarCodeUtil::convertTable<std::uint32_t>(code128_symbols, [](std::uint16_t pattern) {
        const bool stop = pattern >= 1u << SymbolSize;
        return BarCodeUtil::leftmostFirst(pattern, stop ? StopPatternSize : SymbolSize);
    });

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    if (barcode.options().gs1()) {
        return Symbol::row(Code128Barcode::encodeGs1(Gs1::encoderData(barcode)),
                           BarCodeUtil::QuietZone);
    }
    return Symbol::row(Code128Barcode::encode(BarCodeUtil::linearText(barcode).toLatin1()),
                       BarCodeUtil::QuietZone);
}

// GS1-128's element string in its brackets; else the ASCII characters of the data's Latin-1
// form, which are all the encoder writes (a character beyond Latin-1 is a question mark there).
QString heldText(const AbstractBarcode &barcode)
{
    if (barcode.options().gs1()) {
        return Gs1::humanReadableText(barcode);
    }
    const QByteArray latin1 = BarCodeUtil::linearText(barcode).toLatin1();
    return BarCodeUtil::asciiOnly(QString::fromLatin1(latin1.constData(), latin1.size()));
}

void decorate(const AbstractBarcode &barcode, Symbol &symbol)
{
    SymbolTextLayout::addHeldText(barcode, symbol, heldText);
}

// The widest natural image, 2^26 − 1 pixels, at 11 modules for two digits.
enum : qint64 {
    Capacity = 12201600,
};

bool checkData(DataCheck &check)
{
    return check.asciiOnly(Capacity, true);
}

} // namespace

namespace Zolvar {
extern const SymbologyDescriptor code128Symbology;
const SymbologyDescriptor code128Symbology {
    Code128,
    "Code128", // enumName
    "Code 128", // name
    "code128", // key
    nullptr, // aliases
    "Code 128: ASCII", // summary
    AbstractBarcode::OneDimension, // dimensions
    BarcodeOptions::Gs1 | BarcodeOptions::HumanReadableText, // options
    nullptr, // optionRules
    0, // optionRuleCount
    checkData, // dataRule
    "it takes ASCII only", // takes
    "", // lengths
    "characters that it encodes", // textUnit
    "characters that it encodes", // bytesUnit
    createOf<Code128Barcode>, // create
    encodeSymbol, // encode
    decorate, // decorate
    TextDefault::Hidden, // text
    {QImage::Format_ARGB32, ColourAlpha::Opaque, ColourAlpha::Kept}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

Code128Barcode::Code128Barcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
    AbstractBarcodePrivate::get(this)->setSymbology(code128Symbology);
}

Code128Barcode::~Code128Barcode() = default;

namespace {

// The symbol for @p data; in GS1-128, @p gs1, FNC1 follows the start and stands for each
// separator.
ModuleRow encodeRow(const QByteArray &data, bool gs1)
{
    if (data.isEmpty()) {
        return ModuleRow(0);
    }
    // Each symbol takes at most two bytes: data too long for any image is refused before the
    // symbols are gathered.
    std::int64_t encodable = 0;
    for (const char c : data) {
        encodable += static_cast<unsigned char>(c) < 0x80 ? 1 : 0;
    }
    const std::int64_t fewestModules =
        SymbolSize * (2 + (gs1 ? 1 : 0) + (encodable + 1) / 2) + StopPatternSize;
    if (!ModuleRow::fitsImage(fewestModules)) {
        return ModuleRow(fewestModules); // null
    }

    LookAhead ahead(data);
    std::vector<std::uint8_t> symbols;
    symbols.reserve(size_t(2 * encodable + 3));

    const CodeSetChange start = opForData(data, 0, CodeSetUnknown, ahead);
    symbols.push_back(start.symbol);
    qCDebug(Zolvar::Log) << "start symbol:" << int(start.symbol)
                         << int(code128_symbols[start.symbol]);
    // 64 bits: the weighted sum of a few thousand symbols no longer fits into an int.
    qint64 sum = start.symbol;
    qint64 weight = 1;
    CodeSet currentSet = start.set;
    if (gs1) {
        // FNC1 right after the start marks the symbol as GS1-128.
        symbols.push_back(Fnc1);
        sum += Fnc1 * weight;
        ++weight;
    }

    for (int i = 0; i < data.size();) {
        if (static_cast<unsigned char>(data.at(i)) >= 0x80) {
            ++i;
            continue;
        }
        if (gs1 && data.at(i) == Gs1::Separator) {
            // FNC1 is in every code set: the current one stays.
            symbols.push_back(Fnc1);
            sum += Fnc1 * weight;
            ++weight;
            ++i;
            continue;
        }
        const CodeSetChange op = opForData(data, i, currentSet, ahead);
        if (op.symbol != None) {
            symbols.push_back(op.symbol);
            sum += op.symbol * weight;
            ++weight;
            qCDebug(Zolvar::Log) << "op symbol:" << int(op.symbol)
                                 << int(code128_symbols[op.symbol]);
        }
        const std::uint8_t value = symbolForCharacter(data, i, op.set);
        symbols.push_back(value);
        sum += value * weight;
        ++weight;
        qCDebug(Zolvar::Log) << "data symbol:" << int(value) << int(code128_symbols[value]);
        if (op.symbol != Shift) {
            currentSet = op.set;
        }
        i += currentSet == CodeSetC ? 2 : 1;
    }

    const unsigned check = unsigned(sum % 103);
    qCDebug(Zolvar::Log) << "checksum:" << sum << int(code128_symbols[check]);
    symbols.push_back(std::uint8_t(check));

    ModuleRow row(std::int64_t(SymbolSize) * std::int64_t(symbols.size()) + StopPatternSize);
    if (row.isNull()) {
        return row;
    }
    {
        ModuleRow::Writer out(row);
        for (const std::uint8_t symbol : symbols) {
            out.append(code128_modules[symbol], SymbolSize);
        }
        out.append(code128_modules[StopPattern], StopPatternSize);
    }
    return row;
}

} // namespace

ModuleRow Code128Barcode::encode(const QByteArray &data)
{
    return encodeRow(data, false);
}

ModuleRow Code128Barcode::encodeGs1(const QByteArray &elementData)
{
    return encodeRow(elementData, true);
}

QImage Code128Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}
