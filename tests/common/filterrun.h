#ifndef ZOLVAR_FILTERRUN_H
#define ZOLVAR_FILTERRUN_H

// Frames handed to a video scanner's filter runnable the way a video output hands them over, and
// the results its worker answers, collected on the test's thread.

#include <scanresult.h>

#include <QList>
#include <QObject>
#include <QVideoFrame>

#include <memory>

class QVideoFilterRunnable;

namespace Zolvar {
class VideoScanner;
}

namespace VideoFrames {

class FilterRun
{
public:
    /** Listens to @p scanner's worker and makes a runnable of @p scanner's filter. */
    explicit FilterRun(Zolvar::VideoScanner &scanner);
    ~FilterRun();
    FilterRun(const FilterRun &) = delete;
    FilterRun &operator=(const FilterRun &) = delete;

    /** Runs the filter over @p frame, its lines stored bottom to top or not; returns its output. */
    QVideoFrame run(const QVideoFrame &frame, bool bottomToTop = false);

    /** Waits (with QTest's time limit) until the worker has answered exactly @p count frames. */
    bool waitForResults(int count);

    /** The worker's answers so far, in the order they came. */
    const QList<Zolvar::ScanResult> &results() const { return m_results; }

private:
    QList<Zolvar::ScanResult> m_results;
    QObject m_context; // receives the worker's results on this thread
    std::unique_ptr<QVideoFilterRunnable> m_runnable;
};

} // namespace VideoFrames

#endif // ZOLVAR_FILTERRUN_H
