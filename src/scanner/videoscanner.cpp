#include "videoscanner_p.h"

#include "handover_p.h"

namespace Zolvar {

void VideoScannerPrivate::newFrame(const QVideoFrame &frame, bool verticallyFlipped)
{
    if (!frame.isValid()) {
        return;
    }
    // One exchange, so that of several render threads only one can take the frame in flight.
    // Acquire: the worker has finished reading the copy buffer before it is written again.
    bool idle = false;
    if (!m_workerBusy.compare_exchange_strong(idle, true, std::memory_order_acquire,
                                              std::memory_order_relaxed)) {
        return;
    }
    VideoScannerFrame scannerFrame(
        frame, verticallyFlipped, Format::BarcodeFormats(m_formats.load(std::memory_order_relaxed)),
        readerOptions());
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

ImageScanOptions VideoScannerPrivate::readerOptions() const
{
    ImageScanOptions options;
    options.setFlag(ImageScanOption::Code39Extended,
                    m_code39Extended.load(std::memory_order_relaxed));
    switch (m_eanAddOn.load(std::memory_order_relaxed)) {
    case VideoScanner::ReadAddOn:
        options |= ImageScanOption::EanAddOnRead;
        break;
    case VideoScanner::RequireAddOn:
        options |= ImageScanOption::EanAddOnRequire;
        break;
    default:
        break;
    }
    options.setFlag(ImageScanOption::SecondReader, m_secondReader.load(std::memory_order_relaxed));
    return options;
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

void VideoScannerPrivate::startWorker(VideoScanner *q)
{
    m_worker.moveToThread(&m_thread);
    QObject::connect(
        &m_worker, &VideoScannerWorker::result, q,
        [this, q](const ScanResult &result) {
            HandOver::receive();
            setResult(q, result);
        },
        Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("Zolvar Barcode Scanner Worker"));
    m_thread.start();
}

VideoScanner::~VideoScanner()
{
    // No frame may reach the worker once it stops; a result still queued to this object is
    // dropped with it.
    QObject::disconnect(d->m_frameConnection);
    d->m_thread.quit();
    d->m_thread.wait();
    // The worker's last results, still queued, are destroyed with this object.
    HandOver::receive();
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

bool VideoScanner::code39Extended() const
{
    return d->m_code39Extended.load(std::memory_order_relaxed);
}

void VideoScanner::setCode39Extended(bool extended)
{
    if (d->m_code39Extended.exchange(extended, std::memory_order_relaxed) != extended) {
        Q_EMIT code39ExtendedChanged();
    }
}

VideoScanner::EanAddOn VideoScanner::eanAddOn() const
{
    return EanAddOn(d->m_eanAddOn.load(std::memory_order_relaxed));
}

void VideoScanner::setEanAddOn(EanAddOn addOn)
{
    if (addOn < IgnoreAddOn || addOn > RequireAddOn) {
        return;
    }
    if (d->m_eanAddOn.exchange(addOn, std::memory_order_relaxed) != addOn) {
        Q_EMIT eanAddOnChanged();
    }
}

bool VideoScanner::secondReader() const
{
    return d->m_secondReader.load(std::memory_order_relaxed);
}

void VideoScanner::setSecondReader(bool enabled)
{
    if (d->m_secondReader.exchange(enabled, std::memory_order_relaxed) != enabled) {
        Q_EMIT secondReaderChanged();
    }
}

} // namespace Zolvar
