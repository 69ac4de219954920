#ifndef ZOLVAR_VIDEOFEED_P_H
#define ZOLVAR_VIDEOFEED_P_H

#include <videoscanner.h>

#include <QMediaPlayer>
#include <QString>
#include <QUrl>
#include <QVideoFrame>

#include <functional>
#include <memory>

namespace ZolvarTools {

/**
 * The part of playing a video file into a VideoScanner that differs between the Qt generations:
 * a player whose frames reach a handler of the caller's (Qt 5: through a video surface; Qt 6:
 * through a video sink), and the way a frame is handed to the scanner (Qt 5: its filter's
 * runnable; Qt 6: a video sink the scanner reads).
 */
class VideoFeed
{
public:
    /** Called with each frame the player shows, on the thread it shows it on. */
    using FrameHandler = std::function<void(const QVideoFrame &frame)>;
    /** Called with the player's error message; empty when the file showed no frame before. */
    using ErrorHandler = std::function<void(const QString &message)>;

    VideoFeed(Zolvar::VideoScanner &scanner, FrameHandler frames, ErrorHandler errors);
    ~VideoFeed();
    VideoFeed(const VideoFeed &) = delete;
    VideoFeed &operator=(const VideoFeed &) = delete;

    QMediaPlayer &player();
    /** Starts playing @p url, muted. */
    void play(const QUrl &url);
    /** Hands @p frame to the scanner, as a video output would. */
    void scan(const QVideoFrame &frame);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ZolvarTools

#endif
