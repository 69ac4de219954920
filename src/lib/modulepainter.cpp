#include "modulepainter_p.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

using namespace Zolvar;

namespace {

// Rows are read as 32-bit ARGB words; the natural images of every symbology already are.
QImage asArgb(const QImage &image)
{
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32) {
        return image;
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QRgb Zolvar::storedPixel(const QColor &colour, QImage::Format format)
{
    QImage probe(1, 1, format);
    probe.fill(colour);
    return probe.pixel(0, 0);
}

QVector<ModuleRun> Zolvar::darkRuns(const QImage &natural, QRgb light)
{
    QVector<ModuleRun> runs;
    const QImage image = asArgb(natural);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < width) {
            const QRgb pixel = row[x];
            int end = x + 1;
            while (end < width && row[end] == pixel) {
                ++end;
            }
            if (pixel != light) {
                runs.append(ModuleRun {y, x, end - x, pixel});
            }
            x = end;
        }
    }
    return runs;
}

void Zolvar::drawNaturalImage(QPainter *painter, const QImage &natural, QRgb light,
                              const QPointF &origin, qreal moduleWidth, qreal moduleHeight)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    // A fully transparent background adds nothing to any device, so vector output leaves it out.
    if (qAlpha(light) != 0) {
        painter->fillRect(QRectF(origin.x(), origin.y(), natural.width() * moduleWidth,
                                 natural.height() * moduleHeight),
                          QColor::fromRgba(light));
    }
    // Runs of one colour go out in one call, which vector devices write as one group.
    const QVector<ModuleRun> runs = darkRuns(natural, light);
    QVector<QRectF> rects;
    for (int i = 0; i < runs.size();) {
        const QRgb pixel = runs.at(i).pixel;
        rects.clear();
        for (; i < runs.size() && runs.at(i).pixel == pixel; ++i) {
            const ModuleRun &run = runs.at(i);
            rects.append(QRectF(origin.x() + run.x * moduleWidth, origin.y() + run.y * moduleHeight,
                                run.length * moduleWidth, moduleHeight));
        }
        painter->setBrush(QColor::fromRgba(pixel));
        painter->drawRects(rects);
    }
    painter->restore();
}
