#ifndef ZOLVAR_VIDEOSCANNER_P_H
#define ZOLVAR_VIDEOSCANNER_P_H

// Three threads meet here:
// - the filter's thread (the one that made the VideoScanner): construction, destruction, the
//   properties, setResult() and every signal; only it touches m_result and m_previousContent;
// - the render thread (one per video output): the runnables and newFrame(); the one that takes
//   the in-flight mark writes m_frameDataBuffer, only while no other frame is in flight;
// - the worker thread: decoding; it reads m_frameDataBuffer only while its frame is in flight.
// m_workerBusy, m_formats and the reader options are shared atomics; the two queued connections
// order the rest. A frame takes the formats and options it is read with along with it.

#include "imagescan.h"
#include "scanresult.h"
#include "videoscanner.h"
#include "videoscannerworker_p.h"

#include <QByteArray>
#include <QVariant>
#include <QVideoFilterRunnable>

#include <atomic>

namespace Zolvar {

class VideoScannerPrivate
{
public:
    /** Render thread: hands @p frame to the worker unless a frame is in flight. */
    void newFrame(const QVideoFrame &frame, bool verticallyFlipped);
    /** Any thread: the reader options of the properties, for the next frame. */
    ImageScanOptions readerOptions() const;
    /** Filter's thread: the worker's result for the frame in flight. */
    void setResult(VideoScanner *q, const ScanResult &result);

    static VideoScannerPrivate *get(VideoScanner *q) { return q->d.get(); }

    VideoScannerThread m_thread;
    VideoScannerWorker m_worker;
    QByteArray m_frameDataBuffer;
    ScanResult m_result;
    QVariant m_previousContent;
    std::atomic<int> m_formats {0};
    std::atomic<bool> m_code39Extended {false};
    std::atomic<int> m_eanAddOn {VideoScanner::IgnoreAddOn};
    std::atomic<bool> m_secondReader {false};
    std::atomic<bool> m_workerBusy {false};
};

/** Runs on the render thread for every frame; points at the scanner's state without owning it. */
class VideoScannerFilterRunnable : public QVideoFilterRunnable
{
public:
    explicit VideoScannerFilterRunnable(VideoScannerPrivate *d)
        : d(d)
    { }

    QVideoFrame run(QVideoFrame *input, const QVideoSurfaceFormat &surfaceFormat,
                    RunFlags flags) override;

private:
    VideoScannerPrivate *d;
};

} // namespace Zolvar

#endif
