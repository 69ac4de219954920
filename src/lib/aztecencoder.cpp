#include "aztecencoder_p.h"

#include "logging_p.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

using namespace Zolvar;

namespace {

// The order matters: the tables below are indexed by it.
enum Mode : std::uint8_t {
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

enum SpecialChar : std::uint8_t {
    Space,
    CarriageReturn,
    Comma,
    Dot,
    SPECIAL_CHAR_COUNT,
};

struct aztec_code_t
{
    std::uint8_t code;
    std::uint8_t mode;
};
static_assert(sizeof(aztec_code_t) == 2, "symbols are kept in bulk");

// Width in bits of a code written in each mode.
constexpr int aztec_code_size[] = {0, 5, 5, 5, 5, 4, 8};
static_assert(std::size(aztec_code_size) == MODE_COUNT, "one width per mode");

// Character codes of the bytes 0 … 127, with the mode that holds each.
// clang-format off
constexpr aztec_code_t aztec_code_table[] = {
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
static_assert(std::size(aztec_code_table) == 128, "one entry per ASCII byte");

struct aztec_code_double_symbol_t
{
    std::uint8_t c1;
    std::uint8_t c2;
    aztec_code_t sym;
};

// Byte pairs that Punct mode writes as one code, searched in this order.
constexpr aztec_code_double_symbol_t aztec_code_double_symbols[] = {
    {'\r', '\n', {2, Punct}},
    {'.', ' ', {3, Punct}},
    {',', ' ', {4, Punct}},
    {':', ' ', {5, Punct}},
};

// The code of a special character when each mode is current, with the mode it is written in.
// clang-format off
constexpr aztec_code_t aztec_special_chars[SPECIAL_CHAR_COUNT][MODE_COUNT] = {
    {{0, NoMode}, {1, Upper}, {1, Lower}, {1, Mixed}, {1, Upper}, {1, Digit}, {0, NoMode}},
    {{0, NoMode}, {1, Punct}, {1, Punct}, {14, Mixed}, {1, Punct}, {1, Punct}, {0, NoMode}},
    {{0, NoMode}, {17, Punct}, {17, Punct}, {17, Punct}, {17, Punct}, {12, Digit}, {0, NoMode}},
    {{0, NoMode}, {19, Punct}, {19, Punct}, {19, Punct}, {19, Punct}, {13, Digit}, {0, NoMode}},
};

// Latch code from the current mode (row) towards the target mode (column), with the mode it
// reaches; targets two steps away go through an intermediate mode.
constexpr aztec_code_t aztec_latch_codes[Binary][MODE_COUNT] = {
    {{0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}, {0, NoMode}},
    {{0, NoMode}, {0, NoMode}, {28, Lower}, {29, Mixed}, {29, Mixed}, {30, Digit}, {31, Binary}},
    {{0, NoMode}, {30, Digit}, {0, NoMode}, {29, Mixed}, {29, Mixed}, {30, Digit}, {31, Binary}},
    {{0, NoMode}, {29, Upper}, {28, Lower}, {0, NoMode}, {30, Punct}, {28, Lower}, {31, Binary}},
    {{0, NoMode}, {31, Upper}, {31, Upper}, {31, Upper}, {0, NoMode}, {31, Upper}, {31, Upper}},
    {{0, NoMode}, {14, Upper}, {14, Upper}, {14, Upper}, {14, Upper}, {0, NoMode}, {14, Upper}},
};

// Shift code from the current mode (row) for one code of the target mode (column); an entry
// with NoMode means there is no such shift.
constexpr aztec_code_t aztec_shift_codes[Binary][Binary] = {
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

Mode aztecCodeLatchTo(Mode currentMode, Mode targetMode, BitVector *v, bool trace)
{
    if (currentMode == targetMode) {
        return targetMode;
    }
    const aztec_code_t latchCode = aztec_latch_codes[currentMode][targetMode];
    if (trace) {
        qCDebug(Zolvar::Log) << "latch" << latchCode.code << aztec_code_size[currentMode];
    }
    v->appendMSB(latchCode.code, aztec_code_size[currentMode]);
    return static_cast<Mode>(latchCode.mode);
}

// One binary shift carries at most 31 + 2047 bytes (an 11-bit length beyond 31); a longer run
// takes several shifts.
enum {
    MaxBinaryShiftLength = 31 + 2047,
};

void aztecEncodeBinary(iterator &it, const iterator &end, BitVector *v, bool trace)
{
    const iterator limit = end - it > MaxBinaryShiftLength ? it + MaxBinaryShiftLength : end;
    const iterator binEndIt =
        std::find_if(it, limit, [](const aztec_code_t &sym) { return sym.mode != Binary; });
    const int length = int(std::distance(it, binEndIt));
    if (length > 31) {
        v->appendMSB(0, 5);
        v->appendMSB(length - 31, 11);
    } else {
        v->appendMSB(length, 5);
    }
    if (trace) {
        qCDebug(Zolvar::Log) << "binary length" << length;
        for (iterator byte = it; byte != binEndIt; ++byte) {
            qCDebug(Zolvar::Log) << "binary data" << byte->code;
        }
    }
    for (; it != binEndIt; ++it) {
        v->appendMSB(it->code, 8);
    }
}

void aztecEncodeResolveAmbigious(Mode currentMode, const iterator &begin, const iterator &end,
                                 bool trace)
{
    // A run of specials stays in the current mode wherever that mode has the character.
    iterator it = begin;
    for (; it != end && it->mode == Special; ++it) {
        const aztec_code_t sym = aztec_special_chars[it->code][currentMode];
        if (sym.mode == currentMode) {
            if (trace) {
                qCDebug(Zolvar::Log) << "special resolved to current mode by forward search";
            }
            *it = sym;
        }
    }

    // Its tail goes into the mode of what follows the run, if that mode has the characters.
    if (it != end) {
        const std::uint8_t followingMode = it->mode;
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
            if (trace) {
                qCDebug(Zolvar::Log) << "special resolved by backward search";
            }
            *backIt = sym;
        }
    }

    // The current mode lacks the first one: take the mode the table names for it instead.
    if (begin->mode == Special) {
        *begin = aztec_special_chars[begin->code][currentMode];
        const iterator next = std::next(begin);
        if (next != end && next->mode == Special) {
            aztecEncodeResolveAmbigious(static_cast<Mode>(begin->mode), next, end, trace);
        }
    }
}

Mode aztecNextMode(Mode currentMode, const iterator &nextSym, const iterator &end, bool &tryShift,
                   bool trace)
{
    const Mode nextMode = static_cast<Mode>(nextSym->mode);
    const iterator it = std::next(nextSym);
    if (it != end && it->mode == Special) {
        aztecEncodeResolveAmbigious(nextMode, it, end, trace);
    }
    // A shift pays off only when the symbol after the next one is back in the current mode.
    tryShift = it == end || it->mode == currentMode;
    if (trace) {
        qCDebug(Zolvar::Log) << currentMode << nextMode << (tryShift ? "true" : "false")
                             << std::distance(nextSym, it);
    }
    return nextMode;
}

} // namespace

BitVector AztecCode::aztecEncode(const QByteArray &data)
{
    // Looked up once: the category is asked for nothing per byte while its debug output is off.
    const bool trace = Zolvar::Log().isDebugEnabled();
    SymbolVector codes;
    codes.reserve(size_t(data.size()));
    for (int i = 0; i < data.size();) {
        const auto c1 = std::uint8_t(data.at(i));
        if (i < data.size() - 1) {
            const auto c2 = std::uint8_t(data.at(i + 1));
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
    // Most symbols take five bits; a reservation saves regrowing for all but binary runs.
    result.reserve(5 * data.size() + 16);
    Mode currentMode = Upper;
    const iterator end = codes.end();
    for (iterator it = codes.begin(); it != end;) {
        if (it->mode == Binary) {
            Mode newMode = currentMode;
            while (newMode != Binary) {
                currentMode = newMode;
                newMode = aztecCodeLatchTo(currentMode, Binary, &result, trace);
            }
            aztecEncodeBinary(it, end, &result, trace);
            continue;
        }
        if (it->mode == Special) {
            aztecEncodeResolveAmbigious(currentMode, it, end, trace);
        }

        Mode nextMode = currentMode;
        if (it->mode != currentMode) {
            bool tryShift = false;
            const Mode newMode = aztecNextMode(currentMode, it, end, tryShift, trace);
            const aztec_code_t shift = aztec_shift_codes[currentMode][newMode];
            if (tryShift && shift.mode != NoMode) {
                if (trace) {
                    qCDebug(Zolvar::Log) << "shift" << shift.code << aztec_code_size[currentMode];
                }
                result.appendMSB(shift.code, aztec_code_size[currentMode]);
                nextMode = newMode;
            } else {
                while (currentMode != newMode && currentMode != NoMode && newMode != NoMode) {
                    currentMode = aztecCodeLatchTo(currentMode, newMode, &result, trace);
                }
                nextMode = currentMode;
            }
        }

        if (trace) {
            qCDebug(Zolvar::Log) << it->code << aztec_code_size[nextMode];
        }
        result.appendMSB(it->code, aztec_code_size[nextMode]);
        ++it;
    }
    return result;
}

BitVector AztecCode::aztecEciFlag(int eci)
{
    enum {
        PunctShift = 0, // in Upper mode
        Flag = 0, // in Punct mode
        DigitCodeOffset = 2, // Digit mode writes '0' as 2
    };
    const QByteArray digits = QByteArray::number(std::clamp(eci, 0, 999999));
    BitVector flag;
    flag.appendMSB(PunctShift, aztec_code_size[Upper]);
    flag.appendMSB(Flag, aztec_code_size[Punct]);
    flag.appendMSB(digits.size(), 3);
    for (const char digit : digits) {
        flag.appendMSB(digit - '0' + DigitCodeOffset, aztec_code_size[Digit]);
    }
    return flag;
}
