/*
 * Plays one file while pumping events on the calling thread until an outcome is recorded. Frames
 * from the feed pass through present() into the scanner, whose content changes go to the report
 * callback. A stall timer guards playback; at the end of the media a flush timer takes over and
 * rescans the last frame. Each way out goes through finish(), and m_finished is never reset, so an
 * object serves a single run().
 */
#include "videofilescan_p.h"

#include <QEventLoop>
#include <QMediaPlayer>
#include <QUrl>

namespace ZolvarTools {

namespace {

// A playback that shows no frame for this long has stalled (a broken file, a missing codec).
enum { StallMilliseconds = 30000 };
// Once the video has ended, its last frame is handed over again a few times, this far apart, so
// that a last frame dropped while the one before was decoding is read too.
enum { FlushMilliseconds = 25, Flushes = 8 };

} // namespace

VideoFileScan::VideoFileScan(Zolvar::Format::BarcodeFormats formats, bool first, Report report)
    : m_feed(std::make_unique<VideoFeed>(
        m_scanner, [this](const QVideoFrame &frame) { present(frame); },
        [this](const QString &message) {
            finish(message.isEmpty() ? QStringLiteral("not a playable video") : message);
        }))
    , m_first(first)
    , m_report(std::move(report))
{
    m_scanner.setFormats(formats);
    connect(&m_scanner, &Zolvar::VideoScanner::resultContentChanged, this,
            [this](const Zolvar::ScanResult &result) {
                // A result can still arrive after finish(); dropping it keeps a first-only scan to
                // one report.
                if (m_finished || !result.hasContent()) {
                    return;
                }
                // Rescans leave m_lastTime alone, so a code found while flushing carries the last
                // frame's time.
                m_report(result, m_lastTime);
                if (m_first) {
                    finish();
                }
            });
    connect(&m_feed->player(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia) {
                    // No new frames are due now, so the stall timeout would turn a normal end into
                    // an error.
                    m_stallTimer.stop();
                    m_flushTimer.start();
                } else if (status == QMediaPlayer::InvalidMedia) {
                    finish(m_feed->player().errorString().isEmpty()
                               ? QStringLiteral("not a playable video")
                               : m_feed->player().errorString());
                }
            });
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(StallMilliseconds);
    connect(&m_stallTimer, &QTimer::timeout, this,
            [this] { finish(QStringLiteral("the video shows no frames")); });
    m_flushTimer.setInterval(FlushMilliseconds);
    connect(&m_flushTimer, &QTimer::timeout, this, &VideoFileScan::flushLastFrame);
}

VideoFileScan::~VideoFileScan() = default;

void VideoFileScan::setReaderOptions(bool code39Extended, Zolvar::VideoScanner::EanAddOn eanAddOn,
                                     bool secondReader)
{
    m_scanner.setCode39Extended(code39Extended);
    m_scanner.setEanAddOn(eanAddOn);
    m_scanner.setSecondReader(secondReader);
}

bool VideoFileScan::run(const QString &path, QString *error)
{
    QEventLoop loop;
    m_stallTimer.start();
    m_feed->play(QUrl::fromLocalFile(path));
    while (!m_finished) {
        // Sleeps until an event arrives; the running stall or flush timer guarantees a wake-up
        // even if the player falls silent.
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    m_feed->player().stop();
    *error = m_error;
    return m_error.isEmpty();
}

void VideoFileScan::setStopWhen(std::function<bool()> stop)
{
    m_stop = std::move(stop);
}

void VideoFileScan::present(const QVideoFrame &frame)
{
    if (m_finished) {
        return;
    }
    // Ending here sets no error, so run() returns true.
    if (m_stop && m_stop()) {
        finish();
        return;
    }
    // Restarting moves the deadline: the limit applies to the gap between frames, not to the whole
    // video.
    m_stallTimer.start();
    m_lastFrame = frame;
    // The frame's own time when the stream gives one, otherwise the player's position.
    m_lastTime =
        frame.startTime() >= 0 ? frame.startTime() / 1e6 : m_feed->player().position() / 1e3;
    m_feed->scan(frame);
}

void VideoFileScan::flushLastFrame()
{
    // Ticks that find 0 to 7 rescan and the ninth, finding 8, finishes: about 225 ms after the
    // end.
    if (m_flushes++ >= Flushes) {
        finish();
        return;
    }
    if (m_lastFrame.isValid()) {
        m_feed->scan(m_lastFrame);
    }
}

void VideoFileScan::finish(const QString &error)
{
    // The first outcome stands; a later error cannot replace it.
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_error = error;
    m_stallTimer.stop();
    m_flushTimer.stop();
}

} // namespace ZolvarTools
