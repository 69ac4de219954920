// The frame wrapper: where its pixels come from, what a copy takes, and what it reports. On Qt 5
// over buffers of the test's own, which count their mappings and can claim a GL texture; on Qt 6
// over frames Qt allocates (its public API takes no buffer of the caller's and makes no texture
// frame), whose mapping shows in the frame itself. The copy a texture frame takes on arrival is
// then taken from a memory frame: copyFrameData() does not ask where the frame lives.
#include "testframes.h"

#include <videoscannerframe_p.h>

#include <QtTest>

#include <type_traits>

using namespace Zolvar;
namespace Common = VideoFrames::Common;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
using VideoFrames::TestBuffer;
#endif

// Drives VideoScannerFrame through its call order of map(), an optional convertToImage() or
// copyFrameData(), then unmap(), checking after the steps which memory bits() points to. The
// frames wrap a TestBuffer, whose counters show how often the wrapper really mapped or unmapped it
// and whose failMap flag makes mapping fail. A frame without a handle is read in its mapped
// memory, while one with a GL texture handle has to be copied into a QByteArray that the test
// owns. Each test builds its own frame and buffer, so none depends on another having run.
class TestVideoScannerFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handOverOnlyUnderThreadSanitizer();
    void memoryFrameNotCopied();
    // Qt Test runs a slot ending in _data before its namesake, which then runs once for each row.
    void copySize_data();
    void copySize();
    void copyKeepsStride();
    void copyReusesBuffer();
    void copyPrefersCopyOverImage();
    void failedMappingCopiesNothing();
    void needsConversion_data();
    void needsConversion();
    void convertOnce();
    void unmapWhenNotMapped();
};

namespace {

QImage blank(const QSize &size)
{
    return VideoFrames::picture(size, {}, {});
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using F = QVideoFrameFormat;

// The first plane's stride and bytes Qt gave @p frame, read from a mapping of its own.
struct Plane
{
    int bytesPerLine = 0;
    int mappedBytes = 0;
    QByteArray bytes;
};

Plane planeOf(QVideoFrame frame)
{
    Plane plane;
    if (frame.map(QVideoFrame::ReadOnly)) {
        plane.bytesPerLine = frame.bytesPerLine(0);
        plane.mappedBytes = frame.mappedBytes(0);
        plane.bytes = QByteArray(reinterpret_cast<const char *>(frame.bits(0)), plane.mappedBytes);
        frame.unmap();
    }
    return plane;
}
#endif

} // namespace

void TestVideoScannerFrame::memoryFrameNotCopied()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QVideoFrame video = Common::frame(blank(QSize(64, 48)), Common::RGB32);
#else
    TestBuffer *buffer = nullptr;
    const QVideoFrame video =
        VideoFrames::frame(blank(QSize(64, 48)), Common::RGB32, 0, {}, &buffer);
#endif
    VideoScannerFrame frame(video, false, {});
    QVERIFY(!frame.copyRequired());
    QCOMPARE(frame.bits(), nullptr);
    QCOMPARE(frame.bytesPerLine(), 0);
    frame.map();
    QVERIFY(frame.bits() != nullptr);
    QCOMPARE(frame.bytesPerLine(), 256);
    QCOMPARE(frame.dataSize(), qsizetype(256 * 48));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Copies of a frame share its mapping.
    QCOMPARE(video.mapMode(), QVideoFrame::ReadOnly);
#else
    QCOMPARE(buffer->mapCalls.loadRelaxed(), 1);
#endif
    frame.unmap();
    QCOMPARE(frame.bits(), nullptr);
    QCOMPARE(frame.dataSize(), qsizetype(0));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QVERIFY(!video.isMapped());
#endif
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// Of planar frames only the luminance plane is copied; Qt lays the lines out (its strides pad
// odd widths).
void TestVideoScannerFrame::copySize_data()
{
    QTest::addColumn<F::PixelFormat>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("lumaOnly");
    QTest::newRow("NV12 640x480") << F::Format_NV12 << QSize(640, 480) << true;
    QTest::newRow("YUV420P padded") << F::Format_YUV420P << QSize(100, 10) << true;
    QTest::newRow("YUV422P") << F::Format_YUV422P << QSize(64, 8) << true;
    QTest::newRow("P016") << F::Format_P016 << QSize(61, 8) << true;
    QTest::newRow("BGRX8888 whole") << F::Format_BGRX8888 << QSize(64, 8) << false;
    QTest::newRow("UYVY whole") << F::Format_UYVY << QSize(65, 8) << false;
}

void TestVideoScannerFrame::copySize()
{
    QFETCH(F::PixelFormat, format);
    QFETCH(QSize, size);
    QFETCH(bool, lumaOnly);
    const QVideoFrame video = Common::frame(blank(size), format);
    QVERIFY(video.isValid());
    const Plane plane = planeOf(video);
    const int copied = lumaOnly ? plane.bytesPerLine * size.height() : plane.mappedBytes;
    QVERIFY(copied > 0);
    if (lumaOnly) {
        // The other planes follow the first: a copy of everything would be larger.
        QVERIFY(copied < video.planeCount() * plane.mappedBytes);
    }
    VideoScannerFrame frame(video, false, {});
    frame.map();
    QCOMPARE(frame.frameDataSize(), qsizetype(copied));
    QByteArray buffer;
    frame.copyFrameData(buffer);
    frame.unmap();
    QCOMPARE(buffer.size(), copied);
    QCOMPARE(buffer, plane.bytes.left(copied));
    QCOMPARE(frame.bits(), reinterpret_cast<const uchar *>(buffer.constData()));
    QCOMPARE(frame.dataSize(), qsizetype(copied));
}

// The copy's lines are as long as the frame's were: the stride stays that of the frame (Qt pads
// 100 grey pixels to 112 bytes).
void TestVideoScannerFrame::copyKeepsStride()
{
    const QVideoFrame video = Common::frame(blank(QSize(100, 20)), Common::Y8);
    const int stride = planeOf(video).bytesPerLine;
    QVERIFY(stride > 100);
    VideoScannerFrame frame(video, false, {});
    frame.map();
    QByteArray buffer;
    frame.copyFrameData(buffer);
    frame.unmap();
    QCOMPARE(frame.bytesPerLine(), stride);
    // Mapping again does nothing: the copy is read from now on.
    frame.map();
    QVERIFY(!video.isMapped());
    QCOMPARE(frame.bits(), reinterpret_cast<const uchar *>(buffer.constData()));
}

void TestVideoScannerFrame::copyReusesBuffer()
{
    const QVideoFrame video = Common::frame(blank(QSize(64, 8)), Common::RGB32);
    const Plane plane = planeOf(video);
    QByteArray buffer(plane.mappedBytes, 'x');
    const char *storage = buffer.constData();
    VideoScannerFrame frame(video, false, {});
    frame.map();
    frame.copyFrameData(buffer);
    QCOMPARE(buffer.constData(), storage);
    // The copy is the frame's bytes.
    QCOMPARE(buffer, plane.bytes);
}

void TestVideoScannerFrame::copyPrefersCopyOverImage()
{
    VideoScannerFrame frame(Common::frame(blank(QSize(64, 8)), Common::Jpeg), false, {});
    frame.map();
    frame.convertToImage();
    QVERIFY(frame.isConverted());
    const uchar *image = frame.bits();
    QByteArray buffer;
    frame.copyFrameData(buffer);
    frame.unmap();
    QVERIFY(frame.bits() != image);
    QCOMPARE(frame.bits(), reinterpret_cast<const uchar *>(buffer.constData()));
}

// A frame whose mapping failed where it arrived (here: never mapped) copies nothing, and the
// worker's map() does not map it afterwards.
void TestVideoScannerFrame::failedMappingCopiesNothing()
{
    const QVideoFrame video = Common::frame(blank(QSize(64, 8)), Common::NV12);
    VideoScannerFrame frame(video, false, {});
    QByteArray copy;
    frame.copyFrameData(copy);
    QVERIFY(copy.isEmpty());
    QCOMPARE(frame.bits(), nullptr);
    QCOMPARE(frame.dataSize(), qsizetype(0));
    frame.map();
    QVERIFY(!video.isMapped());
    QCOMPARE(frame.bits(), nullptr);
}

#else
// Of planar frames only the luminance plane is copied.
void TestVideoScannerFrame::copySize_data()
{
    QTest::addColumn<QVideoFrame::PixelFormat>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("bytesPerLine");
    QTest::addColumn<int>("copied");
    QTest::newRow("NV12 640x480") << QVideoFrame::Format_NV12 << QSize(640, 480) << 640 << 307200;
    QTest::newRow("YUV420P padded") << QVideoFrame::Format_YUV420P << QSize(100, 10) << 128 << 1280;
    QTest::newRow("YUV422P") << QVideoFrame::Format_YUV422P << QSize(64, 8) << 64 << 512;
    QTest::newRow("BGR32 whole") << QVideoFrame::Format_BGR32 << QSize(64, 8) << 256 << 2048;
    QTest::newRow("UYVY whole") << QVideoFrame::Format_UYVY << QSize(64, 8) << 130 << 1040;
}

void TestVideoScannerFrame::copySize()
{
    QFETCH(QVideoFrame::PixelFormat, format);
    QFETCH(QSize, size);
    QFETCH(int, bytesPerLine);
    QFETCH(int, copied);
    VideoScannerFrame frame(VideoFrames::frame(blank(size), format, bytesPerLine,
                                               QAbstractVideoBuffer::GLTextureHandle),
                            false, {});
    // The texture handle alone makes the difference to the memory frame above, which needs no
    // copy.
    QVERIFY(frame.copyRequired());
    frame.map();
    QCOMPARE(frame.frameDataSize(), qsizetype(copied));
    QByteArray buffer;
    // Must come between map() and unmap(), as it reads the mapped lines. Afterwards the frame
    // points into this array without a copy of its own, so the array has to stay alive and
    // unchanged while the frame is read.
    frame.copyFrameData(buffer);
    frame.unmap();
    QCOMPARE(buffer.size(), copied);
    QCOMPARE(frame.bits(), reinterpret_cast<const uchar *>(buffer.constData()));
    QCOMPARE(frame.dataSize(), qsizetype(copied));
}

// The copy's lines are as long as the frame's were: the stride stays that of the frame.
void TestVideoScannerFrame::copyKeepsStride()
{
    // 100 pixels of 4 bytes need 400 bytes; the stride of 448 leaves 48 bytes of padding that a
    // tightly packed copy would lose.
    VideoScannerFrame frame(VideoFrames::frame(blank(QSize(100, 20)), QVideoFrame::Format_RGB32,
                                               448, QAbstractVideoBuffer::GLTextureHandle),
                            false, {});
    frame.map();
    QByteArray buffer;
    frame.copyFrameData(buffer);
    frame.unmap();
    QCOMPARE(frame.bytesPerLine(), 448);
    // Mapping again does nothing: the copy is read from now on.
    frame.map();
    QCOMPARE(frame.bits(), reinterpret_cast<const uchar *>(buffer.constData()));
}

void TestVideoScannerFrame::copyReusesBuffer()
{
    // Exactly the size needed, 64 pixels times 4 bytes times 8 lines, so the copy fits without a
    // new allocation. The filler lets the comparison below notice bytes that were not overwritten.
    QByteArray buffer(2048, 'x');
    const char *storage = buffer.constData();
    VideoScannerFrame frame(VideoFrames::frame(blank(QSize(64, 8)), QVideoFrame::Format_BGR32, 0,
                                               QAbstractVideoBuffer::GLTextureHandle),
                            false, {});
    frame.map();
    frame.copyFrameData(buffer);
    QCOMPARE(buffer.constData(), storage);
    // The copy is the frame's bytes.
    QCOMPARE(buffer, VideoFrames::frameBytes(blank(QSize(64, 8)), QVideoFrame::Format_BGR32));
}

void TestVideoScannerFrame::copyPrefersCopyOverImage()
{
    // RGB565 is a format that needs conversion, so the frame can hold both an image and a copy.
    VideoScannerFrame frame(VideoFrames::frame(blank(QSize(64, 8)), QVideoFrame::Format_RGB565, 0,
                                               QAbstractVideoBuffer::GLTextureHandle),
                            false, {});
    frame.map();
    frame.convertToImage();
    QVERIFY(frame.isConverted());
    // Kept only to compare addresses.
    const uchar *image = frame.bits();
    QByteArray buffer;
    frame.copyFrameData(buffer);
    frame.unmap();
    QVERIFY(frame.bits() != image);
    QCOMPARE(frame.bits(), reinterpret_cast<const uchar *>(buffer.constData()));
}

void TestVideoScannerFrame::failedMappingCopiesNothing()
{
    TestBuffer *buffer = nullptr;
    VideoScannerFrame frame(VideoFrames::frame(blank(QSize(64, 8)), QVideoFrame::Format_NV12, 0,
                                               QAbstractVideoBuffer::GLTextureHandle, &buffer),
                            false, {});
    buffer->failMap = true;
    frame.map();
    QByteArray copy;
    frame.copyFrameData(copy);
    frame.unmap();
    QVERIFY(copy.isEmpty());
    QCOMPARE(frame.bits(), nullptr);
    QCOMPARE(frame.dataSize(), qsizetype(0));
    // The worker's map() must not map a texture frame on its own thread.
    frame.map();
    QCOMPARE(buffer->mapCalls.loadRelaxed(), 1);
}

#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
void TestVideoScannerFrame::needsConversion_data()
{
    QTest::addColumn<F::PixelFormat>("format");
    QTest::addColumn<bool>("needed");
    QTest::newRow("Jpeg") << F::Format_Jpeg << true;
    // Qt 6.4 gives these a byte per sample; the narrowing reads what there is.
    QTest::newRow("YUV420P10") << F::Format_YUV420P10 << true;
    QTest::newRow("Invalid") << F::Format_Invalid << false;
    QTest::newRow("SamplerExternalOES") << F::Format_SamplerExternalOES << false;
    QTest::newRow("YUYV") << F::Format_YUYV << false;
    QTest::newRow("ABGR8888") << F::Format_ABGR8888 << false;
    QTest::newRow("NV12") << F::Format_NV12 << false;
    QTest::newRow("P010") << F::Format_P010 << false;
}

void TestVideoScannerFrame::needsConversion()
{
    QFETCH(F::PixelFormat, format);
    QFETCH(bool, needed);
    const VideoScannerFrame frame(QVideoFrame(QVideoFrameFormat(QSize(4, 4), format)), false, {});
    QCOMPARE(frame.needsConversion(), needed);
}

void TestVideoScannerFrame::convertOnce()
{
    const QVideoFrame video = Common::frame(blank(QSize(61, 9)), Common::Jpeg);
    VideoScannerFrame frame(video, false, {});
    frame.map();
    frame.convertToImage();
    QVERIFY(frame.isConverted());
    const uchar *bits = frame.bits();
    // A grey image of an odd width pads its lines; that is the stride reported.
    QCOMPARE(frame.bytesPerLine(), 64);
    QCOMPARE(frame.dataSize(), qsizetype(64 * 9));
    frame.convertToImage();
    QCOMPARE(frame.bits(), bits);
    QCOMPARE(int(bits[0]), 255);
    frame.unmap();
    QVERIFY(!video.isMapped());
    QCOMPARE(frame.bits(), bits);
}

// Qt warns of an unmap() without its map(): the wrapper unmaps only what it mapped, once.
void TestVideoScannerFrame::unmapWhenNotMapped()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("unmap")));
    const QVideoFrame video = Common::frame(blank(QSize(8, 8)), Common::Y8);
    VideoScannerFrame frame(video, false, {});
    frame.unmap();
    frame.map();
    QVERIFY(video.isMapped());
    frame.unmap();
    QVERIFY(!video.isMapped());
    frame.unmap();
}

#else
void TestVideoScannerFrame::needsConversion_data()
{
    QTest::addColumn<QVideoFrame::PixelFormat>("format");
    QTest::addColumn<bool>("needed");
    QTest::newRow("RGB565") << QVideoFrame::Format_RGB565 << true;
    QTest::newRow("BGR555") << QVideoFrame::Format_BGR555 << true;
    QTest::newRow("BGRA5658") << QVideoFrame::Format_BGRA5658_Premultiplied << true;
    QTest::newRow("Jpeg") << QVideoFrame::Format_Jpeg << true;
    QTest::newRow("User") << QVideoFrame::Format_User << true;
    QTest::newRow("Invalid") << QVideoFrame::Format_Invalid << false;
    QTest::newRow("YUYV") << QVideoFrame::Format_YUYV << false;
    QTest::newRow("ABGR32") << QVideoFrame::Format_ABGR32 << false;
    QTest::newRow("NV12") << QVideoFrame::Format_NV12 << false;
}

void TestVideoScannerFrame::needsConversion()
{
    QFETCH(QVideoFrame::PixelFormat, format);
    QFETCH(bool, needed);
    // The frame is never mapped here: the answer must come without reading pixels, so the buffer's
    // contents don't matter.
    const VideoScannerFrame frame(
        QVideoFrame(new TestBuffer(QByteArray(64, 0), 8), QSize(4, 4), format), false, {});
    QCOMPARE(frame.needsConversion(), needed);
}

void TestVideoScannerFrame::convertOnce()
{
    TestBuffer *buffer = nullptr;
    VideoScannerFrame frame(
        VideoFrames::frame(blank(QSize(61, 9)), QVideoFrame::Format_RGB565, 0, {}, &buffer), false,
        {});
    frame.map();
    frame.convertToImage();
    QVERIFY(frame.isConverted());
    const uchar *bits = frame.bits();
    // A grey image of an odd width pads its lines; that is the stride reported.
    QCOMPARE(frame.bytesPerLine(), 64);
    // QImage aligns its lines to 4 bytes, so 61 grey pixels take 64 bytes, and 9 lines take 576.
    QCOMPARE(frame.dataSize(), qsizetype(64 * 9));
    // A second call has to keep the first image, or pointers already taken from bits() would
    // dangle.
    frame.convertToImage();
    QCOMPARE(frame.bits(), bits);
    // White stays white through the conversion. The cast makes both sides int, as QCOMPARE wants
    // equal types.
    QCOMPARE(int(bits[0]), 255);
    frame.unmap();
    // The image owns its pixels, so they outlast the mapping.
    QCOMPARE(frame.bits(), bits);
}

void TestVideoScannerFrame::unmapWhenNotMapped()
{
    TestBuffer *buffer = nullptr;
    VideoScannerFrame frame(
        VideoFrames::frame(blank(QSize(8, 8)), QVideoFrame::Format_Y8, 0, {}, &buffer), false, {});
    frame.unmap();
    QCOMPARE(buffer->unmapCalls.loadRelaxed(), 0);
    frame.map();
    frame.unmap();
    frame.unmap();
    QCOMPARE(buffer->unmapCalls.loadRelaxed(), 1);
}

#endif

// A frame's copies tell ThreadSanitizer of the hand-over; in every other build they are plain
// copies, with nothing run for it.
void TestVideoScannerFrame::handOverOnlyUnderThreadSanitizer()
{
#ifdef ZOLVAR_HANDOVER_TSAN
    // Here the copy constructor has work to do, so it can't be trivial.
    QVERIFY(!std::is_trivially_copy_constructible_v<HandOver::Mark>);
#else
    QVERIFY(std::is_trivially_copy_constructible_v<HandOver::Mark>);
    QVERIFY(std::is_trivially_copy_assignable_v<HandOver::Mark>);
    // Without data members there is no state for a copy to carry.
    QVERIFY(std::is_empty_v<HandOver::Mark>);
#endif
}

QTEST_MAIN(TestVideoScannerFrame)

#include "tst_videoscannerframe.moc"
