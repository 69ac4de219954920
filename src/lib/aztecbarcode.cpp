#include "aztecbarcode_p.h"

#include "logging_p.h"
#include "reedsolomon_p.h"

#include <QPainter>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace Zolvar;

namespace {

// The order matters: the tables below are indexed by it.
enum Mode : uint8_t {
    NoMode,
    Upper,
    Lower,
    Mixed,
    Punct,
    Digit,
    Binary,
    MODE_COUNT,
    Special,
};

enum SpecialChar : uint8_t {
    Space,
    CarriageReturn,
    Comma,
    Dot,
    SPECIAL_CHAR_COUNT,
};

struct aztec_code_t
{
    uint8_t code;
    uint8_t mode;
};
static_assert(sizeof(aztec_code_t) == 2, "symbols are kept in bulk");

// Width in bits of a code written in each mode.
static const int aztec_code_size[] = {0, 5, 5, 5, 5, 4, 8};
static_assert(sizeof(aztec_code_size) / sizeof(int) == MODE_COUNT, "one width per mode");

// Character codes of the bytes 0 … 127, with the mode that holds each.
// clang-format off
static const aztec_code_t aztec_code_table[] = {
    {0, Binary},
    {2, Mixed}, {3, Mixed}, {4, Mixed}, {5, Mixed}, {6, Mixed}, {7, Mixed},
    {8, Mixed}, {9, Mixed}, {10, Mixed}, {11, Mixed}, {12, Mixed}, {13, Mixed},
    {CarriageReturn, Special},
    {14, Binary}, {15, Binary}, {16, Binary}, {17, Binary}, {18, Binary}, {19, Binary}, {20, Binary},
    {21, Binary}, {22, Binary}, {23, Binary}, {24, Binary}, {25, Binary}, {26, Binary},
    {15, Mixed}, {16, Mixed}, {17, Mixed}, {18, Mixed}, {19, Mixed},
    {Space, Special},
    {6, Punct}, {7, Punct}, {8, Punct}, {9, Punct}, {10, Punct}, {11, Punct},
    {12, Punct}, {13, Punct}, {14, Punct}, {15, Punct}, {16, Punct},
    {Comma, Special},
    {18, Punct},
    {Dot, Special},
    {20, Punct},
    {2, Digit}, {3, Digit}, {4, Digit}, {5, Digit}, {6, Digit},
    {7, Digit}, {8, Digit}, {9, Digit}, {10, Digit}, {11, Digit},
    {21, Punct}, {22, Punct}, {23, Punct}, {24, Punct}, {25, Punct}, {26, Punct},
    {20, Mixed},
    {2, Upper}, {3, Upper}, {4, Upper}, {5, Upper}, {6, Upper}, {7, Upper}, {8, Upper},
    {9, Upper}, {10, Upper}, {11, Upper}, {12, Upper}, {13, Upper}, {14, Upper}, {15, Upper},
    {16, Upper}, {17, Upper}, {18, Upper}, {19, Upper}, {20, Upper}, {21, Upper}, {22, Upper},
    {23, Upper}, {24, Upper}, {25, Upper}, {26, Upper}, {27, Upper},
    {27, Punct},
    {21, Mixed},
    {28, Punct},
    {22, Mixed}, {23, Mixed}, {24, Mixed},
    {2, Lower}, {3, Lower}, {4, Lower}, {5, Lower}, {6, Lower}, {7, Lower}, {8, Lower},
    {9, Lower}, {10, Lower}, {11, Lower}, {12, Lower}, {13, Lower}, {14, Lower}, {15, Lower},
    {16, Lower}, {17, Lower}, {18, Lower}, {19, Lower}, {20, Lower}, {21, Lower}, {22, Lower},
    {23, Lower}, {24, Lower}, {25, Lower}, {26, Lower}, {27, Lower},
    {29, Punct},
    {25, Mixed},
    {30, Punct},
    {26, Mixed},
    {27, Mixed},
};
// clang-format on
static_assert(sizeof(aztec_code_table) / sizeof(aztec_code_t) == 128, "one entry per ASCII byte");

struct aztec_code_double_symbol_t
{
    uint8_t c1;
    uint8_t c2;
    aztec_code_t sym;
};

// Byte pairs that Punct mode writes as one code, searched in this order.
static const aztec_code_double_symbol_t aztec_code_double_symbols[] = {
    {'\r', '\n', {2, Punct}},
    {'.', ' ', {3, Punct}},
    {',', ' ', {4, Punct}},
    {':', ' ', {5, Punct}},
};

// The code of a special character when each mode is current, with the mode it is written in.
// clang-format off
static const aztec_code_t aztec_special_chars[SPECIAL_CHAR_COUNT][MODE_COUNT] = {
    {{0, NoMode}, {1, Upper}, {1, Lower}, {1, Mixed}, {1, Upper}, {1, Digit}, {0, NoMode}},
    {{0, NoMode}, {1, Punct}, {1, Punct}, {14, Mixed}, {1, Punct}, {1, Punct}, {0, NoMode}},
    {{0, NoMode}, {17, Punct}, {17, Punct}, {17, Punct}, {17, Punct}, {12, Digit}, {0, NoMode}},
    {{0, NoMode}, {19, Punct}, {19, Punct}, {19, Punct}, {19, Punct}, {13, Digit}, {0, NoMode}},
};

// Latch code from the current mode (row) towards the target mode (column), with the mode it
// reaches; targets two steps away go through an intermediate mode.
static const aztec_code_t aztec_latch_codes[Binary][MODE_COUNT] = {
    {{0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}},
    {{0, NoMode}, {0, NoMode}, {28, Lower}, {29, Mixed}, {29, Mixed}, {30, Digit}, {31, Binary}},
    {{0, NoMode}, {30, Digit}, {0, NoMode}, {29, Mixed}, {29, Mixed}, {30, Digit}, {31, Binary}},
    {{0, NoMode}, {29, Upper}, {28, Lower}, {0, NoMode}, {30, Punct}, {28, Lower}, {31, Binary}},
    {{0, NoMode}, {31, Upper}, {31, Upper}, {31, Upper}, {0, NoMode}, {31, Upper}, {31, Upper}},
    {{0, NoMode}, {14, Upper}, {14, Upper}, {14, Upper}, {14, Upper}, {0, NoMode}, {14, Upper}},
};

// Shift code from the current mode (row) for one code of the target mode (column); an entry
// with NoMode means there is no such shift.
static const aztec_code_t aztec_shift_codes[Binary][Binary] = {
    {{0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}},
    {{0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, Punct}, {0, NoMode}},
    {{0, NoMode}, {28, Upper}, {0, NoMode}, {0, NoMode}, {0, Punct}, {0, NoMode}},
    {{0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, Punct}, {0, NoMode}},
    {{0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}},
    {{0, NoMode}, {15, Upper}, {0, NoMode}, {0, NoMode}, {0, Punct}, {0, NoMode}},
};
// clang-format on

using SymbolVector = std::vector<aztec_code_t>;
using iterator = SymbolVector::iterator;

Mode aztecCodeLatchTo(Mode currentMode, Mode targetMode, BitVector *v)
{
    if (currentMode == targetMode) {
        return targetMode;
    }
    const aztec_code_t latchCode = aztec_latch_codes[currentMode][targetMode];
    qCDebug(Zolvar::Log) << "latch" << latchCode.code << aztec_code_size[currentMode];
    v->appendMSB(latchCode.code, aztec_code_size[currentMode]);
    return static_cast<Mode>(latchCode.mode);
}

void aztecEncodeBinary(iterator &it, const iterator &end, BitVector *v)
{
    const iterator binEndIt =
        std::find_if(it, end, [](const aztec_code_t &sym) { return sym.mode != Binary; });
    const int length = int(std::distance(it, binEndIt));
    qCDebug(Zolvar::Log) << "binary length" << length;
    if (length > 31) {
        v->appendMSB(0, 5);
        v->appendMSB(length - 31, 11);
    } else {
        v->appendMSB(length, 5);
    }
    for (; it != binEndIt; ++it) {
        qCDebug(Zolvar::Log) << "binary data" << it->code;
        v->appendMSB(it->code, 8);
    }
}

void aztecEncodeResolveAmbigious(Mode currentMode, const iterator &begin, const iterator &end)
{
    // A run of specials stays in the current mode wherever that mode has the character.
    iterator it = begin;
    for (; it != end && it->mode == Special; ++it) {
        const aztec_code_t sym = aztec_special_chars[it->code][currentMode];
        if (sym.mode == currentMode) {
            qCDebug(Zolvar::Log) << "special resolved to current mode by forward search";
            *it = sym;
        }
    }

    // Its tail goes into the mode of what follows the run, if that mode has the characters.
    if (it != end) {
        const uint8_t followingMode = it->mode;
        iterator backIt = it;
        while (backIt != begin) {
            --backIt;
            if (backIt->mode != Special) {
                break;
            }
            const aztec_code_t sym = aztec_special_chars[backIt->code][followingMode];
            if (sym.mode != followingMode) {
                break;
            }
            qCDebug(Zolvar::Log) << "special resolved by backward search";
            *backIt = sym;
        }
    }

    // The current mode lacks the first one: take the mode the table names for it instead.
    if (begin->mode == Special) {
        *begin = aztec_special_chars[begin->code][currentMode];
        const iterator next = std::next(begin);
        if (next != end && next->mode == Special) {
            aztecEncodeResolveAmbigious(static_cast<Mode>(begin->mode), next, end);
        }
    }
}

Mode aztecNextMode(Mode currentMode, const iterator &nextSym, const iterator &end, bool &tryShift)
{
    const Mode nextMode = static_cast<Mode>(nextSym->mode);
    const iterator it = std::next(nextSym);
    if (it != end && it->mode == Special) {
        aztecEncodeResolveAmbigious(nextMode, it, end);
    }
    // A shift pays off only when the symbol after the next one is back in the current mode.
    tryShift = it == end || it->mode == currentMode;
    qCDebug(Zolvar::Log) << currentMode << nextMode << (tryShift ? "true" : "false")
                         << std::distance(nextSym, it);
    return nextMode;
}

} // namespace

AztecBarcode::AztecBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{ }

AztecBarcode::~AztecBarcode() = default;

BitVector AztecBarcode::aztecEncode(const QByteArray &data)
{
    SymbolVector codes;
    codes.reserve(size_t(data.size()));
    for (int i = 0; i < data.size();) {
        const auto c1 = uint8_t(data.at(i));
        if (i < data.size() - 1) {
            const auto c2 = uint8_t(data.at(i + 1));
            const auto pair = std::find_if(
                std::begin(aztec_code_double_symbols), std::end(aztec_code_double_symbols),
                [c1, c2](const aztec_code_double_symbol_t &d) { return d.c1 == c1 && d.c2 == c2; });
            if (pair != std::end(aztec_code_double_symbols)) {
                codes.push_back(pair->sym);
                i += 2;
                continue;
            }
        }
        codes.push_back(c1 >= 128 ? aztec_code_t {c1, Binary} : aztec_code_table[c1]);
        ++i;
    }

    BitVector result;
    Mode currentMode = Upper;
    const iterator end = codes.end();
    for (iterator it = codes.begin(); it != end;) {
        if (it->mode == Binary) {
            Mode newMode = currentMode;
            while (newMode != Binary) {
                currentMode = newMode;
                newMode = aztecCodeLatchTo(currentMode, Binary, &result);
            }
            aztecEncodeBinary(it, end, &result);
            continue;
        }
        if (it->mode == Special) {
            aztecEncodeResolveAmbigious(currentMode, it, end);
        }

        Mode nextMode = currentMode;
        if (it->mode != currentMode) {
            bool tryShift = false;
            const Mode newMode = aztecNextMode(currentMode, it, end, tryShift);
            const aztec_code_t shift = aztec_shift_codes[currentMode][newMode];
            if (tryShift && shift.mode != NoMode) {
                qCDebug(Zolvar::Log) << "shift" << shift.code << aztec_code_size[currentMode];
                result.appendMSB(shift.code, aztec_code_size[currentMode]);
                nextMode = newMode;
            } else {
                while (currentMode != newMode && currentMode != NoMode && newMode != NoMode) {
                    currentMode = aztecCodeLatchTo(currentMode, newMode, &result);
                }
                nextMode = currentMode;
            }
        }

        qCDebug(Zolvar::Log) << it->code << aztec_code_size[nextMode];
        result.appendMSB(it->code, aztec_code_size[nextMode]);
        ++it;
    }
    return result;
}

BitVector AztecBarcode::bitStuffAndPad(const BitVector &input, int codeWordSize)
{
    const int w = codeWordSize;
    const int allOnesValue = (1 << (w - 1)) - 1;
    BitVector res;
    res.reserve(input.size());

    int i = 0;
    while (i < input.size() - (w - 1)) {
        const int v = input.valueAtMSB(i, w - 1);
        res.appendMSB(v, w - 1);
        i += w - 1;
        if (v == 0) {
            res.appendBit(true);
        } else if (v == allOnesValue) {
            res.appendBit(false);
        } else {
            res.appendBit(input.at(i));
            ++i;
        }
    }
    for (; i < input.size(); ++i) {
        res.appendBit(input.at(i));
    }

    const int trailingBits = res.size() % w;
    if (trailingBits != 0) {
        bool allOnes = true;
        for (int k = res.size() - trailingBits; k < res.size(); ++k) {
            allOnes = allOnes && res.at(k);
        }
        while (res.size() % w != 0) {
            if (res.size() % w == w - 1) {
                res.appendBit(!allOnes);
            } else {
                res.appendBit(true);
            }
        }
    }
    return res;
}

QImage AztecBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    Q_UNUSED(aztec_code_size)
    return QImage(); // PLACEHOLDER: layout follows
}
