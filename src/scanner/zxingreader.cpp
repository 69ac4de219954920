#include "zxingreader_p.h"

#include "format_p.h"
#include "scanresult_p.h"

#include <QTransform>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace Zolvar {
namespace ZXingReader {

namespace {

// ZXing's reader refuses larger images (it throws).
enum { MaxEdge = 0xffff };

// The view's luminance, inverted and stretched to the full range; empty for a flat picture.
std::vector<uint8_t> invertedLuminance(const ZXing::ImageView &view)
{
    const int width = view.width();
    const int height = view.height();
    std::vector<uint8_t> inverted(size_t(width) * size_t(height));
    const ZXing::ImageFormat format = view.format();
    const bool lum = format == ZXing::ImageFormat::Lum;
    const int red = ZXing::RedIndex(format);
    const int green = ZXing::GreenIndex(format);
    const int blue = ZXing::BlueIndex(format);
    uint8_t *out = inverted.data();
    uint8_t darkest = 255, lightest = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t *pixel = view.data(0, y);
        for (int x = 0; x < width; ++x, pixel += view.pixStride()) {
            const uint8_t value =
                lum ? pixel[0] : ZXing::RGBToLum(pixel[red], pixel[green], pixel[blue]);
            darkest = std::min(darkest, value);
            lightest = std::max(lightest, value);
            *out++ = value;
        }
    }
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
    // The last byte read: last row, last pixel, last byte of it.
    const qint64 needed = stride * (height - 1) + qint64(width - 1) * pixelStride + pixelBytes;
    if (needed > size) {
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

ZXing::DecodeHints decodeHints(Format::BarcodeFormats formats)
{
    ZXing::DecodeHints hints;
    hints.setFormats(formats ? Format::toZXing(formats) : ZXing::BarcodeFormat::Any);
    return hints;
}

ZXing::Result read(const ZXing::ImageView &view, const ZXing::DecodeHints &hints)
{
    return ZXing::ReadBarcode(view, hints);
}

ZXing::Result readInverted(const ZXing::ImageView &view, const ZXing::DecodeHints &hints)
{
    const std::vector<uint8_t> inverted = invertedLuminance(view);
    if (inverted.empty()) {
        return ZXing::Result();
    }
    return ZXing::ReadBarcode(
        {inverted.data(), view.width(), view.height(), ZXing::ImageFormat::Lum}, hints);
}

ZXing::Results readAll(const ZXing::ImageView &view, const ZXing::DecodeHints &hints)
{
    return ZXing::ReadBarcodes(view, hints);
}

ZXing::Results readAllInverted(const ZXing::ImageView &view, const ZXing::DecodeHints &hints)
{
    const std::vector<uint8_t> inverted = invertedLuminance(view);
    if (inverted.empty()) {
        return {};
    }
    return ZXing::ReadBarcodes(
        {inverted.data(), view.width(), view.height(), ZXing::ImageFormat::Lum}, hints);
}

ScanResult toScanResult(const ZXing::Result &result, int frameHeight, bool verticallyFlipped)
{
    ScanResult scanResult;
    if (!result.isValid()) {
        return scanResult;
    }
    ScanResultPrivate *d = ScanResultPrivate::get(scanResult);
    if (result.contentType() == ZXing::ContentType::Text) {
        d->content = QString::fromStdString(result.text());
    } else {
        const ZXing::ByteArray &bytes = result.bytes();
        d->content = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    }
    const ZXing::Position &position = result.position();
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const ZXing::PointI &point : position) {
        left = std::min(left, point.x);
        top = std::min(top, point.y);
        right = std::max(right, point.x);
        bottom = std::max(bottom, point.y);
    }
    QRect rect(QPoint(left, top), QPoint(right, bottom));
    if (verticallyFlipped) {
        rect = QTransform().scale(1, -1).translate(0, -frameHeight).mapRect(rect);
    }
    d->boundingRect = rect;
    d->format = Format::toFormat(result.format());
    return scanResult;
}

} // namespace ZXingReader
} // namespace Zolvar
