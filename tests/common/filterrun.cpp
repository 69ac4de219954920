#include "filterrun.h"

#include <handover_p.h>
#include <videoscanner_p.h>
#include <videoscannerworker_p.h>

#include <QTest>
#include <QVideoFilterRunnable>
#include <QVideoSurfaceFormat>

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
    m_runnable.reset(scanner.createFilterRunnable());
}

FilterRun::~FilterRun() = default;

QVideoFrame FilterRun::run(const QVideoFrame &frame, bool bottomToTop)
{
    QVideoSurfaceFormat surface(frame.size(), frame.pixelFormat());
    surface.setScanLineDirection(bottomToTop ? QVideoSurfaceFormat::BottomToTop
                                             : QVideoSurfaceFormat::TopToBottom);
    QVideoFrame input = frame;
    return m_runnable->run(&input, surface, {});
}

bool FilterRun::waitForResults(int count)
{
    return QTest::qWaitFor([&] { return m_results.size() == count; });
}

} // namespace VideoFrames
