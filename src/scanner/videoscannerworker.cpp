#include "videoscannerworker_p.h"

#include "dmtxreader_p.h"
#include "zbarreader_p.h"
#include "zxingreader_p.h"

namespace Zolvar {

namespace {

using FrameLayout = ZXingReader::PixelLayout;

// libdmtx's time budget per frame it reads, in milliseconds, and how many empty frames apart.
enum { FrameDataMatrixBudget = 40, DataMatrixEvery = 4 };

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
        const PixelFormat::Description &description = PixelFormat::describe(frame.pixelFormat());
        if (description.reading == PixelFormat::Reading::InPlace) {
            layout = description.layout;
        }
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

ScanResult VideoScannerWorker::readDataMatrix(const ZXing::ImageView &view,
                                              const VideoScannerFrame &frame)
{
    if (!DmtxReader::wanted(frame.formats())) {
        return ScanResult();
    }
    ScanResult result;
    if (m_emptyFramesToDataMatrix == 0) {
        const QVector<ScanResult> found = DmtxReader::read(
            view, {FrameDataMatrixBudget, 1}, {}, frame.height(), frame.isVerticallyFlipped());
        if (!found.isEmpty()) {
            return found.first();
        }
        m_emptyFramesToDataMatrix = DataMatrixEvery;
    }
    --m_emptyFramesToDataMatrix;
    return result;
}

ScanResult VideoScannerWorker::scanFrame(VideoScannerFrame &frame)
{
    const ZXingCompat::ReaderOptions hints =
        ZXingReader::decodeHints(frame.formats(), frame.options());
    frame.map();
    ScanResult found;
    if (const std::optional<ZXing::ImageView> view = frameView(frame)) {
        ZXingCompat::Barcode result = m_invertNextEmptyFrame
            ? ZXingReader::readEitherWay(*view, hints)
            : ZXingReader::read(*view, hints);
        // While a light-on-dark code stays in view, every frame is read inverted too;
        // alternating then would report it gone on every other frame.
        if (!result.isValid()) {
            m_invertNextEmptyFrame = !m_invertNextEmptyFrame;
        }
        if (!result.isValid()) {
            found = readDataMatrix(*view, frame);
        }
        if (!result.isValid() && !found.hasContent()
            && frame.options().testFlag(ImageScanOption::SecondReader)) {
            found = readSecond(*view, frame);
        } else if (result.isValid()) {
            // While the frame is mapped: a linear code covers its bars, as in scanImage(), and
            // an Aztec result is checked against its pixels.
            ZXingReader::coverBars(*view, result);
            found = ZXingReader::toScanResult(result, frame.height(), frame.isVerticallyFlipped(),
                                              &*view);
        }
    }
    frame.unmap();
    return found;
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
