#include "azteccontent_p.h"

#include <algorithm>
#include <array>

namespace Zolvar {
namespace AztecContent {

namespace {

enum Set { Upper, Lower, Mixed, Punct, Digit };

// The control codes of the character sets, below every character (which are 0 to 127).
enum Code : short {
    PS = -1, // shift to Punct
    US = -2, // shift to Upper
    BS = -3, // binary shift
    LL = -4, // latch to Lower
    ML = -5, // latch to Mixed
    DL = -6, // latch to Digit
    UL = -7, // latch to Upper
    PL = -8, // latch to Punct
    FLG = -9,
    // The punctuation pairs, by their index in pairs[] below, from −10 down.
    Pair = -10,
};

const char *const pairs[] = {"\r\n", ". ", ", ", ": "};

// clang-format off
const short codes[5][32] = {
    {PS, ' ', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
     'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', LL, ML, DL, BS},
    {PS, ' ', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n',
     'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', US, ML, DL, BS},
    {PS, ' ', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 27,
     28, 29, 30, 31, '@', '\\', '^', '_', '`', '|', '~', 127, LL, UL, PL, BS},
    {FLG, '\r', Pair, Pair - 1, Pair - 2, Pair - 3, '!', '"', '#', '$', '%', '&', '\'', '(',
     ')', '*', '+', ',', '-', '.', '/', ':', ';', '<', '=', '>', '?', '[', ']', '{', '}', UL},
    {PS, ' ', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ',', '.', UL, US},
};
// clang-format on

// Reads fixed-width values from the bits; a read that would pass their end fails.
class BitReader
{
public:
    explicit BitReader(const std::vector<bool> &bits)
        : m_bits(bits)
    { }

    bool read(int width, int *value)
    {
        if (size_t(width) > m_bits.size() - m_at) {
            return false;
        }
        int v = 0;
        for (int i = 0; i < width; ++i) {
            v = (v << 1) | int(m_bits[m_at++]);
        }
        *value = v;
        return true;
    }

private:
    const std::vector<bool> &m_bits;
    size_t m_at = 0;
};

} // namespace

Decoded decode(const std::vector<bool> &bits)
{
    Decoded decoded;
    BitReader reader(bits);
    Set latched = Upper;
    Set set = Upper; // the latched set, or for one code the set shifted to
    bool first = true; // no character yet: FNC1 here declares GS1
    int value = 0;
    while (reader.read(set == Digit ? 4 : 5, &value)) {
        const int code = codes[set][value];
        set = latched;
        if (code >= 0) {
            decoded.bytes += char(code);
            first = false;
            continue;
        }
        switch (code) {
        case PS:
            set = Punct;
            break;
        case US:
            set = Upper;
            break;
        case LL:
            latched = set = Lower;
            break;
        case ML:
            latched = set = Mixed;
            break;
        case DL:
            latched = set = Digit;
            break;
        case UL:
            latched = set = Upper;
            break;
        case PL:
            latched = set = Punct;
            break;
        case BS: {
            int length = 0;
            if (!reader.read(5, &length)) {
                return decoded;
            }
            if (length == 0) {
                if (!reader.read(11, &length)) {
                    return decoded;
                }
                length += 31;
            }
            QByteArray run;
            run.reserve(length);
            for (int i = 0; i < length; ++i) {
                int byte = 0;
                if (!reader.read(8, &byte)) {
                    return decoded; // a run cut off by the end holds nothing
                }
                run += char(byte);
            }
            decoded.bytes += run;
            first = false;
            break; // back in the latched set, as after any shift
        }
        case FLG: {
            int n = 0;
            if (!reader.read(3, &n)) {
                return decoded;
            }
            if (n == 7) {
                decoded.valid = false;
                return decoded;
            }
            if (n == 0) {
                if (!first) {
                    decoded.bytes += '\x1d';
                }
                decoded.flagged = decoded.flagged || first;
                first = false;
                break;
            }
            // An extended channel designator: n digits in Digit's codes.
            for (int i = 0; i < n; ++i) {
                int digit = 0;
                if (!reader.read(4, &digit)) {
                    return decoded;
                }
                if (digit < 2 || digit > 11) {
                    decoded.valid = false;
                    return decoded;
                }
            }
            decoded.flagged = true;
            break;
        }
        default: // a punctuation pair
            decoded.bytes += pairs[Pair - code];
            first = false;
            break;
        }
    }
    return decoded;
}

qint64 leastBits(const QByteArray &bytes)
{
    // Bits per byte by the cheapest set that holds it, found once.
    static const auto costs = [] {
        std::array<unsigned char, 256> table;
        table.fill(8);
        for (int set = Upper; set <= Digit; ++set) {
            const int cost = set == Digit ? 4 : 5;
            for (int value = 0; value < (set == Digit ? 16 : 32); ++value) {
                const int code = codes[set][value];
                if (code >= 0) {
                    table[size_t(code)] = std::min<unsigned char>(table[size_t(code)], cost);
                }
            }
        }
        return table;
    }();
    // The least cost of each prefix: a byte alone, or the last two as a pair.
    qint64 before = 0, last = 0; // of the prefixes two and one bytes shorter
    for (int i = 0; i < bytes.size(); ++i) {
        qint64 cost = last + costs[uchar(bytes[i])];
        if (i > 0) {
            for (const char *pair : pairs) {
                if (bytes[i - 1] == pair[0] && bytes[i] == pair[1]) {
                    cost = std::min(cost, before + 5);
                }
            }
        }
        before = last;
        last = cost;
    }
    return last;
}

} // namespace AztecContent
} // namespace Zolvar
