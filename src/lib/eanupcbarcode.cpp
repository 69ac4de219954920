#include "eanupcbarcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeutil_p.h"
#include "encodecheck_p.h"
#include "retaildigits_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"
#include "symboltext_p.h"
#include "zxingonedbarcode_p.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>

using namespace Zolvar;
using RetailDigits::Digits;

namespace {

// The left-hand odd-parity (set A) patterns of the digits, seven modules each, the leftmost in
// the highest bit. Set C (right hand) is their complement, set B (even parity) set C reversed.
constexpr std::uint32_t set_a_patterns[10] = {
    0b0001101, 0b0011001, 0b0010011, 0b0111101, 0b0100011,
    0b0110001, 0b0101111, 0b0111011, 0b0110111, 0b0001011,
};

enum : int {
    DigitWidth = 7,
    GuardWidth = 3, // 101
    CentreWidth = 5, // 01010
    UpcEEndWidth = 6, // 010101
    // Quiet zones from the standards: EAN-8 7 modules a side, UPC-A 9. UPC-E asks for 9 on the
    // left and 7 on the right; a row has one quiet zone for both ends, so it gets 9 on each.
    Ean8QuietZone = 7,
    UpcQuietZone = 9,
};

constexpr std::uint32_t turned(std::uint32_t pattern, int count)
{
    return BarCodeUtil::leftmostFirst(pattern, count);
}

constexpr auto set_a = BarCodeUtil::convertTable<std::uint32_t>(
    set_a_patterns, [](std::uint32_t p) { return turned(p, DigitWidth); });
constexpr auto set_c = BarCodeUtil::convertTable<std::uint32_t>(
    set_a_patterns, [](std::uint32_t p) { return turned(~p & 0x7Fu, DigitWidth); });
// Set B is set C read right to left, which is set C as written, leftmost first, turned again.
constexpr auto set_b = BarCodeUtil::convertTable<std::uint32_t>(
    set_a_patterns, [](std::uint32_t p) { return ~p & 0x7Fu; });

constexpr std::uint32_t guard = turned(0b101, GuardWidth);
constexpr std::uint32_t centre = turned(0b01010, CentreWidth);
constexpr std::uint32_t upce_end = turned(0b010101, UpcEEndWidth);

// UPC-E with number system 0: for each check digit, which of the six digits take set B (bit 5
// for the first). Number system 1 takes the other set for each digit.
constexpr std::uint8_t upce_parities[10] = {
    0b111000, 0b110100, 0b110010, 0b110001, 0b101100,
    0b100110, 0b100011, 0b101010, 0b101001, 0b100101,
};

// The digits of the data, or none at all when it holds anything else or is longer than 14.
Digits digitsOf(const AbstractBarcode &barcode)
{
    const QString text = BarCodeUtil::linearText(barcode);
    Digits digits;
    if (text.size() > int(digits.value.size())) {
        return Digits();
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return Digits();
        }
        digits.value[std::size_t(digits.count++)] = c.unicode() - '0';
    }
    return digits;
}

// The full number, check digit last: computed when @p digits has @p length − 1 digits,
// verified when it has @p length. False for any other count or a wrong check digit.
bool completeCheck(Digits &digits, int length)
{
    const int check = RetailDigits::checkDigit(digits.value.data(), length - 1);
    if (digits.count == length - 1) {
        digits.value[std::size_t(digits.count++)] = check;
        return true;
    }
    return digits.count == length && digits.value[std::size_t(length - 1)] == check;
}

// Guard, the left half in set A, centre, the right half in set C, guard.
Symbol ean(const Digits &digits, int half, int quietZone)
{
    ModuleRow row(2 * GuardWidth + CentreWidth + 2 * half * DigitWidth);
    if (row.isNull()) {
        return Symbol();
    }
    {
        ModuleRow::Writer out(row);
        out.append(guard, GuardWidth);
        for (int i = 0; i < half; ++i) {
            out.append(set_a[std::size_t(digits.value[std::size_t(i)])], DigitWidth);
        }
        out.append(centre, CentreWidth);
        for (int i = half; i < 2 * half; ++i) {
            out.append(set_c[std::size_t(digits.value[std::size_t(i)])], DigitWidth);
        }
        out.append(guard, GuardWidth);
    }
    return Symbol::row(std::move(row), quietZone);
}

Symbol encodeEan8(const AbstractBarcode &barcode)
{
    Digits digits = digitsOf(barcode);
    if (!completeCheck(digits, 8)) {
        return Symbol();
    }
    return ean(digits, 4, Ean8QuietZone);
}

Symbol encodeUpcA(const AbstractBarcode &barcode)
{
    // The EAN-13 number 0 + UPC-A: its leading 0 selects set A for the whole left half.
    Digits digits = digitsOf(barcode);
    if (!completeCheck(digits, 12)) {
        return Symbol();
    }
    return ean(digits, 6, UpcQuietZone);
}

Symbol encodeUpcE(const AbstractBarcode &barcode)
{
    Digits digits = digitsOf(barcode);
    // Six digits are number system 0; seven or eight begin with the number system.
    int numberSystem = 0;
    const int *six = digits.value.data();
    if (digits.count == 7 || digits.count == 8) {
        numberSystem = digits.value[0];
        six = digits.value.data() + 1;
    } else if (digits.count != 6) {
        return Symbol();
    }
    if (numberSystem > 1) {
        return Symbol();
    }
    const std::array<int, 11> upca = RetailDigits::expandUpcE(numberSystem, six);
    const int check = RetailDigits::checkDigit(upca.data(), 11);
    if (digits.count == 8 && digits.value[7] != check) {
        return Symbol();
    }
    ModuleRow row(GuardWidth + 6 * DigitWidth + UpcEEndWidth);
    if (row.isNull()) {
        return Symbol();
    }
    {
        ModuleRow::Writer out(row);
        out.append(guard, GuardWidth);
        const unsigned parities = upce_parities[check] ^ (numberSystem == 1 ? 0b111111u : 0u);
        for (int i = 0; i < 6; ++i) {
            const bool even = (parities >> (5 - i)) & 1u;
            const std::size_t digit = std::size_t(six[i]);
            out.append(even ? set_b[digit] : set_a[digit], DigitWidth);
        }
        out.append(upce_end, UpcEEndWidth);
    }
    return Symbol::row(std::move(row), UpcQuietZone);
}

// Bar heights in modules at the nominal size of the standards: 22.85 mm at a module of 0.33 mm
// for EAN-13 and UPC, 18.23 mm for EAN-8.
enum : int { RetailBarHeight = 69, Ean8BarHeight = 55, Ean13TextQuietZone = 11 };

// Digits under or beside the bars, from module @p from to @p to of the bars (negative left of
// them), in the small size for UPC's outer digits.
struct DigitGroup
{
    int first; // the first digit of the number shown
    int count;
    int from;
    int to;
    bool small;
};

QString digitText(const Digits &digits, int first, int count)
{
    QString text;
    for (int i = first; i < first + count && i < digits.count; ++i) {
        text += QChar(u'0' + digits.value[std::size_t(i)]);
    }
    return text;
}

/**
 * The standard arrangement of a retail code's digits: the bars @p barHeight modules high, the
 * modules [from, to) of each of @p longRanges reaching into the text, and the digit groups.
 */
void addRetailText(Symbol &symbol, const Digits &digits, int barHeight,
                   std::initializer_list<Symbol::LongRange> longRanges,
                   std::initializer_list<DigitGroup> groups)
{
    using namespace SymbolTextLayout;
    symbol.setRowHeight(barHeight);
    symbol.setTextBand(TextBand);
    for (const Symbol::LongRange &range : longRanges) {
        symbol.addLongRange(range.from, range.to, GuardExtension);
    }
    const int left = symbol.quietZone();
    for (const DigitGroup &group : groups) {
        const int height = group.small ? SmallDigitHeight : DigitHeight;
        symbol.addText({digitText(digits, group.first, group.count),
                        QRectF(left + group.from, TextGap + DigitHeight - height,
                               group.to - group.from, height)});
    }
}

// The digits of EAN-8 and UPC-A with the check digit, the number of EAN-13 with its leading
// digit; none when the data is not one.
Digits fullNumber(const AbstractBarcode &barcode, int length)
{
    Digits digits = digitsOf(barcode);
    return completeCheck(digits, length) ? digits : Digits();
}

void decorateEan8(const AbstractBarcode &barcode, Symbol &symbol)
{
    const Digits digits = fullNumber(barcode, 8);
    if (!SymbolTextLayout::shown(barcode) || digits.count != 8) {
        return;
    }
    addRetailText(symbol, digits, Ean8BarHeight, {{0, 3}, {31, 36}, {64, 67}},
                  {{0, 4, 3, 31, false}, {4, 4, 36, 64, false}});
}

void decorateUpcA(const AbstractBarcode &barcode, Symbol &symbol)
{
    const Digits digits = fullNumber(barcode, 12);
    if (!SymbolTextLayout::shown(barcode) || digits.count != 12) {
        return;
    }
    // The number system and check digit stand outside in the small size; their bars reach
    // down like the guards.
    addRetailText(symbol, digits, RetailBarHeight, {{0, 10}, {45, 50}, {85, 95}},
                  {{0, 1, -8, -1, true},
                   {1, 5, 10, 45, false},
                   {6, 5, 50, 85, false},
                   {11, 1, 96, 103, true}});
}

void decorateUpcE(const AbstractBarcode &barcode, Symbol &symbol)
{
    if (!SymbolTextLayout::shown(barcode)) {
        return;
    }
    Digits digits = digitsOf(barcode);
    // The number shown is the eight digits: number system, the six, the check digit.
    if (digits.count == 6) {
        for (int i = 6; i > 0; --i) {
            digits.value[std::size_t(i)] = digits.value[std::size_t(i - 1)];
        }
        digits.value[0] = 0;
        digits.count = 7;
    }
    if (digits.count == 7) {
        const std::array<int, 11> upca =
            RetailDigits::expandUpcE(digits.value[0], digits.value.data() + 1);
        digits.value[7] = RetailDigits::checkDigit(upca.data(), 11);
        digits.count = 8;
    }
    if (digits.count != 8) {
        return;
    }
    addRetailText(symbol, digits, RetailBarHeight, {{0, 3}, {45, 51}},
                  {{0, 1, -8, -1, true}, {1, 6, 3, 45, false}, {7, 1, 52, 59, true}});
}

} // namespace

void Zolvar::decorateEan13(const AbstractBarcode &barcode, Symbol &symbol)
{
    const Digits digits = fullNumber(barcode, 13);
    if (!SymbolTextLayout::shown(barcode) || digits.count != 13 || symbol.width() < 95) {
        return;
    }
    // The first digit stands in the left quiet zone, which the standard makes 11 modules wide.
    symbol.setQuietZone(std::max(symbol.quietZone(), int(Ean13TextQuietZone)));
    addRetailText(symbol, digits, RetailBarHeight, {{0, 3}, {45, 50}, {92, 95}},
                  {{0, 1, -8, -1, false}, {1, 6, 3, 45, false}, {7, 6, 50, 92, false}});
}

namespace {

bool checkEan13(DataCheck &check)
{
    return check.retailNumber(13);
}

bool checkEan8(DataCheck &check)
{
    return check.retailNumber(8);
}

bool checkUpcA(DataCheck &check)
{
    return check.retailNumber(12);
}

bool checkUpcE(DataCheck &check)
{
    const DataUnits &units = check.units;
    const int size = units.size();
    check.d->capacity = 8;
    check.d->length = size;
    if (!check.digitsOnly()) {
        return false;
    }
    if (size < 6 || size > 8) {
        check.d->problem = EncodeCheck::WrongLength;
        return false;
    }
    // Six digits are number system 0; seven or eight begin with the number system.
    const int numberSystem = size == 6 ? 0 : units.at(0) - '0';
    if (numberSystem > 1) {
        check.problemAt(EncodeCheck::Unencodable, 0);
        return false;
    }
    if (size == 8) {
        int six[6];
        for (int i = 0; i < 6; ++i) {
            six[i] = units.at(i + 1) - '0';
        }
        const std::array<int, 11> upca = RetailDigits::expandUpcE(numberSystem, six);
        check.verifyCheck(8, RetailDigits::checkDigit(upca.data(), 11));
    }
    return true;
}

} // namespace

namespace Zolvar {
extern const SymbologyDescriptor ean13Symbology;
const SymbologyDescriptor ean13Symbology {
    EAN13,
    "EAN13", // enumName
    "EAN-13", // name
    "ean13", // key
    nullptr, // aliases
    "EAN-13: 12 digits, or 13 with the check digit", // summary
    AbstractBarcode::OneDimension, // dimensions
    BarcodeOptions::HumanReadableText, // options
    nullptr, // optionRules
    0, // optionRuleCount
    checkEan13, // dataRule
    "it takes digits only", // takes
    "12 digits, or 13 with the check digit", // lengths
    "digits", // textUnit
    "digits", // bytesUnit
    createOf<ZXingOneDBarcode<ZXing::BarcodeFormat::EAN13>>, // create
    ZXingOneDBarcode<ZXing::BarcodeFormat::EAN13>::encodeSymbol, // encode
    decorateEan13, // decorate
    // Its image has always come without text: only asked for, it is drawn.
    TextDefault::Hidden, // text
    {QImage::Format_ARGB32, ColourAlpha::Opaque, ColourAlpha::Opaque}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

namespace Zolvar {
extern const SymbologyDescriptor ean8Symbology;
const SymbologyDescriptor ean8Symbology {
    EAN8,
    "EAN8", // enumName
    "EAN-8", // name
    "ean8", // key
    nullptr, // aliases
    "EAN-8: 7 digits, or 8 with the check digit", // summary
    AbstractBarcode::OneDimension, // dimensions
    BarcodeOptions::HumanReadableText, // options
    nullptr, // optionRules
    0, // optionRuleCount
    checkEan8, // dataRule
    "it takes digits only", // takes
    "7 digits, or 8 with the check digit", // lengths
    "digits", // textUnit
    "digits", // bytesUnit
    createOf<Ean8Barcode>, // create
    encodeEan8, // encode
    decorateEan8, // decorate
    TextDefault::Shown, // text
    {}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

namespace Zolvar {
extern const SymbologyDescriptor upcASymbology;
const SymbologyDescriptor upcASymbology {
    UPCA,
    "UPCA", // enumName
    "UPC-A", // name
    "upca", // key
    nullptr, // aliases
    "UPC-A: 11 digits, or 12 with the check digit", // summary
    AbstractBarcode::OneDimension, // dimensions
    BarcodeOptions::HumanReadableText, // options
    nullptr, // optionRules
    0, // optionRuleCount
    checkUpcA, // dataRule
    "it takes digits only", // takes
    "11 digits, or 12 with the check digit", // lengths
    "digits", // textUnit
    "digits", // bytesUnit
    createOf<UpcABarcode>, // create
    encodeUpcA, // encode
    decorateUpcA, // decorate
    TextDefault::Shown, // text
    {}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

namespace Zolvar {
extern const SymbologyDescriptor upcESymbology;
const SymbologyDescriptor upcESymbology {
    UPCE,
    "UPCE", // enumName
    "UPC-E", // name
    "upce", // key
    nullptr, // aliases
    "UPC-E: 6 digits, 7 with the number system 0 or 1, or 8 with the check", // summary
    AbstractBarcode::OneDimension, // dimensions
    BarcodeOptions::HumanReadableText, // options
    nullptr, // optionRules
    0, // optionRuleCount
    checkUpcE, // dataRule
    "it takes digits only, the number system 0 or 1", // takes
    "6 digits, 7 with the number system first, or 8 with the check digit last", // lengths
    "digits", // textUnit
    "digits", // bytesUnit
    createOf<UpcEBarcode>, // create
    encodeUpcE, // encode
    decorateUpcE, // decorate
    TextDefault::Shown, // text
    {}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

Ean8Barcode::Ean8Barcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
    AbstractBarcodePrivate::get(this)->setSymbology(ean8Symbology);
}

Ean8Barcode::~Ean8Barcode() = default;

QImage Ean8Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}

UpcABarcode::UpcABarcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
    AbstractBarcodePrivate::get(this)->setSymbology(upcASymbology);
}

UpcABarcode::~UpcABarcode() = default;

QImage UpcABarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}

UpcEBarcode::UpcEBarcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
    AbstractBarcodePrivate::get(this)->setSymbology(upcESymbology);
}

UpcEBarcode::~UpcEBarcode() = default;

QImage UpcEBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}
