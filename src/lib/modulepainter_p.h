#ifndef ZOLVAR_MODULEPAINTER_P_H
#define ZOLVAR_MODULEPAINTER_P_H

#include <QImage>
#include <QRgb>

class QPainter;
class QPointF;

namespace Zolvar {

class Symbol;
struct RowPlacement;
struct SymbolColours;

/**
 * Paints @p symbol onto @p painter with the top-left corner of its natural image at @p origin:
 * one background rectangle of the whole natural image (quiet zone included) in the space
 * colour, then one filled rectangle per run of dark modules along a row in the bar colour, each
 * module @p moduleWidth × @p moduleHeight painter units. Antialiasing is off while painting, so
 * edges shared by runs of adjacent rows neither overlap nor leave a seam.
 */
void drawSymbol(QPainter *painter, const Symbol &symbol, const SymbolColours &colours,
                const QPointF &origin, qreal moduleWidth, qreal moduleHeight);

/**
 * Paints a decorated row (Symbol::isDecorated()) placed by @p place, its top-left corner at
 * @p origin: background, bars, long bars, bearer bars as filled rectangles, and its text with
 * QPainter::drawText in DejaVu Sans Mono, so that vector devices keep it as text. In a program
 * without a graphical application, which has no fonts for a painter, the text is filled as
 * the glyphs' outlines.
 */
void drawRow(QPainter *painter, const Symbol &symbol, const SymbolColours &colours,
             const QPointF &origin, const RowPlacement &place);

/**
 * Paints a natural image that comes without a symbol (a symbology outside the library): one
 * filled rectangle per run of equal pixels along a row, in that pixel's colour.
 */
void drawNaturalImage(QPainter *painter, const QImage &natural, const QPointF &origin,
                      qreal moduleWidth, qreal moduleHeight);

} // namespace Zolvar

#endif
