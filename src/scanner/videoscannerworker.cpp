#include "videoscannerworker_p.h"

#include "zbarreader_p.h"
#include "zxingreader_p.h"

namespace Zolvar {

namespace {

constexpr bool LittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

using FrameLayout = ZXingReader::PixelLayout;

std::optional<FrameLayout> frameLayout(QVideoFrame::PixelFormat format)
{
    using Image = ZXingCompat::ImageFormat;
    switch (format) {
    // Qt names the 32-bit formats by the pixel as a native 32-bit word (ARGB32 is 0xAARRGGBB),
    // ZXing by the bytes in memory; on a little-endian machine the two orders are reversed.
    case QVideoFrame::Format_ARGB32:
    case QVideoFrame::Format_ARGB32_Premultiplied:
    case QVideoFrame::Format_RGB32:
        return FrameLayout {0, LittleEndian ? Image::BGRX : Image::XRGB, 4};
    case QVideoFrame::Format_BGRA32:
    case QVideoFrame::Format_BGRA32_Premultiplied:
    case QVideoFrame::Format_BGR32:
        return FrameLayout {0, LittleEndian ? Image::XRGB : Image::BGRX, 4};
    case QVideoFrame::Format_ABGR32:
        return FrameLayout {0, LittleEndian ? Image::RGBX : Image::XBGR, 4};
    // The 24-bit formats are byte sequences.
    case QVideoFrame::Format_RGB24:
        return FrameLayout {0, Image::RGB, 3};
    case QVideoFrame::Format_BGR24:
        return FrameLayout {0, Image::BGR, 3};
    case QVideoFrame::Format_AYUV444:
    case QVideoFrame::Format_AYUV444_Premultiplied:
        return FrameLayout {1, Image::Lum, 4};
    case QVideoFrame::Format_YUV444:
        return FrameLayout {0, Image::Lum, 3};
    case QVideoFrame::Format_UYVY:
        return FrameLayout {1, Image::Lum, 2};
    case QVideoFrame::Format_YUYV:
        return FrameLayout {0, Image::Lum, 2};
    case QVideoFrame::Format_Y8:
        return FrameLayout {0, Image::Lum, 1};
    case QVideoFrame::Format_Y16:
        // The high byte of each little-endian sample.
        return FrameLayout {1, Image::Lum, 2};
    default:
        // The luminance plane of the planar formats.
        if (VideoScannerFrame::isPlanarYuv(format)) {
            return FrameLayout {0, Image::Lum, 1};
        }
        return std::nullopt;
    }
}

// The view of the frame's pixels, or none when the frame has no usable data.
std::optional<ZXing::ImageView> frameView(VideoScannerFrame &frame)
{
    std::optional<FrameLayout> layout;
    if (frame.needsConversion()) {
        frame.convertToImage();
        if (frame.isConverted()) {
            layout = FrameLayout {0, ZXing::ImageFormat::Lum, 1};
        }
    } else {
        layout = frameLayout(frame.pixelFormat());
    }
    const uchar *bits = frame.bits();
    const qsizetype size = frame.dataSize();
    if (!layout) {
        return std::nullopt;
    }
    return ZXingReader::imageView(bits, size, frame.width(), frame.height(), *layout,
                                  frame.bytesPerLine());
}

} // namespace

VideoScannerWorker::VideoScannerWorker(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<Zolvar::VideoScannerFrame>("Zolvar::VideoScannerFrame");
    qRegisterMetaType<Zolvar::ScanResult>("Zolvar::ScanResult");
    connect(this, &VideoScannerWorker::scanFrameRequest, this, &VideoScannerWorker::slotScanFrame,
            Qt::QueuedConnection);
}

VideoScannerWorker::~VideoScannerWorker() = default;

ScanResult VideoScannerWorker::readSecond(const ZXing::ImageView &view,
                                          const VideoScannerFrame &frame)
{
    const ZbarReader::Settings settings =
        ZbarReader::settingsFor(frame.formats(), frame.options(), 1);
    if (!settings.formats) {
        return ScanResult();
    }
    ScanResult result;
    if (m_secondReaderNextEmptyFrame) {
        if (!m_secondReader) {
            m_secondReader = std::make_unique<ZbarReader>();
        }
        const QVector<ScanResult> found =
            m_secondReader->read(view, settings, frame.height(), frame.isVerticallyFlipped());
        if (!found.isEmpty()) {
            result = found.first();
        }
    }
    // As with the inverted read: once zbar finds a code, every frame asks it until one finds
    // none.
    if (!result.hasContent()) {
        m_secondReaderNextEmptyFrame = !m_secondReaderNextEmptyFrame;
    }
    return result;
}

ScanResult VideoScannerWorker::scanFrame(VideoScannerFrame &frame)
{
    const ZXingCompat::ReaderOptions hints =
        ZXingReader::decodeHints(frame.formats(), frame.options());
    frame.map();
    ZXingCompat::Barcode result;
    ScanResult second;
    if (const std::optional<ZXing::ImageView> view = frameView(frame)) {
        result = m_invertNextEmptyFrame ? ZXingReader::readEitherWay(*view, hints)
                                        : ZXingReader::read(*view, hints);
        // While a light-on-dark code stays in view, every frame is read inverted too;
        // alternating then would report it gone on every other frame.
        if (!result.isValid()) {
            m_invertNextEmptyFrame = !m_invertNextEmptyFrame;
        }
        if (!result.isValid() && frame.options().testFlag(ImageScanOption::SecondReader)) {
            second = readSecond(*view, frame);
        }
    }
    frame.unmap();
    if (second.hasContent()) {
        return second;
    }
    return ZXingReader::toScanResult(result, frame.height(), frame.isVerticallyFlipped());
}

bool VideoScannerWorker::event(QEvent *event)
{
    // Before anything of the event is read: a queued frame is copied out of it before the slot.
    HandOver::receive();
    return QObject::event(event);
}

void VideoScannerWorker::slotScanFrame(VideoScannerFrame frame)
{
    Q_EMIT result(scanFrame(frame));
}

} // namespace Zolvar
