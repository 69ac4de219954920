// The scanner as a Qt 5 video filter: a video output's render thread runs its runnables.

#include "videoscanner_p.h"

#include <QVideoFilterRunnable>
#include <QVideoSurfaceFormat>

namespace Zolvar {

namespace {

/** Runs on the render thread for every frame; points at the scanner's state without owning it. */
class VideoScannerFilterRunnable : public QVideoFilterRunnable
{
public:
    explicit VideoScannerFilterRunnable(VideoScannerPrivate *d)
        : d(d)
    { }

    QVideoFrame run(QVideoFrame *input, const QVideoSurfaceFormat &surfaceFormat, RunFlags) override
    {
        d->newFrame(*input, surfaceFormat.scanLineDirection() == QVideoSurfaceFormat::BottomToTop);
        return *input;
    }

private:
    VideoScannerPrivate *d;
};

} // namespace

VideoScanner::VideoScanner(QObject *parent)
    : QAbstractVideoFilter(parent)
    , d(new VideoScannerPrivate)
{
    d->startWorker(this);
}

QVideoFilterRunnable *VideoScanner::createFilterRunnable()
{
    return new VideoScannerFilterRunnable(d.get());
}

} // namespace Zolvar
