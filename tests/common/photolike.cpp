/*
 * Draws barcodes as if printed on labels and photographed. The codes are laid out side by side in
 * a label plane centred on the origin and painted into one image, which a pinhole camera then
 * views turned, tipped, rotated or bent. For each picture pixel, rays are traced back to that
 * image; the opposite mapping fits the labels into the frame and finds where the codes ended up.
 * Light, blur and grain follow in that order on float planes, which are rounded only at the end.
 * One generator seeded from the look supplies both light and grain, so the order of its draws
 * affects the result.
 */
#include "photolike.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace PhotoLike {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Label pixels a picture pixel covers at the centre, and samples taken per pixel and axis: the
// labels are drawn finer than the picture so that edges fall between pixels as in a camera.
enum { LabelDetail = 2, Samples = 2 };

struct Point3
{
    double x, y, z;
};

// The code without the rows and columns of its own background colour around it.
QImage withoutQuietZone(const QImage &code)
{
    // The corner pixel stands for the background, so the code must not reach into that corner if
    // it is to be cropped properly.
    const QRgb background = code.pixel(0, 0);
    // The bounds start inside out, so the first differing pixel sets all four. If none differs,
    // right stays -1 and the image is returned uncropped.
    int left = code.width(), right = -1, top = code.height(), bottom = -1;
    for (int y = 0; y < code.height(); ++y) {
        for (int x = 0; x < code.width(); ++x) {
            if (code.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return code;
    }
    // A QRect made from two corner points includes both, so nothing is added to right and bottom.
    return code.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
}

// Whether every row of @p code is its first: a linear code, whose bars are drawn tall.
bool sameRows(const QImage &code)
{
    for (int y = 1; y < code.height(); ++y) {
        // Whole scan lines are compared, including any padding. The images passed in are RGB32,
        // whose rows have none. An image one row high counts as linear.
        if (std::memcmp(code.constScanLine(y), code.constScanLine(0),
                        size_t(code.bytesPerLine()))) {
            return false;
        }
    }
    return true;
}

// The code with its greys drawn towards its background by @p contrast.
QImage withContrast(const QImage &code, QRgb background, double contrast)
{
    // The conversion comes before the early return because the callers rely on RGB32 even at full
    // contrast.
    QImage result = code.convertToFormat(QImage::Format_RGB32);
    if (contrast >= 1) {
        return result;
    }
    const auto toward = [contrast](int channel, int ground) {
        // With contrast 0.5, black on white becomes 255 + 0.5 * (0 - 255) = 127.5, rounded to 128.
        // At 0 the code vanishes into its background.
        return std::clamp(int(std::lround(ground + contrast * (channel - ground))), 0, 255);
    };
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            line[x] = qRgb(toward(qRed(line[x]), qRed(background)),
                           toward(qGreen(line[x]), qGreen(background)),
                           toward(qBlue(line[x]), qBlue(background)));
        }
    }
    return result;
}

// A pinhole camera looking at the label plane (centred on the origin, in label pixels), which
// is turned away about its vertical axis, tipped a little about its horizontal one and may be
// bent round a cylinder whose axis runs along the codes.
class Camera
{
public:
    Camera(const Look &look, const QSize &picture, double groupWidth, double groupHeight)
        : m_centre(picture.width() / 2.0, picture.height() / 2.0)
    {
        // Full perspective turns the label by 60 degrees and tips it by 12; a value of 0.5 gives
        // 30 and 6.
        const double turn = std::clamp(look.perspective, 0.0, 1.0) * 60 * Pi / 180;
        const double tip = std::clamp(look.perspective, 0.0, 1.0) * 12 * Pi / 180;
        m_cosTurn = std::cos(turn);
        m_sinTurn = std::sin(turn);
        m_cosTip = std::cos(tip);
        m_sinTip = std::sin(tip);
        m_cosRotation = std::cos(look.rotation * Pi / 180);
        m_sinRotation = std::sin(look.rotation * Pi / 180);
        // No point of the group is farther from the origin than half the diagonal, so at 2.5
        // diagonals they all stay in front of the camera and the division by depth in toPicture()
        // is sound.
        m_distance = 2.5 * std::hypot(groupWidth, groupHeight);
        const double bend = std::clamp(look.curve, 0.0, 1.0) * 1.2; // half the label's angle
        // The group's height is the length of the arc, which spans twice the bend. A height of 240
        // at full curve gives a radius of 100, with the edges at 1.2 radians. A radius of 0 marks
        // a flat label.
        m_radius = bend > 0 ? groupHeight / 2 / bend : 0;
    }

    // The scale is in label pixels per picture pixel at the centre, so a larger value makes the
    // labels smaller.
    void setScale(double labelPerPicture) { m_scale = labelPerPicture; }
    double scale() const { return m_scale; }

    QPointF toPicture(const QPointF &label) const
    {
        Point3 p {label.x(), label.y(), 0};
        if (m_radius > 0) {
            // Label heights are measured along the surface, so bending does not stretch them. The
            // middle stays nearest to the camera and the edges curve away from it.
            const double angle = label.y() / m_radius;
            p = {label.x(), m_radius * std::sin(angle), m_radius * (1 - std::cos(angle))};
        }
        // Tip, then turn, then away from the camera.
        const Point3 tipped {p.x, p.y * m_cosTip - p.z * m_sinTip, p.y * m_sinTip + p.z * m_cosTip};
        const Point3 world {tipped.x * m_cosTurn + tipped.z * m_sinTurn, tipped.y,
                            -tipped.x * m_sinTurn + tipped.z * m_cosTurn + m_distance};
        // At the centre the depth equals the distance, so this focal length divides by the scale:
        // at scale 2, a point 10 label pixels out lands 5 picture pixels out.
        const double focal = m_distance / m_scale;
        const double u = focal * world.x / world.z, v = focal * world.y / world.z;
        return m_centre
            + QPointF(u * m_cosRotation - v * m_sinRotation, u * m_sinRotation + v * m_cosRotation);
    }

    // Where the ray through @p picture meets the label's surface; none where it misses.
    std::optional<QPointF> toLabel(const QPointF &picture) const
    {
        // The steps of toPicture() are undone in reverse order, first the shift to the centre and
        // the rotation within the picture. A change in one method needs its counterpart in the
        // other.
        const QPointF offset = picture - m_centre;
        const double u = offset.x() * m_cosRotation + offset.y() * m_sinRotation;
        const double v = -offset.x() * m_sinRotation + offset.y() * m_cosRotation;
        // The ray is not normalised; its length only changes the unit of t and not the point that
        // is hit.
        const Point3 ray {u, v, m_distance / m_scale};
        // The ray and the camera's position in the label's own frame: untwist turn, then tip.
        const auto local = [this](const Point3 &w) {
            // A rotation is undone by its transpose, hence the same sines with opposite signs.
            const Point3 unturned {w.x * m_cosTurn - w.z * m_sinTurn, w.y,
                                   w.x * m_sinTurn + w.z * m_cosTurn};
            return Point3 {unturned.x, unturned.y * m_cosTip + unturned.z * m_sinTip,
                           -unturned.y * m_sinTip + unturned.z * m_cosTip};
        };
        const Point3 b = local(ray);
        // toPicture() pushes the label away by the distance, which is the same as a camera
        // standing that far in front of the origin.
        const Point3 a = local({0, 0, -m_distance});
        double t;
        if (m_radius <= 0) {
            // A ray parallel to the flat label never meets it, and dividing by so small a value
            // would give a useless position.
            if (std::abs(b.z) < 1e-12) {
                return std::nullopt;
            }
            t = -a.z / b.z;
        } else {
            // The cylinder's axis runs parallel to x at z = radius, so x plays no part and the
            // quadratic describes a circle in y and z.
            const double az = a.z - m_radius;
            const double qa = b.y * b.y + b.z * b.z;
            const double qb = 2 * (a.y * b.y + az * b.z);
            const double qc = a.y * a.y + az * az - m_radius * m_radius;
            const double discriminant = qb * qb - 4 * qa * qc;
            if (qa <= 0 || discriminant < 0) {
                return std::nullopt;
            }
            // The smaller root is the first crossing, on the side facing the camera; the other one
            // is the back of the cylinder.
            t = (-qb - std::sqrt(discriminant)) / (2 * qa);
        }
        // Hits behind the camera are refused, and written this way the test also refuses NaN.
        if (!(t > 0)) {
            return std::nullopt;
        }
        const Point3 hit {a.x + t * b.x, a.y + t * b.y, a.z + t * b.z};
        if (m_radius <= 0) {
            return QPointF(hit.x, hit.y);
        }
        // The angle times the radius turns the hit back into a height along the surface, the
        // reverse of the bending in toPicture().
        return QPointF(hit.x, m_radius * std::atan2(hit.y, m_radius - hit.z));
    }

private:
    QPointF m_centre;
    double m_cosTurn, m_sinTurn, m_cosTip, m_sinTip, m_cosRotation, m_sinRotation;
    double m_distance, m_radius;
    // This holds until render() sets the fitted scale.
    double m_scale = LabelDetail;
};

// Points along the edges of @p rect, corners included.
QVector<QPointF> outline(const QRectF &rect)
{
    // Corners alone would not do, since the edges of a bent label can bulge beyond them. The 25
    // steps on four sides give 100 points, with each corner appearing twice.
    enum { Steps = 24 };
    QVector<QPointF> points;
    for (int i = 0; i <= Steps; ++i) {
        const double f = double(i) / Steps;
        points << QPointF(rect.left() + f * rect.width(), rect.top())
               << QPointF(rect.left() + f * rect.width(), rect.bottom())
               << QPointF(rect.left(), rect.top() + f * rect.height())
               << QPointF(rect.right(), rect.top() + f * rect.height());
    }
    return points;
}

// Gaussian blur of one plane of floats, in place, along rows then columns.
void blurPlane(std::vector<float> &plane, int width, int height, double sigma)
{
    // Three deviations cover nearly all of the bell curve; a sigma of 1.5 gives radius 5 and 11
    // weights. Sigma must be above 0, as the weights divide by it.
    const int radius = int(std::ceil(3 * sigma));
    std::vector<float> kernel(size_t(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[size_t(i + radius)] = float(std::exp(-i * i / (2 * sigma * sigma)));
        sum += kernel[size_t(i + radius)];
    }
    // The weights are made to sum to 1 so that blurring leaves the overall brightness alone.
    for (float &k : kernel) {
        k /= sum;
    }
    // A second buffer is needed because each output reads neighbours that must still be unblurred
    // in that direction.
    std::vector<float> pass(plane.size());
    const auto run = [&](const std::vector<float> &from, std::vector<float> &to, bool rows) {
        const int along = rows ? width : height, lines = rows ? height : width;
        for (int line = 0; line < lines; ++line) {
            for (int at = 0; at < along; ++at) {
                float value = 0;
                for (int i = -radius; i <= radius; ++i) {
                    // Beyond the border the outermost pixel is repeated, so the edges do not
                    // darken.
                    const int s = std::clamp(at + i, 0, along - 1);
                    const size_t index = rows ? size_t(line) * size_t(width) + size_t(s)
                                              : size_t(s) * size_t(width) + size_t(line);
                    value += kernel[size_t(i + radius)] * from[index];
                }
                to[rows ? size_t(line) * size_t(width) + size_t(at)
                        : size_t(at) * size_t(width) + size_t(line)] = value;
            }
        }
    };
    run(plane, pass, true);
    run(pass, plane, false);
}

} // namespace

QImage render(const QVector<QImage> &codes, const Look &look, QSize size, QVector<QRect> *areas)
{
    // The list is emptied before the size is checked, so a refused size leaves no old areas
    // behind.
    if (areas) {
        areas->clear();
    }
    if (size.width() <= 0 || size.height() <= 0 || size.width() > 8192 || size.height() > 8192) {
        return QImage();
    }

    // The labels side by side, each code given an equal share of the width.
    QVector<QImage> printed;
    // Papers, printed codes and their rectangles share one index. Null codes are skipped, so the
    // returned areas count only the codes drawn.
    QVector<QRgb> papers;
    for (const QImage &code : codes) {
        if (!code.isNull()) {
            // The quiet zone's colour, which is the label's.
            papers << code.pixel(0, 0);
            // The paper colour comes from the uncropped code, because after cropping the corner
            // may belong to a dark module.
            printed << withContrast(look.quietZone ? code : withoutQuietZone(code), papers.last(),
                                    look.contrast);
        }
    }
    const double budgetWidth = LabelDetail * 0.8 * size.width();
    const double budgetHeight = LabelDetail * 0.7 * size.height();
    // At least one is assumed so that an empty list does not divide by zero below; the picture
    // then shows just the ground.
    const int count = std::max(1, int(printed.size()));
    const double gap = 0.08 * budgetWidth;
    // For a picture 1000 wide the budget is 1600 label pixels and the gap 128, so two codes get
    // (1600 - 128) / 2 = 736 each.
    const double slot = (budgetWidth - (count - 1) * gap) / count;
    QVector<QRectF> codeRects, paperRects;
    double x = 0, tallest = 0;
    for (const QImage &code : printed) {
        const bool linear = sameRows(code);
        // A linear code has to fit only the width, as its height is chosen separately; other codes
        // must fit both ways.
        const double fit = linear ? slot : std::min(slot, budgetHeight);
        // A whole number keeps the modules equally wide: 736 for a code of 37 pixels gives 19. The
        // minimum of 1 can exceed the slot, which the camera's scale makes up for later.
        const int module = std::max(1, int(fit / std::max(code.width(), code.height())));
        const double width = module * code.width();
        // Identical rows can be stretched freely, so a linear code becomes half as high as wide,
        // within the budget.
        const double height = linear ? std::min(0.5 * width, budgetHeight) : module * code.height();
        const double margin = look.quietZone ? std::max(4.0, 0.04 * width) : 0;
        paperRects << QRectF(x, -height / 2 - margin, width + 2 * margin, height + 2 * margin);
        codeRects << QRectF(x + margin, -height / 2, width, height);
        x += width + 2 * margin + gap;
        tallest = std::max(tallest, height + 2 * margin);
    }
    // The loop leaves one gap too many at the end. The lower limit of 1 keeps the camera's
    // distance above zero when there are no codes.
    const double groupWidth = std::max(1.0, x - gap);
    for (int i = 0; i < paperRects.size(); ++i) {
        // The group is centred because the camera looks at the origin.
        paperRects[i].translate(-groupWidth / 2, 0);
        codeRects[i].translate(-groupWidth / 2, 0);
    }

    // The label plane: the ground, a shadow under each label, the labels and their codes.
    const QRectF plane(-groupWidth / 2 - 16, -tallest / 2 - 16, groupWidth + 32, tallest + 32);
    // toSize() rounds, so the extra pixel makes up for a fraction lost at the right or bottom.
    QImage labels(plane.size().toSize() + QSize(1, 1), QImage::Format_RGB32);
    labels.fill(look.ground);
    {
        QPainter painter(&labels);
        painter.translate(-plane.topLeft());
        for (int i = 0; i < printed.size(); ++i) {
            const double lift = std::max(2.0, 0.012 * paperRects[i].width());
            // The shadow is painted first and offset, so the paper laid over it leaves just a
            // strip at the right and below.
            painter.fillRect(paperRects[i].translated(lift, 1.3 * lift), look.ground.darker(125));
            painter.fillRect(paperRects[i], QColor(papers[i]));
            painter.drawImage(codeRects[i], printed[i]);
        }
    }

    // Scaled so that every label lies within the picture.
    Camera camera(look, size, groupWidth, tallest);
    // This starts at LabelDetail, 2, since both widths carry the same factor of 0.8.
    camera.setScale(budgetWidth / (0.8 * size.width()));
    for (int round = 0; round < 2; ++round) {
        double worst = 0;
        for (const QRectF &paper : paperRects) {
            for (const QPointF &point : outline(paper)) {
                const QPointF at = camera.toPicture(point);
                // A value of 1 lies at 46% of the picture's side from its centre, which leaves a
                // border of 4%.
                worst =
                    std::max({worst, std::abs(at.x() - size.width() / 2.0) / (0.46 * size.width()),
                              std::abs(at.y() - size.height() / 2.0) / (0.46 * size.height())});
            }
        }
        if (worst > 1) {
            // Offsets from the centre shrink in proportion as the scale grows: a worst of 1.25
            // takes scale 2 to 2.5 and brings the outermost point back to 1. Labels that fit
            // already are not enlarged.
            camera.setScale(camera.scale() * worst);
        }
    }

    // Light: falling off in a direction of the seed's, and a soft gloss.
    std::mt19937 random(look.seed);
    // The light's values are drawn even when uneven light is 0, so the grain of a given seed does
    // not depend on that setting.
    std::uniform_real_distribution<double> unit(0, 1);
    const double lightAngle = 2 * Pi * unit(random);
    const QPointF gloss(size.width() * (0.25 + 0.5 * unit(random)),
                        size.height() * (0.25 + 0.5 * unit(random)));
    const double uneven = std::clamp(look.unevenLight, 0.0, 1.0);
    const double glossRadius = 0.2 * size.width();
    const double diagonal = std::hypot(size.width(), size.height());

    const int width = size.width(), height = size.height();
    // Floats keep fractions and values above 255 until blur and grain are done.
    std::vector<float> planes[3];
    for (auto &plane : planes) {
        plane.resize(size_t(width) * size_t(height));
    }
    const QRgb ground = look.ground.rgb();
    const auto sample = [&](const QPointF &at, double *rgb) {
        // Pixel centres lie at halves, so half a pixel is taken off before the four neighbours are
        // found. floor() is needed since positions left of or above the image are negative.
        const double sx = at.x() - plane.left() - 0.5, sy = at.y() - plane.top() - 0.5;
        const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
        const double fx = sx - x0, fy = sy - y0;
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                const int px = x0 + dx, py = y0 + dy;
                // Neighbours outside the image count as ground, which lets rays that pass the
                // labels continue the background without a seam.
                const QRgb pixel = px >= 0 && py >= 0 && px < labels.width() && py < labels.height()
                    ? reinterpret_cast<const QRgb *>(labels.constScanLine(py))[px]
                    : ground;
                // The four weights sum to 1: with fx 0.25 and fy 0.5 they are 0.375, 0.125, 0.375
                // and 0.125.
                const double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
                rgb[0] += weight * qRed(pixel);
                rgb[1] += weight * qGreen(pixel);
                rgb[2] += weight * qBlue(pixel);
            }
        }
    };
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            double rgb[3] = {0, 0, 0};
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // Two samples per axis lie at a quarter and three quarters of the pixel.
                    const QPointF at(px + (sx + 0.5) / Samples, py + (sy + 0.5) / Samples);
                    const std::optional<QPointF> label = camera.toLabel(at);
                    if (label) {
                        sample(*label, rgb);
                    } else {
                        // A ray that misses still adds a full sample, because the sum is later
                        // divided by the fixed number of samples.
                        rgb[0] += qRed(ground);
                        rgb[1] += qGreen(ground);
                        rgb[2] += qBlue(ground);
                    }
                }
            }
            // Projected on the light's direction, a pixel lies at most half a diagonal from the
            // centre, so this runs from 0 to 1 across the picture.
            const double along = ((px - width / 2.0) * std::cos(lightAngle)
                                  + (py - height / 2.0) * std::sin(lightAngle))
                    / diagonal
                + 0.5;
            // At full unevenness the far end keeps 0.4 of its light.
            const double light = 1 - uneven * 0.6 * std::clamp(along, 0.0, 1.0);
            const double shine = uneven * 40
                * std::exp(-(std::pow(px - gloss.x(), 2) + std::pow(py - gloss.y(), 2))
                           / (2 * glossRadius * glossRadius));
            const size_t index = size_t(py) * size_t(width) + size_t(px);
            for (int c = 0; c < 3; ++c) {
                // A camera's tones: no pure black or white.
                const double tone = 16 + 0.86 * rgb[c] / (Samples * Samples);
                planes[c][index] = float(tone * light + shine);
            }
        }
    }

    // The blur comes after the light and before the grain, so the grain stays sharp. The threshold
    // also keeps a sigma of zero out of blurPlane().
    if (look.blur > 0.05) {
        for (auto &plane : planes) {
            blurPlane(plane, width, height, look.blur);
        }
    }

    QImage picture(size, QImage::Format_RGB32);
    std::normal_distribution<double> grain(0, std::max(0.0, look.noise));
    for (int py = 0; py < height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(py));
        for (int px = 0; px < width; ++px) {
            const size_t index = size_t(py) * size_t(width) + size_t(px);
            // Mostly brightness noise, a little of it in each colour.
            const double shared = look.noise > 0 ? grain(random) * 0.9 : 0;
            int channel[3];
            for (int c = 0; c < 3; ++c) {
                // The two parts combine to a deviation of about look.noise per channel, since 0.9²
                // + 0.45² is roughly 1.
                const double own = look.noise > 0 ? grain(random) * 0.45 : 0;
                // Gloss can lift a tone above 255 and grain can push it either way, so the range
                // is enforced here, after rounding.
                channel[c] = std::clamp(int(std::lround(planes[c][index] + shared + own)), 0, 255);
            }
            line[px] = qRgb(channel[0], channel[1], channel[2]);
        }
    }

    if (areas) {
        for (const QRectF &code : codeRects) {
            double left = size.width(), top = size.height(), right = 0, bottom = 0;
            // The paper's margin is left out: the area is the upright box around the code as the
            // camera shows it, even when it is turned or bent.
            for (const QPointF &point : outline(code)) {
                const QPointF at = camera.toPicture(point);
                left = std::min(left, at.x());
                top = std::min(top, at.y());
                right = std::max(right, at.x());
                bottom = std::max(bottom, at.y());
            }
            const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
            // toAlignedRect() widens to whole pixels, so edges at 10.3 and 20.2 become 10 and 21
            // and no part of the code is cut off.
            areas->append(bounds.toAlignedRect().intersected(picture.rect()));
        }
    }
    return picture;
}

} // namespace PhotoLike
