#include "symbolrenderer_p.h"

#include "symbol_p.h"

#include <QColor>
#include <QRgba64>

#include <algorithm>
#include <cstring>
#include <iterator>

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
};
// clang-format on

constexpr bool rulesInTypeOrder()
{
    for (std::size_t i = 0; i < std::size(colour_rules); ++i) {
        if (colour_rules[i].type != BarcodeType(i)) {
            return false;
        }
    }
    return std::size(colour_rules) == std::size_t(EAN13) + 1;
}
static_assert(rulesInTypeOrder(), "one colour rule per barcode type, in the type's order");

// 255 / x, rounded, as Qt's raster engine divides: exact for every product of two bytes.
constexpr uint divideBy255(uint x)
{
    return (x + (x >> 8) + 0x80) >> 8;
}

// Four pixels for each value of four modules, the leftmost module in bit 0.
struct NibblePixels
{
    QRgb pixels[16][4];

    NibblePixels(QRgb bar, QRgb space)
    {
        for (int n = 0; n < 16; ++n) {
            for (int k = 0; k < 4; ++k) {
                pixels[n][k] = ((n >> k) & 1) ? bar : space;
            }
        }
    }
};

void expandModules(const Symbol::Word *words, int width, QRgb *out, const NibblePixels &table)
{
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const unsigned nibble =
            unsigned(words[x / Symbol::WordBits] >> (x % Symbol::WordBits)) & 15;
        std::memcpy(out + x, table.pixels[nibble], sizeof table.pixels[nibble]);
    }
    for (; x < width; ++x) {
        const bool dark = (words[x / Symbol::WordBits] >> (x % Symbol::WordBits)) & 1;
        out[x] = table.pixels[dark ? 1 : 0][0];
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
    const NibblePixels table(colours.bar, colours.space);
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
        expandModules(symbol.rowWords(symbolRow), symbol.width(), line + quiet, table);
        std::fill_n(line + quiet + symbol.width(), quiet, colours.space);
    }
    return image;
}
