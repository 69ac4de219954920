/*
 * Builds Qt 5 video frames out of pictures. frame() has frameBytes() lay the picture out, wraps
 * the bytes in a TestBuffer and gives that to a QVideoFrame, whose mapping calls then arrive in
 * map() and unmap(). info() sorts the pixel formats into layouts, and its bytes per pixel set both
 * the stride and the step between writePixel() calls, so the two functions must agree on every
 * format. YUV formats carry only grey, with neutral chroma.
 */
#include "videoframes.h"

#include <QBuffer>
#include <QDebug>

#include <algorithm>
#include <cstring>

namespace VideoFrames {

TestBuffer::TestBuffer(const QByteArray &data, int bytesPerLine, HandleType handle)
    : QAbstractVideoBuffer(handle)
    , m_data(data)
    , m_bytesPerLine(bytesPerLine)
{ }

// The call is counted and its thread recorded before either semaphore is touched, so a test that
// has acquired mapEntered can already read both while map() waits for mapRelease.
uchar *TestBuffer::map(MapMode mode, int *numBytes, int *bytesPerLine)
{
    mapCalls.ref();
    mappedOn.storeRelease(QThread::currentThread());
    if (mapEntered) {
        mapEntered->release();
    }
    if (mapRelease) {
        mapRelease->acquire();
    }
    // A failing map has still been counted and has passed both semaphores, but leaves the mode and
    // both output parameters as they were.
    if (failMap) {
        return nullptr;
    }
    // A reportedBytes of 0 or more changes only the number told to the caller: 10 over 100 bytes
    // of data reports 10, while the pointer still reaches all 100.
    m_mode = mode;
    *numBytes = reportedBytes >= 0 ? reportedBytes : m_data.size();
    *bytesPerLine = m_bytesPerLine;
    // The non-const data() detaches a shared array, so writes through the mapping do not reach the
    // caller's copy.
    return reinterpret_cast<uchar *>(m_data.data());
}

void TestBuffer::unmap()
{
    unmapCalls.ref();
    m_mode = NotMapped;
}

namespace {

// Serves as luma in full range: black gives 0 and white 255.
uchar grey(QRgb pixel)
{
    return uchar(qGray(pixel));
}

// Only Planar, Jpeg and None steer frameBytes(); the packed layouts differ just in bytesPerPixel.
enum Layout { Packed32, Packed24, Packed16, Planar, Jpeg, None };

struct FormatInfo
{
    Layout layout;
    int bytesPerPixel; // of the first plane
};

// A format not listed ends as None with 0 bytes per pixel, which frameBytes() answers with a null
// array.
FormatInfo info(QVideoFrame::PixelFormat format)
{
    switch (format) {
    case QVideoFrame::Format_ARGB32:
    case QVideoFrame::Format_ARGB32_Premultiplied:
    case QVideoFrame::Format_RGB32:
    case QVideoFrame::Format_BGRA32:
    case QVideoFrame::Format_BGRA32_Premultiplied:
    case QVideoFrame::Format_BGR32:
    case QVideoFrame::Format_ABGR32:
    case QVideoFrame::Format_AYUV444:
    case QVideoFrame::Format_AYUV444_Premultiplied:
        return {Packed32, 4};
    case QVideoFrame::Format_RGB24:
    case QVideoFrame::Format_BGR24:
    case QVideoFrame::Format_YUV444:
        return {Packed24, 3};
    case QVideoFrame::Format_UYVY:
    case QVideoFrame::Format_YUYV:
    case QVideoFrame::Format_Y16:
    case QVideoFrame::Format_RGB565:
    case QVideoFrame::Format_RGB555:
    case QVideoFrame::Format_BGR565:
    case QVideoFrame::Format_BGR555:
        return {Packed16, 2};
    // One alpha byte and a 16-bit colour word make three bytes.
    case QVideoFrame::Format_ARGB8565_Premultiplied:
    case QVideoFrame::Format_BGRA5658_Premultiplied:
        return {Packed24, 3};
    case QVideoFrame::Format_YUV420P:
    case QVideoFrame::Format_YV12:
    case QVideoFrame::Format_NV12:
    case QVideoFrame::Format_NV21:
    case QVideoFrame::Format_IMC1:
    case QVideoFrame::Format_IMC2:
    case QVideoFrame::Format_IMC3:
    case QVideoFrame::Format_IMC4:
    case QVideoFrame::Format_Y8:
    case QVideoFrame::Format_YUV422P:
        return {Planar, 1};
    case QVideoFrame::Format_Jpeg:
        return {Jpeg, 0};
    default:
        return {None, 0};
    }
}

// One pixel of @p rgb in @p format, written at @p out.
void writePixel(uchar *out, QRgb rgb, QVideoFrame::PixelFormat format)
{
    const uchar r = uchar(qRed(rgb)), g = uchar(qGreen(rgb)), b = uchar(qBlue(rgb));
    const uchar a = uchar(qAlpha(rgb)), y = grey(rgb);
    // Native words at any byte offset (lines may be padded to odd lengths).
    auto word32 = [out](quint32 value) { std::memcpy(out, &value, sizeof value); };
    auto word16 = [out](quint16 value, int at = 0) { std::memcpy(out + at, &value, sizeof value); };
    switch (format) {
    // Qt's 32-bit formats are native words; 0xAARRGGBB for ARGB32.
    case QVideoFrame::Format_ARGB32:
    case QVideoFrame::Format_ARGB32_Premultiplied:
    case QVideoFrame::Format_RGB32:
        word32(quint32(a) << 24 | quint32(r) << 16 | quint32(g) << 8 | b);
        break;
    case QVideoFrame::Format_BGRA32:
    case QVideoFrame::Format_BGRA32_Premultiplied:
    case QVideoFrame::Format_BGR32:
        // The reverse order of ARGB32: opaque red gives 0x0000FFFF here and 0xFFFF0000 above.
        word32(quint32(b) << 24 | quint32(g) << 16 | quint32(r) << 8 | a);
        break;
    case QVideoFrame::Format_ABGR32:
        word32(quint32(a) << 24 | quint32(b) << 16 | quint32(g) << 8 | r);
        break;
    case QVideoFrame::Format_AYUV444:
    case QVideoFrame::Format_AYUV444_Premultiplied:
        // Written as single bytes, so alpha comes first in memory on any byte order, unlike the
        // native words above.
        out[0] = a, out[1] = y, out[2] = 128, out[3] = 128;
        break;
    case QVideoFrame::Format_RGB24:
        out[0] = r, out[1] = g, out[2] = b;
        break;
    case QVideoFrame::Format_BGR24:
        out[0] = b, out[1] = g, out[2] = r;
        break;
    case QVideoFrame::Format_YUV444:
        out[0] = y, out[1] = 128, out[2] = 128;
        break;
    case QVideoFrame::Format_UYVY:
        // U and V take turns from pixel to pixel, but both are 128, so even and odd columns can be
        // written alike.
        out[0] = 128, out[1] = y;
        break;
    case QVideoFrame::Format_YUYV:
        out[0] = y, out[1] = 128;
        break;
    case QVideoFrame::Format_Y16:
        // The low byte is noise the reader must ignore.
        word16(quint16(y << 8 | 0x5a));
        break;
    case QVideoFrame::Format_RGB565:
        // Red and blue keep their top 5 bits, green its top 6: grey 0x80 becomes 0x8410.
        word16(quint16((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)));
        break;
    case QVideoFrame::Format_BGR565:
        word16(quint16((b >> 3) << 11 | (g >> 2) << 5 | (r >> 3)));
        break;
    case QVideoFrame::Format_RGB555:
        word16(quint16((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)));
        break;
    case QVideoFrame::Format_BGR555:
        word16(quint16((b >> 3) << 10 | (g >> 3) << 5 | (r >> 3)));
        break;
    case QVideoFrame::Format_ARGB8565_Premultiplied:
        out[0] = a;
        word16(quint16((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)), 1);
        break;
    case QVideoFrame::Format_BGRA5658_Premultiplied:
        word16(quint16((b >> 3) << 11 | (g >> 2) << 5 | (r >> 3)));
        out[2] = a;
        break;
    // The planar formats get only their luma here; frameBytes() has filled the chroma beforehand.
    default:
        out[0] = y;
        break;
    }
}

} // namespace

int packedBytesPerLine(QVideoFrame::PixelFormat format, int width)
{
    return info(format).bytesPerPixel * width;
}

QByteArray frameBytes(const QImage &source, QVideoFrame::PixelFormat format, int bytesPerLine)
{
    // In ARGB32 each scan line can be read as an array of QRgb, whatever format the source had.
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    const FormatInfo formatInfo = info(format);
    if (formatInfo.layout == None) {
        return QByteArray();
    }
    if (formatInfo.layout == Jpeg) {
        QByteArray bytes;
        QBuffer device(&bytes);
        device.open(QIODevice::WriteOnly);
        picture.save(&device, "JPEG", 95);
        return bytes;
    }
    const int width = picture.width(), height = picture.height();
    // A stride that is given must hold a whole line of pixels, or the last line would run past the
    // end of the array.
    const int stride = bytesPerLine ? bytesPerLine : packedBytesPerLine(format, width);
    // Planar formats: the chroma planes, whatever their layout, fit into one more full plane.
    const int planes = formatInfo.layout == Planar && format != QVideoFrame::Format_Y8 ? 2 : 1;
    // Padding bytes are dark, so that reading them as pixels would show.
    QByteArray bytes(stride * height * planes, char(formatInfo.layout == Planar ? 0 : 0x11));
    if (planes == 2) {
        std::fill(bytes.begin() + stride * height, bytes.end(), char(128));
    }
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        uchar *out = reinterpret_cast<uchar *>(bytes.data()) + y * stride;
        for (int x = 0; x < width; ++x) {
            writePixel(out + x * formatInfo.bytesPerPixel, line[x], format);
        }
        // Planar arrays start as zeros, so the padding of each luma line is darkened here; packed
        // ones held 0x11 from the start.
        if (formatInfo.layout == Planar) {
            std::fill(out + width, out + stride, uchar(0x11));
        }
    }
    return bytes;
}

QByteArray formatName(QVideoFrame::PixelFormat format)
{
    QString name;
    // The name comes from Qt's own debug output; the temporary QDebug is gone before name is read.
    QDebug(&name).nospace() << format;
    return name.toLatin1();
}

QVideoFrame frame(const QImage &picture, QVideoFrame::PixelFormat format, int bytesPerLine,
                  QAbstractVideoBuffer::HandleType handle, TestBuffer **buffer)
{
    const QByteArray bytes = frameBytes(picture, format, bytesPerLine);
    // Must repeat the choice made in frameBytes(), so that map() reports the stride the bytes were
    // laid out with.
    const int stride = bytesPerLine ? bytesPerLine : packedBytesPerLine(format, picture.width());
    auto *testBuffer = new TestBuffer(bytes, stride, handle);
    if (buffer) {
        *buffer = testBuffer;
    }
    // The frame takes ownership, so the pointer returned through buffer is valid only while a copy
    // of the frame lives.
    return QVideoFrame(testBuffer, picture.size(), format);
}

} // namespace VideoFrames
