#include "qrfnc1_p.h"

#include "gs1_p.h"
#include "qrencodeptr_p.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Zolvar;

namespace {

enum {
    Versions = 40,
    Levels = 4,
    LargestByteCount = 2953, // 8-bit bytes of version 40-L
    Fnc1FirstIndicator = 0x5,
    Fnc1FirstIndicatorBits = 4,
    FewestCheckWords = 7,
    MostCheckWords = 30,
    PadCodewordA = 0xEC,
    PadCodewordB = 0x11,
    // libqrencode's module bits: the colour, and the mark of everything but data and check words.
    DarkBit = 0x01,
    FunctionBit = 0x80,
    MaskCount = 8,
    // Format information: BCH(15,5) with the generator x^10+x^8+x^5+x^4+x^2+x+1, then masked so
    // that it is never all light.
    FormatBitCount = 15,
    FormatGenerator = 0x537,
    FormatMask = 0x5412,
    // The weights of the penalty rules of mask selection.
    PenaltyN1 = 3,
    PenaltyN2 = 3,
    PenaltyN3 = 40,
    PenaltyN4 = 10,
};

// The characters that GS1 data writes in alphanumeric mode. A '%' of the data would be written
// twice there, which ZXing 1.4 reads as one and then drops the rest of the segment: such data
// goes into 8-bit segments, where a '%' is itself.
bool isAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '$' || c == '*'
        || c == '+' || c == '-' || c == '.' || c == '/' || c == ':' || c == Gs1::Separator;
}

// A run of digits pays for a numeric segment of its own once its 3⅓ bits a digit, against 5½ in
// alphanumeric and 8 in 8-bit mode, outweigh the headers of the segment and of the one after it.
int numericRunWorthIt(bool alphanumeric, bool atAnEnd)
{
    if (alphanumeric) {
        return atAnEnd ? 7 : 13;
    }
    return atAnEnd ? 4 : 6;
}

QrFnc1::Segment textSegment(const QByteArray &text, bool alphanumeric)
{
    if (!alphanumeric) {
        return {QR_MODE_8, text};
    }
    QByteArray data = text;
    data.replace(Gs1::Separator, '%');
    return {QR_MODE_AN, data};
}

// Whether libqrencode writes the FNC1-first mode indicator itself; tried once.
bool libqrencodeWritesFnc1First()
{
    static const bool works = [] {
        const QRinput_ptr input(QRinput_new());
        static const unsigned char digit = '1';
        if (!input || QRinput_setFNC1First(input.get()) != 0
            || QRinput_append(input.get(), QR_MODE_NUM, 1, &digit) != 0) {
            return false;
        }
        const QRcode_ptr flagged(QRcode_encodeInput(input.get()));
        const QRcode_ptr plain(QRcode_encodeString("1", 0, QR_ECLEVEL_L, QR_MODE_NUM, 1));
        if (!flagged || !plain || flagged->width != plain->width) {
            return bool(flagged);
        }
        // Written at all, the indicator changes the symbol.
        const int cells = flagged->width * flagged->width;
        return !std::equal(flagged->data, flagged->data + cells, plain->data);
    }();
    return works;
}

bool appendSegments(QRinput *input, const std::vector<QrFnc1::Segment> &segments)
{
    for (const QrFnc1::Segment &segment : segments) {
        if (QRinput_append(input, segment.mode, int(segment.data.size()),
                           reinterpret_cast<const unsigned char *>(segment.data.constData()))
            != 0) {
            return false;
        }
    }
    return true;
}

// The bits of the data code words, most significant first.
class BitWriter
{
public:
    void put(unsigned value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if (m_bits % 8 == 0) {
                m_bytes.push_back(0);
            }
            if ((value >> i) & 1) {
                m_bytes.back() |= std::uint8_t(0x80 >> (m_bits % 8));
            }
            ++m_bits;
        }
    }
    int bits() const { return m_bits; }
    std::vector<std::uint8_t> &bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    int m_bits = 0;
};

int countBits(QRencodeMode mode, int version)
{
    const int range = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    static const int numeric[] = {10, 12, 14};
    static const int alphanumeric[] = {9, 11, 13};
    static const int bytes[] = {8, 16, 16};
    switch (mode) {
    case QR_MODE_NUM:
        return numeric[range];
    case QR_MODE_AN:
        return alphanumeric[range];
    default:
        return bytes[range];
    }
}

int alphanumericValue(char c)
{
    static const char others[] = " $%*+-./:";
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    const char *at = std::find(others, others + 9, c);
    return int(at - others) + 36;
}

// FNC1 in first position and the segments for @p version; false when a count does not fit.
bool writeSegments(BitWriter &out, const std::vector<QrFnc1::Segment> &segments, int version)
{
    out.put(Fnc1FirstIndicator, Fnc1FirstIndicatorBits);
    for (const QrFnc1::Segment &segment : segments) {
        const int count = int(segment.data.size());
        const int bits = countBits(segment.mode, version);
        if (count >= 1 << bits) {
            return false;
        }
        const char *data = segment.data.constData();
        switch (segment.mode) {
        case QR_MODE_NUM:
            out.put(0x1, 4);
            out.put(unsigned(count), bits);
            for (int i = 0; i < count; i += 3) {
                const int digits = std::min(3, count - i);
                unsigned value = 0;
                for (int k = 0; k < digits; ++k) {
                    value = value * 10 + unsigned(data[i + k] - '0');
                }
                out.put(value, digits * 3 + 1);
            }
            break;
        case QR_MODE_AN:
            out.put(0x2, 4);
            out.put(unsigned(count), bits);
            for (int i = 0; i + 1 < count; i += 2) {
                out.put(unsigned(alphanumericValue(data[i]) * 45 + alphanumericValue(data[i + 1])),
                        11);
            }
            if (count % 2 == 1) {
                out.put(unsigned(alphanumericValue(data[count - 1])), 6);
            }
            break;
        default:
            out.put(0x4, 4);
            out.put(unsigned(count), bits);
            for (int i = 0; i < count; ++i) {
                out.put(std::uint8_t(data[i]), 8);
            }
            break;
        }
    }
    return true;
}

// A symbol of @p version at @p level holding the most 8-bit bytes, @p count of them, or null
// when the version is not kept.
QRcode_ptr byteSymbol(int version, QRecLevel level, int count)
{
    const QRinput_ptr input(QRinput_new2(version, level));
    const QByteArray zeros(count, '\0');
    if (!input
        || QRinput_append(input.get(), QR_MODE_8, count,
                          reinterpret_cast<const unsigned char *>(zeros.constData()))
            != 0) {
        return nullptr;
    }
    QRcode_ptr code(QRcode_encodeInput(input.get()));
    if (code && code->version != version) {
        code.reset();
    }
    return code;
}

// The data code words of @p version at @p level, learnt from libqrencode: the most bytes of one
// 8-bit segment it fits into that version, and the segment's header. Each is sought once.
int dataCodewords(int version, QRecLevel level)
{
    static std::array<std::atomic<int>, Versions * Levels> known {};
    std::atomic<int> &entry = known[std::size_t((version - 1) * Levels + int(level))];
    int codewords = entry.load(std::memory_order_relaxed);
    if (codewords != 0) {
        return codewords;
    }
    int low = 0; // fits, or nothing
    int high = LargestByteCount + 1; // does not fit
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (byteSymbol(version, level, middle) ? low : high) = middle;
    }
    // The header, 12 or 20 bits, and the terminator fill out the last two or three code words.
    codewords = low + (version <= 9 ? 2 : 3);
    entry.store(codewords, std::memory_order_relaxed);
    return codewords;
}

bool maskIsDark(int mask, int x, int y)
{
    switch (mask) {
    case 0:
        return (x + y) % 2 == 0;
    case 1:
        return y % 2 == 0;
    case 2:
        return x % 3 == 0;
    case 3:
        return (x + y) % 3 == 0;
    case 4:
        return (y / 2 + x / 3) % 2 == 0;
    case 5:
        return (x * y) % 2 + (x * y) % 3 == 0;
    case 6:
        return ((x * y) % 2 + (x * y) % 3) % 2 == 0;
    default:
        return ((x + y) % 2 + (x * y) % 3) % 2 == 0;
    }
}

// The modules of data and check words in the order they are filled: two columns at a time from
// the right, upwards and downwards in turn, the vertical timing pattern skipped.
std::vector<int> placementOrder(const QRcode &code)
{
    const int width = code.width;
    std::vector<int> order;
    bool upwards = true;
    for (int right = width - 1; right >= 1; right -= 2) {
        if (right == 6) {
            right = 5;
        }
        for (int k = 0; k < width; ++k) {
            const int y = upwards ? width - 1 - k : k;
            for (int x = right; x >= right - 1; --x) {
                if (!(code.data[y * width + x] & FunctionBit)) {
                    order.push_back(y * width + x);
                }
            }
        }
        upwards = !upwards;
    }
    return order;
}

// GF(256) of QR Code, x^8 + x^4 + x^3 + x^2 + 1.
struct GaloisField
{
    std::array<std::uint8_t, 512> exp {};
    std::array<int, 256> log {};
    GaloisField()
    {
        int value = 1;
        for (int i = 0; i < 255; ++i) {
            exp[std::size_t(i)] = std::uint8_t(value);
            log[std::size_t(value)] = i;
            value <<= 1;
            if (value & 0x100) {
                value ^= 0x11D;
            }
        }
        for (int i = 255; i < 512; ++i) {
            exp[std::size_t(i)] = exp[std::size_t(i - 255)];
        }
    }
    std::uint8_t multiply(std::uint8_t a, std::uint8_t b) const
    {
        return a == 0 || b == 0 ? 0 : exp[std::size_t(log[a] + log[b])];
    }
};

const GaloisField &field()
{
    static const GaloisField instance;
    return instance;
}

// The generator with the roots α^0 … α^(count−1), highest degree first, its leading 1 left out.
std::vector<std::uint8_t> generator(int count)
{
    Q_ASSERT(count < 255);
    const GaloisField &gf = field();
    std::vector<std::uint8_t> g {1};
    for (int i = 0; i < count; ++i) {
        std::vector<std::uint8_t> next(g.size() + 1, 0);
        for (std::size_t j = 0; j < g.size(); ++j) {
            next[j] ^= g[j];
            next[j + 1] ^= gf.multiply(g[j], gf.exp[std::size_t(i)]);
        }
        g = std::move(next);
    }
    g.erase(g.begin());
    return g;
}

std::vector<std::uint8_t> checkWords(const std::uint8_t *data, int size,
                                     const std::vector<std::uint8_t> &g)
{
    const GaloisField &gf = field();
    std::vector<std::uint8_t> rest(g.size(), 0);
    for (int i = 0; i < size; ++i) {
        const std::uint8_t factor = data[i] ^ rest.front();
        std::rotate(rest.begin(), rest.begin() + 1, rest.end());
        rest.back() = 0;
        for (std::size_t j = 0; j < g.size(); ++j) {
            rest[j] ^= gf.multiply(g[j], factor);
        }
    }
    return rest;
}

// How the code words of one version and level form blocks: the shorter blocks come first.
struct Blocks
{
    int count = 0;
    int checkWords = 0;
    int dataCodewords = 0;

    int shortLength() const { return dataCodewords / count; }
    int longBlocks() const { return dataCodewords % count; }
    int length(int block) const { return shortLength() + (block >= count - longBlocks() ? 1 : 0); }
    int start(int block) const
    {
        const int shortBlocks = count - longBlocks();
        return block * shortLength() + std::max(0, block - shortBlocks);
    }
};

// The data code words and their check words, block by block interleaved.
std::vector<std::uint8_t> interleave(const std::vector<std::uint8_t> &data, const Blocks &blocks)
{
    const std::vector<std::uint8_t> g = generator(blocks.checkWords);
    std::vector<std::vector<std::uint8_t>> checks;
    for (int b = 0; b < blocks.count; ++b) {
        checks.push_back(checkWords(data.data() + blocks.start(b), blocks.length(b), g));
    }
    std::vector<std::uint8_t> words;
    words.reserve(data.size() + std::size_t(blocks.count * blocks.checkWords));
    for (int i = 0; i <= blocks.shortLength(); ++i) {
        for (int b = 0; b < blocks.count; ++b) {
            if (i < blocks.length(b)) {
                words.push_back(data[std::size_t(blocks.start(b) + i)]);
            }
        }
    }
    for (int i = 0; i < blocks.checkWords; ++i) {
        for (int b = 0; b < blocks.count; ++b) {
            words.push_back(checks[std::size_t(b)][std::size_t(i)]);
        }
    }
    return words;
}

// The code words that @p code holds under @p mask.
std::vector<std::uint8_t> readWords(const QRcode &code, const std::vector<int> &order, int mask)
{
    std::vector<std::uint8_t> words(order.size() / 8, 0);
    for (std::size_t k = 0; k < words.size() * 8; ++k) {
        const int index = order[k];
        const bool dark = (code.data[index] & DarkBit) != 0;
        if (dark != maskIsDark(mask, index % code.width, index / code.width)) {
            words[k / 8] |= std::uint8_t(0x80 >> (k % 8));
        }
    }
    return words;
}

// The mask and blocks of @p code: the ones under which its code words are a valid message, as
// libqrencode wrote them. False when none are.
bool learnLayout(const QRcode &code, const std::vector<int> &order, int dataCodewords, int *mask,
                 Blocks *blocks)
{
    const int total = int(order.size() / 8);
    const int checkTotal = total - dataCodewords;
    if (checkTotal <= 0) {
        return false;
    }
    for (int m = 0; m < 8; ++m) {
        const std::vector<std::uint8_t> words = readWords(code, order, m);
        for (int count = 1; count <= checkTotal && count <= dataCodewords; ++count) {
            // Every block of every version has 7 to 30 check words.
            if (checkTotal % count != 0 || checkTotal / count > MostCheckWords
                || checkTotal / count < FewestCheckWords) {
                continue;
            }
            Blocks candidate {count, checkTotal / count, dataCodewords};
            // De-interleaved, the data words are read back where interleave() puts them.
            std::vector<std::uint8_t> data(std::size_t(dataCodewords), 0);
            std::size_t next = 0;
            for (int i = 0; i <= candidate.shortLength(); ++i) {
                for (int b = 0; b < count; ++b) {
                    if (i < candidate.length(b)) {
                        data[std::size_t(candidate.start(b) + i)] = words[next++];
                    }
                }
            }
            if (interleave(data, candidate) == words) {
                *mask = m;
                *blocks = candidate;
                return true;
            }
        }
    }
    return false;
}

// The format information of @p level and @p mask: 5 bits, their BCH(15,5) check bits, masked.
unsigned formatBits(QRecLevel level, int mask)
{
    static const unsigned levelBits[] = {1, 0, 3, 2}; // L, M, Q, H as the symbol states them
    const unsigned data = levelBits[int(level)] << 3 | unsigned(mask);
    unsigned rest = data << 10;
    for (int bit = 14; bit >= 10; --bit) {
        if (rest & (1u << bit)) {
            rest ^= FormatGenerator << (bit - 10);
        }
    }
    return ((data << 10) | rest) ^ FormatMask;
}

// The modules of format bit @p bit (0, the least significant, to 14) in its copy @p copy: beside
// the upper left finder, or split between the other two.
int formatModule(int width, int copy, int bit)
{
    int x = 0;
    int y = 0;
    if (copy == 0) {
        x = bit <= 7 ? 8 : bit == 8 ? 7 : 14 - bit;
        y = bit <= 5 ? bit : bit <= 7 ? bit + 1 : 8;
    } else {
        x = bit <= 7 ? width - 1 - bit : 8;
        y = bit <= 7 ? 8 : width - 15 + bit;
    }
    return y * width + x;
}

bool formatIsWritten(const QRcode &code, QRecLevel level, int mask)
{
    const unsigned bits = formatBits(level, mask);
    for (int copy = 0; copy < 2; ++copy) {
        for (int bit = 0; bit < FormatBitCount; ++bit) {
            const bool dark = (code.data[formatModule(code.width, copy, bit)] & DarkBit) != 0;
            if (dark != (((bits >> bit) & 1) != 0)) {
                return false;
            }
        }
    }
    return true;
}

// The penalty of ISO/IEC 18004 for one row or column of @p count modules, @p step apart: runs
// of five or more of a colour (N1) and finder-like 1:1:3:1:1 patterns with four light modules on
// a side (N3), the light around the symbol counted as light.
int linePenalty(const std::vector<std::uint8_t> &dark, int start, int step, int count)
{
    const auto at = [&](int i) {
        return i >= 0 && i < count && dark[std::size_t(start + i * step)];
    };
    static const bool finder[] = {true, false, true, true, true, false, true};
    int penalty = 0;
    int run = 0;
    for (int i = 0; i < count; ++i) {
        run = i > 0 && at(i) == at(i - 1) ? run + 1 : 1;
        if (i + 1 == count || at(i + 1) != at(i)) {
            if (run >= 5) {
                penalty += PenaltyN1 + run - 5;
            }
        }
        bool isFinder = true;
        for (int k = 0; k < 7 && isFinder; ++k) {
            isFinder = at(i + k) == finder[k];
        }
        if (isFinder) {
            const bool lightBefore = !at(i - 1) && !at(i - 2) && !at(i - 3) && !at(i - 4);
            const bool lightAfter = !at(i + 7) && !at(i + 8) && !at(i + 9) && !at(i + 10);
            if (lightBefore || lightAfter) {
                penalty += PenaltyN3;
            }
        }
    }
    return penalty;
}

// The penalty of the whole symbol @p dark, @p width on a side: N1 and N3 over rows and columns,
// N2 for each 2x2 block of a colour, N4 for each 5 % that dark modules are off half.
int symbolPenalty(const std::vector<std::uint8_t> &dark, int width)
{
    int penalty = 0;
    for (int i = 0; i < width; ++i) {
        penalty += linePenalty(dark, i * width, 1, width) + linePenalty(dark, i, width, width);
    }
    int darkCount = 0;
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t c = dark[std::size_t(y * width + x)];
            darkCount += c;
            if (x + 1 < width && y + 1 < width && c == dark[std::size_t(y * width + x + 1)]
                && c == dark[std::size_t((y + 1) * width + x)]
                && c == dark[std::size_t((y + 1) * width + x + 1)]) {
                penalty += PenaltyN2;
            }
        }
    }
    const int total = width * width;
    penalty += PenaltyN4 * (std::abs(20 * darkCount - 10 * total) / total);
    return penalty;
}

// The modules of @p code with the data bits @p bits (in placement order) under @p mask, and the
// format information of @p level and that mask.
std::vector<std::uint8_t> masked(const QRcode &code, const std::vector<int> &order,
                                 const std::vector<bool> &bits, QRecLevel level, int mask)
{
    const int width = code.width;
    std::vector<std::uint8_t> dark(std::size_t(width * width));
    for (std::size_t i = 0; i < dark.size(); ++i) {
        dark[i] = code.data[i] & DarkBit;
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int index = order[k];
        dark[std::size_t(index)] = bits[k] != maskIsDark(mask, index % width, index / width);
    }
    const unsigned format = formatBits(level, mask);
    for (int copy = 0; copy < 2; ++copy) {
        for (int bit = 0; bit < FormatBitCount; ++bit) {
            dark[std::size_t(formatModule(width, copy, bit))] = (format >> bit) & 1;
        }
    }
    return dark;
}

// The data code words of @p bits for @p dataCodewords: the terminator, zeros to the byte and
// the two pad words in turn.
std::vector<std::uint8_t> padded(BitWriter &bits, int dataCodewords)
{
    const int capacity = dataCodewords * 8;
    bits.put(0, std::min(4, capacity - bits.bits()));
    if (bits.bits() % 8 != 0) {
        bits.put(0, 8 - bits.bits() % 8);
    }
    std::vector<std::uint8_t> words = bits.bytes();
    for (bool first = true; int(words.size()) < dataCodewords; first = !first) {
        words.push_back(first ? PadCodewordA : PadCodewordB);
    }
    return words;
}

// Laid out here, in a libqrencode symbol of the version that holds the segments.
QRcode *layOut(const std::vector<QrFnc1::Segment> &segments, QRecLevel level, int smallestVersion)
{
    // An ECI header, 12 bits, stands in for the 4 of FNC1: libqrencode picks a version that
    // holds the segments after FNC1 too, and sometimes one the segments would not need.
    const QRinput_ptr standIn(QRinput_new2(smallestVersion, level));
    if (!standIn || QRinput_appendECIheader(standIn.get(), 3) != 0
        || !appendSegments(standIn.get(), segments)) {
        return nullptr;
    }
    const QRcode_ptr sized(QRcode_encodeInput(standIn.get()));
    if (!sized) {
        return nullptr;
    }
    const int first = std::max({1, smallestVersion, sized->version - 1});
    for (int version = first; version <= sized->version; ++version) {
        BitWriter bits;
        const int codewords = dataCodewords(version, level);
        if (!writeSegments(bits, segments, version) || bits.bits() > codewords * 8) {
            continue;
        }
        QRcode_ptr code = byteSymbol(version, level, codewords - (version <= 9 ? 2 : 3));
        if (!code) {
            return nullptr;
        }
        const std::vector<int> order = placementOrder(*code);
        int mask = 0;
        Blocks blocks;
        if (!learnLayout(*code, order, codewords, &mask, &blocks)) {
            return nullptr;
        }
        // The format information is rewritten below for the mask chosen: where libqrencode's
        // is not where it is read from, this layout is not libqrencode's.
        if (!formatIsWritten(*code, level, mask)) {
            return nullptr;
        }
        const std::vector<std::uint8_t> words = interleave(padded(bits, codewords), blocks);
        // The remainder bits after the last word are 0.
        std::vector<bool> data(order.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            data[k] = k / 8 < words.size() && ((words[k / 8] << (k % 8)) & 0x80);
        }
        // The mask of the placeholder suits its data, not these: the one of the lowest penalty
        // is chosen anew, the first of equals.
        std::vector<std::uint8_t> best;
        int bestPenalty = 0;
        for (int m = 0; m < MaskCount; ++m) {
            std::vector<std::uint8_t> candidate = masked(*code, order, data, level, m);
            const int penalty = symbolPenalty(candidate, code->width);
            if (best.empty() || penalty < bestPenalty) {
                best = std::move(candidate);
                bestPenalty = penalty;
            }
        }
        // The function patterns and version information stay libqrencode's.
        for (std::size_t i = 0; i < best.size(); ++i) {
            code->data[i] = std::uint8_t((code->data[i] & ~DarkBit) | best[i]);
        }
        return code.release();
    }
    return nullptr;
}

} // namespace

std::vector<QrFnc1::Segment> QrFnc1::gs1Segments(const QByteArray &elementData)
{
    std::vector<Segment> segments;
    const bool alphanumeric = std::all_of(elementData.begin(), elementData.end(), isAlphanumeric);
    const int size = int(elementData.size());
    int textStart = 0;
    for (int i = 0; i <= size;) {
        int digitsEnd = i;
        while (digitsEnd < size && elementData.at(digitsEnd) >= '0'
               && elementData.at(digitsEnd) <= '9') {
            ++digitsEnd;
        }
        const bool atAnEnd = i == 0 || digitsEnd == size;
        if (digitsEnd - i >= numericRunWorthIt(alphanumeric, atAnEnd) || i == size) {
            if (i > textStart) {
                segments.push_back(
                    textSegment(elementData.mid(textStart, i - textStart), alphanumeric));
            }
            if (digitsEnd > i) {
                segments.push_back({QR_MODE_NUM, elementData.mid(i, digitsEnd - i)});
            }
            textStart = digitsEnd;
        }
        i = digitsEnd == i ? i + 1 : digitsEnd;
    }
    return segments;
}

QRcode *QrFnc1::encode(const std::vector<Segment> &segments, QRecLevel level, int smallestVersion)
{
    if (segments.empty() || smallestVersion < 0 || smallestVersion > Versions) {
        return nullptr;
    }
    if (!libqrencodeWritesFnc1First()) {
        return layOut(segments, level, smallestVersion);
    }
    const QRinput_ptr input(QRinput_new2(smallestVersion, level));
    if (!input || QRinput_setFNC1First(input.get()) != 0
        || !appendSegments(input.get(), segments)) {
        return nullptr;
    }
    return QRcode_encodeInput(input.get());
}
