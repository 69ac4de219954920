#include "videofilescan_p.h"

#include "pixelformat_p.h"

#include <QEventLoop>
#include <QUrl>
#include <QVideoSurfaceFormat>

namespace ZolvarTools {

namespace {

// A playback that shows no frame for this long has stalled (a broken file, a missing codec).
enum { StallMilliseconds = 30000 };
// Once the video has ended, its last frame is handed over again a few times, this far apart, so
// that a last frame dropped while the one before was decoding is read too.
enum { FlushMilliseconds = 25, Flushes = 8 };

} // namespace

VideoFileScan::VideoFileScan(Zolvar::Format::BarcodeFormats formats, bool first, Report report)
    : m_runnable(m_scanner.createFilterRunnable())
    , m_player(nullptr, QMediaPlayer::VideoSurface)
    , m_first(first)
    , m_report(std::move(report))
{
    m_scanner.setFormats(formats);
    connect(&m_scanner, &Zolvar::VideoScanner::resultContentChanged, this,
            [this](const Zolvar::ScanResult &result) {
                if (m_finished || !result.hasContent()) {
                    return;
                }
                m_report(result, m_lastTime);
                if (m_first) {
                    finish();
                }
            });
    m_player.setMuted(true);
    m_player.setVideoOutput(this);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia) {
                    m_stallTimer.stop();
                    m_flushTimer.start();
                } else if (status == QMediaPlayer::InvalidMedia) {
                    finish(m_player.errorString().isEmpty() ? QStringLiteral("not a playable video")
                                                            : m_player.errorString());
                }
            });
    connect(&m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this](QMediaPlayer::Error error) {
                if (error != QMediaPlayer::NoError) {
                    finish(m_player.errorString());
                }
            });
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(StallMilliseconds);
    connect(&m_stallTimer, &QTimer::timeout, this,
            [this] { finish(QStringLiteral("the video shows no frames")); });
    m_flushTimer.setInterval(FlushMilliseconds);
    connect(&m_flushTimer, &QTimer::timeout, this, &VideoFileScan::flushLastFrame);
}

VideoFileScan::~VideoFileScan()
{
    m_player.stop();
    m_player.setVideoOutput(static_cast<QAbstractVideoSurface *>(nullptr));
}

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
    m_player.setMedia(QUrl::fromLocalFile(path));
    m_stallTimer.start();
    m_player.play();
    while (!m_finished) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    m_player.stop();
    *error = m_error;
    return m_error.isEmpty();
}

// The formats the scanner reads in place or from a luminance plane; GStreamer converts others.
QList<QVideoFrame::PixelFormat>
VideoFileScan::supportedPixelFormats(QAbstractVideoBuffer::HandleType type) const
{
    if (type != QAbstractVideoBuffer::NoHandle) {
        return {};
    }
    return Zolvar::PixelFormat::decoderFormats();
}

void VideoFileScan::setStopWhen(std::function<bool()> stop)
{
    m_stop = std::move(stop);
}

bool VideoFileScan::present(const QVideoFrame &frame)
{
    if (m_finished) {
        return true;
    }
    if (m_stop && m_stop()) {
        finish();
        return true;
    }
    m_stallTimer.start();
    m_lastFrame = frame;
    // The frame's own time when the stream gives one, otherwise the player's position.
    m_lastTime = frame.startTime() >= 0 ? frame.startTime() / 1e6 : m_player.position() / 1e3;
    scan(frame);
    return true;
}

void VideoFileScan::scan(const QVideoFrame &frame)
{
    QVideoFrame input = frame;
    const QVideoSurfaceFormat format = surfaceFormat().isValid()
        ? surfaceFormat()
        : QVideoSurfaceFormat(frame.size(), frame.pixelFormat());
    m_runnable->run(&input, format, {});
}

void VideoFileScan::flushLastFrame()
{
    if (m_flushes++ >= Flushes) {
        finish();
        return;
    }
    if (m_lastFrame.isValid()) {
        scan(m_lastFrame);
    }
}

void VideoFileScan::finish(const QString &error)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_error = error;
    m_stallTimer.stop();
    m_flushTimer.stop();
}

} // namespace ZolvarTools
