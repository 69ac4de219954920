#include "symbolrenderer_p.h"

#include "symbol_p.h"

#include <QColor>
#include <QRgba64>

#include <algorithm>
#include <cstring>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace Zolvar;

namespace {

enum class Alpha : std::uint8_t {
    Kept, // the colour's own alpha
    Opaque, // alpha forced to 255
    BlendedOverSpace, // drawn over the space colour into an image without alpha
};

struct ColourRule
{
    BarcodeType type;
    QImage::Format format;
    Alpha bars;
    Alpha spaces;
};

// How each symbology stores its two colours, indexed by BarcodeType.
// clang-format off
constexpr ColourRule colour_rules[] = {
    {Null,       QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
    {QRCode,     QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
    {DataMatrix, QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
    {Aztec,      QImage::Format_RGB32,  Alpha::BlendedOverSpace, Alpha::Opaque},
    {Code39,     QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
    {Code93,     QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
    {Code128,    QImage::Format_ARGB32, Alpha::Opaque,           Alpha::Kept},
    {PDF417,     QImage::Format_ARGB32, Alpha::Opaque,           Alpha::Opaque},
    {EAN13,      QImage::Format_ARGB32, Alpha::Opaque,           Alpha::Opaque},
    {EAN8,       QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
    {UPCA,       QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
    {UPCE,       QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
    {ITF,        QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
    {ITF14,      QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
    {Codabar,    QImage::Format_ARGB32, Alpha::Kept,             Alpha::Kept},
};
// clang-format on

constexpr bool rulesInTypeOrder()
{
    for (std::size_t i = 0; i < std::size(colour_rules); ++i) {
        if (colour_rules[i].type != BarcodeType(i)) {
            return false;
        }
    }
    return std::size(colour_rules) == std::size_t(Codabar) + 1;
}
static_assert(rulesInTypeOrder(), "one colour rule per barcode type, in the type's order");

// 255 / x, rounded, as Qt's raster engine divides: exact for every product of two bytes.
constexpr uint divideBy255(uint x)
{
    return (x + (x >> 8) + 0x80) >> 8;
}

#ifdef __SSE2__
// The pixels of sixteen modules, the first in bit 0 of @p modules: each 32-bit lane whose
// module is dark turns the space into the bar.
inline void expandSixteen(unsigned modules, QRgb *out, __m128i spaces, __m128i change)
{
    const __m128i bit = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    // The low byte of the modules in bytes 0 to 7, the high one in 8 to 15, then one byte per
    // module: 0xFF for a dark one.
    __m128i bytes = _mm_cvtsi32_si128(int(modules));
    bytes = _mm_unpacklo_epi8(bytes, bytes);
    bytes = _mm_unpacklo_epi16(bytes, bytes);
    bytes = _mm_unpacklo_epi32(bytes, bytes);
    const __m128i dark = _mm_cmpeq_epi8(_mm_and_si128(bytes, bit), bit);
    // Widened to one 32-bit lane per module, four modules a store.
    const __m128i low = _mm_unpacklo_epi8(dark, dark);
    const __m128i high = _mm_unpackhi_epi8(dark, dark);
    const __m128i lanes[4] = {_mm_unpacklo_epi16(low, low), _mm_unpackhi_epi16(low, low),
                              _mm_unpacklo_epi16(high, high), _mm_unpackhi_epi16(high, high)};
    for (int i = 0; i < 4; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4 * i),
                         _mm_xor_si128(spaces, _mm_and_si128(lanes[i], change)));
    }
}
#endif

// The pixels of @p width modules from @p words into @p out: @p bar for a dark one, @p space for
// a light one.
void expandModules(const Symbol::Word *words, int width, QRgb *out, QRgb bar, QRgb space)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i spaces = _mm_set1_epi32(int(space));
    const __m128i change = _mm_set1_epi32(int(bar ^ space));
    for (; x + 16 <= width; x += 16) {
        const auto modules =
            unsigned(words[unsigned(x) / Symbol::WordBits] >> (unsigned(x) % Symbol::WordBits));
        expandSixteen(modules & 0xFFFFu, out + x, spaces, change);
    }
    // A long rest through a buffer, as the row may end at the end of the image.
    if (width - x >= 8) {
        QRgb rest[16];
        expandSixteen(
            unsigned(words[unsigned(x) / Symbol::WordBits] >> (unsigned(x) % Symbol::WordBits))
                & 0xFFFFu,
            rest, spaces, change);
        std::memcpy(out + x, rest, std::size_t(width - x) * sizeof(QRgb));
        return;
    }
#endif
    // The rest one by one, without a branch: the space, changed into the bar where dark.
    const QRgb flip = bar ^ space;
    for (; x < width; ++x) {
        const auto dark =
            QRgb(words[unsigned(x) / Symbol::WordBits] >> (unsigned(x) % Symbol::WordBits)) & 1;
        out[x] = space ^ (flip & (0u - dark));
    }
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

SymbolColours Zolvar::symbolColours(BarcodeType type, const QColor &foreground,
                                    const QColor &background)
{
    const ColourRule &rule =
        colour_rules[std::size_t(type) < std::size(colour_rules) ? std::size_t(type) : 0];
    const auto stored = [&](const QColor &colour, Alpha alpha) -> QRgb {
        switch (alpha) {
        case Alpha::Kept:
            return colour.rgba();
        case Alpha::Opaque:
            return colour.rgb();
        case Alpha::BlendedOverSpace:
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
    QImage image(symbol.naturalWidth(), symbol.naturalHeight(), colours.format);
    if (image.isNull()) {
        return QImage(); // out of memory
    }
    const int width = image.width();
    const int quiet = symbol.quietZone();
    const bool row = symbol.kind() == Symbol::Row;
    const qsizetype stride = image.bytesPerLine();
    uchar *const bits = image.bits();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        if (row && y > 0) {
            // Every row of a linear code's bars is the same.
            std::memcpy(line, bits, std::size_t(width) * sizeof(QRgb));
            continue;
        }
        const int symbolRow = row ? 0 : y - quiet;
        if (symbolRow < 0 || symbolRow >= symbol.height()) {
            std::fill_n(line, width, colours.space);
            continue;
        }
        std::fill_n(line, quiet, colours.space);
        expandModules(symbol.rowWords(symbolRow), symbol.width(), line + quiet, colours.bar,
                      colours.space);
        std::fill_n(line + quiet + symbol.width(), quiet, colours.space);
    }
    return image;
}
