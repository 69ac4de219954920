#include "videoscannerframe_p.h"

#include <cstring>

namespace Zolvar {

namespace {

// Whether QVideoFrame::image() can convert the mapped @p frame without reading past its bytes:
// it reads bytesPerLine × height bytes of the packed formats, and fails (or worse, for values
// beyond its tables) for the raw and user formats.
bool canConvert(const QVideoFrame &frame)
{
    if (!frame.isMapped() || !frame.bits() || frame.width() <= 0 || frame.height() <= 0) {
        return false;
    }
    int pixelBytes = 0;
    switch (frame.pixelFormat()) {
    case QVideoFrame::Format_Jpeg:
        // Decoded from exactly the mapped bytes.
        return frame.mappedBytes() > 0;
    case QVideoFrame::Format_RGB565:
    case QVideoFrame::Format_RGB555:
    case QVideoFrame::Format_BGR565:
    case QVideoFrame::Format_BGR555:
        pixelBytes = 2;
        break;
    case QVideoFrame::Format_ARGB8565_Premultiplied:
    case QVideoFrame::Format_BGRA5658_Premultiplied:
        pixelBytes = 3;
        break;
    default:
        return false;
    }
    const qint64 stride = frame.bytesPerLine();
    return stride >= qint64(frame.width()) * pixelBytes
        && stride * frame.height() <= frame.mappedBytes();
}

// Whether QVideoFrame::map() can lay out @p frame's planes: for YUV420P and YV12 it divides by half
// the height, for YUV422P by the height, so a frame with too few lines crashes it. A frame without
// pixels has nothing to map anyway.
bool isMappable(const QVideoFrame &frame)
{
    if (frame.width() <= 0 || frame.height() <= 0) {
        return false;
    }
    switch (frame.pixelFormat()) {
    case QVideoFrame::Format_YUV420P:
    case QVideoFrame::Format_YV12:
        return frame.height() >= 2;
    default:
        return true;
    }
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
    return m_frame.bytesPerLine();
}

QVideoFrame::PixelFormat VideoScannerFrame::pixelFormat() const
{
    return m_frame.pixelFormat();
}

void VideoScannerFrame::map()
{
    if (!m_taken && !m_frameData && m_image.isNull() && isMappable(m_frame)) {
        m_frame.map(QAbstractVideoBuffer::ReadOnly);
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
    return m_frame.isMapped() ? m_frame.bits() : nullptr;
}

qsizetype VideoScannerFrame::dataSize() const
{
    if (m_frameData) {
        return m_frameDataSize;
    }
    if (!m_image.isNull()) {
        return m_image.sizeInBytes();
    }
    return m_frame.isMapped() && m_frame.bits() ? qMax(0, m_frame.mappedBytes()) : 0;
}

bool VideoScannerFrame::copyRequired() const
{
    return m_frame.handleType() == QAbstractVideoBuffer::GLTextureHandle;
}

bool VideoScannerFrame::isPlanarYuv(QVideoFrame::PixelFormat format)
{
    switch (format) {
    case QVideoFrame::Format_YUV420P:
    case QVideoFrame::Format_YV12:
    case QVideoFrame::Format_NV12:
    case QVideoFrame::Format_NV21:
    case QVideoFrame::Format_IMC1:
    case QVideoFrame::Format_IMC2:
    case QVideoFrame::Format_IMC3:
    case QVideoFrame::Format_IMC4:
    case QVideoFrame::Format_YUV422P:
        return true;
    default:
        return false;
    }
}

qsizetype VideoScannerFrame::frameDataSize() const
{
    if (isPlanarYuv(m_frame.pixelFormat())) {
        return qsizetype(qMax(0, m_frame.bytesPerLine())) * qMax(0, m_frame.height());
    }
    return qMax(0, m_frame.mappedBytes());
}

void VideoScannerFrame::copyFrameData(QByteArray &buffer)
{
    m_taken = true;
    const qsizetype size = frameDataSize();
    const uchar *source = m_frame.isMapped() ? m_frame.bits() : nullptr;
    // The mapping may be missing or hold less than the geometry claims: copy nothing then.
    if (!source || size <= 0 || size > m_frame.mappedBytes()) {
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
    m_copyBytesPerLine = m_frame.bytesPerLine();
}

bool VideoScannerFrame::needsConversion() const
{
    switch (m_frame.pixelFormat()) {
    case QVideoFrame::Format_RGB565:
    case QVideoFrame::Format_RGB555:
    case QVideoFrame::Format_ARGB8565_Premultiplied:
    case QVideoFrame::Format_BGR565:
    case QVideoFrame::Format_BGR555:
    case QVideoFrame::Format_BGRA5658_Premultiplied:
    case QVideoFrame::Format_Jpeg:
    case QVideoFrame::Format_CameraRaw:
    case QVideoFrame::Format_AdobeDng:
    case QVideoFrame::Format_User:
        return true;
    default:
        return false;
    }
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
    m_image = m_frame.image();
    if (!m_image.isNull()) {
        m_image.convertTo(QImage::Format_Grayscale8);
    }
}

} // namespace Zolvar
