#ifndef ZOLVAR_VIDEOFRAMECOMPAT_P_H
#define ZOLVAR_VIDEOFRAMECOMPAT_P_H

// The few calls on a video frame that differ between the Qt generations, so that the scanner's
// code reads the same on both. Everything the scanner reads of a frame is its first plane: the
// packed pixels, or the luminance plane of the planar formats.

#include <QImage>
#include <QVideoFrame>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QVideoFrameFormat>
#endif

namespace Zolvar {
namespace VideoFrameCompat {

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using PixelFormat = QVideoFrameFormat::PixelFormat;

inline bool mapReadOnly(QVideoFrame &frame)
{
    return frame.map(QVideoFrame::ReadOnly);
}
inline const uchar *bits(const QVideoFrame &frame)
{
    return frame.bits(0);
}
inline int bytesPerLine(const QVideoFrame &frame)
{
    return frame.bytesPerLine(0);
}
inline int mappedBytes(const QVideoFrame &frame)
{
    return frame.mappedBytes(0);
}
/** The frame is a GPU texture: it is read once Qt has downloaded it. */
inline bool isTexture(const QVideoFrame &frame)
{
    return frame.handleType() != QVideoFrame::NoHandle;
}
inline QImage image(const QVideoFrame &frame)
{
    return frame.toImage();
}
#else
using PixelFormat = QVideoFrame::PixelFormat;

inline bool mapReadOnly(QVideoFrame &frame)
{
    return frame.map(QAbstractVideoBuffer::ReadOnly);
}
inline const uchar *bits(const QVideoFrame &frame)
{
    return frame.bits();
}
inline int bytesPerLine(const QVideoFrame &frame)
{
    return frame.bytesPerLine();
}
inline int mappedBytes(const QVideoFrame &frame)
{
    return frame.mappedBytes();
}
/** The frame lives in a GL texture: only the render thread may read it. */
inline bool isTexture(const QVideoFrame &frame)
{
    return frame.handleType() == QAbstractVideoBuffer::GLTextureHandle;
}
inline QImage image(const QVideoFrame &frame)
{
    return frame.image();
}
#endif

} // namespace VideoFrameCompat
} // namespace Zolvar

#endif
