/*
 * Turns a stream of bits back into the bytes it encodes with a small state machine. Reader hands
 * out the bits in order, codeFor looks each code up in the table of the mode in force, and
 * decodeAztecMessage either appends the character or acts on the negative control value. Two modes
 * are tracked, the latched one and the one for the next code, which is how a one-code shift finds
 * its way back. An early return leaves the result flag false and hands over the bytes decoded so
 * far.
 */
#include "aztecmessage.h"

namespace TestUtil {

namespace {

enum Mode { Upper, Lower, Mixed, Punct, Digit };

// Code values 0 to 31 (Digit: 0 to 15) of each character set, from the standard's table.
// Negative entries are control codes: the latches, shifts and the multi-character codes.
enum Control {
    PS = -1, // shift to Punct
    US = -2, // shift to Upper
    BS = -3, // binary shift
    LL = -4, // latch to Lower
    ML = -5, // latch to Mixed
    DL = -6, // latch to Digit
    UL = -7, // latch to Upper
    PL = -8, // latch to Punct
    FLG = -9,
    CRLF = -10,
    DotSpace = -11,
    CommaSpace = -12,
    ColonSpace = -13,
};

// clang-format off
const int upper_codes[32] = {
    PS, ' ', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
    'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', LL, ML, DL, BS,
};
const int lower_codes[32] = {
    PS, ' ', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n',
    'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', US, ML, DL, BS,
};
const int mixed_codes[32] = {
    PS, ' ', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 27,
    28, 29, 30, 31, '@', '\\', '^', '_', '`', '|', '~', 127, LL, UL, PL, BS,
};
const int punct_codes[32] = {
    FLG, '\r', CRLF, DotSpace, CommaSpace, ColonSpace, '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*',
    '+', ',', '-', '.', '/', ':', ';', '<', '=', '>', '?', '[', ']', '{', '}', UL,
};
const int digit_codes[16] = {
    PS, ' ', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ',', '.', UL, US,
};
// clang-format on

class Reader
{
public:
    // Only a reference is kept, so the vector must outlive the reader.
    explicit Reader(const std::vector<bool> &bits)
        : m_bits(bits)
    { }
    bool has(size_t count) const { return m_at + count <= m_bits.size(); }
    bool atEnd() const { return m_at == m_bits.size(); }
    // Reads the first bit as the highest: 1, 0, 1 gives 5. It checks no bounds, so callers ask
    // has() for the same count first.
    int take(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 1 | (m_bits[m_at++] ? 1 : 0);
        }
        return value;
    }

private:
    const std::vector<bool> &m_bits;
    size_t m_at = 0;
};

// Indexes without a check: value must be below 16 for Digit and below 32 otherwise, which holds
// for what take() returns at the mode's code width.
int codeFor(Mode mode, int value)
{
    switch (mode) {
    case Upper:
        return upper_codes[value];
    case Lower:
        return lower_codes[value];
    case Mixed:
        return mixed_codes[value];
    case Punct:
        return punct_codes[value];
    case Digit:
        return digit_codes[value];
    }
    return FLG;
}

} // namespace

QByteArray decodeAztecMessage(const std::vector<bool> &bits, bool *ok)
{
    *ok = false;
    QByteArray out;
    Reader reader(bits);
    Mode latched = Upper;
    Mode current = Upper; // differs from latched for one code after a shift
    // An empty stream is a valid, empty message. A shift as the very last code leaves current
    // unlike latched, and the result is then false.
    while (!reader.atEnd()) {
        // The width belongs to this one code: PS read in Digit takes 4 bits, the Punct code after
        // it 5, and the next one 4 again.
        const int width = current == Digit ? 4 : 5;
        if (!reader.has(width)) {
            return out;
        }
        const int code = codeFor(current, reader.take(width));
        // Falls back before the code is acted on, so that a shift below can override it for
        // exactly one round.
        current = latched;
        if (code >= 0) {
            out += char(code);
            continue;
        }
        switch (code) {
        case PS:
            current = Punct;
            break;
        case US:
            current = Upper;
            break;
        case LL:
            latched = current = Lower;
            break;
        case ML:
            latched = current = Mixed;
            break;
        case DL:
            latched = current = Digit;
            break;
        case UL:
            latched = current = Upper;
            break;
        case PL:
            latched = current = Punct;
            break;
        case CRLF:
            out += "\r\n";
            break;
        case DotSpace:
            out += ". ";
            break;
        case CommaSpace:
            out += ", ";
            break;
        case ColonSpace:
            out += ": ";
            break;
        case BS: {
            if (!reader.has(5)) {
                return out;
            }
            int length = reader.take(5);
            if (length == 0) {
                if (!reader.has(11)) {
                    return out;
                }
                // A zero in the short field announces the long form, which counts from 31: a field
                // of 1 means 32 bytes.
                length = reader.take(11) + 31;
            }
            // The whole run is checked before its first byte is taken, so a run cut short adds
            // nothing to the output.
            if (!reader.has(size_t(length) * 8)) {
                return out;
            }
            for (int i = 0; i < length; ++i) {
                out += char(reader.take(8));
            }
            break; // then back to the latched mode, as after any shift
        }
        default: // FLG: this encoder never writes one
            return out;
        }
    }
    *ok = current == latched;
    return out;
}

} // namespace TestUtil
