#ifndef ZOLVAR_VIDEOFILESCAN_P_H
#define ZOLVAR_VIDEOFILESCAN_P_H

#include "videofeed_p.h"

#include <format.h>
#include <scanresult.h>
#include <videoscanner.h>

#include <QObject>
#include <QTimer>
#include <QVideoFrame>

#include <functional>
#include <memory>

namespace ZolvarTools {

/**
 * Plays a video file through Qt Multimedia into a VideoScanner, as a video output would on
 * screen: frame by frame at the video's own pace, each frame handed to the scanner (through its
 * filter's runnable on Qt 5, a video sink on Qt 6: VideoFeed). Frames that come while the previous
 * one is still being decoded are dropped, as in live video. Reports each change of the code in view
 * that holds a code, with the time of the frame last shown.
 */
class VideoFileScan : public QObject
{
    Q_OBJECT

public:
    using Report = std::function<void(const Zolvar::ScanResult &result, double seconds)>;

    VideoFileScan(Zolvar::Format::BarcodeFormats formats, bool first, Report report);
    ~VideoFileScan() override;

    /** The scanner's reader settings, as the image scan's options name them. */
    void setReaderOptions(bool code39Extended, Zolvar::VideoScanner::EanAddOn eanAddOn,
                          bool secondReader);

    /** Asked before each frame; when it says true, the playback ends there (lost output). */
    void setStopWhen(std::function<bool()> stop);

    /** Plays @p path to its end (or its first code); false with the reason in @p error. */
    bool run(const QString &path, QString *error);

private:
    void present(const QVideoFrame &frame);
    void finish(const QString &error = QString());
    void flushLastFrame();

    Zolvar::VideoScanner m_scanner;
    // After the scanner: the player stops before the scanner goes.
    std::unique_ptr<VideoFeed> m_feed;
    QTimer m_stallTimer;
    QTimer m_flushTimer;
    QVideoFrame m_lastFrame;
    double m_lastTime = 0;
    int m_flushes = 0;
    bool m_first;
    bool m_finished = false;
    QString m_error;
    Report m_report;
    std::function<bool()> m_stop;
};

} // namespace ZolvarTools

#endif
