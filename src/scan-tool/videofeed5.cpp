// Qt 5: the player draws into a video surface of ours; frames go through the filter's runnable.
#include "videofeed_p.h"

#include <QAbstractVideoSurface>
#include <QVideoFilterRunnable>
#include <QVideoSurfaceFormat>

#include <pixelformat_p.h>

namespace ZolvarTools {

namespace {

// Receives the player's decoded frames and passes each straight to the handler, keeping none
// itself.
class FeedSurface : public QAbstractVideoSurface
{
public:
    explicit FeedSurface(VideoFeed::FrameHandler frames)
        : m_frames(std::move(frames))
    { }

    // The formats the scanner reads in place or from a luminance plane; GStreamer converts
    // others.
    QList<QVideoFrame::PixelFormat>
    supportedPixelFormats(QAbstractVideoBuffer::HandleType type) const override
    {
        // Only frames without a handle type, held in ordinary memory, are offered; an empty list
        // turns down frames kept in graphics memory.
        if (type != QAbstractVideoBuffer::NoHandle) {
            return {};
        }
        return Zolvar::PixelFormat::decoderFormats();
    }

    bool present(const QVideoFrame &frame) override
    {
        m_frames(frame);
        // Returning false would report a presentation error to the player.
        return true;
    }

private:
    VideoFeed::FrameHandler m_frames;
};

} // namespace

struct VideoFeed::Private
{
    Private(Zolvar::VideoScanner &scanner, FrameHandler frames)
        : runnable(scanner.createFilterRunnable())
        , surface(std::move(frames))
        , player(nullptr, QMediaPlayer::VideoSurface)
    { }

    // Members are destroyed in reverse order, so the player goes before the surface it draws into.
    std::unique_ptr<QVideoFilterRunnable> runnable;
    FeedSurface surface;
    QMediaPlayer player;
};

VideoFeed::VideoFeed(Zolvar::VideoScanner &scanner, FrameHandler frames, ErrorHandler errors)
    : d(std::make_unique<Private>(scanner, std::move(frames)))
{
    d->player.setMuted(true);
    d->player.setVideoOutput(&d->surface);
    // In Qt 5 error names both a getter and a signal; the overload picks the signal.
    QObject::connect(&d->player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error),
                     &d->player, [this, errors](QMediaPlayer::Error error) {
                         if (error != QMediaPlayer::NoError) {
                             errors(d->player.errorString());
                         }
                     });
}

VideoFeed::~VideoFeed()
{
    d->player.stop();
    // The cast chooses among the setVideoOutput() overloads, for which a bare nullptr is
    // ambiguous.
    d->player.setVideoOutput(static_cast<QAbstractVideoSurface *>(nullptr));
}

QMediaPlayer &VideoFeed::player()
{
    return d->player;
}

void VideoFeed::play(const QUrl &url)
{
    d->player.setMedia(url);
    d->player.play();
}

void VideoFeed::scan(const QVideoFrame &frame)
{
    // run() takes a pointer to a frame it may change, hence the copy, which shares the pixel data.
    QVideoFrame input = frame;
    // A surface that is not started has no valid format, as after playback stops; size and pixel
    // format then come from the frame itself.
    const QVideoSurfaceFormat format = d->surface.surfaceFormat().isValid()
        ? d->surface.surfaceFormat()
        : QVideoSurfaceFormat(frame.size(), frame.pixelFormat());
    d->runnable->run(&input, format, {});
}

} // namespace ZolvarTools
