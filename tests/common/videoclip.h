#ifndef ZOLVAR_VIDEOCLIP_H
#define ZOLVAR_VIDEOCLIP_H

// Short video clips made in the tests: white pictures with codes drawn by the library, encoded
// as VP8 in WebM by GStreamer's gst-launch-1.0, ten frames a second.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

namespace VideoClip {

enum { FramesPerSecond = 10 };

/** @c frames frames showing @p code at @p at; a null code shows a blank picture. */
struct Segment
{
    int frames;
    QImage code;
    QPoint at;
};

/** A clip's sound track: none, or a tone as long as the pictures (Vorbis, as WebM holds it). */
enum class Sound { None, Tone };

/**
 * Writes the clip of @p segments, pictures of @p size, as @p path (frames go beside it), with
 * @p sound. Returns an empty string on success, otherwise what went wrong.
 */
QString write(const QString &path, const std::vector<Segment> &segments,
              const QSize &size = QSize(640, 360), Sound sound = Sound::None);

/**
 * A code of the library: @p type (a Zolvar::BarcodeType) holding @p text, modules @p scale px;
 * a linear code @p linearHeight px high.
 */
QImage code(int type, const QString &text, int scale, int linearHeight = 80);

} // namespace VideoClip

#endif
