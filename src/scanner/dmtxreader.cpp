#include "dmtxreader_p.h"

#include "bytecontent_p.h"
#include "scanresult_p.h"
#include "zxingreader_p.h"

#include <dmtx.h>

#include <QByteArray>
#include <QRect>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace Zolvar {
namespace DmtxReader {

namespace {

struct Destroy
{
    void operator()(DmtxImage *image) const { dmtxImageDestroy(&image); }
    void operator()(DmtxDecode *decode) const { dmtxDecodeDestroy(&decode); }
    void operator()(DmtxRegion *region) const { dmtxRegionDestroy(&region); }
    void operator()(DmtxMessage *message) const { dmtxMessageDestroy(&message); }
};
template<typename T>
using Owned = std::unique_ptr<T, Destroy>;

// Regions looked at per read, decoded or not: a picture of many square shapes (a QR Code's
// finder patterns, text) must not take the whole budget on them.
enum { MaxRegions = 6 };

// The smallest symbol: 10 × 10 modules of a pixel.
enum { MinEdge = 10 };

// Codewords at the start of a message that libdmtx reads otherwise than ZXing: FNC1 (GS1, whose
// separators libdmtx drops), structured append, reader programming and ECI.
bool readsOtherwise(unsigned char first)
{
    return first == 232 || first == 233 || first == 234 || first == 241;
}

// The smallest whole factor that brings @p width × @p height within MaxPixels.
int shrinkFactor(int width, int height)
{
    int factor = 1;
    while (qint64((width + factor - 1) / factor) * ((height + factor - 1) / factor) > MaxPixels) {
        ++factor;
    }
    return factor;
}

// The view's luminance, packed, each pixel the mean of a @p factor × @p factor block.
std::vector<uint8_t> shrunkLuminance(const ZXing::ImageView &view, int factor, int *width,
                                     int *height)
{
    std::vector<uint8_t> full = ZXingReader::packedLuminance(view);
    *width = view.width();
    *height = view.height();
    if (factor == 1) {
        return full;
    }
    const int w = (*width + factor - 1) / factor;
    const int h = (*height + factor - 1) / factor;
    std::vector<uint8_t> shrunk(size_t(w) * size_t(h));
    std::vector<unsigned> sums(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int rows = std::min(factor, *height - y * factor);
        for (int row = y * factor; row < y * factor + rows; ++row) {
            const uint8_t *line = full.data() + size_t(row) * size_t(*width);
            for (int x = 0; x < *width; ++x) {
                sums[size_t(x / factor)] += line[x];
            }
        }
        for (int x = 0; x < w; ++x) {
            const unsigned count = unsigned(rows) * unsigned(std::min(factor, *width - x * factor));
            shrunk[size_t(y) * size_t(w) + size_t(x)] =
                uint8_t((sums[size_t(x)] + count / 2) / count);
        }
    }
    *width = w;
    *height = h;
    return shrunk;
}

// Paints over @p areas of the packed @p width × @p height luminance (given in the pixels of a
// picture @p factor times larger), each row with a ramp between the greys beside the area: codes
// already read are the picture's densest edges, which libdmtx would otherwise follow one by one.
void paintOver(std::vector<uint8_t> &pixels, int width, int height, const QVector<QRect> &areas,
               int factor)
{
    for (const QRect &area : areas) {
        const int margin = 2 + std::max(area.width(), area.height()) / (20 * factor);
        const QRect rect = QRect(QPoint(area.left() / factor, area.top() / factor),
                                 QPoint(area.right() / factor, area.bottom() / factor))
                               .adjusted(-margin, -margin, margin, margin)
                               .intersected(QRect(0, 0, width, height));
        // Not one that covers most of the picture: a code might stand within it.
        if (rect.isEmpty() || qint64(rect.width()) * rect.height() > qint64(width) * height / 2) {
            continue;
        }
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            uint8_t *line = pixels.data() + size_t(y) * size_t(width);
            const int start = line[std::max(rect.left() - 1, 0)];
            const int end = line[std::min(rect.right() + 1, width - 1)];
            const int span = std::max(1, rect.width() - 1);
            for (int x = rect.left(); x <= rect.right(); ++x) {
                line[x] = uint8_t(start + (end - start) * (x - rect.left()) / span);
            }
        }
    }
}

// The rectangle around the region's four corners, in the pixels of a picture @p factor times
// larger than the @p width × @p height one read; libdmtx counts rows from the bottom.
QRect corners(const DmtxRegion &region, int width, int height, int factor)
{
    double left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const DmtxVector2 corner :
         {DmtxVector2 {0, 0}, DmtxVector2 {1, 0}, DmtxVector2 {1, 1}, DmtxVector2 {0, 1}}) {
        DmtxVector2 point = corner;
        DmtxMatrix3 fit2raw;
        std::copy(&region.fit2raw[0][0], &region.fit2raw[0][0] + 9, &fit2raw[0][0]);
        dmtxMatrix3VMultiplyBy(&point, fit2raw);
        const double x = std::clamp(point.X, 0.0, double(width - 1));
        const double y = std::clamp(double(height - 1) - point.Y, 0.0, double(height - 1));
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const auto scaled = [factor](double value) { return int(std::lround(value)) * factor; };
    return QRect(QPoint(scaled(left), scaled(top)),
                 QPoint(scaled(right) + factor - 1, scaled(bottom) + factor - 1));
}

} // namespace

bool wanted(Format::BarcodeFormats formats)
{
    return !formats || formats.testFlag(Format::DataMatrix);
}

QVector<ScanResult> read(const ZXing::ImageView &view, const Limits &limits,
                         const QVector<QRect> &known, int frameHeight, bool verticallyFlipped)
{
    QVector<ScanResult> results;
    // libdmtx asserts on a picture of one pixel's extent; no symbol is smaller than 10 pixels.
    if (view.width() < MinEdge || view.height() < MinEdge || limits.maxResults < 1
        || limits.milliseconds <= 0) {
        return results;
    }
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), limits.milliseconds);
    const int factor = shrinkFactor(view.width(), view.height());
    int width = 0, height = 0;
    std::vector<uint8_t> pixels = shrunkLuminance(view, factor, &width, &height);
    paintOver(pixels, width, height, known, factor);
    const Owned<DmtxImage> image(dmtxImageCreate(pixels.data(), width, height, DmtxPack8bppK));
    if (!image) {
        return results;
    }
    const Owned<DmtxDecode> decode(dmtxDecodeCreate(image.get(), 1));
    if (!decode) {
        return results;
    }
    // A symbol of at least 10 × 10 modules, a module at least a pixel; as large as the picture.
    // Edges a little skewed (perspective) still count as square. Scan lines four pixels apart and
    // edges of some contrast: sensor noise otherwise gives libdmtx an edge to follow at every
    // step (bench_corpus).
    dmtxDecodeSetProp(decode.get(), DmtxPropEdgeMin, MinEdge);
    dmtxDecodeSetProp(decode.get(), DmtxPropEdgeMax, std::max(width, height));
    dmtxDecodeSetProp(decode.get(), DmtxPropSquareDevn, 40);
    dmtxDecodeSetProp(decode.get(), DmtxPropScanGap, 4);
    dmtxDecodeSetProp(decode.get(), DmtxPropEdgeThresh, 20);
    for (int regions = 0; regions < MaxRegions && results.size() < limits.maxResults; ++regions) {
        const Owned<DmtxRegion> region(dmtxRegionFindNext(decode.get(), &timeout));
        if (!region) {
            break;
        }
        const Owned<DmtxMessage> message(
            dmtxDecodeMatrixRegion(decode.get(), region.get(), DmtxUndefined));
        if (!message || !message->output || message->outputIdx < 0
            || size_t(message->outputIdx) > message->outputSize || !message->code
            || message->codeSize == 0 || readsOtherwise(message->code[0])) {
            continue;
        }
        const QByteArray bytes(reinterpret_cast<const char *>(message->output), message->outputIdx);
        const QRect rect = ZXingReader::inFrame(corners(*region, width, height, factor),
                                                frameHeight, verticallyFlipped);
        const QVariant content = ByteContent::fromBytes(bytes, false);
        const bool again = std::any_of(results.cbegin(), results.cend(), [&](const ScanResult &r) {
            return r.boundingRect().intersects(rect)
                && ScanResultPrivate::get(r)->content == content;
        });
        if (again) {
            continue;
        }
        ScanResult result;
        ScanResultPrivate *d = ScanResultPrivate::get(result);
        d->content = content;
        d->boundingRect = rect;
        d->format = Format::DataMatrix;
        d->reader = QStringLiteral("libdmtx");
        results.append(result);
    }
    return results;
}

} // namespace DmtxReader
} // namespace Zolvar
