#include "code39barcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeoptions_p.h"
#include "barcodeutil_p.h"
#include "encodecheck_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"
#include "symboltext_p.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

using namespace Zolvar;

namespace {

struct Code39Symbol
{
    char character;
    const char *elements;
};

// Code 39 characters: nine elements (bar, space, … , bar), "1" for a wide element.
// clang-format off
constexpr Code39Symbol code39_symbols[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
    {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
    {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
    {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
    {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
    {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};
// clang-format on
static_assert(sizeof(code39_symbols) / sizeof(code39_symbols[0]) == 43,
              "Code 39 has 43 data characters");

// The start/stop character is not a data character: an asterisk in the data has no entry.
constexpr char code39_start_stop[] = "010010100";

enum {
    NarrowWidth = 1,
    WideWidth = 2,
    // Nine elements, three of them wide.
    CharacterWidth = 6 * NarrowWidth + 3 * WideWidth,
    NoSymbol = -1,
};

// A character's modules, bars as 1 and the leftmost in bit 0, followed by the narrow space that
// separates it from the next one (the stop character uses only the first CharacterWidth).
constexpr std::uint32_t modulesOf(const char *elements)
{
    std::uint32_t modules = 0;
    int x = 0;
    for (int i = 0; i < 9; ++i) {
        const int width = elements[i] == '1' ? WideWidth : NarrowWidth;
        for (int j = 0; j < width; ++j, ++x) {
            modules |= std::uint32_t(i % 2 == 0 ? 1 : 0) << x;
        }
    }
    return modules;
}

constexpr auto code39_modules = BarCodeUtil::convertTable<std::uint32_t>(
    code39_symbols, [](const auto &symbol) { return modulesOf(symbol.elements); });

constexpr std::uint32_t code39_start_stop_modules = modulesOf(code39_start_stop);

// Index into code39_symbols of each ASCII character, NoSymbol where Code 39 lacks it.
constexpr std::array<std::int8_t, 128> asciiIndex()
{
    std::array<std::int8_t, 128> index {};
    for (auto &entry : index) {
        entry = NoSymbol;
    }
    for (std::size_t i = 0; i < std::size(code39_symbols); ++i) {
        index[std::size_t(code39_symbols[i].character)] = std::int8_t(i);
    }
    return index;
}
constexpr std::array<std::int8_t, 128> code39_ascii_index = asciiIndex();

// The symbol of a character after Unicode's simple upper-case mapping, or NoSymbol.
int symbolFor(QChar c)
{
    ushort u = c.unicode();
    if (u >= 128) {
        // A few characters outside ASCII map into it, such as the dotless i onto I.
        u = c.toUpper().unicode();
        if (u >= 128) {
            return NoSymbol;
        }
    } else if (u >= 'a' && u <= 'z') {
        u -= 'a' - 'A';
    }
    return code39_ascii_index[u];
}

// The full-ASCII spelling of each ASCII character in Code 39's own characters: itself where Code
// 39 has it, else a shift ($, %, / or +) and a letter, as the standard's table gives them.
constexpr std::array<std::array<char, 2>, 128> fullAsciiSpellings()
{
    std::array<std::array<char, 2>, 128> spellings {};
    for (int c = 0; c < 128; ++c) {
        char shift = 0;
        char letter = 0;
        if (c == 0) {
            shift = '%';
            letter = 'U';
        } else if (c <= 26) {
            shift = '$';
            letter = char('A' + c - 1);
        } else if (c <= 31) {
            shift = '%';
            letter = char('A' + c - 27);
        } else if (c == ' ' || c == '-' || c == '.' || (c >= '0' && c <= '9')
                   || (c >= 'A' && c <= 'Z')) {
            letter = char(c);
        } else if (c >= '!' && c <= ',') {
            shift = '/';
            letter = char('A' + c - '!');
        } else if (c == '/') {
            shift = '/';
            letter = 'O';
        } else if (c == ':') {
            shift = '/';
            letter = 'Z';
        } else if (c >= ';' && c <= '?') {
            shift = '%';
            letter = char('F' + c - ';');
        } else if (c == '@') {
            shift = '%';
            letter = 'V';
        } else if (c >= '[' && c <= '_') {
            shift = '%';
            letter = char('K' + c - '[');
        } else if (c == '`') {
            shift = '%';
            letter = 'W';
        } else if (c >= 'a' && c <= 'z') {
            shift = '+';
            letter = char('A' + c - 'a');
        } else {
            // { | } ~ and DEL
            shift = '%';
            letter = char('P' + c - '{');
        }
        spellings[std::size_t(c)] =
            shift != 0 ? std::array<char, 2> {shift, letter} : std::array<char, 2> {letter, 0};
    }
    return spellings;
}

// The same as indices into code39_symbols, the second NoSymbol for a character of Code 39's own.
constexpr std::array<std::array<std::int8_t, 2>, 128> fullAsciiSymbols()
{
    constexpr auto spellings = fullAsciiSpellings();
    std::array<std::array<std::int8_t, 2>, 128> symbols {};
    for (std::size_t c = 0; c < 128; ++c) {
        symbols[c][0] = code39_ascii_index[std::size_t(spellings[c][0])];
        symbols[c][1] = spellings[c][1] != 0 ? code39_ascii_index[std::size_t(spellings[c][1])]
                                             : std::int8_t(NoSymbol);
    }
    return symbols;
}
constexpr auto code39_full_ascii = fullAsciiSymbols();

constexpr bool spellsEveryCharacter()
{
    for (const auto &symbols : code39_full_ascii) {
        if (symbols[0] == NoSymbol) {
            return false;
        }
    }
    return true;
}
static_assert(spellsEveryCharacter(), "full ASCII spells all 128 characters");

// Calls @p visit with the index of every Code 39 character that @p text becomes, in order: in
// full ASCII the spelling of each ASCII character (others are dropped), else each character that
// Code 39 has after upper-casing.
template<typename Visit>
void forEachSymbol(const QString &text, bool fullAscii, Visit visit)
{
    if (fullAscii) {
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                const auto &symbols = code39_full_ascii[c.unicode()];
                visit(symbols[0]);
                if (symbols[1] != NoSymbol) {
                    visit(symbols[1]);
                }
            }
        }
        return;
    }
    for (const QChar c : text) {
        const int symbol = symbolFor(c);
        if (symbol != NoSymbol) {
            visit(symbol);
        }
    }
}

enum {
    CheckModulus = 43,
};

// The widest natural image, 2^26 − 1 pixels: 45 modules of start, stop and quiet zones, and 13
// for each character with its gap.
enum : qint64 {
    Capacity = 5162216,
};

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    const QString text = BarCodeUtil::linearText(barcode);
    const BarcodeOptions options = barcode.options();
    const bool fullAscii = options.fullAscii();

    std::int64_t characters = 0;
    std::int64_t sum = 0; // of the characters' values, their indices in code39_symbols
    forEachSymbol(text, fullAscii, [&](int symbol) {
        ++characters;
        sum += symbol;
    });
    // The mod-43 check character follows the data, before the stop.
    const bool check = options.checkCharacter();
    const int checkSymbol = int(sum % CheckModulus);
    characters += check ? 1 : 0;

    // Start and stop frame the characters; every character but the stop brings its gap.
    constexpr int gapped = CharacterWidth + NarrowWidth;
    ModuleRow row(gapped * (characters + 1) + CharacterWidth);
    if (row.isNull()) {
        return Symbol();
    }
    {
        ModuleRow::Writer out(row);
        out.append(code39_start_stop_modules, gapped);
        forEachSymbol(text, fullAscii, [&out](int symbol) {
            out.append(code39_modules[std::size_t(symbol)], gapped);
        });
        if (check) {
            out.append(code39_modules[std::size_t(checkSymbol)], gapped);
        }
        out.append(code39_start_stop_modules, CharacterWidth);
    }
    return Symbol::row(std::move(row), BarCodeUtil::QuietZone);
}

// The characters the symbols stand for: lower case as the upper case it is folded to, and none
// that is left out; in full ASCII, the ASCII characters as given.
QString heldText(const AbstractBarcode &barcode)
{
    const QString text = BarCodeUtil::linearText(barcode);
    if (barcode.options().fullAscii()) {
        return BarCodeUtil::asciiOnly(text);
    }
    QString held;
    forEachSymbol(text, false, [&held](int symbol) {
        held += QLatin1Char(code39_symbols[std::size_t(symbol)].character);
    });
    return held;
}

void decorate(const AbstractBarcode &barcode, Symbol &symbol)
{
    SymbolTextLayout::addHeldText(barcode, symbol, heldText);
}

// How many Code 39 characters full ASCII spells @p character (a UTF-16 code unit) with: 1 or 2
// for ASCII, 0 for what it leaves out.
int fullAsciiLength(ushort character)
{
    if (character >= 128) {
        return 0;
    }
    return code39_full_ascii[character][1] != NoSymbol ? 2 : 1;
}

// The encoder's own tables decide: what forEachSymbol() keeps, folds or leaves out.
bool checkData(DataCheck &check)
{
    EncodeCheckPrivate *d = check.d;
    const DataUnits &units = check.units;
    // The check character takes the room of one.
    d->capacity = Capacity - (check.options.checkCharacter() ? 1 : 0);
    if (check.options.fullAscii()) {
        d->unit = QStringLiteral("Code 39 characters, two for each one it spells with a shift");
        d->takes = QStringLiteral("in full ASCII it takes ASCII only");
        for (int i = 0; i < units.size(); ++i) {
            const int length = fullAsciiLength(units.at(i));
            d->length += length;
            if (length == 0) {
                check.problemAt(EncodeCheck::Dropped, i);
            }
        }
        return true;
    }
    for (int i = 0; i < units.size(); ++i) {
        const ushort u = units.at(i);
        if (u < 128 && code39_ascii_index[u] != NoSymbol) {
            ++d->length;
            continue;
        }
        // Lower case, and the few characters beyond ASCII that upper-case into it.
        const int symbol = symbolFor(QChar(u));
        if (symbol != NoSymbol) {
            ++d->length;
            if (d->position < 0) {
                d->replacement =
                    QString(QLatin1Char(code39_symbols[std::size_t(symbol)].character));
            }
            check.problemAt(EncodeCheck::Folded, i);
        } else {
            check.problemAt(EncodeCheck::Dropped, i);
        }
    }
    return true;
}

} // namespace

namespace Zolvar {
extern const SymbologyDescriptor code39Symbology;
const SymbologyDescriptor code39Symbology {
    Code39,
    "Code39", // enumName
    "Code 39", // name
    "code39", // key
    nullptr, // aliases
    "Code 39: A-Z, 0-9, space and - . $ / + %", // summary
    AbstractBarcode::OneDimension, // dimensions
    BarcodeOptions::CheckCharacter | BarcodeOptions::FullAscii | BarcodeOptions::HumanReadableText,
    // Both options are switches: every value is one Code 39 can take.
    nullptr, // optionRules
    0, // optionRuleCount
    checkData, // dataRule
    "it takes A-Z, 0-9, space and - . $ / + %", // takes
    "", // lengths
    "characters that it encodes", // textUnit
    "characters that it encodes", // bytesUnit
    createOf<Code39Barcode>, // create
    encodeSymbol, // encode
    decorate, // decorate
    TextDefault::Hidden, // text
    {}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

Code39Barcode::Code39Barcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
    AbstractBarcodePrivate::get(this)->setSymbology(code39Symbology);
}

Code39Barcode::~Code39Barcode() = default;

QImage Code39Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}
