#include "symbolrenderer_p.h"

#include "symbol_p.h"
#include "symbolfont_p.h"

#include <QColor>
#include <QRgba64>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace Zolvar;

namespace {

// 255 / x, rounded, as Qt's raster engine divides: exact for every product of two bytes.
constexpr uint divideBy255(uint x)
{
    return (x + (x >> 8) + 0x80) >> 8;
}

#ifdef __SSE2__
// Lane masks of eight modules: entry b has lane i all ones where bit i of b is set. With them a
// byte of modules becomes eight pixels by two loads, two masks and two stores.
struct EightLanes
{
    alignas(32) std::uint32_t lane[8];
};

constexpr std::array<EightLanes, 256> eightLanes()
{
    std::array<EightLanes, 256> table {};
    for (std::size_t b = 0; b < table.size(); ++b) {
        for (std::size_t i = 0; i < 8; ++i) {
            table[b].lane[i] = (b >> i) & 1 ? 0xFFFFFFFFu : 0u;
        }
    }
    return table;
}

constexpr std::array<EightLanes, 256> eight_lanes = eightLanes();

#endif

// Turns rows of modules into pixels: the bar colour for a dark module, the space colour for a
// light one.
class RowPainter
{
public:
    RowPainter(QRgb bar, QRgb space)
#ifdef __SSE2__
        : m_spaces(_mm_set1_epi32(int(space)))
        , m_change(_mm_set1_epi32(int(bar ^ space)))
#else
        : m_space(space)
        , m_change(bar ^ space)
#endif
    { }

    // The pixels of @p width modules from @p words into @p out, and nothing past out[width - 1].
    Q_ALWAYS_INLINE void paint(const Symbol::Word *words, int width, QRgb *out) const
    {
#ifdef __SSE2__
        // On x86 bit x of the row is bit x % 8 of its byte x / 8.
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(words);
        QRgb *const whole = out + (width & ~7);
        for (; out != whole; out += 8, ++bytes) {
            const std::uint32_t *mask = eight_lanes[*bytes].lane;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), four(mask));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4), four(mask + 4));
        }
        // The last one to seven modules: four, two and one pixels at a time from the same masks.
        const int rest = width & 7;
        if (rest == 0) {
            return;
        }
        const std::uint32_t *mask = eight_lanes[*bytes].lane;
        if (rest & 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), four(mask));
            out += 4;
            mask += 4;
        }
        __m128i pixels = four(mask);
        if (rest & 2) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), pixels);
            pixels = _mm_srli_si128(pixels, 8);
            out += 2;
        }
        if (rest & 1) {
            *out = QRgb(_mm_cvtsi128_si32(pixels));
        }
#else
        // Without a branch: the space, changed into the bar where dark.
        for (int x = 0; x < width; ++x) {
            const auto dark =
                QRgb(words[unsigned(x) / Symbol::WordBits] >> (unsigned(x) % Symbol::WordBits)) & 1;
            out[x] = m_space ^ (m_change & (0u - dark));
        }
#endif
    }

    // @p count pixels of the space colour from @p out on.
    Q_ALWAYS_INLINE void fill(QRgb *out, std::ptrdiff_t count) const
    {
#ifdef __SSE2__
        // Four at a time, the last four ending where the run ends; quiet zones are short.
        if (count >= 4) {
            for (std::ptrdiff_t i = 0; i < count - 4; i += 4) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), m_spaces);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + count - 4), m_spaces);
            return;
        }
        std::fill_n(out, count, QRgb(_mm_cvtsi128_si32(m_spaces)));
#else
        std::fill_n(out, count, m_space);
#endif
    }

private:
#ifdef __SSE2__
    // Four pixels: the space, changed into the bar in the lanes of @p mask that are set.
    __m128i four(const std::uint32_t *mask) const
    {
        return _mm_xor_si128(
            m_spaces,
            _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i *>(mask)), m_change));
    }

    __m128i m_spaces;
    __m128i m_change;
#else
    QRgb m_space;
    QRgb m_change;
#endif
};

// Whether the @p count words from @p a and from @p b are the same.
bool sameWords(const Symbol::Word *a, const Symbol::Word *b, int count)
{
    // A row is a word or two: a loop costs less than a call of memcmp.
    for (int i = 0; i < count; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

/**
 * Paints the lines of a narrow matrix @p symbol that repeats no row, the quiet zone included,
 * into the natural image at @p pixels; false for any other symbol. Their modules and the quiet
 * zone's ends are laid out first as one run of bits, one natural line after the other, and
 * painted in one go: a short line costs as much again in its own set-up as in its pixels.
 */
bool paintNarrow(const Symbol &symbol, const RowPainter &painter, QRgb *pixels)
{
    enum { MaxNaturalWidth = 128, RunWords = 512 };
    const int width = symbol.naturalWidth();
    const int quiet = symbol.quietZone();
    const int stride = symbol.wordsPerRow();
    const int bits = width * symbol.height();
    // One word spare, for the high part of the last row's last word.
    if (width > MaxNaturalWidth || bits > (RunWords - 1) * int(Symbol::WordBits)) {
        return false;
    }
    Symbol::Word run[RunWords];
    std::fill_n(run, bits / int(Symbol::WordBits) + 2, Symbol::Word(0));
    const Symbol::Word *words = symbol.rowWords(0);
    unsigned at = unsigned(quiet);
    for (int y = 0; y < symbol.height(); ++y, at += unsigned(width), words += stride) {
        if (y > 0 && sameWords(words, words - stride, stride)) {
            return false; // a copy of the line above is cheaper
        }
        for (int i = 0; i < stride; ++i) {
            const unsigned bit = at + unsigned(i) * Symbol::WordBits;
            const unsigned shift = bit % Symbol::WordBits;
            Symbol::Word *target = run + bit / Symbol::WordBits;
            target[0] |= words[i] << shift;
            if (shift != 0) {
                target[1] |= words[i] >> (Symbol::WordBits - shift);
            }
        }
    }
    const std::ptrdiff_t quietLines = std::ptrdiff_t(quiet) * width;
    painter.fill(pixels, quietLines);
    painter.paint(run, bits, pixels + quietLines);
    painter.fill(pixels + quietLines + bits, quietLines);
    return true;
}

} // namespace

QRgb Zolvar::blendOver(const QColor &foreground, const QColor &background)
{
    if (foreground.alpha() == 255) {
        return foreground.rgb();
    }
    const uint source = qPremultiply(foreground.rgba64()).toArgb32();
    const uint keep = 255 - qAlpha(source);
    const QRgb below = background.rgb();
    uint result = 0xff000000u;
    for (const int shift : {0, 8, 16}) {
        const uint channel =
            ((source >> shift) & 0xff) + divideBy255(((below >> shift) & 0xff) * keep);
        result |= (channel & 0xff) << shift;
    }
    return result;
}

SymbolColours Zolvar::symbolColours(const ColourRule &rule, const QColor &foreground,
                                    const QColor &background)
{
    const auto stored = [&](const QColor &colour, ColourAlpha alpha) -> QRgb {
        switch (alpha) {
        case ColourAlpha::Kept:
            return colour.rgba();
        case ColourAlpha::Opaque:
            return colour.rgb();
        case ColourAlpha::BlendedOverSpace:
            return blendOver(colour, background);
        }
        return colour.rgba();
    };
    return {stored(foreground, rule.bars), stored(background, rule.spaces), rule.format};
}

QImage Zolvar::renderSymbol(const Symbol &symbol, const SymbolColours &colours)
{
    if (symbol.isNull()) {
        return QImage();
    }
    if (symbol.isDecorated()) {
        return renderRow(symbol, colours, 1, 1, symbol.rowHeight());
    }
    QImage image(symbol.naturalWidth(), symbol.naturalHeight(), colours.format);
    if (image.isNull()) {
        return QImage(); // out of memory
    }
    // 32-bit lines are never padded: the image is one run of pixels, and a quiet zone that ends
    // one line and the one that starts the next are filled together.
    static_assert(sizeof(QRgb) == 4, "four bytes a pixel");
    const int width = symbol.naturalWidth();
    const int height = symbol.naturalHeight();
    const int quiet = symbol.quietZone();
    auto *const pixels = reinterpret_cast<QRgb *>(image.bits());
    const RowPainter painter(colours.bar, colours.space);
    if (symbol.kind() == Symbol::Row) {
        painter.fill(pixels, quiet);
        painter.paint(symbol.rowWords(0), symbol.width(), pixels + quiet);
        painter.fill(pixels + quiet + symbol.width(), quiet);
        // Every line of a linear code's bars is the same.
        for (int y = 1; y < height; ++y) {
            std::memcpy(pixels + std::size_t(y) * unsigned(width), pixels,
                        std::size_t(width) * sizeof(QRgb));
        }
        return image;
    }
    if (paintNarrow(symbol, painter, pixels)) {
        return image;
    }
    // The quiet lines above, and the left end of the first symbol line.
    QRgb *line = pixels + std::size_t(quiet) * unsigned(width);
    painter.fill(pixels, line + quiet - pixels);
    const int stride = symbol.wordsPerRow();
    const Symbol::Word *words = symbol.rowWords(0);
    for (int y = 0; y < symbol.height(); ++y, line += width, words += stride) {
        if (y > 0) {
            // The right end of the line above and the left end of this one.
            painter.fill(line - quiet, 2 * quiet);
            // Stacked codes repeat each row several times: a copy is cheaper than drawing.
            if (sameWords(words, words - stride, stride)) {
                std::memcpy(line + quiet, line + quiet - width,
                            std::size_t(symbol.width()) * sizeof(QRgb));
                continue;
            }
        }
        painter.paint(words, symbol.width(), line + quiet);
    }
    // The right end of the last symbol line and the quiet lines below.
    painter.fill(line - quiet, pixels + std::size_t(height) * unsigned(width) - (line - quiet));
    return image;
}

namespace {

// Fills the pixels of @p rect, whole pixels from its rounded corners, with @p colour, in the
// unpadded @p width × @p height pixels at @p pixels.
void fillPixels(QRgb *pixels, int width, int height, const QRectF &rect, QRgb colour)
{
    const int left = std::max(0, int(std::lround(rect.left())));
    const int right = std::min(width, int(std::lround(rect.right())));
    const int top = std::max(0, int(std::lround(rect.top())));
    const int bottom = std::min(height, int(std::lround(rect.bottom())));
    for (int y = top; y < bottom; ++y) {
        QRgb *line = pixels + std::ptrdiff_t(y) * width;
        std::fill(line + left, line + std::max(left, right), colour);
    }
}

} // namespace

QImage Zolvar::renderRow(const Symbol &symbol, const SymbolColours &colours, int module, int unit,
                         int barHeight)
{
    if (symbol.isNull() || module < 1 || unit < 1 || barHeight < 1) {
        return QImage();
    }
    const RowPlacement place = symbol.placeRow(module, unit, barHeight);
    if (!Symbol::fitsImage(std::int64_t(std::llround(place.width)),
                           std::int64_t(std::llround(place.height)))) {
        return QImage();
    }
    QImage image(int(std::lround(place.width)), int(std::lround(place.height)), colours.format);
    if (image.isNull()) {
        return QImage();
    }
    // 32-bit lines are never padded: the image is one run of pixels, taken once.
    const int width = image.width();
    const int height = image.height();
    auto *const pixels = reinterpret_cast<QRgb *>(image.bits());
    const RowPainter painter(colours.bar, colours.space);
    painter.fill(pixels, std::ptrdiff_t(width) * height);
    // The first line of bars is drawn once and copied down; the long bars then reach further.
    {
        QRgb *line = pixels + std::ptrdiff_t(place.top) * width;
        const Symbol::Word *words = symbol.rowWords(0);
        const int left = int(place.left);
        if (module == 1) {
            painter.paint(words, symbol.width(), line + left);
        } else {
            for (int x = 0; x < symbol.width(); ++x) {
                if ((words[unsigned(x) / Symbol::WordBits] >> (unsigned(x) % Symbol::WordBits))
                    & 1) {
                    std::fill_n(line + left + x * module, module, colours.bar);
                }
            }
        }
        for (int y = 1; y < barHeight; ++y) {
            std::memcpy(line + std::ptrdiff_t(y) * width, line, std::size_t(width) * sizeof(QRgb));
        }
    }
    for (const Symbol::LongRange &range : symbol.longRanges()) {
        for (int x = range.from; x < range.to && x < symbol.width(); ++x) {
            if (symbol.isDark(x, 0)) {
                fillPixels(pixels, width, height,
                           QRectF(place.left + x * module, place.top + barHeight, module,
                                  place.longBarHeight - barHeight),
                           colours.bar);
            }
        }
    }
    for (int i = 0; i < place.bearerCount; ++i) {
        fillPixels(pixels, width, height, place.bearers[i], colours.bar);
    }
    for (const SymbolText &text : symbol.texts()) {
        SymbolFont::draw(image, text.text, place.textBox(text), colours.bar);
    }
    return image;
}
