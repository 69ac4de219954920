#include "zxingreader_p.h"

#include "aztecsymbol_p.h"
#include "format_p.h"
#include "scanresult_p.h"
#include "textdecoding_p.h"

#include <QRect>
#include <QTransform>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <exception>
#include <vector>

namespace Zolvar {
namespace ZXingReader {

namespace {

// Converts @p height rows of @p width pixels from @p row into @p out, ZXing's luminance of
// each pixel, keeping the darkest and lightest values. The pixel's stride and channels are
// template arguments for the common layouts, so that the loop runs without a branch a pixel.
template<int Stride, int Red, int Green, int Blue>
void toLuminance(const uint8_t *row, ptrdiff_t rowStride, int width, int height, uint8_t *out,
                 uint8_t *darkest, uint8_t *lightest)
{
    uint8_t low = 255, high = 0;
    for (int y = 0; y < height; ++y, row += rowStride) {
        const uint8_t *pixel = row;
        for (int x = 0; x < width; ++x, pixel += Stride) {
            const uint8_t value =
                Stride == 1 ? pixel[0] : ZXing::RGBToLum(pixel[Red], pixel[Green], pixel[Blue]);
            low = std::min(low, value);
            high = std::max(high, value);
            *out++ = value;
        }
    }
    *darkest = low;
    *lightest = high;
}

// The view's luminance, one byte a pixel, rows packed; also its darkest and lightest values.
std::vector<uint8_t> luminance(const ZXing::ImageView &view, uint8_t *darkest, uint8_t *lightest)
{
    const int width = view.width();
    const int height = view.height();
    std::vector<uint8_t> values(size_t(width) * size_t(height));
    const ZXing::ImageFormat format = view.format();
    // Rows reached in pointer-sized steps: the view's own int offsets are only known to hold
    // for the views imageView() checked.
    const uint8_t *row = view.data(0, 0);
    const ptrdiff_t rowStride = view.rowStride();
    uint8_t *out = values.data();
    const int stride = view.pixStride();
    const bool lum = format == ZXing::ImageFormat::Lum;
    const int red = ZXing::RedIndex(format);
    const int green = ZXing::GreenIndex(format);
    const int blue = ZXing::BlueIndex(format);
    const auto channels = [&](int r, int g, int b) {
        return !lum && stride == 4 && red == r && green == g && blue == b;
    };
    if (lum && stride == 1) {
        toLuminance<1, 0, 0, 0>(row, rowStride, width, height, out, darkest, lightest);
    } else if (channels(2, 1, 0)) {
        toLuminance<4, 2, 1, 0>(row, rowStride, width, height, out, darkest, lightest);
    } else if (channels(0, 1, 2)) {
        toLuminance<4, 0, 1, 2>(row, rowStride, width, height, out, darkest, lightest);
    } else {
        *darkest = 255;
        *lightest = 0;
        for (int y = 0; y < height; ++y, row += rowStride) {
            const uint8_t *pixel = row;
            for (int x = 0; x < width; ++x, pixel += stride) {
                const uint8_t value =
                    lum ? pixel[0] : ZXing::RGBToLum(pixel[red], pixel[green], pixel[blue]);
                *darkest = std::min(*darkest, value);
                *lightest = std::max(*lightest, value);
                *out++ = value;
            }
        }
    }
    return values;
}

// The view's luminance, inverted and stretched to the full range; empty for a flat picture.
std::vector<uint8_t> invertedLuminance(const ZXing::ImageView &view)
{
    uint8_t darkest, lightest;
    std::vector<uint8_t> inverted = luminance(view, &darkest, &lightest);
    // Coloured codes on dark grounds are low in contrast (red on dark blue spans 15 to 76);
    // stretched to the full range while inverting, ZXing's binarizer separates them.
    if (lightest <= darkest) {
        return {};
    }
    uint8_t table[256];
    for (int value = 0; value < 256; ++value) {
        const int clamped = std::clamp(value, int(darkest), int(lightest));
        table[value] = uint8_t((lightest - clamped) * 255 / (lightest - darkest));
    }
    for (uint8_t &value : inverted) {
        value = table[value];
    }
    return inverted;
}

#if ZXING_VERSION_MAJOR >= 2
// Whether a result stands for a code in the picture. ZXing 2.3 pairs the halves of a DataBar
// from lines far apart, so that noise holds a DataBar here and there, each found on two lines; a
// printed one is found on more.
bool isCode(const ZXingCompat::Barcode &result)
{
    return result.isValid()
        && (result.format() != ZXing::BarcodeFormat::DataBar || result.lineCount() >= 3);
}
#endif

// ZXing's ReadBarcodes() as it is, but for what it throws.
ZXingCompat::Barcodes readBarcodesOnce(const ZXing::ImageView &view,
                                       const ZXingCompat::ReaderOptions &hints)
{
    try {
        return ZXing::ReadBarcodes(view, hints);
    } catch (const std::exception &) {
        return {};
    }
}

#if ZXING_VERSION_MAJOR >= 2
// @p result where it is a code (isCode()). Asked for one code, ZXing stops once it has read it on
// its minimum of two rows, so a DataBar is read again alone, with ZXing told to read it on three.
ZXingCompat::Barcode asCode(const ZXing::ImageView &view, const ZXingCompat::ReaderOptions &hints,
                            ZXingCompat::Barcode result)
{
    if (isCode(result)) {
        return result;
    }
    if (!result.isValid() || result.format() != ZXing::BarcodeFormat::DataBar) {
        return {};
    }
    for (ZXingCompat::Barcode &again :
         readBarcodesOnce(view,
                          ZXingCompat::ReaderOptions(hints)
                              .setFormats(ZXing::BarcodeFormat::DataBar)
                              .setMinLineCount(3)
                              .setMaxNumberOfSymbols(1))) {
        if (isCode(again) && again.bytes() == result.bytes()) {
            return std::move(again);
        }
    }
    return {};
}
#endif

#if ZXING_VERSION_MAJOR < 2
// ZXing 1.4 reports a linear code once it has read it on two rows (its minimum line count), and
// until then goes on reading rows and compares each new result with those it has. That comparison
// asserts that the new result was read on one row (Result.cpp:140), which a DataBar is not: its
// readers pair the halves of a symbol across rows and report it with the rows they saw. Debian
// builds the library with assertions, so a photographed DataBar, seen on several rows, ends the
// process; so does a linear code found again in the downscaled copy when several are read at
// once. Asked for one code and no minimum, ZXing stops at the first row that reads and compares
// nothing. The minimum of two rows, which keeps a row of noise from passing for a code, is then
// checked here: a code read on one row counts once a second row reads the same.
const ZXing::BarcodeFormats linearFormats = ZXing::BarcodeFormat::LinearCodes;
const ZXing::BarcodeFormats dataBarFormats =
    ZXing::BarcodeFormat::DataBar | ZXing::BarcodeFormat::DataBarExpanded;

// The line a result read on one row (or column) lies on.
struct ReadLine
{
    bool horizontal;
    int across, first, last;
};

ReadLine readLine(const ZXing::Position &position)
{
    const ZXing::PointI along = position.topRight() - position.topLeft();
    const bool horizontal = std::abs(along.x) >= std::abs(along.y);
    ReadLine line {horizontal, 0, INT_MAX, INT_MIN};
    int low = INT_MAX;
    for (const ZXing::PointI &point : position) {
        const int u = horizontal ? point.x : point.y;
        line.first = std::min(line.first, u);
        line.last = std::max(line.last, u);
        low = std::min(low, horizontal ? point.y : point.x);
    }
    line.across = low;
    return line;
}

// Paints @p line over in the packed luminance @p pixels, that line only: ZXing's own minimum takes
// the next row as the second.
void paintOver(std::vector<uint8_t> &pixels, int width, int height, const ReadLine &line)
{
    const int alongLimit = line.horizontal ? width : height;
    const int acrossLimit = line.horizontal ? height : width;
    const int first = std::clamp(line.first, 0, alongLimit - 1);
    const int last = std::clamp(line.last, 0, alongLimit - 1);
    if (line.across < 0 || line.across >= acrossLimit) {
        return;
    }
    for (int at = first; at <= last; ++at) {
        pixels[line.horizontal ? size_t(line.across) * size_t(width) + size_t(at)
                               : size_t(at) * size_t(width) + size_t(line.across)] = 255;
    }
}

// The first code that @p hints' reader finds in @p picture; none when it throws.
ZXingCompat::Barcode readFirst(const ZXing::ImageView &picture,
                               const ZXingCompat::ReaderOptions &hints)
{
    ZXingCompat::Barcodes found = readBarcodesOnce(picture, hints);
    return found.empty() ? ZXingCompat::Barcode() : std::move(found.front());
}

// Whether a result counts as it is: none, a matrix code, or a code read on two rows already.
bool counts(const ZXingCompat::Barcode &result)
{
    return !result.isValid() || (linearFormats & result.format()).empty()
        || result.lineCount() >= 2;
}

// Whether ZXing reads @p result again, as its own minimum asks, in a copy of the picture's
// luminance around the row it was read on: a small picture, read at once. Other linear codes
// compare only results read on one row each, and are read there with the minimum of two (the same
// row read backwards counts, as in ZXing). A DataBar may be reported from two rows at once, and
// is looked for alone, with its row painted over.
bool readAgainNearby(const ZXing::ImageView &view, const ZXingCompat::Barcode &result,
                     ZXingCompat::ReaderOptions hints)
{
    const ReadLine line = readLine(result.position());
    const int length = line.last - line.first + 1;
    const int alongLimit = line.horizontal ? view.width() : view.height();
    const int acrossLimit = line.horizontal ? view.height() : view.width();
    // Along the row, room for an EAN/UPC add-on (two thirds of an EAN-13 beside it) either way.
    // Other linear codes are read again along the whole rows: ZXing splits a row at a grey taken
    // from the row's histogram, and a part of the row, without the rest of the label and ground,
    // splits otherwise; a blurred code read on the whole row was then not read again, and lost.
    const bool dataBar = !(dataBarFormats & result.format()).empty();
    const int room = length * 2 / 3 + 2;
    const int alongFrom = dataBar ? std::clamp(line.first - room, 0, alongLimit - 1) : 0;
    const int alongTo = dataBar ? std::clamp(line.last + room, 0, alongLimit - 1) : alongLimit - 1;
    const int reach = std::max(8, length / 4);
    const int acrossFrom = std::clamp(line.across - reach, 0, acrossLimit - 1);
    const int acrossTo = std::clamp(line.across + reach, 0, acrossLimit - 1);
    if (line.across < 0 || line.across >= acrossLimit || alongTo <= alongFrom) {
        return false;
    }
    const int width = line.horizontal ? alongTo - alongFrom + 1 : acrossTo - acrossFrom + 1;
    const int height = line.horizontal ? acrossTo - acrossFrom + 1 : alongTo - alongFrom + 1;
    uint8_t darkest, lightest;
    std::vector<uint8_t> pixels =
        luminance(view.cropped(line.horizontal ? alongFrom : acrossFrom,
                               line.horizontal ? acrossFrom : alongFrom, width, height),
                  &darkest, &lightest);
    const ZXing::ImageView window(pixels.data(), width, height, ZXing::ImageFormat::Lum);
    const auto same = [&result](const ZXingCompat::Barcode &again) {
        return again.isValid() && again.format() == result.format()
            && again.bytes() == result.bytes();
    };
    hints.setFormats(result.format());
    if (!dataBar) {
        return same(readFirst(window, hints.setMinLineCount(2)));
    }
    ReadLine painted {line.horizontal, line.across - acrossFrom, line.first - alongFrom,
                      line.last - alongFrom};
    // Another DataBar in the window is painted over too; a few reads at most.
    for (int reads = 0; reads < 4; ++reads) {
        paintOver(pixels, width, height, painted);
        const ZXingCompat::Barcode again = readFirst(window, hints);
        if (!again.isValid() || same(again)) {
            return same(again);
        }
        painted = readLine(again.position());
    }
    return false;
}

// The first code of @p hints' formats, read as above. A linear code read on one row counts when a
// row near it reads it again; otherwise it was a row of noise, painted over before the picture is
// read on.
ZXingCompat::Barcode readOneConfirmed(const ZXing::ImageView &view,
                                      ZXingCompat::ReaderOptions hints)
{
    hints.setMinLineCount(1).setMaxNumberOfSymbols(1);
    ZXingCompat::Barcode result = readFirst(view, hints);
    if (counts(result)) {
        return result;
    }
    std::vector<uint8_t> pixels;
    enum { MaxReads = 8 };
    for (int reads = 0; reads < MaxReads; ++reads) {
        if (readAgainNearby(pixels.empty()
                                ? view
                                : ZXing::ImageView(pixels.data(), view.width(), view.height(),
                                                   ZXing::ImageFormat::Lum),
                            result, hints)) {
            return result;
        }
        if (pixels.empty()) {
            uint8_t darkest, lightest;
            pixels = luminance(view, &darkest, &lightest);
        }
        paintOver(pixels, view.width(), view.height(), readLine(result.position()));
        result = readFirst(
            ZXing::ImageView(pixels.data(), view.width(), view.height(), ZXing::ImageFormat::Lum),
            hints);
        if (counts(result)) {
            return result;
        }
    }
    return {};
}
#endif

// ZXing 1.4's Micro QR detector asserts on some pictures (SampleMQR, tracing a finder pattern in
// FindConcentricPatternCorners, intersects two lines it could not fit: fuzz/fuzz_microqr), and
// Debian builds it with assertions, so that such a picture would end the process. Its pure
// detector, for a symbol alone on its ground (drawn, or scanned on its own), does not: there,
// Micro QR is looked for by that detector only, in a read of its own. Whether @p hints ask for
// Micro QR where this applies; then @p others are the hints for the other formats (with none
// left, read nothing) and @p pure those for Micro QR.
bool microQRApart(const ZXingCompat::ReaderOptions &hints, ZXingCompat::ReaderOptions *others,
                  ZXingCompat::ReaderOptions *pure)
{
#if ZXING_VERSION_MAJOR < 2
    if (hints.isPure() || !hints.formats().testFlag(ZXing::BarcodeFormat::MicroQRCode)) {
        return false;
    }
    *others = hints;
    others->setFormats(
        ZXing::BarcodeFormats(hints.formats()).setFlag(ZXing::BarcodeFormat::MicroQRCode, false));
    *pure = hints;
    pure->setFormats(ZXing::BarcodeFormat::MicroQRCode).setIsPure(true);
    return true;
#else
    (void)hints, (void)others, (void)pure;
    return false;
#endif
}

ZXingCompat::Barcode readPureMicroQR(const ZXing::ImageView &view,
                                     const ZXingCompat::ReaderOptions &pure);

// Whether @p position is a quadrilateral a symbol can have: four distinct corners, turning the
// same way at each.
bool soundPosition(const ZXing::Position &position)
{
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const ZXing::PointI a = position[i], b = position[(i + 1) % 4], c = position[(i + 2) % 4];
        const qint64 turn = qint64(b.x - a.x) * (c.y - b.y) - qint64(b.y - a.y) * (c.x - b.x);
        if (a == b || turn == 0 || (sign != 0 && (turn > 0) != (sign > 0))) {
            return false;
        }
        sign = turn > 0 ? 1 : -1;
    }
    return true;
}

// The smallest rectangle that holds every corner of @p position.
QRect boundingRect(const ZXing::Position &position)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const ZXing::PointI &corner : position) {
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        right = std::max(right, corner.x);
        bottom = std::max(bottom, corner.y);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Whether two PDF417 results of the same content are parts of one symbol: ZXing finds a symbol's
// upper rows and, again, its lower ones, each part decoding through the error correction; the
// two then stand one after the other along the columns, as wide as each other and closer than
// the larger part is high.
bool partsOfOneSymbol(const ZXing::Position &one, const ZXing::Position &other)
{
    const QRect a = boundingRect(one), b = boundingRect(other);
    const auto overlap = [](int lowA, int highA, int lowB, int highB) {
        return std::min(highA, highB) - std::max(lowA, lowB);
    };
    const auto gap = [](int lowA, int highA, int lowB, int highB) {
        return std::max(lowA, lowB) - std::min(highA, highB);
    };
    const auto stacked = [&](int aLow, int aHigh, int bLow, int bHigh, int aAcrossLow,
                             int aAcrossHigh, int bAcrossLow, int bAcrossHigh) {
        const int narrower = std::min(aAcrossHigh - aAcrossLow, bAcrossHigh - bAcrossLow);
        const int taller = std::max(aHigh - aLow, bHigh - bLow);
        return 5 * overlap(aAcrossLow, aAcrossHigh, bAcrossLow, bAcrossHigh) >= 4 * narrower
            && gap(aLow, aHigh, bLow, bHigh) < taller;
    };
    return stacked(a.top(), a.bottom(), b.top(), b.bottom(), a.left(), a.right(), b.left(),
                   b.right())
        || stacked(a.left(), a.right(), b.left(), b.right(), a.top(), a.bottom(), b.top(),
                   b.bottom());
}

// The position of both parts of a symbol: each corner the one of the two that lies farther out.
ZXing::Position joined(const ZXing::Position &one, const ZXing::Position &other)
{
    ZXing::PointI sum {0, 0};
    for (int i = 0; i < 4; ++i) {
        sum = sum + one[i] + other[i];
    }
    const auto distance = [&sum](const ZXing::PointI &corner) {
        const qint64 dx = qint64(corner.x) * 8 - sum.x, dy = qint64(corner.y) * 8 - sum.y;
        return dx * dx + dy * dy;
    };
    ZXing::Position position = one;
    for (int i = 0; i < 4; ++i) {
        if (distance(other[i]) > distance(one[i])) {
            position[i] = other[i];
        }
    }
    return position;
}

// ZXing reports one symbol twice: a PDF417 in parts (partsOfOneSymbol()), or any matrix code
// found again at a position that is no quadrilateral (a corner twice, or corners at the origin).
// The second report goes, the first keeps the whole symbol's position.
void dropTwins(ZXingCompat::Barcodes &results)
{
    const ZXing::BarcodeFormats matrix(ZXing::BarcodeFormat::MatrixCodes);
    ZXingCompat::Barcodes kept;
    for (ZXingCompat::Barcode &result : results) {
        bool twin = false;
        if (matrix.testFlag(result.format())) {
            for (ZXingCompat::Barcode &earlier : kept) {
                if (earlier.format() != result.format() || earlier.bytes() != result.bytes()) {
                    continue;
                }
                if (!soundPosition(result.position())) {
                    twin = true;
                } else if (!soundPosition(earlier.position())) {
                    earlier.setPosition(result.position());
                    twin = true;
                } else if (result.format() == ZXing::BarcodeFormat::PDF417
                           && partsOfOneSymbol(earlier.position(), result.position())) {
                    earlier.setPosition(joined(earlier.position(), result.position()));
                    twin = true;
                }
                if (twin) {
                    break;
                }
            }
        }
        if (!twin) {
            kept.push_back(std::move(result));
        }
    }
    results = std::move(kept);
}

ZXingCompat::Barcodes readBarcodes(const ZXing::ImageView &view,
                                   const ZXingCompat::ReaderOptions &hints)
{
    ZXingCompat::Barcodes results;
    ZXingCompat::ReaderOptions others, pure;
    if (microQRApart(hints, &others, &pure)) {
        results = readBarcodes(view, others);
        if (results.size() < size_t(std::max<int>(hints.maxNumberOfSymbols(), 1))) {
            ZXingCompat::Barcode result = readPureMicroQR(view, pure);
            if (result.isValid()) {
                results.push_back(std::move(result));
            }
        }
        return results;
    }
    // No format: none of those asked for is read here (decodeHints()).
    if (hints.formats().empty()) {
        return results;
    }
#if ZXING_VERSION_MAJOR >= 2
    results = readBarcodesOnce(view, hints);
    for (ZXingCompat::Barcode &result : results) {
        result = asCode(view, hints, std::move(result));
    }
    results.erase(
        std::remove_if(results.begin(), results.end(),
                       [](const ZXingCompat::Barcode &result) { return !result.isValid(); }),
        results.end());
#else
    // The callers read linear codes one at a time.
    if (!(hints.formats() & linearFormats).empty()) {
        ZXingCompat::Barcode result = readOneConfirmed(view, hints);
        if (result.isValid()) {
            results.push_back(std::move(result));
        }
        return results;
    }
    results = readBarcodesOnce(view, hints);
#endif
    dropTwins(results);
    // ZXing 1.4 (and 2.3 still) returns every symbol of a structured-append PDF417 whatever the
    // limit.
    const size_t limit = size_t(std::max<int>(hints.maxNumberOfSymbols(), 1));
    if (results.size() > limit) {
        results.erase(results.begin() + ptrdiff_t(limit), results.end());
    }
    return results;
}

// A packed luminance picture whose pixels are reached along and across a linear code's bars.
struct BarGrid
{
    const std::vector<uint8_t> &pixels;
    int width;
    bool horizontal; // the code runs along the rows; its bars stand in the columns

    uint8_t at(int along, int across) const
    {
        return horizontal ? pixels[size_t(across) * size_t(width) + size_t(along)]
                          : pixels[size_t(along) * size_t(width) + size_t(across)];
    }
};

// Where a linear code stands: the area its bars cover, line by line, and the bars as a position
// in ZXing's order of corners.
struct Bars
{
    struct Line
    {
        int across, first, last; // the line, and the bars' span along it
    };
    bool horizontal; // the code runs along the rows
    std::vector<Line> lines;
    QRect area;
    ZXing::Position position;
};

// The bars of a linear code read at @p position. Along the code, the span ZXing reports on the
// line it read (the guards); across it, every line that continues the pattern of its neighbour
// nearer the read line in at least four pixels of five, each half of it allowed to shift by a
// pixel or two. ZXing reports only the lines it read (two when it stops at the first code), and
// in photos the bars are skewed, converge in perspective or bow on a curved label: a pattern
// compared with the read line alone ends where the bars bend, and the rest of the band is read
// again as a second label. Lines of paper or ground have no pattern and end the band.
Bars findBars(const std::vector<uint8_t> &pixels, int width, int height,
              const ZXing::Position &position)
{
    const ZXing::PointI along = position.topRight() - position.topLeft();
    const bool horizontal = std::abs(along.x) >= std::abs(along.y);
    const BarGrid grid {pixels, width, horizontal};
    const int alongLimit = horizontal ? width : height;
    const int acrossLimit = horizontal ? height : width;
    const auto u = [horizontal](const ZXing::PointI &point) {
        return horizontal ? point.x : point.y;
    };
    const auto v = [horizontal](const ZXing::PointI &point) {
        return horizontal ? point.y : point.x;
    };
    const int readLine = std::clamp(v(position.topLeft()), 0, acrossLimit - 1);
    const int readFirst =
        std::clamp(std::min(u(position.topLeft()), u(position.topRight())), 0, alongLimit - 1);
    const int readLast =
        std::clamp(std::max(u(position.topLeft()), u(position.topRight())), 0, alongLimit - 1);

    uint8_t readDarkest = 255, readLightest = 0;
    for (int at = readFirst; at <= readLast; ++at) {
        readDarkest = std::min(readDarkest, grid.at(at, readLine));
        readLightest = std::max(readLightest, grid.at(at, readLine));
    }
    const int minimumContrast = std::max(8, (readLightest - readDarkest) / 4);
    // The dark pixels of @p line from @p first to @p last, split at its own mid grey; empty
    // where the line is nearly flat (paper, ground).
    const auto pattern = [&](int line, int first, int last) {
        std::vector<uint8_t> dark;
        uint8_t darkest = 255, lightest = 0;
        for (int at = first; at <= last; ++at) {
            darkest = std::min(darkest, grid.at(at, line));
            lightest = std::max(lightest, grid.at(at, line));
        }
        if (lightest - darkest < minimumContrast) {
            return dark;
        }
        const int threshold = (darkest + lightest + 1) / 2;
        dark.reserve(size_t(last - first + 1));
        for (int at = first; at <= last; ++at) {
            dark.push_back(grid.at(at, line) < threshold);
        }
        return dark;
    };

    Bars bars;
    bars.horizontal = horizontal;
    bars.lines.push_back({readLine, readFirst, readLast});
    enum { Shift = 2 };
    const int span = readLast - readFirst + 1;
    if (span >= 8) {
        const int half = span / 2;
        std::vector<Bars::Line> above, below;
        for (const int step : {-1, 1}) {
            std::vector<Bars::Line> &lines = step < 0 ? above : below;
            Bars::Line previous = bars.lines.front();
            std::vector<uint8_t> known = pattern(previous.across, previous.first, previous.last);
            for (int line = readLine + step; line >= 0 && line < acrossLimit && !known.empty();
                 line += step) {
                // Each half of the previous line's pattern, matched at its best shift.
                const int first = std::max(previous.first - Shift, 0);
                const int last = std::min(previous.last + Shift, alongLimit - 1);
                const std::vector<uint8_t> next = pattern(line, first, last);
                if (next.empty()) {
                    break;
                }
                const auto best = [&](int from, int to, int *agreeing) {
                    int bestShift = 0;
                    *agreeing = -1;
                    // Ties go to the smaller shift, so that flat stretches do not drift.
                    for (const int shift : {0, -1, 1, -2, 2}) {
                        int same = 0;
                        for (int i = from; i < to; ++i) {
                            const int at = previous.first + i + shift - first;
                            same += at >= 0 && at < int(next.size())
                                && next[size_t(at)] == known[size_t(i)];
                        }
                        if (same > *agreeing) {
                            *agreeing = same;
                            bestShift = shift;
                        }
                    }
                    return bestShift;
                };
                const int count = int(known.size());
                int leftSame, rightSame;
                const int leftShift = best(0, std::min(half, count), &leftSame);
                const int rightShift = best(std::min(half, count), count, &rightSame);
                if (5 * leftSame < 4 * std::min(half, count)
                    || 5 * rightSame < 4 * (count - std::min(half, count))) {
                    break;
                }
                const Bars::Line current {
                    line, std::clamp(previous.first + leftShift, 0, alongLimit - 1),
                    std::clamp(previous.last + rightShift, 0, alongLimit - 1)};
                if (current.last - current.first < span / 2) {
                    break;
                }
                lines.push_back(current);
                known = pattern(current.across, current.first, current.last);
                previous = current;
            }
        }
        bars.lines.insert(bars.lines.begin(), above.rbegin(), above.rend());
        bars.lines.insert(bars.lines.end(), below.begin(), below.end());
    }

    // A little room around the bars, and two lines beyond the band on either side.
    const int room = 3 + span / 100;
    const Bars::Line top = bars.lines.front(), bottom = bars.lines.back();
    for (int extra = 1; extra <= 2; ++extra) {
        if (top.across - extra >= 0) {
            bars.lines.insert(bars.lines.begin(), {top.across - extra, top.first, top.last});
        }
        if (bottom.across + extra < acrossLimit) {
            bars.lines.push_back({bottom.across + extra, bottom.first, bottom.last});
        }
    }
    int low = INT_MAX, high = INT_MIN, first = INT_MAX, last = INT_MIN;
    for (Bars::Line &line : bars.lines) {
        line.first = std::max(line.first - room, 0);
        line.last = std::min(line.last + room, alongLimit - 1);
        low = std::min(low, line.across);
        high = std::max(high, line.across);
        first = std::min(first, line.first);
        last = std::max(last, line.last);
    }
    bars.area = horizontal ? QRect(QPoint(first, low), QPoint(last, high))
                           : QRect(QPoint(low, first), QPoint(high, last));

    // The corners in ZXing's order, so that the code keeps its direction.
    const bool forward = u(position.topLeft()) <= u(position.topRight());
    const bool down = v(position.topLeft()) <= v(position.bottomLeft());
    const auto point = [horizontal](int along, int across) {
        return horizontal ? ZXing::PointI(along, across) : ZXing::PointI(across, along);
    };
    const auto ends = [&](const Bars::Line &line, bool start) {
        return point(start == forward ? line.first + room : line.last - room, line.across);
    };
    const Bars::Line &near = down ? top : bottom, &far = down ? bottom : top;
    bars.position = {ends(near, true), ends(near, false), ends(far, false), ends(far, true)};
    return bars;
}

// Paints over the bars of @p bars, each line with its own pixels sorted from dark to light: no
// bars are left to read, and the line's greys are those it had. ZXing splits a row of a linear
// code at a grey taken from the row's histogram; paint of any grey of its own adds a peak there,
// and a code beside it, on paper that is darker in the photo (uneven light) or blurred, then falls
// on the wrong side of the split and is no longer read, where the bare read finds it. (A ramp
// from the line's darkest grey to its lightest loses the second of two Code 39 labels in uneven
// light.)
void blank(std::vector<uint8_t> &pixels, int width, const Bars &bars)
{
    std::vector<uint8_t> line;
    for (const Bars::Line &bar : bars.lines) {
        line.clear();
        for (int along = bar.first; along <= bar.last; ++along) {
            line.push_back(bars.horizontal
                               ? pixels[size_t(bar.across) * size_t(width) + size_t(along)]
                               : pixels[size_t(along) * size_t(width) + size_t(bar.across)]);
        }
        // Sorted by counting: 256 values, and lines of a few hundred pixels.
        std::array<int, 256> counts {};
        for (const uint8_t value : line) {
            ++counts[value];
        }
        size_t next = 0;
        for (int value = 0; value < 256; ++value) {
            std::fill_n(line.begin() + ptrdiff_t(next), counts[size_t(value)], uint8_t(value));
            next += size_t(counts[size_t(value)]);
        }
        for (int along = bar.first; along <= bar.last; ++along) {
            const uint8_t value = line[size_t(along - bar.first)];
            if (bars.horizontal) {
                pixels[size_t(bar.across) * size_t(width) + size_t(along)] = value;
            } else {
                pixels[size_t(along) * size_t(width) + size_t(bar.across)] = value;
            }
        }
    }
}

// ZXing 1.4 compares two results of a linear code correctly only where the first was read on a
// single line, and asserts it: Debian builds it with assertions, so reading several codes at
// once ends the process when two linear results have the same content (the same label twice,
// or a large label found again in the downscaled copy of the picture). Matrix codes compare by
// position and are read together; linear codes one at a time, each one's area blanked before
// the next read. A duplicate (what is left of a skewed code) is blanked and not reported.
// ZXing 2.3 no longer asserts, but still takes two labels of the same content one above the other
// (or a label and its neighbour's rows) for one: the reads one at a time stay on both.
// @p pixels is the view's luminance, packed, when the caller has it as a copy of its own (the
// view then shows it); otherwise empty, and copied only once a code is found, as most pictures
// hold no linear code. The copy stays the caller's, blanked where codes were found.
void readLinear(const ZXing::ImageView &view, std::vector<uint8_t> &pixels,
                ZXingCompat::ReaderOptions hints, int wanted, ZXingCompat::Barcodes &results)
{
    hints.setMaxNumberOfSymbols(1);
    ZXingCompat::Barcode result = read(view, hints);
    if (!result.isValid()) {
        return;
    }
    if (pixels.empty()) {
        uint8_t darkest, lightest;
        pixels = luminance(view, &darkest, &lightest);
    }
    const int width = view.width();
    const int height = view.height();
    const ZXing::ImageView picture(pixels.data(), width, height, ZXing::ImageFormat::Lum);
    std::vector<std::pair<ZXingCompat::Barcode, QRect>> codes;
    // Each read either reports a code or blanks a part of one already reported.
    const int MaxDuplicates = 8;
    for (int duplicates = 0; result.isValid() && duplicates < MaxDuplicates;
         result = int(codes.size()) < wanted ? read(picture, hints) : ZXingCompat::Barcode()) {
        const Bars bars = findBars(pixels, width, height, result.position());
        const QRect &area = bars.area;
        result.setPosition(bars.position);
        blank(pixels, width, bars);
        const auto earlier = std::find_if(codes.begin(), codes.end(), [&](const auto &code) {
            return code.first.format() == result.format() && code.first.bytes() == result.bytes()
                && code.second.adjusted(-2, -2, 2, 2).intersects(area);
        });
        if (earlier != codes.end()) {
            // The code now reaches this far, so what is left beyond it is found as its own too.
            earlier->second = earlier->second.united(area);
            ++duplicates;
        } else {
            codes.emplace_back(std::move(result), area);
        }
    }
    for (auto &code : codes) {
        results.push_back(std::move(code.first));
    }
}

// Whether ZXing 1.4's text of content of @p type is a decoding from a character set. Mixed
// content decodes its text segments (Shift_JIS of a QR Code's Kanji mode, say) and shows the
// binary ones byte by byte; GS1 and ISO 15434 messages are ASCII, their separators included.
// Binary content has no character set: its text is only a Latin-1 view of the bytes, and so is
// the text of an ECI that ZXing does not know.
bool hasDecodedText(ZXing::ContentType type)
{
    switch (type) {
    case ZXing::ContentType::Mixed:
    case ZXing::ContentType::GS1:
    case ZXing::ContentType::ISO15434:
        return true;
    case ZXing::ContentType::Text:
    case ZXing::ContentType::Binary:
    case ZXing::ContentType::UnknownECI:
        break;
    }
    return false;
}

// What an Aztec symbol that ZXing read as @p bytes holds, read from @p picture on our own: the
// symbol's bytes where ZXing's differ from them only in their length (its 1.4 decoder reads past
// its bits where the padding forms a shift), then plain text or bytes in @p type; none where
// ZXing's content cannot be in the symbol (AztecSymbol::verdict()).
std::optional<QByteArray> heldAztecContent(const ZXing::ImageView &picture,
                                           const ZXingCompat::Barcode &result,
                                           const QByteArray &bytes, ZXing::ContentType *type)
{
    const ZXing::Position &position = result.position();
    const std::array<QPointF, 4> corners {
        QPointF(position[0].x, position[0].y), QPointF(position[1].x, position[1].y),
        QPointF(position[2].x, position[2].y), QPointF(position[3].x, position[3].y)};
    const bool plain = *type == ZXing::ContentType::Text || *type == ZXing::ContentType::Binary;
    const AztecSymbol::Verdict verdict =
        AztecSymbol::verdict(AztecSymbol::read(picture, corners), bytes, plain);
    switch (verdict.kind) {
    case AztecSymbol::Verdict::Keep:
        break;
    case AztecSymbol::Verdict::Replace:
        *type = hasControlCharacters(verdict.bytes) ? ZXing::ContentType::Binary
                                                    : ZXing::ContentType::Text;
        return verdict.bytes;
    case AztecSymbol::Verdict::Reject:
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<ZXing::ImageView> imageView(const uchar *data, qsizetype size, int width, int height,
                                          ZXing::ImageFormat format, int rowStride, int pixelStride)
{
    if (!data || size <= 0 || width <= 0 || height <= 0 || width > MaxEdge || height > MaxEdge
        || pixelStride <= 0 || rowStride < 0 || format == ZXing::ImageFormat::None) {
        return std::nullopt;
    }
    const qint64 stride = rowStride ? rowStride : qint64(width) * pixelStride;
    // A pixel's bytes must fit within its stride, and rows must not overlap.
    const qint64 pixelBytes = ZXing::PixStride(format);
    if (pixelBytes > pixelStride || stride < qint64(width - 1) * pixelStride + pixelBytes
        || stride > INT_MAX) {
        return std::nullopt;
    }
    // The last byte read: last row, last pixel, last byte of it. ZXing reaches every pixel at
    // an int offset (y * rowStride + x * pixStride), and copies the picture into int-sized
    // buffers: so not only must the bytes be there, the last one must be within an int's reach
    // (which also keeps width × height within an int).
    const qint64 needed = stride * (height - 1) + qint64(width - 1) * pixelStride + pixelBytes;
    if (needed > size || needed - 1 > INT_MAX) {
        return std::nullopt;
    }
    return ZXing::ImageView(data, width, height, format, int(stride), pixelStride);
}

std::optional<ZXing::ImageView> imageView(const uchar *data, qsizetype size, int width, int height,
                                          const PixelLayout &layout, int rowStride)
{
    if (!data || size <= layout.offset || layout.offset < 0) {
        return std::nullopt;
    }
    return imageView(data + layout.offset, size - layout.offset, width, height, layout.format,
                     rowStride, layout.pixelStride);
}

ZXingCompat::ReaderOptions decodeHints(Format::BarcodeFormats formats, ImageScanOptions options)
{
    ZXingCompat::ReaderOptions hints = ZXingCompat::readerOptions();
    // Not ZXing's Any: only what has a flag here. A set of formats this build does not read
    // leaves the hints' set empty, which the reads take for none (ZXing would read everything).
    hints.setFormats(Format::toZXing(formats ? formats : Format::readableFormats()));
    if (options & ImageScanOption::FirstOnly) {
        hints.setMaxNumberOfSymbols(1);
    }
    hints.setTryCode39ExtendedMode(options.testFlag(ImageScanOption::Code39Extended));
    if (options & ImageScanOption::EanAddOnRequire) {
        hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    } else if (options & ImageScanOption::EanAddOnRead) {
        hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
    }
    return hints;
}

// ZXing 1.4's detectors throw on some images (Aztec's reads past its own vector on an 8 x 8
// frame of stripes); such an image holds no code to report.
ZXingCompat::Barcode read(const ZXing::ImageView &view, const ZXingCompat::ReaderOptions &hints)
{
    if (hints.formats().empty()) {
        return ZXingCompat::Barcode();
    }
    ZXingCompat::ReaderOptions others, pure;
    if (microQRApart(hints, &others, &pure)) {
        ZXingCompat::Barcode result = read(view, others);
        return result.isValid() ? result : readPureMicroQR(view, pure);
    }
#if ZXING_VERSION_MAJOR >= 2
    try {
        return asCode(view, hints, ZXing::ReadBarcode(view, hints));
    } catch (const std::exception &) {
        return ZXingCompat::Barcode();
    }
#else
    // ReadBarcode() is ReadBarcodes() for one symbol: read as readBarcodes() reads it.
    ZXingCompat::Barcodes results =
        readBarcodes(view, ZXingCompat::ReaderOptions(hints).setMaxNumberOfSymbols(1));
    return results.empty() ? ZXingCompat::Barcode() : std::move(results.front());
#endif
}

namespace {

// ZXing 1.4's pure Micro QR detector reads a symbol upright only (see microQRApart()): the view
// is read in each quarter turn, through strides alone, and the position turned back.
// Where the dark pixels of @p view lie when they are a lone square on a light ground, away from
// every edge (as a symbol drawn or scanned alone is): their bounding box, with a margin, from a
// grid of samples. None for anything else (a photograph, several things, a code cut by an edge),
// which the pure detector would not read but would pay a whole read for.
std::optional<QRect> loneSquare(const ZXing::ImageView &view)
{
    const int width = view.width();
    const int height = view.height();
    const int step = std::max(1, std::min(width, height) / 256);
    const bool lum = view.format() == ZXing::ImageFormat::Lum;
    const int red = ZXing::RedIndex(view.format());
    const int green = ZXing::GreenIndex(view.format());
    const int blue = ZXing::BlueIndex(view.format());
    const auto at = [&](int x, int y) {
        const uint8_t *pixel = view.data(x, y);
        return lum ? pixel[0] : ZXing::RGBToLum(pixel[red], pixel[green], pixel[blue]);
    };
    int darkest = 255, lightest = 0;
    for (int y = 0; y < height; y += step) {
        for (int x = 0; x < width; x += step) {
            darkest = std::min(darkest, int(at(x, y)));
            lightest = std::max(lightest, int(at(x, y)));
        }
    }
    if (lightest - darkest < 32) {
        return std::nullopt;
    }
    const int threshold = (darkest + lightest) / 2;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = 0; y < height; y += step) {
        for (int x = 0; x < width; x += step) {
            if (at(x, y) < threshold) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    const int margin = 2 * step;
    const int boxWidth = right - left + 1;
    const int boxHeight = bottom - top + 1;
    if (left - margin < 0 || top - margin < 0 || right + margin >= width
        || bottom + margin >= height || 4 * boxWidth < 3 * boxHeight
        || 4 * boxHeight < 3 * boxWidth) {
        return std::nullopt;
    }
    // A quiet zone's worth around it for the detector: a sixth of the symbol either way.
    const int room = std::max(margin, std::max(boxWidth, boxHeight) / 6);
    return QRect(QPoint(std::max(left - room, 0), std::max(top - room, 0)),
                 QPoint(std::min(right + room, width - 1), std::min(bottom + room, height - 1)));
}

ZXingCompat::Barcode readPureMicroQR(const ZXing::ImageView &whole,
                                     const ZXingCompat::ReaderOptions &pure)
{
    const std::optional<QRect> area = loneSquare(whole);
    if (!area) {
        return ZXingCompat::Barcode();
    }
    const ZXing::ImageView view =
        whole.cropped(area->left(), area->top(), area->width(), area->height());
    const int right = view.width() - 1;
    const int bottom = view.height() - 1;
    for (const int degrees : {0, 90, 180, 270}) {
        ZXingCompat::Barcode result = read(view.rotated(degrees), pure);
        if (!result.isValid()) {
            continue;
        }
        // Where each pixel of ZXing's turned view is in this one (ImageView::rotated()).
        const auto turnedBack = [&](const ZXing::PointI &point) {
            switch (degrees) {
            case 90:
                return ZXing::PointI(point.y, bottom - point.x);
            case 180:
                return ZXing::PointI(right - point.x, bottom - point.y);
            case 270:
                return ZXing::PointI(right - point.y, point.x);
            }
            return point;
        };
        // And where that is in the whole picture.
        const auto back = [&](const ZXing::PointI &point) {
            return turnedBack(point) + ZXing::PointI(area->left(), area->top());
        };
        const ZXing::Position &turned = result.position();
        result.setPosition({back(turned.topLeft()), back(turned.topRight()),
                            back(turned.bottomRight()), back(turned.bottomLeft())});
        return result;
    }
    return ZXingCompat::Barcode();
}

} // namespace

ZXingCompat::Barcode readInverted(const ZXing::ImageView &view,
                                  const ZXingCompat::ReaderOptions &hints)
{
    const std::vector<uint8_t> inverted = invertedLuminance(view);
    if (inverted.empty()) {
        return ZXingCompat::Barcode();
    }
    return read({inverted.data(), view.width(), view.height(), ZXing::ImageFormat::Lum}, hints);
}

ZXingCompat::Barcode readEitherWay(const ZXing::ImageView &view,
                                   const ZXingCompat::ReaderOptions &hints)
{
#if ZXING_VERSION_MAJOR >= 2
    return read(view, ZXingCompat::ReaderOptions(hints).setTryInvert(true));
#else
    ZXingCompat::Barcode result = read(view, hints);
    return result.isValid() ? result : readInverted(view, hints);
#endif
}

namespace {

// readAll() over @p view, whose luminance @p pixels holds packed when the caller made it (empty
// otherwise).
ZXingCompat::Barcodes readAllOf(const ZXing::ImageView &view, std::vector<uint8_t> pixels,
                                const ZXingCompat::ReaderOptions &hints)
{
    // One code compares with nothing (see readLinear()).
    const int wanted = hints.maxNumberOfSymbols();
    if (wanted <= 1) {
        // A linear code's position is the area of its bars, as below.
        ZXingCompat::Barcodes results = readBarcodes(view, hints);
        for (ZXingCompat::Barcode &result : results) {
            coverBars(view, result);
        }
        return results;
    }
    // Micro QR on 1.4 after the others, once: its pure read costs a read, and finds a symbol alone.
    ZXingCompat::ReaderOptions others, pure;
    const bool microQR = microQRApart(hints, &others, &pure);
    const ZXing::BarcodeFormats formats = microQR ? others.formats() : hints.formats();
    // ZXing turns a colour view into luminance on every read: once here serves the matrix read
    // and every linear one, and is the copy that the linear reads blank.
    ZXing::ImageView lum = view;
    if (pixels.empty() && view.format() != ZXing::ImageFormat::Lum) {
        uint8_t darkest, lightest;
        pixels = luminance(view, &darkest, &lightest);
        lum = ZXing::ImageView(pixels.data(), view.width(), view.height(), ZXing::ImageFormat::Lum);
    }
    ZXingCompat::Barcodes results;
    const ZXing::BarcodeFormats matrix = formats & ZXing::BarcodeFormat::MatrixCodes;
    if (!matrix.empty()) {
        results = readBarcodes(lum, ZXingCompat::ReaderOptions(hints).setFormats(matrix));
    }
    const ZXing::BarcodeFormats linear = formats & ZXing::BarcodeFormat::LinearCodes;
    if (!linear.empty() && int(results.size()) < wanted) {
        readLinear(lum, pixels, ZXingCompat::ReaderOptions(hints).setFormats(linear),
                   wanted - int(results.size()), results);
    }
    // Nothing found, so nothing blanked: the view is as the caller gave it.
    if (microQR && results.empty()) {
        ZXingCompat::Barcode result = readPureMicroQR(view, pure);
        if (result.isValid()) {
            results.push_back(std::move(result));
        }
    }
    return results;
}

} // namespace

void coverBars(const ZXing::ImageView &view, ZXingCompat::Barcode &result)
{
    if (!result.isValid()
        || (ZXing::BarcodeFormats(ZXing::BarcodeFormat::LinearCodes) & result.format()).empty()) {
        return;
    }
    uint8_t darkest, lightest;
    const std::vector<uint8_t> pixels = luminance(view, &darkest, &lightest);
    result.setPosition(findBars(pixels, view.width(), view.height(), result.position()).position);
}

ZXingCompat::Barcodes readAll(const ZXing::ImageView &view, const ZXingCompat::ReaderOptions &hints)
{
    return readAllOf(view, {}, hints);
}

ZXingCompat::Barcodes readAllInverted(const ZXing::ImageView &view,
                                      const ZXingCompat::ReaderOptions &hints)
{
    std::vector<uint8_t> inverted = invertedLuminance(view);
    if (inverted.empty()) {
        return {};
    }
    const ZXing::ImageView picture(inverted.data(), view.width(), view.height(),
                                   ZXing::ImageFormat::Lum);
    return readAllOf(picture, std::move(inverted), hints);
}

std::vector<uint8_t> packedLuminance(const ZXing::ImageView &view)
{
    uint8_t darkest, lightest;
    return luminance(view, &darkest, &lightest);
}

QRect inFrame(const QRect &rect, int frameHeight, bool verticallyFlipped)
{
    if (!verticallyFlipped) {
        return rect;
    }
    return QTransform().scale(1, -1).translate(0, -frameHeight).mapRect(rect);
}

bool hasControlCharacters(const QByteArray &bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return uchar(c) < 0x20 && c != '\n' && c != '\r'; });
}

namespace {

// The characters of @p bytes that are UTF-8, without the bytes that are not.
QString utf8Characters(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).remove(QChar(QChar::ReplacementCharacter));
}

// Whether @p text is what is left of @p bytes, which are not UTF-8, once read as UTF-8: the
// reader dropped or replaced what was not, and only the bytes say what the code holds. Text
// decoded from another character set (Latin-1, Shift_JIS) is not.
bool lostAsUtf8(const QByteArray &bytes, const std::string &text)
{
    return !TextDecoding::decodeStrictly(bytes, "UTF-8")
        && utf8Characters(bytes) == utf8Characters(QByteArray::fromStdString(text));
}

} // namespace

ScanResult toScanResult(const ZXingCompat::Barcode &result, int frameHeight, bool verticallyFlipped,
                        const ZXing::ImageView *picture)
{
    ScanResult scanResult;
    if (!result.isValid()) {
        return scanResult;
    }
    ScanResultPrivate *d = ScanResultPrivate::get(scanResult);
    ZXing::ContentType type = result.contentType();
    QByteArray bytes(reinterpret_cast<const char *>(result.bytes().data()),
                     int(result.bytes().size()));
    std::optional<QString> text;
    if (picture && result.format() == ZXing::BarcodeFormat::Aztec) {
        const std::optional<QByteArray> held = heldAztecContent(*picture, result, bytes, &type);
        if (!held) {
            return ScanResult();
        }
        if (*held != bytes) {
            // The symbol's own bytes, as text the way ZXing guesses it without an extended
            // channel: UTF-8 where they are that, else Latin-1.
            bytes = *held;
            text = QString::fromUtf8(bytes);
            if (text->toUtf8() != bytes) {
                text = QString::fromLatin1(bytes);
            }
        }
    }
#if ZXING_VERSION_MAJOR >= 2
    // The same content is binary on both generations.
    if (type == ZXing::ContentType::Text && hasControlCharacters(bytes)) {
        type = ZXing::ContentType::Binary;
    }
#endif
    if (type == ZXing::ContentType::Text && !text && lostAsUtf8(bytes, result.text())) {
        type = ZXing::ContentType::Binary;
    }
    d->gs1 = type == ZXing::ContentType::GS1;
    if (type == ZXing::ContentType::Text) {
        d->content = text ? *text : QString::fromStdString(result.text());
    } else {
        d->content = bytes;
        if (hasDecodedText(type)) {
            d->decodedText = text ? *text : QString::fromStdString(result.text());
        }
    }
    d->boundingRect = inFrame(boundingRect(result.position()), frameHeight, verticallyFlipped);
    d->format = Format::toFormat(result.format());
    d->reader = QStringLiteral("ZXing");
    return scanResult;
}

} // namespace ZXingReader
} // namespace Zolvar
