/*
 * Turns pictures or raw bytes into Qt 6 video frames by writing straight into memory that Qt
 * allocates. For a picture, a per-format layout record says where colour or luminance bytes go;
 * the frame is mapped, its capacity checked against that layout, neutral chroma laid down and the
 * pixels written, with JPEG going through Qt's image writer instead. Raw bytes skip the layout and
 * are copied line by line. Both paths unmap before returning, and a frame that could not be filled
 * is replaced by an invalid one.
 */
#include "sinkframes.h"

#include <QBuffer>

#include <cstring>

namespace VideoFrames {

namespace {

using F = QVideoFrameFormat;

// How a format stores a grey picture in its first plane, and what neutral chroma is elsewhere.
enum class Luma { Bytes8, Words16High, Words16Low10, None };

struct Writing
{
    // Packed formats: the byte of a pixel that holds each of A, R, G, B (-1: none), and the
    // bytes per pixel. Planar and luminance-only formats: a luminance sample per pixel.
    int alpha, red, green, blue;
    // Also the mark of an unsupported format: 0 makes sinkFrame() give up, except for JPEG, which
    // has its own writer.
    int pixelBytes;
    // None together with a non-zero pixelBytes means that the four channel offsets above apply.
    Luma luma;
    // For packed YUV: the offset of the luminance byte (every pixelBytes), chroma elsewhere.
    int lumaOffset;
};

// clang-format off
Writing writing(F::PixelFormat format)
{
    switch (format) {
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_XRGB8888:               return {0, 1, 2, 3, 4, Luma::None, 0};
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
    case F::Format_BGRX8888:               return {3, 2, 1, 0, 4, Luma::None, 0};
    case F::Format_ABGR8888:
    case F::Format_XBGR8888:               return {0, 3, 2, 1, 4, Luma::None, 0};
    case F::Format_RGBA8888:
    case F::Format_RGBX8888:               return {3, 0, 1, 2, 4, Luma::None, 0};
    case F::Format_AYUV:
    case F::Format_AYUV_Premultiplied:     return {-1, -1, -1, -1, 4, Luma::Bytes8, 1};
    case F::Format_UYVY:                   return {-1, -1, -1, -1, 2, Luma::Bytes8, 1};
    case F::Format_YUYV:                   return {-1, -1, -1, -1, 2, Luma::Bytes8, 0};
    case F::Format_YUV420P:
    case F::Format_YUV422P:
    case F::Format_YV12:
    case F::Format_NV12:
    case F::Format_NV21:
    case F::Format_IMC1:
    case F::Format_IMC2:
    case F::Format_IMC3:
    case F::Format_IMC4:
    case F::Format_Y8:                     return {-1, -1, -1, -1, 1, Luma::Bytes8, 0};
    case F::Format_Y16:
    case F::Format_P010:
    case F::Format_P016:                   return {-1, -1, -1, -1, 2, Luma::Words16High, 0};
    case F::Format_YUV420P10:              return {-1, -1, -1, -1, 2, Luma::Words16Low10, 0};
    // JPEG and the texture formats end up here; the zero pixel size keeps them out of the pixel
    // loop.
    default:                               return {-1, -1, -1, -1, 0, Luma::None, 0};
    }
}
// clang-format on

void writeWord(uchar *out, quint16 value)
{
    // Low byte first whatever the host's byte order: 0x0320 is stored as 20 03.
    out[0] = uchar(value & 0xff);
    out[1] = uchar(value >> 8);
}

// Neutral chroma in every plane but the first: grey stays grey through Qt's conversions.
void fillChroma(QVideoFrame &frame, const Writing &how)
{
    // Needs a mapped frame. Formats with a single plane pass through untouched; packed YUV gets
    // its chroma in sinkFrame()'s row loop.
    for (int plane = 1; plane < frame.planeCount(); ++plane) {
        uchar *bits = frame.bits(plane);
        const int size = frame.mappedBytes(plane);
        if (how.luma == Luma::Bytes8) {
            std::memset(bits, 0x80, size_t(size));
            continue;
        }
        // The middle of the sample range: 512 of 0 to 1023 for ten low bits, 32768 for samples
        // that fill the word from the top.
        const quint16 neutral = how.luma == Luma::Words16Low10 ? 0x200 : 0x8000;
        for (int i = 0; i + 1 < size; i += 2) {
            writeWord(bits + i, neutral);
        }
    }
}

bool writeJpeg(QVideoFrame &frame, const QImage &picture)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    // The compressed size depends on the picture, so it is known only now whether the buffer holds
    // it.
    if (!picture.save(&device, "JPG", 95) || bytes.size() > frame.mappedBytes(0)) {
        return false;
    }
    // The data is usually shorter than the buffer; zeros keep leftover memory out of the frame.
    std::memset(frame.bits(0), 0, size_t(frame.mappedBytes(0)));
    std::memcpy(frame.bits(0), bytes.constData(), size_t(bytes.size()));
    return true;
}

} // namespace

QVideoFrame sinkFrame(const QImage &picture, QVideoFrameFormat::PixelFormat format,
                      bool bottomToTop)
{
    QVideoFrameFormat frameFormat(picture.size(), format);
    // Only the label changes: the row loop below writes row 0 of the picture first in both cases.
    if (bottomToTop) {
        frameFormat.setScanLineDirection(QVideoFrameFormat::BottomToTop);
    }
    QVideoFrame frame(frameFormat);
    if (!frame.isValid() || !frame.map(QVideoFrame::WriteOnly)) {
        return QVideoFrame();
    }
    // The row loop reads scan lines as QRgb, which requires 32-bit pixels.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const Writing how = writing(format);
    // For YUV420P10 at 640 pixels wide, a line must have at least 1280 bytes, and all rows at that
    // stride must lie within the mapping.
    bool written = how.pixelBytes > 0;
    if (format == F::Format_Jpeg) {
        written = writeJpeg(frame, source);
    } else if (written) {
        // Qt may allocate fewer bytes than the format's samples take (6.4 gives YUV420P10 a byte
        // per sample): such a frame cannot hold the picture.
        written = frame.bytesPerLine(0) >= source.width() * how.pixelBytes
            && qsizetype(frame.bytesPerLine(0)) * source.height() <= frame.mappedBytes(0);
    }
    // The loop has no bounds checks of its own; it relies on the size test above.
    if (written && format != F::Format_Jpeg) {
        fillChroma(frame, how);
        uchar *bits = frame.bits(0);
        const int stride = frame.bytesPerLine(0);
        const bool packedYuv = how.luma == Luma::Bytes8 && how.pixelBytes > 1;
        for (int y = 0; y < source.height(); ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            uchar *out = bits + qsizetype(y) * stride;
            if (packedYuv) {
                // Must precede the pixel loop, which then overwrites just the luminance bytes. In
                // UYVY, pixel 3 puts its grey at byte 3 * 2 + 1 = 7.
                std::memset(out, 0x80, size_t(source.width() * how.pixelBytes));
            }
            for (int x = 0; x < source.width(); ++x) {
                uchar *pixel = out + x * how.pixelBytes;
                const int grey = qGray(in[x]);
                switch (how.luma) {
                case Luma::Bytes8:
                    pixel[how.lumaOffset] = uchar(grey);
                    break;
                case Luma::Words16High:
                    // Grey 200 becomes 0xC800, its value in the high byte.
                    writeWord(pixel, quint16(grey << 8));
                    break;
                case Luma::Words16Low10:
                    // Grey 200 becomes 800; white becomes 1020, within the ten bits.
                    writeWord(pixel, quint16(grey << 2));
                    break;
                case Luma::None:
                    pixel[how.red] = uchar(qRed(in[x]));
                    pixel[how.green] = uchar(qGreen(in[x]));
                    pixel[how.blue] = uchar(qBlue(in[x]));
                    // Opaque whatever the picture's alpha; in the X formats this is the padding
                    // byte.
                    pixel[how.alpha] = 0xff;
                    break;
                }
            }
        }
    }
    // Reached on failure too, since the mapping succeeded above.
    frame.unmap();
    return written ? frame : QVideoFrame();
}

QVideoFrame rawFrame(QVideoFrameFormat::PixelFormat format, const QSize &size,
                     const QByteArray &lines, int lineBytes)
{
    QVideoFrame frame {QVideoFrameFormat(size, format)};
    if (!frame.isValid() || lineBytes <= 0 || !frame.map(QVideoFrame::WriteOnly)) {
        return QVideoFrame();
    }
    // The stride may exceed lineBytes, the rest of each line staying zero; a shorter stride would
    // make lines overlap.
    const bool fits = frame.bytesPerLine(0) >= lineBytes;
    for (int plane = 0; fits && plane < frame.planeCount(); ++plane) {
        std::memset(frame.bits(plane), 0, size_t(frame.mappedBytes(plane)));
    }
    const qsizetype stride = frame.bytesPerLine(0);
    // Copies whole lines only: 10 bytes at 4 a line give two lines, and the last 2 bytes are
    // dropped. The second condition stops at the end of the mapped plane, not at the frame's
    // height.
    for (qsizetype y = 0; fits && (y + 1) * lineBytes <= lines.size()
         && y * stride + lineBytes <= frame.mappedBytes(0);
         ++y) {
        std::memcpy(frame.bits(0) + y * stride, lines.constData() + y * lineBytes,
                    size_t(lineBytes));
    }
    frame.unmap();
    return fits ? frame : QVideoFrame();
}

QByteArray formatName(QVideoFrameFormat::PixelFormat format)
{
    return QVideoFrameFormat::pixelFormatToString(format).toLatin1();
}

} // namespace VideoFrames
