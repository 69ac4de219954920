#ifndef ZOLVAR_MODULEPAINTER_P_H
#define ZOLVAR_MODULEPAINTER_P_H

#include <QImage>
#include <QRgb>
#include <QVector>

class QPainter;
class QRectF;

namespace Zolvar {

/** A horizontal run of equal pixels of a natural image: row, first column, length, value. */
struct ModuleRun
{
    int y;
    int x;
    int length;
    QRgb pixel;
};

/**
 * Every maximal run of equal pixels along the rows of @p natural that differ from the light
 * value @p light (the background as stored in the image's format), in row order.
 */
QVector<ModuleRun> darkRuns(const QImage &natural, QRgb light);

/** The pixel value that @p colour takes when stored in an image of @p format. */
QRgb storedPixel(const QColor &colour, QImage::Format format);

/**
 * Paints @p natural onto @p painter with its top-left corner at @p origin: one background
 * rectangle of the whole image in @p light, then one filled rectangle per dark run, each module
 * @p moduleWidth × @p moduleHeight painter units. Antialiasing is off while painting, so edges
 * shared by runs of adjacent rows neither overlap nor leave a seam.
 */
void drawNaturalImage(QPainter *painter, const QImage &natural, QRgb light, const QPointF &origin,
                      qreal moduleWidth, qreal moduleHeight);

} // namespace Zolvar

#endif
