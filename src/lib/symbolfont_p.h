#ifndef ZOLVAR_SYMBOLFONT_P_H
#define ZOLVAR_SYMBOLFONT_P_H

#include <QImage>
#include <QPainterPath>
#include <QRgb>

class QRectF;
class QString;

namespace Zolvar {

/**
 * The font of the human-readable text, DejaVu Sans Mono (Debian's fonts-dejavu-core), read with
 * FreeType so that toImage() draws the same pixels on every machine and in a program without a
 * graphical application. The environment variable ZOLVAR_FONT_FILE names another file of the
 * font. Without the font file the text is left out of the images and that is logged once; the
 * layout, and so every size, stays the same.
 */
namespace SymbolFont {

/** The family that paint() asks a painter for, so that SVG and PDF keep the text as text. */
QString family();

/** The font's digit height and advance, in its em. */
constexpr qreal DigitHeightEm = 1493.0 / 2048;
constexpr qreal AdvanceEm = 1233.0 / 2048;

/**
 * The em size at which @p text fills @p box: a digit as high as the box, unless the advances
 * are then wider than the box.
 */
qreal emSize(const QString &text, const QRectF &box);

/**
 * Draws @p text into @p image, a 32-bit image, centred in @p box with its baseline at the box's
 * bottom, each glyph pixel set to @p colour or left as it is: no blended pixels, so that the
 * image keeps its two colours. False when the font cannot be had.
 */
bool draw(QImage &image, const QString &text, const QRectF &box, QRgb colour);

/**
 * The glyph outlines of @p text placed as draw() places them, for a painter that has no font
 * database of its own (a program without a graphical application); empty without the font.
 */
QPainterPath outline(const QString &text, const QRectF &box);

} // namespace SymbolFont
} // namespace Zolvar

#endif
