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

// One binary shift carries at most 31 + 2047 bytes (an 11-bit length beyond 31); a longer run
// takes several shifts.
enum {
    MaxBinaryShiftLength = 31 + 2047,
};

void aztecEncodeBinary(iterator &it, const iterator &end, BitVector *v)
{
    const iterator limit = end - it > MaxBinaryShiftLength ? it + MaxBinaryShiftLength : end;
    const iterator binEndIt =
        std::find_if(it, limit, [](const aztec_code_t &sym) { return sym.mode != Binary; });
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

enum {
    FullMaxSize = 151,
    FullRadius = 74,
    FullGridInterval = 16,
    FullModeMessageSize = 40,
    FullLayerCount = 32,
    CompactMaxSize = 27,
    CompactRadius = 13,
    CompactModeMessageSize = 28,
    CompactLayerCount = 4,
};

int aztecCompactDataBits(int layer)
{
    return (88 + 16 * layer) * layer;
}

int aztecFullDataBits(int layer)
{
    return (112 + 16 * layer) * layer;
}

struct aztec_layer_property_t
{
    uint8_t layer;
    uint8_t codeWordSize;
    uint16_t gf;
};

// Code-word width and field for every layer count up to each entry's layer.
static const aztec_layer_property_t aztec_layer_properties[] = {
    {2, 6, ReedSolomon::GF64},
    {8, 8, ReedSolomon::GF256},
    {22, 10, ReedSolomon::GF1024},
    {32, 12, ReedSolomon::GF4096},
};

// Canvas column of the outer edge of each layer (index: layer number − 1).
static const int aztecCompactLayerOffset[] = {6, 4, 2, 0};
static_assert(sizeof(aztecCompactLayerOffset) / sizeof(int) == CompactLayerCount,
              "one offset per compact layer");
// clang-format off
static const int aztecFullLayerOffset[] = {
    66, 64, 62, 60, 57, 55, 53, 51, 49, 47, 45, 42, 40, 38, 36, 34,
    32, 30, 28, 25, 23, 21, 19, 17, 15, 13, 10, 8, 6, 4, 2, 0,
};
// clang-format on
static_assert(sizeof(aztecFullLayerOffset) / sizeof(int) == FullLayerCount,
              "one offset per full-range layer");

// The compact mode message holds the data code-word count − 1 in 6 bits.
constexpr int CompactMaxCodeWords = 64;

// A symbol is chosen only when the message, before stuffing, fills less than this share of its
// data capacity: the rest takes the stuff bits and enough check words to read a damaged symbol.
constexpr double MessageShareOfCapacity = 0.77;

bool messageFits(int messageBits, int capacity)
{
    return capacity * MessageShareOfCapacity > messageBits;
}

aztec_layer_property_t layerProperties(int layerCount)
{
    return *std::find_if(
        std::begin(aztec_layer_properties), std::end(aztec_layer_properties),
        [layerCount](const aztec_layer_property_t &p) { return p.layer >= layerCount; });
}

// bitStuffAndPad, also telling how many padding bits complete the last code word.
BitVector stuffAndPad(const BitVector &input, int codeWordSize, int *paddingBits)
{
    const int w = codeWordSize;
    const int allOnesValue = (1 << (w - 1)) - 1;
    BitVector res;
    res.reserve(input.size() + input.size() / (w - 1) + w);

    int i = 0;
    while (i < input.size() - (w - 1)) {
        const int v = input.valueAtMSB(i, w - 1);
        i += w - 1;
        int last;
        if (v == 0) {
            last = 1; // stuff bit
        } else if (v == allOnesValue) {
            last = 0; // stuff bit
        } else {
            last = input.at(i);
            ++i;
        }
        res.appendMSB((v << 1) | last, w);
    }
    for (; i < input.size(); ++i) {
        res.appendBit(input.at(i));
    }

    const int unpadded = res.size();
    const int trailingBits = res.size() % w;
    if (trailingBits != 0) {
        bool allOnes = true;
        for (int k = res.size() - trailingBits; k < res.size(); ++k) {
            allOnes = allOnes && res.at(k);
        }
        // The padding is ones, but a code word must not be all ones: then its last bit is 0.
        while (res.size() % w != 0) {
            if (res.size() % w == w - 1) {
                res.appendBit(!allOnes);
            } else {
                res.appendBit(true);
            }
        }
    }
    *paddingBits = res.size() - unpadded;
    return res;
}

// The pixels of a symbol, or of its family's whole canvas, addressed in canvas coordinates. A
// symbol sits in the middle of its family's largest canvas, so that one table of layer offsets
// places the layers of every size; only the symbol itself is stored, and written through one
// pointer.
class Canvas
{
public:
    Canvas(QImage *image, int familySize)
        : m_pixels(reinterpret_cast<QRgb *>(image->bits()))
        , m_stride(image->bytesPerLine() / int(sizeof(QRgb)))
        , m_first((familySize - image->width()) / 2)
        , m_end(m_first + image->width())
    {
        Q_ASSERT(image->format() == QImage::Format_RGB32 && image->width() == image->height());
    }

    void set(int x, int y, QRgb value)
    {
        m_pixels[(y - m_first) * m_stride + (x - m_first)] = value;
    }
    /** Whether a row or column of the canvas lies within the stored symbol. */
    bool holds(int t) const { return t >= m_first && t < m_end; }

private:
    QRgb *m_pixels;
    int m_stride;
    int m_first; // canvas coordinate of the first stored row and column
    int m_end;
};

// Module (x, y) of a side drawn as the left one, turned counter-clockwise by side × 90° about
// the centre c.
inline void setRotatedModule(Canvas &canvas, int side, int c, int x, int y, QRgb value)
{
    switch (side) {
    case 0:
        canvas.set(x, y, value);
        break;
    case 1:
        canvas.set(y, 2 * c - x, value);
        break;
    case 2:
        canvas.set(2 * c - x, 2 * c - y, value);
        break;
    default:
        canvas.set(2 * c - y, x, value);
        break;
    }
}

// Centre-relative dark square ring at distance r.
void paintRing(Canvas &canvas, int c, int r, QRgb dark)
{
    for (int t = -r; t <= r; ++t) {
        canvas.set(c + t, c - r, dark);
        canvas.set(c + t, c + r, dark);
        canvas.set(c - r, c + t, dark);
        canvas.set(c + r, c + t, dark);
    }
}

// The orientation marks on the mode-message ring at distance r from the centre: three modules
// at the top left, two at the top right and one at the bottom right.
void paintOrientationMarks(Canvas &canvas, int c, int r, QRgb dark)
{
    canvas.set(c - r, c - r, dark);
    canvas.set(c - r + 1, c - r, dark);
    canvas.set(c - r, c - r + 1, dark);
    canvas.set(c + r, c - r, dark);
    canvas.set(c + r, c - r + 1, dark);
    canvas.set(c + r, c + r - 1, dark);
}

// Bit k of the mode message, on side k / perSide at position positions[k % perSide], drawn on
// the ring at distance r; the sides run clockwise from the top.
void paintModeMessage(Canvas &canvas, const BitVector &modeData, int c, int r, const int *positions,
                      int perSide, QRgb dark)
{
    for (int k = 0; k < modeData.size(); ++k) {
        if (!modeData.at(k)) {
            continue;
        }
        const int i = positions[k % perSide];
        switch (k / perSide) {
        case 0:
            canvas.set(c + i, c - r, dark);
            break;
        case 1:
            canvas.set(c + r, c + i, dark);
            break;
        case 2:
            canvas.set(c - i, c + r, dark);
            break;
        default:
            canvas.set(c - r, c - i, dark);
            break;
        }
    }
}

// The colour of a dark module as a painter drawing the foreground over the background leaves
// it; the canvas has no alpha channel, so a translucent foreground is blended once.
QRgb darkPixel(const QColor &foreground, const QColor &background)
{
    if (foreground.alpha() == 255) {
        return foreground.rgb();
    }
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.fill(background);
    QPainter painter(&probe);
    painter.setPen(foreground);
    painter.drawPoint(0, 0);
    painter.end();
    return probe.pixel(0, 0);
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
    // Most symbols take five bits; a reservation saves regrowing for all but binary runs.
    result.reserve(5 * data.size() + 16);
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
    int paddingBits = 0;
    return stuffAndPad(input, codeWordSize, &paddingBits);
}

int AztecBarcode::Layout::capacity() const
{
    return compact ? aztecCompactDataBits(layerCount) : aztecFullDataBits(layerCount);
}

int AztecBarcode::Layout::size() const
{
    return compact ? CompactMaxSize - 2 * aztecCompactLayerOffset[layerCount - 1]
                   : FullMaxSize - 2 * aztecFullLayerOffset[layerCount - 1];
}

AztecBarcode::Layout AztecBarcode::chooseLayout(const BitVector &message)
{
    const int n = message.size();
    Layout full;
    for (int layers = 1; layers <= FullLayerCount; ++layers) {
        if (messageFits(n, aztecFullDataBits(layers))) {
            full.layerCount = layers;
            break;
        }
    }
    // A compact symbol is taken whenever one fits.
    Layout layout = full;
    for (int layers = 1; layers <= CompactLayerCount; ++layers) {
        if (messageFits(n, aztecCompactDataBits(layers))) {
            layout.compact = true;
            layout.layerCount = layers;
            break;
        }
    }
    if (layout.isNull()) {
        return layout;
    }

    auto stuff = [&message](Layout &l) {
        const aztec_layer_property_t properties = layerProperties(l.layerCount);
        l.codeWordSize = properties.codeWordSize;
        l.gf = properties.gf;
        l.codeWords = stuffAndPad(message, l.codeWordSize, &l.paddingBits);
    };
    stuff(layout);
    // Stuffing can push a compact symbol past the code-word count its mode message can state;
    // the full-range symbol chosen for the same message takes it instead.
    if (layout.compact && layout.dataCodeWords() > CompactMaxCodeWords) {
        layout = full;
        stuff(layout);
    }
    return layout;
}

BitVector AztecBarcode::modeMessage(const Layout &layout)
{
    BitVector modeMsg;
    if (layout.compact) {
        modeMsg.appendMSB(layout.layerCount - 1, 2);
        modeMsg.appendMSB(layout.dataCodeWords() - 1, 6);
        modeMsg.append(ReedSolomon(ReedSolomon::GF16, 5).encode(modeMsg));
    } else {
        modeMsg.appendMSB(layout.layerCount - 1, 5);
        modeMsg.appendMSB(layout.dataCodeWords() - 1, 11);
        modeMsg.append(ReedSolomon(ReedSolomon::GF16, 6).encode(modeMsg));
    }
    return modeMsg;
}

BitVector AztecBarcode::layerData(const Layout &layout)
{
    const int w = layout.codeWordSize;
    const int availableBits = layout.capacity();
    // The margin of chooseLayout leaves at least one check word.
    const int rsWordCount = availableBits / w - layout.dataCodeWords();
    const BitVector rsData = ReedSolomon(layout.gf, rsWordCount).encode(layout.codeWords);

    // What is left over after the last whole code word comes first, as zeros.
    BitVector encodedData;
    encodedData.reserve(availableBits);
    encodedData.appendMSB(0, availableBits - layout.codeWords.size() - rsData.size());
    encodedData.append(layout.codeWords);
    encodedData.append(rsData);
    return encodedData;
}

void AztecBarcode::paintCompactGrid(QImage *img, QRgb dark)
{
    Canvas canvas(img, CompactMaxSize);
    const int c = CompactRadius;
    canvas.set(c, c, dark);
    paintRing(canvas, c, 2, dark);
    paintRing(canvas, c, 4, dark);
    paintOrientationMarks(canvas, c, 5, dark);
}

void AztecBarcode::paintCompactData(QImage *img, const BitVector &data, int layerCount, QRgb dark)
{
    Canvas canvas(img, CompactMaxSize);
    const int c = CompactRadius;
    int it = 0;
    for (int layer = layerCount - 1; layer >= 0; --layer) {
        const int x1 = aztecCompactLayerOffset[layer];
        const int y1 = x1;
        const int x2 = x1 + 1;
        const int segmentLength = CompactMaxSize - 2 * y1 - 2;
        for (int side = 0; side < 4; ++side) {
            for (int i = 0; it < data.size() && i / 2 < segmentLength; ++i, ++it) {
                if (data.at(it)) {
                    setRotatedModule(canvas, side, c, (i % 2) ? x2 : x1, i / 2 + y1, dark);
                }
            }
        }
    }
}

void AztecBarcode::paintCompactModeMessage(QImage *img, const BitVector &modeData, QRgb dark)
{
    Canvas canvas(img, CompactMaxSize);
    Q_ASSERT(modeData.size() == CompactModeMessageSize);
    static const int positions[] = {-3, -2, -1, 0, 1, 2, 3};
    paintModeMessage(canvas, modeData, CompactRadius, 5, positions, 7, dark);
}

void AztecBarcode::paintFullGrid(QImage *img, QRgb dark, QRgb light)
{
    Canvas canvas(img, FullMaxSize);
    const int c = FullRadius + 1;
    for (int d = 0; d < c && canvas.holds(c + d); d += FullGridInterval) {
        for (int t = -FullRadius; t <= FullRadius; t += 2) {
            if (canvas.holds(c + t)) {
                canvas.set(c - d, c + t, dark);
                canvas.set(c + d, c + t, dark);
                canvas.set(c + t, c - d, dark);
                canvas.set(c + t, c + d, dark);
            }
        }
    }
    for (int y = c - 7; y <= c + 6; ++y) {
        for (int x = c - 7; x <= c + 6; ++x) {
            canvas.set(x, y, light);
        }
    }
    canvas.set(c, c, dark);
    paintRing(canvas, c, 2, dark);
    paintRing(canvas, c, 4, dark);
    paintRing(canvas, c, 6, dark);
    paintOrientationMarks(canvas, c, 7, dark);
}

void AztecBarcode::paintFullData(QImage *img, const BitVector &data, int layerCount, QRgb dark)
{
    Canvas canvas(img, FullMaxSize);
    const int c = FullRadius + 1;
    int it = 0;
    for (int layer = layerCount - 1; layer >= 0; --layer) {
        const int x1 = aztecFullLayerOffset[layer];
        const int y1 = x1;
        // A reference grid line running through the layer pushes its inner column out by one.
        const bool gridInMiddle = (x1 - FullRadius) % FullGridInterval == 0;
        const int x2 = gridInMiddle ? x1 + 2 : x1 + 1;
        const int segmentLength = FullMaxSize - 2 * y1 - 2 - (gridInMiddle ? 1 : 0);
        for (int side = 0; side < 4; ++side) {
            for (int i = 0; it < data.size(); ++i, ++it) {
                const int x = (i % 2) ? x2 : x1;
                int y = i / 2 + y1;
                if ((y - c) % FullGridInterval == 0) {
                    ++y;
                    i += 2;
                }
                if (y >= y1 + segmentLength) {
                    break;
                }
                if (data.at(it)) {
                    setRotatedModule(canvas, side, c, x, y, dark);
                }
            }
        }
    }
}

void AztecBarcode::paintFullModeMessage(QImage *img, const BitVector &modeData, QRgb dark)
{
    Canvas canvas(img, FullMaxSize);
    Q_ASSERT(modeData.size() == FullModeMessageSize);
    // Position 0 of each side is where the central grid lines cross the ring.
    static const int positions[] = {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5};
    paintModeMessage(canvas, modeData, FullRadius + 1, 7, positions, 10, dark);
}

QImage AztecBarcode::paintSymbol(const Layout &layout, QRgb dark, QRgb light)
{
    const BitVector data = layerData(layout);
    const BitVector modeMsg = modeMessage(layout);
    // Drawn at its own size: the painters place it in the middle of its family's canvas.
    QImage img(layout.size(), layout.size(), QImage::Format_RGB32);
    if (img.isNull()) {
        return img;
    }
    img.fill(light);
    if (layout.compact) {
        paintCompactGrid(&img, dark);
        paintCompactData(&img, data, layout.layerCount, dark);
        paintCompactModeMessage(&img, modeMsg, dark);
    } else {
        paintFullGrid(&img, dark, light);
        paintFullData(&img, data, layout.layerCount, dark);
        paintFullModeMessage(&img, modeMsg, dark);
    }
    return img;
}

QImage AztecBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    const QByteArray bytes = data().isEmpty() ? byteArrayData() : data().toLatin1();
    const BitVector message = aztecEncode(bytes);
    const Layout layout = chooseLayout(message);
    if (layout.isNull()) {
        qCWarning(Zolvar::Log) << "data too large for Aztec code" << message.size();
        return QImage();
    }
    return paintSymbol(layout, darkPixel(foregroundColor(), backgroundColor()),
                       backgroundColor().rgb());
}
