#ifndef ZOLVAR_FILTERRUN_H
#define ZOLVAR_FILTERRUN_H

// Frames handed to a video scanner the way a video output hands them over (Qt 5: through its
// filter's runnable; Qt 6: through a video sink it reads), and the results its worker answers,
// collected on the test's thread.

#include <scanresult.h>

#include <QList>
#include <QObject>
#include <QVideoFrame>

#include <memory>

namespace Zolvar {
class VideoScanner;
}

namespace VideoFrames {

class FilterRun
{
public:
    /** Listens to @p scanner's worker and feeds @p scanner (a runnable of its filter, or a sink
     * it reads). */
    explicit FilterRun(Zolvar::VideoScanner &scanner);
    ~FilterRun();
    FilterRun(const FilterRun &) = delete;
    FilterRun &operator=(const FilterRun &) = delete;

    /** Hands @p frame over, its lines stored bottom to top or not; returns the frame shown on. */
    QVideoFrame run(const QVideoFrame &frame, bool bottomToTop = false);

    /** Waits (with QTest's time limit) until the worker has answered exactly @p count frames. */
    bool waitForResults(int count);

    /** The worker's answers so far, in the order they came. */
    const QList<Zolvar::ScanResult> &results() const { return m_results; }

private:
    QList<Zolvar::ScanResult> m_results;
    QObject m_context; // receives the worker's results on this thread
    // How frames reach the scanner on the generation built (filterrun5.cpp, filterrun6.cpp).
    struct Feed;
    struct FeedDeleter
    {
        void operator()(Feed *feed) const;
    };
    static Feed *makeFeed(Zolvar::VideoScanner &scanner);
    std::unique_ptr<Feed, FeedDeleter> m_feed;
};

} // namespace VideoFrames

#endif // ZOLVAR_FILTERRUN_H
