#include "imagescan.h"

#include "zxingreader_p.h"

namespace Zolvar {

namespace {

constexpr bool LittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

using Layout = ZXingReader::PixelLayout;

// How ZXing reads an image of @p format in place, or none when it cannot.
std::optional<Layout> imageLayout(QImage::Format format)
{
    using Image = ZXing::ImageFormat;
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

// The image over a white ground, as a page or a viewer shows it, in RGB32.
QImage onWhite(const QImage &image)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            const auto blend = [alpha](int channel) {
                return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
            };
            line[x] = qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
        }
    }
    return result.convertToFormat(QImage::Format_RGB32);
}

// The image in a format that ZXing reads: itself, shared, when it can; otherwise converted.
QImage readableImage(const QImage &image)
{
    const std::optional<Layout> layout = imageLayout(image.format());
    if (layout && (!image.hasAlphaChannel() || isOpaque(image))) {
        return image;
    }
    if (image.hasAlphaChannel()) {
        return onWhite(image);
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

QVector<ScanResult> scanImage(const QImage &image, Format::BarcodeFormats formats,
                              ImageScanOptions options)
{
    QVector<ScanResult> results;
    if (image.isNull()) {
        return results;
    }
    const QImage readable = readableImage(image);
    const std::optional<Layout> layout = imageLayout(readable.format());
    if (!layout) {
        return results;
    }
    const std::optional<ZXing::ImageView> view =
        ZXingReader::imageView(readable.constBits(), readable.sizeInBytes(), readable.width(),
                               readable.height(), *layout, readable.bytesPerLine());
    if (!view) {
        return results;
    }
    ZXing::DecodeHints hints = ZXingReader::decodeHints(formats);
    if (options & ImageScanOption::FirstOnly) {
        hints.setMaxNumberOfSymbols(1);
    }
    ZXing::Results found = ZXingReader::readAll(*view, hints);
    if (found.empty()) {
        // Light codes on dark grounds are few, and most pictures without a code would pay a
        // second full read for them: the retry goes without ZXing's slower tries.
        found = ZXingReader::readAllInverted(*view, ZXing::DecodeHints(hints).setTryHarder(false));
    }
    for (const ZXing::Result &result : found) {
        if (result.isValid()) {
            results.append(ZXingReader::toScanResult(result, readable.height(), false));
        }
    }
    return results;
}

} // namespace Zolvar
