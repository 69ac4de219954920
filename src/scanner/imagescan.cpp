#include "imagescan.h"

#include "dmtxreader_p.h"
#include "scanresult_p.h"
#include "zbarreader_p.h"
#include "zxingreader_p.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace Zolvar {

namespace {

constexpr bool LittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

using Layout = ZXingReader::PixelLayout;

// How ZXing reads an image of @p format in place, or none when it cannot.
std::optional<Layout> imageLayout(QImage::Format format)
{
    using Image = ZXingCompat::ImageFormat;
    switch (format) {
    // Qt names these by the pixel as a native 32-bit word (0xAARRGGBB), ZXing by bytes in memory.
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return Layout {0, LittleEndian ? Image::BGRX : Image::XRGB, 4};
    // Byte sequences.
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return Layout {0, Image::RGBX, 4};
    case QImage::Format_RGB888:
        return Layout {0, Image::RGB, 3};
    case QImage::Format_BGR888:
        return Layout {0, Image::BGR, 3};
    case QImage::Format_Grayscale8:
        return Layout {0, Image::Lum, 1};
    case QImage::Format_Grayscale16:
        // The high byte of each native 16-bit sample.
        return Layout {LittleEndian ? 1 : 0, Image::Lum, 2};
    default:
        return std::nullopt;
    }
}

// Whether every pixel of an image in one of the alpha formats read in place is opaque.
bool isOpaque(const QImage &image)
{
    const bool words = image.format() == QImage::Format_ARGB32
        || image.format() == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar alpha =
                words ? uchar(reinterpret_cast<const quint32 *>(line)[x] >> 24) : line[4 * x + 3];
            if (alpha != 0xff) {
                return false;
            }
        }
    }
    return true;
}

// Images beyond this or ZXing's longest edge are read from a scaled-down copy.
enum { MaxPixels = 1 << 26 };
using ZXingReader::MaxEdge;

// libdmtx's time budget per image, in milliseconds.
enum { ImageDataMatrixBudget = 200 };

// How many pixels of each row are converted at a time: a row of a wide image would take a lot.
enum { ChunkWidth = 4096 };

// The smallest whole factor that brings a @p width × @p height image within the bounds.
int scaleFactor(int width, int height)
{
    const auto fits = [width, height](qint64 factor) {
        const qint64 w = (width + factor - 1) / factor;
        const qint64 h = (height + factor - 1) / factor;
        return w <= MaxEdge && h <= MaxEdge && w * h <= MaxPixels;
    };
    qint64 factor = 1;
    while (!fits(factor)) {
        ++factor;
    }
    return int(factor);
}

// A channel over a white ground: @p alpha of it, the rest white.
inline unsigned onWhite(unsigned channel, unsigned alpha, bool premultiplied)
{
    return premultiplied ? channel + 255 - alpha
                         : (channel * alpha + 255 * (255 - alpha) + 127) / 255;
}

// The luminance over white of @p count pixels of row @p y from column @p left, as ZXing computes
// it: read in place for the formats ZXing knows, else converted a part of the row at a time.
void rowLuminance(const QImage &image, int y, int left, int count, uint8_t *out)
{
    const std::optional<Layout> layout = imageLayout(image.format());
    if (!layout) {
        for (int done = 0; done < count; done += ChunkWidth) {
            const int part = std::min(int(ChunkWidth), count - done);
            const QImage converted =
                image.copy(left + done, y, part, 1).convertToFormat(QImage::Format_ARGB32);
            const auto *pixels = reinterpret_cast<const QRgb *>(converted.constScanLine(0));
            for (int x = 0; x < part; ++x) {
                const unsigned alpha = unsigned(qAlpha(pixels[x]));
                out[done + x] = ZXing::RGBToLum(onWhite(unsigned(qRed(pixels[x])), alpha, false),
                                                onWhite(unsigned(qGreen(pixels[x])), alpha, false),
                                                onWhite(unsigned(qBlue(pixels[x])), alpha, false));
            }
        }
        return;
    }
    const int stride = layout->pixelStride;
    const uchar *pixel = image.constScanLine(y) + layout->offset + ptrdiff_t(left) * stride;
    if (layout->format == ZXing::ImageFormat::Lum) {
        for (int x = 0; x < count; ++x, pixel += stride) {
            out[x] = *pixel;
        }
        return;
    }
    const int red = ZXing::RedIndex(layout->format);
    const int green = ZXing::GreenIndex(layout->format);
    const int blue = ZXing::BlueIndex(layout->format);
    if (!image.hasAlphaChannel()) {
        if (stride == 4) {
            // One load a pixel: these images can hold billions of them.
            const auto byte = [](quint32 word, int index) { return (word >> (8 * index)) & 0xff; };
            for (int x = 0; x < count; ++x, pixel += stride) {
                const quint32 word = qFromLittleEndian<quint32>(pixel);
                out[x] = ZXing::RGBToLum(byte(word, red), byte(word, green), byte(word, blue));
            }
            return;
        }
        for (int x = 0; x < count; ++x, pixel += stride) {
            out[x] = ZXing::RGBToLum(pixel[red], pixel[green], pixel[blue]);
        }
        return;
    }
    // The four-byte formats with alpha: the byte that is neither red, green nor blue.
    const int alphaIndex = 6 - red - green - blue;
    const QImage::Format format = image.format();
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied
        || format == QImage::Format_RGBA8888_Premultiplied;
    for (int x = 0; x < count; ++x, pixel += stride) {
        const unsigned alpha = pixel[alphaIndex];
        out[x] = ZXing::RGBToLum(onWhite(pixel[red], alpha, premultiplied),
                                 onWhite(pixel[green], alpha, premultiplied),
                                 onWhite(pixel[blue], alpha, premultiplied));
    }
}

// The image as a grey picture over a white ground, as a page or a viewer shows it, each pixel
// the mean of a @p factor × @p factor block. Read a part of a row at a time, so that besides the
// copy itself only a few rows' worth of memory is taken, whatever the image.
QImage greyCopy(const QImage &image, int factor)
{
    const int width = image.width();
    const int height = image.height();
    QImage grey((width + factor - 1) / factor, (height + factor - 1) / factor,
                QImage::Format_Grayscale8);
    if (grey.isNull()) {
        return grey;
    }
    std::vector<quint64> sums(size_t(grey.width()));
    std::vector<uint8_t> values(size_t(std::min(width, int(ChunkWidth))));
    for (int greyY = 0; greyY < grey.height(); ++greyY) {
        std::fill(sums.begin(), sums.end(), 0);
        const int top = greyY * factor;
        const int rows = std::min(factor, height - top);
        for (int y = top; y < top + rows; ++y) {
            // Parts of whole blocks, so that each block's pixels are summed in one place.
            const int partWidth = std::max(int(ChunkWidth) / factor, 1) * factor;
            for (int left = 0; left < width; left += partWidth) {
                const int count = std::min(partWidth, width - left);
                values.resize(size_t(count));
                rowLuminance(image, y, left, count, values.data());
                quint64 *sum = sums.data() + left / factor;
                for (int x = 0; x < count; x += factor, ++sum) {
                    const int end = std::min(x + factor, count);
                    unsigned block = 0;
                    for (int i = x; i < end; ++i) {
                        block += values[size_t(i)];
                    }
                    *sum += block;
                }
            }
        }
        uchar *line = grey.scanLine(greyY);
        for (int greyX = 0; greyX < grey.width(); ++greyX) {
            const quint64 count = quint64(rows) * quint64(std::min(factor, width - greyX * factor));
            line[greyX] = uchar((sums[size_t(greyX)] + count / 2) / count);
        }
    }
    return grey;
}

// Whether ZXing reads the image as it is: a layout it knows, and no transparency to put on white.
bool readsInPlace(const QImage &image)
{
    return imageLayout(image.format()) && (!image.hasAlphaChannel() || isOpaque(image));
}

// A result read in a copy scaled down by @p factor, moved to the pixels of the image @p within:
// every block of the copy covers the image's pixels it was made of.
void scaleUp(const ScanResult &result, int factor, const QRect &within)
{
    ScanResultPrivate *d = ScanResultPrivate::get(result);
    const QRect rect = d->boundingRect;
    // In 64 bits and clamped: a corner ZXing puts beyond the copy must not overflow.
    const auto scaled = [factor](qint64 value, qint64 low, qint64 high) {
        return int(std::clamp(value * factor, low, high));
    };
    d->boundingRect = QRect(
        QPoint(scaled(rect.left(), within.left(), within.right()),
               scaled(rect.top(), within.top(), within.bottom())),
        QPoint(scaled(rect.right() + qint64(1), within.left() + 1, within.right() + qint64(1)) - 1,
               scaled(rect.bottom() + qint64(1), within.top() + 1, within.bottom() + qint64(1))
                   - 1));
}

std::optional<ZXing::ImageView> viewOf(const QImage &image)
{
    const std::optional<Layout> layout = imageLayout(image.format());
    if (!layout) {
        return std::nullopt;
    }
    return ZXingReader::imageView(image.constBits(), image.sizeInBytes(), image.width(),
                                  image.height(), *layout, image.bytesPerLine());
}

} // namespace

QVector<ScanResult> scanImage(const QImage &image, Format::BarcodeFormats formats,
                              ImageScanOptions options)
{
    QVector<ScanResult> results;
    if (image.isNull()) {
        return results;
    }
    const int factor = scaleFactor(image.width(), image.height());
    QImage readable = image;
    std::optional<ZXing::ImageView> view;
    if (factor == 1 && readsInPlace(image)) {
        view = viewOf(image);
    }
    // Also for an image laid out beyond ZXing's reach (rows far apart, over memory of the
    // caller's own).
    if (!view) {
        readable = greyCopy(image, factor);
        view = viewOf(readable);
    }
    if (!view) {
        return results;
    }
    const ZXingCompat::ReaderOptions hints = ZXingReader::decodeHints(formats, options);
    ZXingCompat::Barcodes found = ZXingReader::readAll(*view, hints);
    if (found.empty()) {
        // Light codes on dark grounds are few, and most pictures without a code would pay a
        // second full read for them: the retry goes without ZXing's slower tries.
        found = ZXingReader::readAllInverted(*view,
                                             ZXingCompat::ReaderOptions(hints).setTryHarder(false));
    }
    for (const ZXingCompat::Barcode &result : found) {
        if (result.isValid()) {
            ScanResult scanResult =
                ZXingReader::toScanResult(result, readable.height(), false, &*view);
            if (factor > 1) {
                scaleUp(scanResult, factor, image.rect());
            }
            results.append(scanResult);
        }
    }
    // ZXing 1.4 finds a Data Matrix near the middle of the picture only; libdmtx looks
    // everywhere, within its own bounds (dmtxreader_p.h). It spends them on a photo without a
    // Data Matrix (its edges are everywhere): some 200 ms where ZXing takes 5 (bench_corpus), so
    // it is asked only where Data Matrix is named or every reader is.
    const int wanted = std::max(int(hints.maxNumberOfSymbols()), 1);
    const bool dataMatrixFound =
        std::any_of(results.cbegin(), results.cend(),
                    [](const ScanResult &result) { return result.format() == Format::DataMatrix; });
    const bool askLibdmtx = (options & ImageScanOption::SecondReader)
        ? DmtxReader::wanted(formats)
        : formats.testFlag(Format::DataMatrix);
    if (askLibdmtx && !dataMatrixFound && results.size() < wanted) {
        const DmtxReader::Limits limits {ImageDataMatrixBudget, wanted - int(results.size())};
        // The codes already read, in the pixels of the view.
        QVector<QRect> known;
        for (const ScanResult &result : results) {
            const QRect rect = result.boundingRect();
            known.append(factor > 1 ? QRect(rect.x() / factor, rect.y() / factor,
                                            rect.width() / factor + 1, rect.height() / factor + 1)
                                    : rect);
        }
        for (const ScanResult &result :
             DmtxReader::read(*view, limits, known, readable.height(), false)) {
            if (factor > 1) {
                scaleUp(result, factor, image.rect());
            }
            results.append(result);
        }
    }
    if (results.isEmpty() && (options & ImageScanOption::SecondReader)) {
        const ZbarReader::Settings settings =
            ZbarReader::settingsFor(formats, options, hints.maxNumberOfSymbols());
        if (settings.formats) {
            // A reader of its own: zbar's scanner must not be shared between threads.
            ZbarReader reader;
            results = reader.read(*view, settings, readable.height(), false);
            if (factor > 1) {
                for (const ScanResult &result : results) {
                    scaleUp(result, factor, image.rect());
                }
            }
        }
    }
    return results;
}

} // namespace Zolvar
