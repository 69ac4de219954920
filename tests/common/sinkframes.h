#ifndef ZOLVAR_SINKFRAMES_H
#define ZOLVAR_SINKFRAMES_H

// Qt 6 video frames built in the tests: pictures of codes (codepictures.h) written into frames
// that Qt allocates itself (QVideoFrame(QVideoFrameFormat), mapped for writing), in any of Qt 6's
// pixel formats, as a decoder or a camera would deliver them.

#include "codepictures.h"

#include <QByteArray>
#include <QVideoFrame>
#include <QVideoFrameFormat>

namespace VideoFrames {

/**
 * A frame of @p picture in @p format, its lines said to be stored bottom to top when
 * @p bottomToTop (they are stored in the picture's order either way). Chroma is neutral. An invalid
 * frame when Qt allocates none, allocates too few bytes for the format's samples, or the format
 * cannot be written (the texture formats).
 */
QVideoFrame sinkFrame(const QImage &picture, QVideoFrameFormat::PixelFormat format,
                      bool bottomToTop = false);

/**
 * A frame of @p size in @p format whose first plane holds @p lines, @p lineBytes of them to each
 * line (as many lines as they fill), zeros after them and in the other planes: bytes that need
 * not be a picture. Invalid when Qt allocates no frame or its lines are shorter than @p lineBytes.
 */
QVideoFrame rawFrame(QVideoFrameFormat::PixelFormat format, const QSize &size,
                     const QByteArray &lines, int lineBytes);

/** "Format_NV12" and so on, for test row names. */
QByteArray formatName(QVideoFrameFormat::PixelFormat format);

} // namespace VideoFrames

#endif
