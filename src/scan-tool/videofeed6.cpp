// Qt 6: the player shows its frames in a video sink of ours; the scanner reads a second sink,
// into which each frame (and, after the end, the last one again) is put.
#include "videofeed_p.h"

#include <QVideoSink>

namespace ZolvarTools {

struct VideoFeed::Private
{
    QVideoSink playerSink;
    QVideoSink scannerSink;
    QMediaPlayer player;
    bool shown = false;
};

VideoFeed::VideoFeed(Zolvar::VideoScanner &scanner, FrameHandler frames, ErrorHandler errors)
    : d(std::make_unique<Private>())
{
    scanner.setVideoSink(&d->scannerSink);
    // No audio output: Qt 6 plays no sound without one.
    d->player.setVideoSink(&d->playerSink);
    QObject::connect(&d->playerSink, &QVideoSink::videoFrameChanged, &d->playerSink,
                     [this, frames = std::move(frames)](const QVideoFrame &frame) {
                         if (frame.isValid()) {
                             d->shown = true;
                             frames(frame);
                         }
                     });
    // Qt 6's GStreamer backend names a file it cannot read by its stream's error; Qt 5's found
    // no media in it. Before the first frame it is the same fault: no message of the backend's.
    QObject::connect(&d->player, &QMediaPlayer::errorOccurred, &d->player,
                     [this, errors](QMediaPlayer::Error error, const QString &message) {
                         if (error != QMediaPlayer::NoError) {
                             errors(d->shown ? message : QString());
                         }
                     });
}

VideoFeed::~VideoFeed()
{
    d->player.stop();
    d->player.setVideoSink(nullptr);
}

QMediaPlayer &VideoFeed::player()
{
    return d->player;
}

void VideoFeed::play(const QUrl &url)
{
    d->player.setSource(url);
    d->player.play();
}

void VideoFeed::scan(const QVideoFrame &frame)
{
    // A sink announces only a frame other than the one it shows: the last frame, put in again
    // after the end, follows an empty one (which the scanner passes over).
    if (d->scannerSink.videoFrame() == frame) {
        d->scannerSink.setVideoFrame(QVideoFrame());
    }
    d->scannerSink.setVideoFrame(frame);
}

} // namespace ZolvarTools
