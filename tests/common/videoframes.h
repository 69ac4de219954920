#ifndef ZOLVAR_VIDEOFRAMES_H
#define ZOLVAR_VIDEOFRAMES_H

// Qt 5 video frames built in the tests: pictures of codes (codepictures.h), laid out in any of Qt
// Multimedia's pixel formats, in memory or in a buffer that claims to be a GL texture.

#include "codepictures.h"

#include <QAbstractVideoBuffer>
#include <QAtomicInt>
#include <QByteArray>
#include <QImage>
#include <QSemaphore>
#include <QThread>
#include <QVideoFrame>

#include <atomic>
#include <utility>
#include <vector>

namespace VideoFrames {

/**
 * A buffer over bytes of the test's own: it can claim a GL texture handle, report fewer bytes
 * than it maps, fail to map, or block in map() until released, and it records its mapping.
 */
class TestBuffer : public QAbstractVideoBuffer
{
public:
    TestBuffer(const QByteArray &data, int bytesPerLine, HandleType handle = NoHandle);

    MapMode mapMode() const override { return m_mode.load(); }
    uchar *map(MapMode mode, int *numBytes, int *bytesPerLine) override;
    void unmap() override;
    QVariant handle() const override { return 0; }

    // Settings, before the frame is handed out.
    int reportedBytes = -1; // -1: the data's size
    bool failMap = false;
    QSemaphore *mapEntered = nullptr; // released when map() is entered
    QSemaphore *mapRelease = nullptr; // acquired in map() before it returns

    // What happened.
    QAtomicInt mapCalls = 0;
    QAtomicInt unmapCalls = 0;
    QAtomicPointer<QThread> mappedOn = nullptr;

private:
    QByteArray m_data;
    int m_bytesPerLine;
    // Read by Qt on whichever thread holds the frame.
    std::atomic<MapMode> m_mode {NotMapped};
};

/**
 * The bytes of @p picture in @p format, each line padded to @p bytesPerLine (0: unpadded). For
 * the planar formats the chroma planes follow, filled neutral. Null for formats not laid out.
 */
QByteArray frameBytes(const QImage &picture, QVideoFrame::PixelFormat format, int bytesPerLine = 0);

/** The unpadded bytes per line of @p format for @p width pixels (the first plane for planar ones).
 */
int packedBytesPerLine(QVideoFrame::PixelFormat format, int width);

/** "Format_NV12" and so on, for test row names. */
QByteArray formatName(QVideoFrame::PixelFormat format);

/** A frame of @p picture in @p format, over a TestBuffer (returned through @p buffer). */
QVideoFrame frame(const QImage &picture, QVideoFrame::PixelFormat format, int bytesPerLine = 0,
                  QAbstractVideoBuffer::HandleType handle = QAbstractVideoBuffer::NoHandle,
                  TestBuffer **buffer = nullptr);

} // namespace VideoFrames

#endif
