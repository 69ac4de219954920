#ifndef ZOLVAR_VIDEOSCANNERFRAME_P_H
#define ZOLVAR_VIDEOSCANNERFRAME_P_H

#include "format.h"
#include "handover_p.h"
#include "imagescan.h"
#include "pixelformat_p.h"

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QVideoFrame>

namespace Zolvar {

/**
 * One video frame on its way from the filter (render thread) to the worker, with the options it
 * is decoded with. Its pixels are the video frame's own mapped memory, a copy of its bytes in the
 * filter's buffer (frames in GL textures, copied on the render thread), or an 8-bit grey image
 * converted from it. Copies share the video frame and the image; the copy buffer is not owned.
 */
class VideoScannerFrame
{
public:
    VideoScannerFrame() = default;
    /** @p options are the reader options the frame is read with (FirstOnly means nothing here:
     * a frame gives one result). */
    VideoScannerFrame(const QVideoFrame &frame, bool isVerticallyFlipped,
                      Format::BarcodeFormats formats, ImageScanOptions options = {});

    int width() const;
    int height() const;
    /** The row stride of bits(): that of the copy or the image, else the mapped frame's (0
     * unmapped). */
    int bytesPerLine() const;
    PixelFormat::Format pixelFormat() const;

    /**
     * Maps the video frame read-only, unless its pixels were already taken on the render thread
     * or it has too few pixels for Qt to map it (it is then left without pixel data).
     */
    void map();
    void unmap();

    /** The pixel data: the copy, else the converted image, else the mapped frame; null when none.
     */
    const uchar *bits() const;
    /** How many bytes bits() really holds; 0 when there are none. */
    qsizetype dataSize() const;

    /** The frame lives in a GPU texture: only the thread it arrives on maps it. */
    bool copyRequired() const;
    /** The bytes a copy takes: the luminance plane of planar YUV frames, else all mapped bytes. */
    qsizetype frameDataSize() const;
    /**
     * Copies the mapped frame into @p buffer (reallocated only when the size changes) and reads
     * from there from now on. A frame whose mapping failed, or whose mapping holds fewer bytes than
     * a copy takes, copies nothing and is left without pixel data.
     */
    void copyFrameData(QByteArray &buffer);

    /** The pixel format is one the decoder cannot read directly. */
    bool needsConversion() const;
    /** Converts (or narrows) the frame to an 8-bit grey image once; a frame that cannot be
     * converted keeps none. */
    void convertToImage();
    /** A converted grey image is there; bits() are its pixels. */
    bool isConverted() const { return !m_image.isNull(); }

    Format::BarcodeFormats formats() const { return m_formats; }
    ImageScanOptions options() const { return m_options; }
    bool isVerticallyFlipped() const { return m_verticallyFlipped; }

private:
    QVideoFrame m_frame;
    const uchar *m_frameData = nullptr;
    QImage m_image;
    Format::BarcodeFormats m_formats;
    ImageScanOptions m_options;
    bool m_verticallyFlipped = false;
    // Set once the render thread has taken the pixels (copied, converted, or found none): the
    // worker must then never map the frame itself.
    bool m_taken = false;
    qsizetype m_frameDataSize = 0;
    int m_copyBytesPerLine = 0;
    [[maybe_unused]] HandOver::Mark m_handOver;
};

} // namespace Zolvar

Q_DECLARE_METATYPE(Zolvar::VideoScannerFrame)

#endif
