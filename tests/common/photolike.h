#ifndef ZOLVAR_PHOTOLIKE_H
#define ZOLVAR_PHOTOLIKE_H

// Pictures of printed codes as a camera sees them: labels on a ground, turned, seen at an angle,
// bent round a cylinder, out of focus, noisy and unevenly lit.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>

namespace PhotoLike {

struct Look
{
    double rotation = 0; // degrees
    double perspective = 0; // 0..1, how much one side is farther
    double blur = 0; // Gaussian sigma in pixels
    double noise = 0; // standard deviation in grey levels
    double unevenLight = 0; // 0..1, brightness falling off across the picture
    double curve = 0; // 0..1, a label bent round a cylinder (bars bow)
    double contrast = 1; // 1: black on white; lower: greys closer together
    QColor ground = Qt::white; // the ground around the label(s)
    bool quietZone = true; // false: the code's own quiet zone is cut off
    quint32 seed = 1; // noise is reproducible
};

// The codes (natural or scaled barcode images) laid side by side on a ground of @p size, seen
// through @p look; also returns, in @p areas, where each code ended up.
QImage render(const QVector<QImage> &codes, const Look &look, QSize size = QSize(640, 480),
              QVector<QRect> *areas = nullptr);

} // namespace PhotoLike

#endif // ZOLVAR_PHOTOLIKE_H
