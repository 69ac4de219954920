#ifndef ZOLVAR_VIDEOSCANNER_P_H
#define ZOLVAR_VIDEOSCANNER_P_H

// Three threads meet here:
// - the scanner's thread (the one that made the VideoScanner): construction, destruction, the
//   properties, setResult() and every signal; only it touches m_result, m_previousContent and
//   the video sink;
// - the thread a frame arrives on (Qt 5: the render thread of each video output, through the
//   filter's runnables; Qt 6: whichever thread the video sink announces frames on): newFrame();
//   the one that takes the in-flight mark writes m_frameDataBuffer, only while no other frame is
//   in flight;
// - the worker thread: decoding; it reads m_frameDataBuffer only while its frame is in flight.
// m_workerBusy, m_formats and the reader options are shared atomics; the two queued connections
// order the rest. A frame takes the formats and options it is read with along with it.

#include "imagescan.h"
#include "scanresult.h"
#include "videoscanner.h"
#include "videoscannerworker_p.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>

#include <atomic>

namespace Zolvar {

class VideoScannerPrivate
{
public:
    /** Scanner's thread, from the constructor: the worker's thread started, its results heard. */
    void startWorker(VideoScanner *q);
    /** Frame's thread: hands @p frame to the worker unless a frame is in flight. */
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
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QPointer<QVideoSink> m_sink;
#endif
    // The sink's frames to newFrame(); cut before the worker stops.
    QMetaObject::Connection m_frameConnection;
    // The sink's end, announced as a change of sink.
    QMetaObject::Connection m_sinkGoneConnection;
};

} // namespace Zolvar

#endif
