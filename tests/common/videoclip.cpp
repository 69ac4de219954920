/*
 * Draws barcodes and turns them into a video clip. Each frame is first saved as a numbered PNG
 * beside the clip, then a single gst-launch-1.0 pipeline reads the numbered files and encodes
 * them, with an optional tone as a second branch into the same muxer. Every step that fails ends
 * the work with a message. The PNG files stay on disk afterwards.
 */
#include "videoclip.h"

#include <zolvar.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace VideoClip {

QImage code(int type, const QString &text, int scale, int linearHeight)
{
    // The type must be one that createBarcode makes an object for, which Zolvar::Null is not.
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(
        Zolvar::createBarcode(Zolvar::BarcodeType(type)));
    barcode->setData(text);
    QSizeF size = barcode->trueMinimumSize() * scale;
    // Linear codes are one module high at their smallest; give them bars a reader can cross.
    if (barcode->dimensions() == Zolvar::AbstractBarcode::OneDimension) {
        // This height is in pixels and is not scaled: a linear code 95 modules wide at scale 3
        // becomes 285 by 80.
        size.setHeight(linearHeight);
    }
    return barcode->toImage(size);
}

QString write(const QString &path, const std::vector<Segment> &segments, const QSize &size,
              Sound sound)
{
    const QString gstLaunch = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gstLaunch.isEmpty()) {
        return QStringLiteral("gst-launch-1.0 is missing (scripts/setup installs it)");
    }
    const QFileInfo clip(path);
    // Only the last suffix is dropped, so clip.v1.webm gets frames named clip.v1-000.png and
    // onwards.
    const QString base = clip.dir().filePath(clip.completeBaseName());
    const QString pattern = base + QStringLiteral("-%03d.png");
    // Counts across all segments, because multifilesrc needs one unbroken sequence: segments of 5
    // and 10 frames give 000 to 014. The padding to three digits must agree with %03d in pattern.
    int index = 0;
    for (const Segment &segment : segments) {
        for (int i = 0; i < segment.frames; ++i) {
            QImage frame(size, QImage::Format_RGB32);
            frame.fill(Qt::white);
            if (!segment.code.isNull()) {
                // The temporary painter ends with this statement, before the frame is saved.
                QPainter(&frame).drawImage(segment.at, segment.code);
            }
            const QString name =
                QStringLiteral("%1-%2.png").arg(base).arg(index++, 3, 10, QLatin1Char('0'));
            if (!frame.save(name)) {
                return QStringLiteral("cannot write %1").arg(name);
            }
        }
    }
    QStringList tone;
    if (sound == Sound::Tone) {
        // One buffer of samples a frame, so that both tracks end together.
        const int rate = 44100;
        // At 44100 samples a second and ten frames, a buffer holds 4410 samples, a tenth of a
        // second; 15 frames get 15 buffers, 1.5 seconds. The closing "mux." links this branch to
        // the webmmux element named mux.
        tone << QStringLiteral("audiotestsrc") << QStringLiteral("num-buffers=%1").arg(index)
             << QStringLiteral("samplesperbuffer=%1").arg(rate / int(FramesPerSecond))
             << QStringLiteral("!") << QStringLiteral("audio/x-raw,rate=%1").arg(rate)
             << QStringLiteral("!") << QStringLiteral("audioconvert") << QStringLiteral("!")
             << QStringLiteral("vorbisenc") << QStringLiteral("!") << QStringLiteral("mux.");
    }
    QProcess gst;
    gst.setProcessChannelMode(QProcess::MergedChannels);
    gst.start(
        gstLaunch,
        QStringList {QStringLiteral("-q"), QStringLiteral("multifilesrc"),
                     QStringLiteral("location=") + pattern, QStringLiteral("index=0"),
                     QStringLiteral("caps=image/png,framerate=%1/1").arg(int(FramesPerSecond)),
                     QStringLiteral("!"), QStringLiteral("pngdec"), QStringLiteral("!"),
                     QStringLiteral("videoconvert"), QStringLiteral("!"), QStringLiteral("vp8enc"),
                     QStringLiteral("target-bitrate=4000000"), QStringLiteral("deadline=1"),
                     QStringLiteral("!"), QStringLiteral("webmmux"), QStringLiteral("name=mux"),
                     QStringLiteral("!"), QStringLiteral("filesink"),
                     QStringLiteral("location=") + path}
            + tone);
    // The wait also returns false when the program never started or runs past two minutes.
    if (!gst.waitForFinished(120000) || gst.exitStatus() != QProcess::NormalExit
        || gst.exitCode() != 0) {
        return QStringLiteral("gst-launch-1.0 failed: %1")
            .arg(QString::fromLocal8Bit(gst.readAll()));
    }
    // A missing file has size 0 too, so this covers a clean exit without any clip.
    if (QFileInfo(path).size() <= 0) {
        return QStringLiteral("gst-launch-1.0 wrote nothing");
    }
    return QString();
}

} // namespace VideoClip
