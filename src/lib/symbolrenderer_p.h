#ifndef ZOLVAR_SYMBOLRENDERER_P_H
#define ZOLVAR_SYMBOLRENDERER_P_H

#include "symbologydescriptor_p.h"
#include "zolvar.h"

#include <QImage>
#include <QRgb>

class QColor;

namespace Zolvar {

class Symbol;

/** The pixel values a symbology draws a symbol in, and the format of its natural image. */
struct SymbolColours
{
    QRgb bar;
    QRgb space;
    QImage::Format format;
};

/** The two colours as a symbology of colour rule @p rule stores them. */
SymbolColours symbolColours(const ColourRule &rule, const QColor &foreground,
                            const QColor &background);

/**
 * The natural image of @p symbol: one pixel per module, the quiet zone and light modules in
 * @p colours.space, dark ones in @p colours.bar. Null for a null symbol or when the image cannot
 * be had.
 */
QImage renderSymbol(const Symbol &symbol, const SymbolColours &colours);

/**
 * A decorated row (Symbol::isDecorated()) drawn with modules @p module pixels wide, its text,
 * bearer bars and long bars' extension at @p unit pixels a module and its bars @p barHeight
 * pixels high; the natural image is module 1, unit 1 and the row's height. Null when the image
 * cannot be had.
 */
QImage renderRow(const Symbol &symbol, const SymbolColours &colours, int module, int unit,
                 int barHeight);

/**
 * @p foreground drawn over the opaque @p background as Qt's raster engine blends one pixel: the
 * colour premultiplied at 16 bits a channel and rounded to 8, then source-over at 8 bits.
 */
QRgb blendOver(const QColor &foreground, const QColor &background);

} // namespace Zolvar

#endif
