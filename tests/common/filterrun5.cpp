// Qt 5: frames through the scanner's filter runnable, with the surface format a video output
// would give.
#include "filterrun.h"

#include <videoscanner.h>

#include <QVideoFilterRunnable>
#include <QVideoSurfaceFormat>

namespace VideoFrames {

struct FilterRun::Feed
{
    std::unique_ptr<QVideoFilterRunnable> runnable;
};

FilterRun::Feed *FilterRun::makeFeed(Zolvar::VideoScanner &scanner)
{
    return new Feed {std::unique_ptr<QVideoFilterRunnable>(scanner.createFilterRunnable())};
}

void FilterRun::FeedDeleter::operator()(Feed *feed) const
{
    delete feed;
}

QVideoFrame FilterRun::run(const QVideoFrame &frame, bool bottomToTop)
{
    QVideoSurfaceFormat surface(frame.size(), frame.pixelFormat());
    surface.setScanLineDirection(bottomToTop ? QVideoSurfaceFormat::BottomToTop
                                             : QVideoSurfaceFormat::TopToBottom);
    QVideoFrame input = frame;
    return m_feed->runnable->run(&input, surface, {});
}

} // namespace VideoFrames
