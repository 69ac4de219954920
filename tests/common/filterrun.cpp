/*
 * Collects a scanner worker's results on the thread that created the collector, connecting to the
 * worker before any frame source is attached.
 */
#include "filterrun.h"

#include <handover_p.h>
#include <videoscanner_p.h>
#include <videoscannerworker_p.h>

#include <QTest>

using namespace Zolvar;

namespace VideoFrames {

FilterRun::FilterRun(VideoScanner &scanner)
{
    VideoScannerPrivate *d = VideoScannerPrivate::get(&scanner);
    QObject::connect(&d->m_worker, &VideoScannerWorker::result, &m_context,
                     [this](const ScanResult &result) {
                         // Copied on the worker thread (see handover_p.h).
                         HandOver::receive();
                         m_results.append(result);
                     });
    m_feed.reset(makeFeed(scanner));
}

// Members go in reverse order: the feed first, then the context, which cuts the connection while
// the result list still exists.
FilterRun::~FilterRun() = default;

bool FilterRun::waitForResults(int count)
{
    // Waiting runs the event loop, which delivers queued results. More than count results also
    // fail.
    return QTest::qWaitFor([&] { return m_results.size() == count; });
}

} // namespace VideoFrames
