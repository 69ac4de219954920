#include "itfbarcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeutil_p.h"
#include "encodecheck_p.h"
#include "retaildigits_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"
#include "symboltext_p.h"

#include <QString>

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

using namespace Zolvar;

namespace {

// The five elements of each digit, "1" for a wide one; two of the five are wide.
constexpr const char *itf_elements[10] = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010",
};

enum : int {
    // ISO/IEC 16390 sets no least length, but a short ITF symbol is what a partial scan of a
    // longer one looks like, its only check being the start and stop: ZXing and zbar both refuse
    // fewer than six digits, so a symbol of two or four is written for no reader.
    LeastDigits = 6,
    NarrowWidth = 1,
    // A wide element is three narrow ones, the top of the 2.25-3 range readers are made for.
    WideWidth = 3,
    PairWidth = 2 * (3 * NarrowWidth + 2 * WideWidth),
    StartWidth = 4 * NarrowWidth, // bar, space, bar, space: all narrow
    StopWidth = WideWidth + 2 * NarrowWidth, // wide bar, narrow space, narrow bar
};

// The modules of the digit pair (bars, spaces), leftmost in bit 0.
constexpr std::uint32_t pairModules(int bars, int spaces)
{
    std::uint32_t modules = 0;
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        const int barWidth = itf_elements[bars][i] == '1' ? WideWidth : NarrowWidth;
        for (int j = 0; j < barWidth; ++j, ++x) {
            modules |= std::uint32_t(1) << x;
        }
        x += itf_elements[spaces][i] == '1' ? WideWidth : NarrowWidth;
    }
    return modules;
}

constexpr std::array<std::uint32_t, 100> pairTable()
{
    std::array<std::uint32_t, 100> table {};
    for (int i = 0; i < 100; ++i) {
        table[std::size_t(i)] = pairModules(i / 10, i % 10);
    }
    return table;
}
constexpr std::array<std::uint32_t, 100> itf_pairs = pairTable();
constexpr std::uint32_t itf_start = 0b0101; // leftmost first
constexpr std::uint32_t itf_stop = BarCodeUtil::leftmostFirst(0b11101, StopWidth);

// The bars and spaces of @p digits (an even count of digit values), quiet zones left out.
ModuleRow itfRow(const int *digits, std::int64_t count)
{
    ModuleRow row(StartWidth + count / 2 * PairWidth + StopWidth);
    if (row.isNull()) {
        return row;
    }
    ModuleRow::Writer out(row);
    out.append(itf_start, StartWidth);
    for (std::int64_t i = 0; i < count; i += 2) {
        out.append(itf_pairs[std::size_t(digits[i] * 10 + digits[i + 1])], PairWidth);
    }
    out.append(itf_stop, StopWidth);
    return row;
}

Symbol encodeItf(const AbstractBarcode &barcode)
{
    const QString text = BarCodeUtil::linearText(barcode);
    // An odd count is refused rather than given a leading 0: the symbol would hold another number.
    if (text.size() < LeastDigits || text.size() % 2 != 0) {
        return Symbol();
    }
    std::unique_ptr<int[]> digits(new (std::nothrow) int[std::size_t(text.size())]);
    if (!digits) {
        return Symbol();
    }
    for (int i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        if (u < '0' || u > '9') {
            return Symbol();
        }
        digits[std::size_t(i)] = u - '0';
    }
    return Symbol::row(itfRow(digits.get(), text.size()), BarCodeUtil::QuietZone);
}

Symbol encodeItf14(const AbstractBarcode &barcode)
{
    const QString text = BarCodeUtil::linearText(barcode);
    if (text.size() != 13 && text.size() != 14) {
        return Symbol();
    }
    int digits[14];
    for (int i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        if (u < '0' || u > '9') {
            return Symbol();
        }
        digits[i] = u - '0';
    }
    const int check = RetailDigits::checkDigit(digits, 13);
    if (text.size() == 14 && digits[13] != check) {
        return Symbol();
    }
    digits[13] = check;
    return Symbol::row(itfRow(digits, 14), BarCodeUtil::QuietZone);
}

// ITF-14 as its standard prints it on cartons: bars 32 mm high at the nominal module of
// 1.016 mm, a frame of bearer bars 4.83 mm thick around bars and quiet zones, so that a
// slanted scan that leaves the bars meets a bar rather than a short read, and the fourteen
// digits under it.
enum : int { Itf14BarHeight = 32, Itf14Bearer = 5 };

void decorateItf14(const AbstractBarcode &barcode, Symbol &symbol)
{
    symbol.setRowHeight(Itf14BarHeight);
    symbol.setBearer(Itf14Bearer, true);
    if (!SymbolTextLayout::shown(barcode)) {
        return;
    }
    QString text = BarCodeUtil::linearText(barcode);
    if (text.size() == 13) {
        int digits[13];
        for (int i = 0; i < 13; ++i) {
            digits[i] = text.at(i).unicode() - '0';
        }
        text += QChar(u'0' + RetailDigits::checkDigit(digits, 13));
    }
    SymbolTextLayout::addCentredText(symbol, text);
}

// The widest natural image, 2^26 − 1 pixels: 29 modules of start, stop and quiet zones, and 9
// for each digit; an even count.
enum : qint64 {
    ItfCapacity = 7456536,
};

bool checkItf(DataCheck &check)
{
    check.d->capacity = ItfCapacity;
    check.d->length = check.units.size();
    if (!check.digitsOnly()) {
        return false;
    }
    // Refused rather than given a leading 0, which would make it another number; too short, it
    // would be read by no reader.
    if (check.units.size() % 2 != 0 || check.units.size() < LeastDigits) {
        check.d->problem = EncodeCheck::WrongLength;
        return false;
    }
    return true;
}

bool checkItf14(DataCheck &check)
{
    return check.retailNumber(14);
}

} // namespace

namespace Zolvar {
extern const SymbologyDescriptor itfSymbology;
const SymbologyDescriptor itfSymbology {
    ITF,
    "ITF", // enumName
    "ITF", // name
    "itf", // key
    nullptr, // aliases
    "ITF (interleaved 2 of 5): an even count of digits, 6 or more", // summary
    AbstractBarcode::OneDimension, // dimensions
    BarcodeOptions::HumanReadableText, // options
    nullptr, // optionRules
    0, // optionRuleCount
    checkItf, // dataRule
    "it takes digits only", // takes
    "an even count of digits, 6 or more", // lengths
    "digits", // textUnit
    "digits", // bytesUnit
    createOf<ItfBarcode>, // create
    encodeItf, // encode
    SymbolTextLayout::addDataText, // decorate
    TextDefault::Hidden, // text
    {}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

namespace Zolvar {
extern const SymbologyDescriptor itf14Symbology;
const SymbologyDescriptor itf14Symbology {
    ITF14,
    "ITF14", // enumName
    "ITF-14", // name
    "itf14", // key
    nullptr, // aliases
    "ITF-14: 13 digits, or 14 with the check digit; bearer bars", // summary
    AbstractBarcode::OneDimension, // dimensions
    BarcodeOptions::HumanReadableText, // options
    nullptr, // optionRules
    0, // optionRuleCount
    checkItf14, // dataRule
    "it takes digits only", // takes
    "13 digits, or 14 with the check digit", // lengths
    "digits", // textUnit
    "digits", // bytesUnit
    createOf<Itf14Barcode>, // create
    encodeItf14, // encode
    decorateItf14, // decorate
    TextDefault::Shown, // text
    {}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

ItfBarcode::ItfBarcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
    AbstractBarcodePrivate::get(this)->setSymbology(itfSymbology);
}

ItfBarcode::~ItfBarcode() = default;

QImage ItfBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}

Itf14Barcode::Itf14Barcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
    AbstractBarcodePrivate::get(this)->setSymbology(itf14Symbology);
}

Itf14Barcode::~Itf14Barcode() = default;

QImage Itf14Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}
