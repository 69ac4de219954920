#include "videoscanner_p.h"

#include <QVideoSurfaceFormat>

namespace Zolvar {

void VideoScannerPrivate::newFrame(const QVideoFrame &frame, bool verticallyFlipped)
{
    // Acquire: the worker has finished reading the copy buffer before it is written again.
    if (m_workerBusy.load(std::memory_order_acquire) || !frame.isValid()) {
        return;
    }
    m_workerBusy.store(true, std::memory_order_relaxed);
    VideoScannerFrame scannerFrame(
        frame, verticallyFlipped,
        Format::BarcodeFormats(m_formats.load(std::memory_order_relaxed)));
    // Only this thread has the GL context a texture frame needs; every other frame is mapped by
    // the worker.
    if (scannerFrame.copyRequired()) {
        scannerFrame.map();
        if (scannerFrame.needsConversion()) {
            scannerFrame.convertToImage();
        } else {
            scannerFrame.copyFrameData(m_frameDataBuffer);
        }
        scannerFrame.unmap();
    }
    Q_EMIT m_worker.scanFrameRequest(scannerFrame);
}

void VideoScannerPrivate::setResult(VideoScanner *q, const ScanResult &result)
{
    m_workerBusy.store(false, std::memory_order_release);
    if (result == m_result) {
        return;
    }
    m_result = result;
    Q_EMIT q->resultChanged(result);
    if (result.content() == m_previousContent) {
        return;
    }
    m_previousContent = result.content();
    Q_EMIT q->resultContentChanged(result);
}

QVideoFrame VideoScannerFilterRunnable::run(QVideoFrame *input,
                                            const QVideoSurfaceFormat &surfaceFormat, RunFlags)
{
    d->newFrame(*input, surfaceFormat.scanLineDirection() == QVideoSurfaceFormat::BottomToTop);
    return *input;
}

VideoScanner::VideoScanner(QObject *parent)
    : QAbstractVideoFilter(parent)
    , d(new VideoScannerPrivate)
{
    d->m_worker.moveToThread(&d->m_thread);
    connect(
        &d->m_worker, &VideoScannerWorker::result, this,
        [this](const ScanResult &result) { d->setResult(this, result); }, Qt::QueuedConnection);
    d->m_thread.setObjectName(QStringLiteral("Zolvar Barcode Scanner Worker"));
    d->m_thread.start();
}

VideoScanner::~VideoScanner()
{
    d->m_thread.quit();
    d->m_thread.wait();
}

ScanResult VideoScanner::result() const
{
    return d->m_result;
}

Format::BarcodeFormats VideoScanner::formats() const
{
    return Format::BarcodeFormats(d->m_formats.load(std::memory_order_relaxed));
}

void VideoScanner::setFormats(Format::BarcodeFormats formats)
{
    if (formats == this->formats()) {
        return;
    }
    d->m_formats.store(int(formats), std::memory_order_relaxed);
    Q_EMIT formatsChanged();
}

QVideoFilterRunnable *VideoScanner::createFilterRunnable()
{
    return new VideoScannerFilterRunnable(d.get());
}

} // namespace Zolvar
