#include "videoscannerframe_p.h"

#include <cstring>

namespace Zolvar {

namespace {

namespace Compat = VideoFrameCompat;

// Whether Qt's conversion can read the mapped @p frame without reading past its bytes: it reads
// bytesPerLine × height bytes of the packed formats, and exactly the mapped bytes of JPEG.
bool canConvert(const QVideoFrame &frame)
{
    if (!frame.isMapped() || !Compat::bits(frame) || frame.width() <= 0 || frame.height() <= 0) {
        return false;
    }
    const PixelFormat::Description &description = PixelFormat::describe(frame.pixelFormat());
    int pixelBytes = description.convertedPixelBytes;
    if (description.reading == PixelFormat::Reading::Narrowed) {
        pixelBytes = 2;
    } else if (description.reading != PixelFormat::Reading::Converted) {
        return false;
    }
    if (pixelBytes == 0) {
        return Compat::mappedBytes(frame) > 0;
    }
    const qint64 stride = Compat::bytesPerLine(frame);
    return stride >= qint64(frame.width()) * pixelBytes
        && stride * frame.height() <= Compat::mappedBytes(frame);
}

// The grey image of @p frame's 16-bit little-endian luminance samples, each shifted right by
// @p shift (canConvert() has checked the plane's extent).
QImage narrowed(const QVideoFrame &frame, int shift)
{
    QImage image(frame.width(), frame.height(), QImage::Format_Grayscale8);
    if (image.isNull()) {
        return image;
    }
    const uchar *plane = Compat::bits(frame);
    const qsizetype stride = Compat::bytesPerLine(frame);
    for (int y = 0; y < image.height(); ++y) {
        const uchar *in = plane + y * stride;
        uchar *out = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int sample = (in[2 * x] | in[2 * x + 1] << 8) >> shift;
            out[x] = uchar(qMin(sample, 255));
        }
    }
    return image;
}

// Whether Qt's mapping can lay out @p frame's planes (see PixelFormat::Description). A frame
// without pixels has nothing to map anyway.
bool isMappable(const QVideoFrame &frame)
{
    return frame.width() > 0
        && frame.height() >= qMax(1, PixelFormat::describe(frame.pixelFormat()).minimumHeight);
}

} // namespace

VideoScannerFrame::VideoScannerFrame(const QVideoFrame &frame, bool isVerticallyFlipped,
                                     Format::BarcodeFormats formats, ImageScanOptions options)
    : m_frame(frame)
    , m_formats(formats)
    , m_options(options)
    , m_verticallyFlipped(isVerticallyFlipped)
{ }

int VideoScannerFrame::width() const
{
    return m_frame.width();
}

int VideoScannerFrame::height() const
{
    return m_frame.height();
}

int VideoScannerFrame::bytesPerLine() const
{
    if (m_frameData) {
        return m_copyBytesPerLine;
    }
    if (!m_image.isNull()) {
        return m_image.bytesPerLine();
    }
    return Compat::bytesPerLine(m_frame);
}

PixelFormat::Format VideoScannerFrame::pixelFormat() const
{
    return m_frame.pixelFormat();
}

void VideoScannerFrame::map()
{
    if (!m_taken && !m_frameData && m_image.isNull() && isMappable(m_frame)) {
        Compat::mapReadOnly(m_frame);
    }
}

void VideoScannerFrame::unmap()
{
    if (m_frame.isMapped()) {
        m_frame.unmap();
    }
}

const uchar *VideoScannerFrame::bits() const
{
    if (m_frameData) {
        return m_frameData;
    }
    if (!m_image.isNull()) {
        return m_image.constBits();
    }
    return m_frame.isMapped() ? Compat::bits(m_frame) : nullptr;
}

qsizetype VideoScannerFrame::dataSize() const
{
    if (m_frameData) {
        return m_frameDataSize;
    }
    if (!m_image.isNull()) {
        return m_image.sizeInBytes();
    }
    return m_frame.isMapped() && Compat::bits(m_frame) ? qMax(0, Compat::mappedBytes(m_frame)) : 0;
}

bool VideoScannerFrame::copyRequired() const
{
    return Compat::isTexture(m_frame);
}

qsizetype VideoScannerFrame::frameDataSize() const
{
    if (PixelFormat::describe(m_frame.pixelFormat()).lumaPlane) {
        return qsizetype(qMax(0, Compat::bytesPerLine(m_frame))) * qMax(0, m_frame.height());
    }
    return qMax(0, Compat::mappedBytes(m_frame));
}

void VideoScannerFrame::copyFrameData(QByteArray &buffer)
{
    m_taken = true;
    const qsizetype size = frameDataSize();
    const uchar *source = m_frame.isMapped() ? Compat::bits(m_frame) : nullptr;
    // The mapping may be missing or hold less than the geometry claims: copy nothing then.
    if (!source || size <= 0 || size > Compat::mappedBytes(m_frame)) {
        m_frameData = nullptr;
        return;
    }
    if (buffer.size() != size) {
        buffer.resize(int(size));
    }
    std::memcpy(buffer.data(), source, size_t(size));
    m_frameData = reinterpret_cast<const uchar *>(buffer.constData());
    m_frameDataSize = size;
    // The copy keeps the frame's row layout, so it keeps the frame's stride too.
    m_copyBytesPerLine = Compat::bytesPerLine(m_frame);
}

bool VideoScannerFrame::needsConversion() const
{
    const PixelFormat::Reading reading = PixelFormat::describe(m_frame.pixelFormat()).reading;
    return reading == PixelFormat::Reading::Converted || reading == PixelFormat::Reading::Narrowed
        || reading == PixelFormat::Reading::Unconvertible;
}

void VideoScannerFrame::convertToImage()
{
    if (!m_image.isNull()) {
        return;
    }
    m_taken = m_taken || copyRequired();
    if (!canConvert(m_frame)) {
        return;
    }
    const PixelFormat::Description &description = PixelFormat::describe(m_frame.pixelFormat());
    if (description.reading == PixelFormat::Reading::Narrowed) {
        m_image = narrowed(m_frame, description.narrowingShift);
        return;
    }
    m_image = Compat::image(m_frame);
    if (!m_image.isNull()) {
        m_image.convertTo(QImage::Format_Grayscale8);
    }
}

} // namespace Zolvar
