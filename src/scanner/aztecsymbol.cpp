#include "aztecsymbol_p.h"

#include "azteccontent_p.h"
#include "reedsolomoncheck_p.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Zolvar {
namespace AztecSymbol {

namespace {

enum {
    CompactLayers = 4,
    FullLayers = 32,
    GridInterval = 16, // full symbols' reference grid lines, from the centre
    // The largest symbol's data bits: 32 full layers of (112 + 16 × 32) modules each.
    LargestCapacity = (112 + 16 * FullLayers) * FullLayers,
};

// Radius (in modules from the centre) of a layer's outer ring; full symbols' rings step over
// the grid lines.
int outerRadius(bool compact, int layer)
{
    if (compact) {
        return 5 + 2 * layer;
    }
    int radius = 7;
    for (int ring = 0; ring < 2 * layer; ++ring) {
        ++radius;
        if (radius % GridInterval == 0) {
            ++radius;
        }
    }
    return radius;
}

int symbolSize(bool compact, int layers)
{
    return 2 * outerRadius(compact, layers) + 1;
}

int capacity(bool compact, int layers)
{
    return ((compact ? 88 : 112) + 16 * layers) * layers;
}

int codeWordSize(int layers)
{
    return layers <= 2 ? 6 : layers <= 8 ? 8 : layers <= 22 ? 10 : 12;
}

ReedSolomonCheck::Field fieldOf(int codeWordSize)
{
    switch (codeWordSize) {
    case 6:
        return ReedSolomonCheck::GF64;
    case 8:
        return ReedSolomonCheck::GF256;
    case 10:
        return ReedSolomonCheck::GF1024;
    default:
        return ReedSolomonCheck::GF4096;
    }
}

struct Point
{
    int u, v; // modules right of and below the centre
};

// The modules of the data layers in the order of the data bits, outermost layer first: on each
// side, turned a quarter counter-clockwise from the last, two modules a row (outer, inner) across
// the layer's width, every row but those of full symbols' grid lines.
std::vector<Point> dataModules(bool compact, int layers)
{
    std::vector<Point> modules;
    modules.reserve(size_t(capacity(compact, layers)));
    for (int layer = layers; layer >= 1; --layer) {
        const int outer = outerRadius(compact, layer);
        const bool gridInside = !compact && (outer - 1) % GridInterval == 0;
        const int inner = outer - (gridInside ? 2 : 1);
        const int rows = 2 * outer - 1 - (gridInside ? 1 : 0);
        for (int side = 0; side < 4; ++side) {
            for (int row = -outer; row < -outer + rows; ++row) {
                if (!compact && row % GridInterval == 0) {
                    continue;
                }
                for (const int column : {outer, inner}) {
                    // The left side, top to bottom, turned by side quarters.
                    const int u = -column, v = row;
                    switch (side) {
                    case 0:
                        modules.push_back({u, v});
                        break;
                    case 1:
                        modules.push_back({v, -u});
                        break;
                    case 2:
                        modules.push_back({-u, -v});
                        break;
                    default:
                        modules.push_back({-v, u});
                        break;
                    }
                }
            }
        }
    }
    return modules;
}

// A candidate symbol laid over the picture: module centres through a perspective transform,
// darkness by a threshold from the bullseye.
class Grid
{
public:
    Grid(const ZXing::ImageView &view, const QTransform &transform, int size)
        : m_view(view)
        , m_transform(transform)
        , m_centre(size / 2)
    {
        // Modules of 4 pixels and more are sampled as the mean of 3 × 3 pixels, against noise.
        const QPointF across = transform.map(QPointF(size, 0)) - transform.map(QPointF(0, 0));
        m_spread = std::hypot(across.x(), across.y()) / size >= 4 ? 1 : 0;
    }

    // The luminance at module (u, v) of the symbol as it lies in the picture; −1 outside it.
    int luminance(Point p) const
    {
        const QPointF at = m_transform.map(QPointF(m_centre + p.u + 0.5, m_centre + p.v + 0.5));
        // Compared as doubles: a corner far off maps beyond any int.
        if (!(at.x() >= m_spread && at.y() >= m_spread && at.x() < m_view.width() - m_spread
              && at.y() < m_view.height() - m_spread)) {
            return -1;
        }
        const int x = int(at.x()), y = int(at.y());
        int sum = 0, count = 0;
        for (int dy = -m_spread; dy <= m_spread; ++dy) {
            for (int dx = -m_spread; dx <= m_spread; ++dx, ++count) {
                sum += pixel(x + dx, y + dy);
            }
        }
        return sum / count;
    }

    // Sets the threshold and polarity from the bullseye's rings up to @p rings out (dark at even
    // distances); false where they are not there.
    bool findBullseye(int rings)
    {
        std::vector<std::pair<int, bool>> samples; // luminance, dark in the pattern
        long darkSum = 0, lightSum = 0, darkCount = 0, lightCount = 0;
        for (int v = -rings; v <= rings; ++v) {
            for (int u = -rings; u <= rings; ++u) {
                const int value = luminance({u, v});
                if (value < 0) {
                    return false;
                }
                const bool dark = std::max(std::abs(u), std::abs(v)) % 2 == 0;
                samples.emplace_back(value, dark);
                (dark ? darkSum : lightSum) += value;
                ++(dark ? darkCount : lightCount);
            }
        }
        const long darkMean = darkSum / darkCount, lightMean = lightSum / lightCount;
        if (std::abs(darkMean - lightMean) < 24) {
            return false;
        }
        m_inverted = darkMean > lightMean;
        m_threshold = int((darkMean + lightMean) / 2);
        const auto wrong = std::count_if(samples.begin(), samples.end(), [this](const auto &s) {
            return isDark(s.first) != s.second;
        });
        return wrong * 20 <= long(samples.size());
    }

    bool isDark(int luminance) const { return (luminance < m_threshold) != m_inverted; }

    // Module (u, v) of the symbol upright: turned by @p orientation quarters and mirrored from
    // @p orientation 4 on into the picture's frame of the corners; false outside the picture.
    bool dark(Point p, int orientation, bool *outside) const
    {
        if (orientation >= 4) {
            p.u = -p.u;
        }
        for (int turn = 0; turn < orientation % 4; ++turn) {
            p = {-p.v, p.u};
        }
        const int value = luminance(p);
        if (value < 0) {
            *outside = true;
            return false;
        }
        return isDark(value);
    }

private:
    int pixel(int x, int y) const
    {
        const uint8_t *p = m_view.data(x, y);
        const ZXing::ImageFormat format = m_view.format();
        if (format == ZXing::ImageFormat::Lum) {
            return p[0];
        }
        return ZXing::RGBToLum(p[ZXing::RedIndex(format)], p[ZXing::GreenIndex(format)],
                               p[ZXing::BlueIndex(format)]);
    }

    const ZXing::ImageView &m_view;
    QTransform m_transform;
    int m_centre;
    int m_spread = 0;
    int m_threshold = 128;
    bool m_inverted = false;
};

// The orientation marks on the mode message's ring at @p r: three dark modules at the top left,
// two at the top right, one at the bottom right, the rest of the corners light.
int markMismatches(const Grid &grid, int r, int orientation, bool *outside)
{
    static constexpr struct
    {
        int u, v; // in units of the ring's radius, and one in from it
        int du, dv;
        bool dark;
    } marks[] = {
        {-1, -1, 0, 0, true}, {-1, -1, 1, 0, true},  {-1, -1, 0, 1, true}, {1, -1, 0, 0, true},
        {1, -1, 0, 1, true},  {1, -1, -1, 0, false}, {1, 1, 0, -1, true},  {1, 1, 0, 0, false},
        {1, 1, -1, 0, false}, {-1, 1, 0, 0, false},  {-1, 1, 1, 0, false}, {-1, 1, 0, -1, false},
    };
    int wrong = 0;
    for (const auto &mark : marks) {
        const Point p {mark.u * r + mark.du, mark.v * r + mark.dv};
        wrong += grid.dark(p, orientation, outside) != mark.dark;
    }
    return wrong;
}

// The mode message read in @p orientation, corrected by its check words; none when they fail
// or it does not state a symbol of @p compact with @p layers.
std::optional<ModeMessage> modeMessage(const Grid &grid, bool compact, int layers, int orientation)
{
    const int r = compact ? 5 : 7;
    const int perSide = compact ? 7 : 10;
    std::vector<bool> bits;
    bool outside = false;
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < perSide; ++k) {
            // Positions along the side from its start; full symbols skip the centre line.
            int i = k - perSide / 2;
            if (!compact && i >= 0) {
                ++i;
            }
            const Point p = side == 0 ? Point {i, -r}
                : side == 1           ? Point {r, i}
                : side == 2           ? Point {-i, r}
                                      : Point {-r, -i};
            bits.push_back(grid.dark(p, orientation, &outside));
        }
    }
    if (outside) {
        return std::nullopt;
    }
    std::vector<int> words;
    for (size_t at = 0; at < bits.size(); at += 4) {
        words.push_back(bits[at] << 3 | bits[at + 1] << 2 | bits[at + 2] << 1 | bits[at + 3]);
    }
    const int dataWords = compact ? 2 : 4;
    if (ReedSolomonCheck::correct(words, int(words.size()) - dataWords, ReedSolomonCheck::GF16)
        < 0) {
        return std::nullopt;
    }
    const int value = compact ? words[0] << 4 | words[1]
                              : words[0] << 12 | words[1] << 8 | words[2] << 4 | words[3];
    ModeMessage mode;
    mode.compact = compact;
    mode.layers = (compact ? value >> 6 : value >> 11) + 1;
    mode.dataCodeWords = (compact ? value & 0x3f : value & 0x7ff) + 1;
    mode.codeWordSize = codeWordSize(mode.layers);
    if (mode.layers != layers
        || mode.dataCodeWords >= capacity(compact, layers) / mode.codeWordSize) {
        return std::nullopt;
    }
    return mode;
}

// The data code words of @p mode read in @p orientation and corrected, stuff bits removed; none
// when the check words fail.
std::optional<std::vector<bool>> messageBits(const Grid &grid, const ModeMessage &mode,
                                             int orientation)
{
    const int w = mode.codeWordSize;
    const std::vector<Point> modules = dataModules(mode.compact, mode.layers);
    const int total = int(modules.size()) / w;
    // What is left over after the last whole code word comes first.
    size_t at = modules.size() % size_t(w);
    std::vector<int> words(static_cast<size_t>(total), 0);
    bool outside = false;
    for (int &word : words) {
        for (int bit = 0; bit < w; ++bit) {
            word = word << 1 | grid.dark(modules[at++], orientation, &outside);
        }
    }
    if (outside || ReedSolomonCheck::correct(words, total - mode.dataCodeWords, fieldOf(w)) < 0) {
        return std::nullopt;
    }
    std::vector<bool> bits;
    bits.reserve(size_t(mode.dataCodeWords * w));
    const int ones = (1 << w) - 1;
    for (int i = 0; i < mode.dataCodeWords; ++i) {
        const int word = words[size_t(i)];
        // No code word is all zeros or all ones; where the first w − 1 bits are, the last is
        // a stuff bit.
        if (word == 0 || word == ones) {
            return std::nullopt;
        }
        const int top = word >> 1;
        const bool stuffed = top == 0 || top == ones >> 1;
        for (int bit = w - 1; bit >= (stuffed ? 1 : 0); --bit) {
            bits.push_back((word >> bit) & 1);
        }
    }
    return bits;
}

} // namespace

Reading read(const ZXing::ImageView &view, const std::array<QPointF, 4> &corners)
{
    Reading reading;
    QPolygonF quad;
    quad << corners[0] << corners[1] << corners[2] << corners[3];
    // The corners are the symbol's outer edges; where they are the corner modules' centres
    // instead, the second inset finds the grid.
    for (const double inset : {0.0, 0.5}) {
        for (const bool compact : {true, false}) {
            for (int layers = 1; layers <= (compact ? CompactLayers : FullLayers); ++layers) {
                const int n = symbolSize(compact, layers);
                const double low = inset, high = n - inset;
                QPolygonF square;
                square << QPointF(low, low) << QPointF(high, low) << QPointF(high, high)
                       << QPointF(low, high);
                QTransform transform;
                if (!QTransform::quadToQuad(square, quad, transform)) {
                    return reading;
                }
                Grid grid(view, transform, n);
                if (!grid.findBullseye(compact ? 4 : 6)) {
                    continue;
                }
                for (int orientation = 0; orientation < 8; ++orientation) {
                    bool outside = false;
                    if (markMismatches(grid, compact ? 5 : 7, orientation, &outside) > 2
                        || outside) {
                        continue;
                    }
                    const std::optional<ModeMessage> mode =
                        modeMessage(grid, compact, layers, orientation);
                    if (!mode) {
                        continue;
                    }
                    reading.mode = mode;
                    reading.message = messageBits(grid, *mode, orientation);
                    if (reading.message) {
                        return reading;
                    }
                }
            }
        }
    }
    return reading;
}

Verdict verdict(const Reading &reading, const QByteArray &bytes, bool plain)
{
    qint64 limit = LargestCapacity;
    if (reading.message) {
        const AztecContent::Decoded held = AztecContent::decode(*reading.message);
        if (held.bytes == bytes) {
            return {};
        }
        const int common = int(std::min(held.bytes.size(), bytes.size()));
        if (plain && held.valid && !held.flagged
            && std::equal(bytes.cbegin(), bytes.cbegin() + common, held.bytes.cbegin())) {
            return {Verdict::Replace, held.bytes};
        }
        limit = qint64(reading.message->size());
    } else if (reading.mode) {
        limit = qint64(reading.mode->dataCodeWords) * reading.mode->codeWordSize;
    }
    if (AztecContent::leastBits(bytes) > limit) {
        return {Verdict::Reject, {}};
    }
    return {};
}

} // namespace AztecSymbol
} // namespace Zolvar
