// Qt 6: frames through a video sink the scanner reads. A frame's line order is fixed when it is
// made; one said to run bottom to top is handed over as the sink hands over such frames.
#include "filterrun.h"

#include <videoscanner_p.h>

#include <QVideoFrameFormat>
#include <QVideoSink>

namespace VideoFrames {

struct FilterRun::Feed
{
    Zolvar::VideoScanner &scanner;
    QVideoSink sink;
};

FilterRun::Feed *FilterRun::makeFeed(Zolvar::VideoScanner &scanner)
{
    auto *feed = new Feed {scanner, {}};
    scanner.setVideoSink(&feed->sink);
    return feed;
}

void FilterRun::FeedDeleter::operator()(Feed *feed) const
{
    if (feed->scanner.videoSink() == &feed->sink) {
        feed->scanner.setVideoSink(nullptr);
    }
    delete feed;
}

QVideoFrame FilterRun::run(const QVideoFrame &frame, bool bottomToTop)
{
    const bool stored = frame.surfaceFormat().scanLineDirection() == QVideoFrameFormat::BottomToTop;
    if (bottomToTop == stored) {
        // A sink announces only a frame other than the one it shows.
        if (m_feed->sink.videoFrame() == frame) {
            m_feed->sink.setVideoFrame(QVideoFrame());
        }
        m_feed->sink.setVideoFrame(frame);
    } else {
        Zolvar::VideoScannerPrivate::get(&m_feed->scanner)->newFrame(frame, bottomToTop);
    }
    return frame;
}

} // namespace VideoFrames
