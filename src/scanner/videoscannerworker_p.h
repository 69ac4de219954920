#ifndef ZOLVAR_VIDEOSCANNERWORKER_P_H
#define ZOLVAR_VIDEOSCANNERWORKER_P_H

#include "scanresult.h"
#include "videoscannerframe_p.h"

#include <QObject>
#include <QThread>

#include <ZXing/ImageView.h>

#include <memory>

namespace Zolvar {

class ZbarReader;

/**
 * Decodes the frames handed over by scanFrameRequest, one at a time on the thread it lives in,
 * and emits exactly one result per frame: the empty result when nothing could be read.
 */
class VideoScannerWorker : public QObject
{
    Q_OBJECT

public:
    explicit VideoScannerWorker(QObject *parent = nullptr);
    ~VideoScannerWorker() override;

    /** Decodes @p frame on the calling thread; what slotScanFrame emits. */
    ScanResult scanFrame(VideoScannerFrame &frame);

Q_SIGNALS:
    void scanFrameRequest(const Zolvar::VideoScannerFrame &frame);
    void result(const Zolvar::ScanResult &result);

public Q_SLOTS:
    void slotScanFrame(Zolvar::VideoScannerFrame frame);

protected:
    /** Acquires the hand-over (handover_p.h) before Qt delivers a queued frame. */
    bool event(QEvent *event) override;

private:
    // Empty frames are read once more with their luminance inverted, every other one: a
    // light-on-dark code is still found within two frames, while noisy frames without a code (the
    // costliest kind) take about 1.5 times a single read instead of twice (bench_scanner). Once
    // an inverted read finds a code, every frame is read inverted until one finds none.
    bool m_invertNextEmptyFrame = true;
    // zbar, for frames that ask for it, on the other empty frames than the inverted read: the two
    // retries share the cost of an empty frame rather than add up in one. Made on the worker's
    // thread when first needed, and only ever used there.
    bool m_secondReaderNextEmptyFrame = false;
    std::unique_ptr<ZbarReader> m_secondReader;
    // libdmtx, for Data Matrix codes away from the middle of the picture, on every fourth empty
    // frame: it takes up to its budget on a frame without one, so frames with a code are never
    // slowed and empty ones by a quarter of the budget on average. Once it finds a code, every
    // empty frame asks it until one finds none.
    int m_emptyFramesToDataMatrix = 0;

    /** libdmtx's result for a frame ZXing found nothing in, on the frames it is asked. */
    ScanResult readDataMatrix(const ZXing::ImageView &view, const VideoScannerFrame &frame);

    /** zbar's result for a frame ZXing found nothing in, on the frames it is asked. */
    ScanResult readSecond(const ZXing::ImageView &view, const VideoScannerFrame &frame);
};

/** The worker's thread: an event loop until told to quit. */
class VideoScannerThread : public QThread
{
protected:
    void run() override { exec(); }
};

} // namespace Zolvar

#endif
