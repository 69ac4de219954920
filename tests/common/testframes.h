#ifndef ZOLVAR_TESTFRAMES_H
#define ZOLVAR_TESTFRAMES_H

// The few video frames that tests of either Qt generation make alike: a picture of codes in one
// of the common pixel formats, named here once for both (Qt 5's QVideoFrame::PixelFormat, Qt 6's
// QVideoFrameFormat::PixelFormat), in memory the test owns (Qt 5) or Qt allocates (Qt 6).

#include <QImage>
#include <QVideoFrame>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include "sinkframes.h"
#else
#include "videoframes.h"
#endif

namespace VideoFrames {
namespace Common {

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using PixelFormat = QVideoFrameFormat::PixelFormat;
// Qt 6 names the 32-bit formats by their bytes: Qt 5's RGB32 (0xffRRGGBB words) is BGRX8888.
constexpr PixelFormat RGB32 = QVideoFrameFormat::Format_BGRX8888;
constexpr PixelFormat NV12 = QVideoFrameFormat::Format_NV12;
constexpr PixelFormat UYVY = QVideoFrameFormat::Format_UYVY;
constexpr PixelFormat YUV420P = QVideoFrameFormat::Format_YUV420P;
constexpr PixelFormat Y8 = QVideoFrameFormat::Format_Y8;
constexpr PixelFormat YV12 = QVideoFrameFormat::Format_YV12;
constexpr PixelFormat YUV422P = QVideoFrameFormat::Format_YUV422P;
// Converted to grey before it is read, on both generations.
constexpr PixelFormat Jpeg = QVideoFrameFormat::Format_Jpeg;

inline QVideoFrame frame(const QImage &picture, PixelFormat format)
{
    return sinkFrame(picture, format);
}
#else
using PixelFormat = QVideoFrame::PixelFormat;
constexpr PixelFormat RGB32 = QVideoFrame::Format_RGB32;
constexpr PixelFormat NV12 = QVideoFrame::Format_NV12;
constexpr PixelFormat UYVY = QVideoFrame::Format_UYVY;
constexpr PixelFormat YUV420P = QVideoFrame::Format_YUV420P;
constexpr PixelFormat Y8 = QVideoFrame::Format_Y8;
constexpr PixelFormat YV12 = QVideoFrame::Format_YV12;
constexpr PixelFormat YUV422P = QVideoFrame::Format_YUV422P;
constexpr PixelFormat Jpeg = QVideoFrame::Format_Jpeg;

inline QVideoFrame frame(const QImage &picture, PixelFormat format)
{
    return VideoFrames::frame(picture, format);
}
#endif

} // namespace Common
} // namespace VideoFrames

#endif
