// The decoding worker over real QVideoFrames of every pixel format, each holding a code drawn by
// the library, and over frames that cannot be read. On Qt 5 the frames are in memory or in
// buffers that claim a GL texture (so the filter copies them on the render thread first), and some
// lie about their bytes; on Qt 6 they are frames Qt allocates (its public API takes no buffer of
// the caller's and makes no texture frame), their lines padded as Qt pads them.
#include "filterrun.h"
#include "testframes.h"

#include <videoscanner.h>
#include <videoscannerworker_p.h>
#include <zolvar.h>
#include <zxingreader_p.h>

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <pixelformat_p.h>
#endif

#include <ZXing/ReadBarcode.h>

#include <memory>

using namespace Zolvar;
namespace Common = VideoFrames::Common;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using F = QVideoFrameFormat;
#else
using VideoFrames::TestBuffer;
#endif

namespace {

const QString Text = QStringLiteral("ZOLVAR SCANNER 11");
// Odd width: a converted 8-bit grey image pads its lines to four bytes.
const QSize FrameSize(301, 221);
const QPoint CodeAt(37, 29);

QImage qrPicture(const QString &text = Text)
{
    return VideoFrames::picture(FrameSize, VideoFrames::code(QRCode, text), CodeAt);
}

// Hands @p frame to a scanner's filter the way a video output does, and returns what the worker
// answered. Records the buffer's mapping thread against the render (test) thread.
ScanResult scanThroughFilter(const QVideoFrame &frame, bool bottomToTop = false)
{
    VideoScanner scanner;
    VideoFrames::FilterRun filter(scanner);
    const QVideoFrame output = filter.run(frame, bottomToTop);
    if (!(output == frame)) {
        qWarning("the runnable changed the frame");
        return ScanResult();
    }
    if (!filter.waitForResults(1)) {
        qWarning("no result");
        return ScanResult();
    }
    return filter.results().first();
}

// Scans with a worker of the test's own thread, checking that exactly one result is emitted.
ScanResult scanDirect(VideoScannerWorker &worker, const VideoScannerFrame &frame)
{
    QSignalSpy spy(&worker, &VideoScannerWorker::result);
    worker.slotScanFrame(frame);
    if (spy.count() != 1) {
        qWarning("%d results for one frame", int(spy.count()));
        return ScanResult();
    }
    return spy.first().first().value<ScanResult>();
}

ScanResult scanDirect(const QVideoFrame &frame, Format::BarcodeFormats formats = {},
                      bool flipped = false)
{
    VideoScannerWorker worker;
    return scanDirect(worker, VideoScannerFrame(frame, flipped, formats));
}

} // namespace

class TestVideoScannerWorker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixelFormats_data();
    void pixelFormats();
    void colourOrder_data();
    void colourOrder();
    void boundingRect();
    void flippedSurface_data();
    void flippedSurface();
    void contentTypes();
    void formats_data();
    void formats();
    void readerOptions_data();
    void readerOptions();
    void decodedText();
    void lightOnDark();
    void malformedFrames_data();
    void malformedFrames();
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    void textureFrameFailingToMap_data();
    void textureFrameFailingToMap();
#endif
    void tooFewLinesToMap_data();
    void tooFewLinesToMap();
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// Every pixel format the worker reads, as Qt lays it out: the odd width pads each line.
void TestVideoScannerWorker::pixelFormats_data()
{
    QTest::addColumn<F::PixelFormat>("format");
    for (const PixelFormat::Format format : PixelFormat::listed()) {
        if (PixelFormat::describe(format).reading != PixelFormat::Reading::Unusable) {
            QTest::newRow(VideoFrames::formatName(format).constData()) << format;
        }
    }
}

void TestVideoScannerWorker::pixelFormats()
{
    QFETCH(F::PixelFormat, format);
    const QVideoFrame frame = VideoFrames::sinkFrame(qrPicture(), format);
    if (!frame.isValid() && format == F::Format_YUV420P10) {
        QSKIP("Qt 6.4 allocates a byte per sample of this format: no picture fits (its empty "
              "result is checked in malformedFrames)");
    }
    QVERIFY(frame.isValid());
    const ScanResult result = scanThroughFilter(frame);

    QCOMPARE(result.text(), Text);
    QCOMPARE(result.format(), Format::QRCode);
    // The code's corners lie within the code's image, whatever the format.
    const QRect code(CodeAt, VideoFrames::code(QRCode, Text).size());
    QVERIFY2(code.contains(result.boundingRect()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(result.boundingRect().x())
                            .arg(result.boundingRect().y())
                            .arg(result.boundingRect().width())
                            .arg(result.boundingRect().height())));
    QVERIFY(result.boundingRect().width() > code.width() / 2);
    // The worker let go of the frame.
    QVERIFY(!frame.isMapped());
}

#else
// Every pixel format the worker reads, unpadded and with padded lines, in memory and in a texture.
void TestVideoScannerWorker::pixelFormats_data()
{
    QTest::addColumn<QVideoFrame::PixelFormat>("format");
    QTest::addColumn<QAbstractVideoBuffer::HandleType>("handle");
    QTest::addColumn<int>("padding");

    const QVideoFrame::PixelFormat all[] = {
        QVideoFrame::Format_ARGB32,
        QVideoFrame::Format_ARGB32_Premultiplied,
        QVideoFrame::Format_RGB32,
        QVideoFrame::Format_RGB24,
        QVideoFrame::Format_BGRA32,
        QVideoFrame::Format_BGRA32_Premultiplied,
        QVideoFrame::Format_BGR32,
        QVideoFrame::Format_BGR24,
        QVideoFrame::Format_ABGR32,
        QVideoFrame::Format_AYUV444,
        QVideoFrame::Format_AYUV444_Premultiplied,
        QVideoFrame::Format_YUV444,
        QVideoFrame::Format_UYVY,
        QVideoFrame::Format_YUYV,
        QVideoFrame::Format_YUV420P,
        QVideoFrame::Format_YV12,
        QVideoFrame::Format_NV12,
        QVideoFrame::Format_NV21,
        QVideoFrame::Format_IMC1,
        QVideoFrame::Format_IMC2,
        QVideoFrame::Format_IMC3,
        QVideoFrame::Format_IMC4,
        QVideoFrame::Format_Y8,
        QVideoFrame::Format_YUV422P,
        QVideoFrame::Format_Y16,
        // Converted to grey first.
        QVideoFrame::Format_RGB565,
        QVideoFrame::Format_RGB555,
        QVideoFrame::Format_ARGB8565_Premultiplied,
        QVideoFrame::Format_BGR565,
        QVideoFrame::Format_BGR555,
        QVideoFrame::Format_Jpeg,
    };
    for (const QVideoFrame::PixelFormat format : all) {
        const QByteArray name = VideoFrames::formatName(format);
        const bool jpeg = format == QVideoFrame::Format_Jpeg;
        for (const int padding : {0, 36}) {
            if (jpeg && padding) {
                continue;
            }
            QTest::addRow("%s memory%s", name.constData(), padding ? " padded" : "")
                << format << QAbstractVideoBuffer::NoHandle << padding;
            QTest::addRow("%s texture%s", name.constData(), padding ? " padded" : "")
                << format << QAbstractVideoBuffer::GLTextureHandle << padding;
        }
    }
}

void TestVideoScannerWorker::pixelFormats()
{
    QFETCH(QVideoFrame::PixelFormat, format);
    QFETCH(QAbstractVideoBuffer::HandleType, handle);
    QFETCH(int, padding);

    const QImage picture = qrPicture();
    const int stride =
        padding ? VideoFrames::packedBytesPerLine(format, picture.width()) + padding : 0;
    TestBuffer *buffer = nullptr;
    const QVideoFrame frame = VideoFrames::frame(picture, format, stride, handle, &buffer);
    const ScanResult result = scanThroughFilter(frame);

    QCOMPARE(result.text(), Text);
    QCOMPARE(result.format(), Format::QRCode);
    // The code's corners lie within the code's image, whatever the format.
    const QRect code(CodeAt, VideoFrames::code(QRCode, Text).size());
    QVERIFY2(code.contains(result.boundingRect()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(result.boundingRect().x())
                            .arg(result.boundingRect().y())
                            .arg(result.boundingRect().width())
                            .arg(result.boundingRect().height())));
    QVERIFY(result.boundingRect().width() > code.width() / 2);
    // A texture is read on the render thread only; a memory frame on the worker's.
    QCOMPARE(buffer->mapCalls.loadAcquire(), 1);
    QCOMPARE(buffer->unmapCalls.loadAcquire(), 1);
    const bool onRenderThread = buffer->mappedOn.loadAcquire() == QThread::currentThread();
    QCOMPARE(onRenderThread, handle == QAbstractVideoBuffer::GLTextureHandle);
}

#endif

// Colours whose luminance differs only when each byte is read as the channel it holds: with red
// and green swapped both have the same grey.
void TestVideoScannerWorker::colourOrder_data()
{
    QTest::addColumn<Common::PixelFormat>("format");
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const Common::PixelFormat formats[] = {
        F::Format_ARGB8888, F::Format_BGRA8888, F::Format_ABGR8888, F::Format_RGBA8888,
        F::Format_XRGB8888, F::Format_BGRX8888, F::Format_XBGR8888, F::Format_RGBX8888,
    };
#else
    const Common::PixelFormat formats[] = {
        QVideoFrame::Format_ARGB32, QVideoFrame::Format_RGB32,  QVideoFrame::Format_BGRA32,
        QVideoFrame::Format_BGR32,  QVideoFrame::Format_ABGR32, QVideoFrame::Format_RGB24,
        QVideoFrame::Format_BGR24,
    };
#endif
    for (const Common::PixelFormat format : formats) {
        QTest::newRow(VideoFrames::formatName(format).constData()) << format;
    }
}

void TestVideoScannerWorker::colourOrder()
{
    QFETCH(Common::PixelFormat, format);
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
    barcode->setData(Text);
    barcode->setForegroundColor(QColor(150, 30, 0));
    barcode->setBackgroundColor(QColor(50, 226, 255));
    const QImage code = barcode->toImage(barcode->trueMinimumSize() * 3);
    QImage picture(FrameSize, QImage::Format_ARGB32);
    picture.fill(QColor(50, 226, 255));
    QPainter(&picture).drawImage(CodeAt, code);
    QCOMPARE(qGray(qRgb(150, 30, 0)) + 100 < qGray(qRgb(50, 226, 255)), true);

    VideoScannerWorker worker;
    const VideoScannerFrame frame(Common::frame(picture, format), false, {});
    // Two frames: the second may be the one read inverted, which must not be what finds it.
    QCOMPARE(scanDirect(worker, frame).text(), Text);
}

void TestVideoScannerWorker::boundingRect()
{
    ZXingCompat::Barcode zxing("X", 0, 0, 1, ZXing::BarcodeFormat::QRCode, {});
    zxing.setPosition(ZXing::Position({10, 20}, {110, 22}, {108, 120}, {12, 118}));
    QVERIFY(zxing.isValid());

    const ScanResult upright = ZXingReader::toScanResult(zxing, 480, false);
    QCOMPARE(upright.boundingRect(), QRect(10, 20, 101, 101));
    QCOMPARE(upright.format(), Format::QRCode);
    const ScanResult flipped = ZXingReader::toScanResult(zxing, 480, true);
    QCOMPARE(flipped.boundingRect(), QRect(10, 359, 101, 101));
    // Nothing decoded: the empty result.
    QCOMPARE(ZXingReader::toScanResult(ZXingCompat::Barcode(), 480, true), ScanResult());
}

// A surface whose lines run bottom to top: the picture as the frame holds it is upside down, and
// the rectangle is mirrored back into the picture the viewer sees.
void TestVideoScannerWorker::flippedSurface_data()
{
    QTest::addColumn<bool>("texture");
    QTest::newRow("memory") << false;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QTest::newRow("texture") << true;
#endif
}

void TestVideoScannerWorker::flippedSurface()
{
    QFETCH(bool, texture);
    const QImage picture = qrPicture();
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QVERIFY(!texture);
    const QVideoFrame frame = Common::frame(picture, Common::NV12);
#else
    const QVideoFrame frame = VideoFrames::frame(picture, Common::NV12, 0,
                                                 texture ? QAbstractVideoBuffer::GLTextureHandle
                                                         : QAbstractVideoBuffer::NoHandle);
#endif
    const ScanResult upright = scanThroughFilter(frame, false);
    const ScanResult flipped = scanThroughFilter(frame, true);
    QCOMPARE(upright.text(), Text);
    QCOMPARE(flipped.text(), Text);
    const QRect rect = upright.boundingRect();
    QCOMPARE(flipped.boundingRect(),
             QRect(rect.x(), FrameSize.height() - rect.y() - rect.height(), rect.width(),
                   rect.height()));
    QVERIFY(flipped.boundingRect() != rect);
}

void TestVideoScannerWorker::contentTypes()
{
    const ScanResult text = scanDirect(Common::frame(qrPicture(), Common::RGB32));
    QVERIFY(text.hasText());
    QVERIFY(!text.hasBinaryData());

    // Bytes that are no text in any encoding ZXing guesses: binary content, raw bytes kept.
    const QByteArray bytes("\x80\xff\x00\x01zolvar\xfe", 11);
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
    barcode->setData(bytes);
    const QImage code = barcode->toImage(barcode->trueMinimumSize() * 3);
    const ScanResult binary =
        scanDirect(Common::frame(VideoFrames::picture(FrameSize, code, CodeAt), Common::Y8));
    QVERIFY(binary.hasBinaryData());
    QVERIFY(!binary.hasText());
    QCOMPARE(binary.binaryData(), bytes);
}

// The reader options travel with the frame: Code 39 in full-ASCII mode, EAN add-ons.
void TestVideoScannerWorker::readerOptions_data()
{
    QTest::addColumn<QImage>("code");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("expected"); // empty: nothing found
    const QImage code39 = VideoFrames::code(Code39, QStringLiteral("+H+E+L+L+O"));
    QTest::newRow("Code 39") << code39 << 0 << QStringLiteral("+H+E+L+L+O");
    QTest::newRow("Code 39 extended")
        << code39 << int(ImageScanOption::Code39Extended) << QStringLiteral("hello");
    const QString digits = QStringLiteral("4006381333931");
    const QImage five = VideoFrames::eanWithAddOn(digits, QStringLiteral("52495"));
    const QImage two = VideoFrames::eanWithAddOn(digits, QStringLiteral("07"));
    const QImage plain = VideoFrames::code(EAN13, digits);
    QTest::newRow("add-on ignored") << five << 0 << digits;
    QTest::newRow("5-digit add-on read")
        << five << int(ImageScanOption::EanAddOnRead) << digits + QStringLiteral(" 52495");
    QTest::newRow("2-digit add-on required")
        << two << int(ImageScanOption::EanAddOnRequire) << digits + QStringLiteral(" 07");
    QTest::newRow("no add-on read") << plain << int(ImageScanOption::EanAddOnRead) << digits;
    QTest::newRow("no add-on required")
        << plain << int(ImageScanOption::EanAddOnRequire) << QString();
}

void TestVideoScannerWorker::readerOptions()
{
    QFETCH(QImage, code);
    QFETCH(int, options);
    QFETCH(QString, expected);
    const QImage picture = VideoFrames::picture(code.size() + QSize(80, 80), code, {40, 40});
    const VideoScannerFrame frame(Common::frame(picture, Common::NV12), false, {},
                                  ImageScanOptions(options));
    QCOMPARE(frame.options(), ImageScanOptions(options));
    VideoScannerWorker worker;
    const ScanResult result = scanDirect(worker, frame);
    QCOMPARE(result.text(), expected);
    QCOMPARE(result.reader(), expected.isEmpty() ? QString() : QStringLiteral("ZXing"));
}

// Shift_JIS in Kanji mode with bytes that are no text beside it (ZXing's content type Mixed): the
// bytes as the content, ZXing's text as the decoded text.
void TestVideoScannerWorker::decodedText()
{
    const QByteArray shiftJis("\x93\xfa\x96\x7b\x8c\xea");
    const QByteArray tail("z\x00", 2);
    const QImage code = VideoFrames::qrSegments({{QR_MODE_KANJI, shiftJis}, {QR_MODE_8, tail}}, 3);
    QVERIFY(!code.isNull());
    const ScanResult result =
        scanDirect(Common::frame(VideoFrames::picture(FrameSize, code, CodeAt), Common::Y8));
    QVERIFY(result.hasBinaryData());
    QCOMPARE(result.binaryData(), shiftJis + tail);
    QCOMPARE(result.decodedText(),
             QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9ez") + QChar(0));
    QCOMPARE(result.reader(), QStringLiteral("ZXing"));
}

void TestVideoScannerWorker::formats_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<Format::BarcodeFormat>("found");

    QTest::newRow("QR, all") << int(QRCode) << Format::BarcodeFormats() << Format::QRCode;
    QTest::newRow("QR, QR only") << int(QRCode) << Format::BarcodeFormats(Format::QRCode)
                                 << Format::QRCode;
    QTest::newRow("QR, Data Matrix only")
        << int(QRCode) << Format::BarcodeFormats(Format::DataMatrix) << Format::NoFormat;
    QTest::newRow("QR, linear only")
        << int(QRCode) << (Format::Code128 | Format::Code39 | Format::EAN13) << Format::NoFormat;
    QTest::newRow("Code 128, all") << int(Code128) << Format::BarcodeFormats() << Format::Code128;
    QTest::newRow("Code 128, QR and Data Matrix")
        << int(Code128) << (Format::QRCode | Format::DataMatrix) << Format::NoFormat;
    QTest::newRow("Data Matrix, QR and Data Matrix")
        << int(DataMatrix) << (Format::QRCode | Format::DataMatrix) << Format::DataMatrix;
    QTest::newRow("Code 39, Code 39")
        << int(Code39) << Format::BarcodeFormats(Format::Code39) << Format::Code39;
}

void TestVideoScannerWorker::formats()
{
    QFETCH(int, type);
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(Format::BarcodeFormat, found);

    // ZXing 1.4 finds a Data Matrix among other pixels only when its modules are large.
    const bool linear = type == Code128 || type == Code39;
    const QImage picture =
        VideoFrames::picture(QSize(640, 400), VideoFrames::code(type, Text, linear ? 2 : 6),
                             linear ? QPoint(37, 100) : QPoint(200, 100));
    VideoScannerWorker worker;
    const VideoScannerFrame frame(Common::frame(picture, Common::YUV420P), false, formats);
    const ScanResult result = scanDirect(worker, frame);
    QCOMPARE(result.format(), found);
    QCOMPARE(result.text(), found == Format::NoFormat ? QString() : Text);
}

// A red code on dark blue, as the gallery draws it: the plain read does not find it, the worker's
// inverted retry does, within two frames.
void TestVideoScannerWorker::lightOnDark()
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
    barcode->setData(Text);
    barcode->setForegroundColor(Qt::red);
    barcode->setBackgroundColor(Qt::darkBlue);
    // The contrast is low: larger modules than the other tests use.
    const QImage code = barcode->toImage(barcode->trueMinimumSize() * 4);
    QImage picture(FrameSize * 2, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
    QPainter(&picture).drawImage(CodeAt, code);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const ZXing::ImageView view(rgb.constBits(), rgb.width(), rgb.height(), ZXing::ImageFormat::RGB,
                                rgb.bytesPerLine());
    QVERIFY(!ZXing::ReadBarcode(view, ZXingReader::decodeHints({})).isValid());
    QCOMPARE(QString::fromStdString(
                 ZXingReader::readInverted(view, ZXingReader::decodeHints({})).text()),
             Text);

    // Read in place, from the luminance plane, and converted to grey first (Qt 6 converts JPEG
    // only).
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const Common::PixelFormat converted = Common::Jpeg;
#else
    const Common::PixelFormat converted = QVideoFrame::Format_RGB565;
#endif
    for (const Common::PixelFormat format : {Common::RGB32, Common::NV12, converted}) {
        VideoScannerWorker worker;
        // A blank frame first, so that the light-on-dark frames meet the retry in either phase.
        scanDirect(
            worker,
            VideoScannerFrame(Common::frame(VideoFrames::picture(FrameSize * 2, {}, {}), format),
                              false, {}));
        const VideoScannerFrame frame(Common::frame(picture, format), false, {});
        const ScanResult first = scanDirect(worker, frame);
        const ScanResult second = scanDirect(worker, frame);
        QVERIFY2(first.text() == Text || second.text() == Text,
                 VideoFrames::formatName(format).constData());
    }
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// Frames that cannot hold what they claim: one empty result each, no read past the bytes (the
// sanitizer build checks that), no crash. Qt 6 lays out the bytes of the frames it allocates
// itself; frames that misstate them are Qt 5's alone.
void TestVideoScannerWorker::malformedFrames_data()
{
    QTest::addColumn<QVideoFrame>("frame");
    QTest::newRow("no buffer") << QVideoFrame();
    QTest::newRow("zero size") << QVideoFrame(QVideoFrameFormat(QSize(0, 0), F::Format_BGRX8888));
    QTest::newRow("negative size")
        << QVideoFrame(QVideoFrameFormat(QSize(-301, -221), F::Format_BGRX8888));
    QTest::newRow("invalid format") << QVideoFrame(QVideoFrameFormat(FrameSize, F::Format_Invalid));
    QTest::newRow("texture-only format")
        << QVideoFrame(QVideoFrameFormat(FrameSize, F::Format_SamplerExternalOES));
    // Qt 6.4 allocates a byte per 16-bit sample: the plane is half what the format takes.
    QTest::newRow("YUV420P10 as Qt allocates it")
        << QVideoFrame(QVideoFrameFormat(FrameSize, F::Format_YUV420P10));
    const QVideoFrame garbage =
        VideoFrames::rawFrame(F::Format_Jpeg, FrameSize, QByteArray(1204 * 221, 'j'), 1204);
    QVERIFY(garbage.isValid());
    QTest::newRow("JPEG of garbage") << garbage;
    // Found by fuzz_scanner: ZXing 1.4's Aztec detector throws std::out_of_range on this frame.
    QByteArray stripes;
    for (const char *line : {".#.#.#.#", ".#.#.#.#", ".#.#.#.#", ".#.#.#.#", "#.......", "....##..",
                             "......#.", "........"}) {
        for (const char *c = line; *c; ++c) {
            stripes.append(*c == '#' ? char(0xff) : char(0));
        }
    }
    const QVideoFrame throwing = VideoFrames::rawFrame(F::Format_Y8, QSize(8, 8), stripes, 8);
    QVERIFY(throwing.isValid());
    QTest::newRow("8 x 8 that makes ZXing throw") << throwing;
}

#else
// Frames whose bytes do not match what they claim: one empty result each, no read past the bytes
// (the sanitizer build checks that), no crash.
void TestVideoScannerWorker::malformedFrames_data()
{
    QTest::addColumn<QVideoFrame>("frame");

    const QImage picture = qrPicture();
    auto shortened = [&](QVideoFrame::PixelFormat format, int missing, int stride = 0) {
        TestBuffer *buffer = nullptr;
        const QVideoFrame frame = VideoFrames::frame(picture, format, stride, {}, &buffer);
        buffer->reportedBytes =
            int(VideoFrames::frameBytes(picture, format, stride).size()) - missing;
        return frame;
    };
    const int rgbBytes = VideoFrames::packedBytesPerLine(QVideoFrame::Format_RGB32, 301) * 221;
    QTest::newRow("RGB32 one byte short") << shortened(QVideoFrame::Format_RGB32, 1);
    QTest::newRow("RGB32 half its bytes") << shortened(QVideoFrame::Format_RGB32, rgbBytes / 2);
    QTest::newRow("RGB32 padded, last line short")
        << shortened(QVideoFrame::Format_RGB32, 1300, 1300);
    QTest::newRow("UYVY one byte short") << shortened(QVideoFrame::Format_UYVY, 1);
    QTest::newRow("Y16 one byte short") << shortened(QVideoFrame::Format_Y16, 1);
    QTest::newRow("AYUV444 three bytes short") << shortened(QVideoFrame::Format_AYUV444, 3);
    // The luminance plane of a planar frame is all that is read; half of it is missing here.
    QTest::newRow("NV12 half a plane")
        << shortened(QVideoFrame::Format_NV12, 301 * 221 + 301 * 110);
    QTest::newRow("RGB32 no bytes") << shortened(QVideoFrame::Format_RGB32, rgbBytes);

    auto withBuffer = [](const QByteArray &bytes, int stride, const QSize &size,
                         QVideoFrame::PixelFormat format, bool failMap = false) {
        auto *buffer = new TestBuffer(bytes, stride);
        buffer->failMap = failMap;
        return QVideoFrame(buffer, size, format);
    };
    const QByteArray rgb = VideoFrames::frameBytes(picture, QVideoFrame::Format_RGB32);
    QTest::newRow("zero size") << withBuffer(rgb, 1204, QSize(0, 0), QVideoFrame::Format_RGB32);
    QTest::newRow("zero width") << withBuffer(rgb, 1204, QSize(0, 221), QVideoFrame::Format_RGB32);
    QTest::newRow("negative size")
        << withBuffer(rgb, 1204, QSize(-301, -221), QVideoFrame::Format_RGB32);
    QTest::newRow("huge size") << withBuffer(rgb, 1204, QSize(100000, 100000),
                                             QVideoFrame::Format_RGB32);
    QTest::newRow("stride shorter than a line")
        << withBuffer(rgb, 600, QSize(301, 221), QVideoFrame::Format_RGB32);
    QTest::newRow("negative stride")
        << withBuffer(rgb, -1204, QSize(301, 221), QVideoFrame::Format_RGB32);
    QTest::newRow("invalid format")
        << withBuffer(rgb, 1204, QSize(301, 221), QVideoFrame::Format_Invalid);
    QTest::newRow("failed mapping")
        << withBuffer(rgb, 1204, QSize(301, 221), QVideoFrame::Format_RGB32, true);
    QTest::newRow("failed mapping, converted format")
        << withBuffer(rgb, 602, QSize(301, 221), QVideoFrame::Format_RGB565, true);
    QTest::newRow("no buffer") << QVideoFrame();
    QTest::newRow("camera raw") << withBuffer(rgb, 1204, QSize(301, 221),
                                              QVideoFrame::Format_CameraRaw);
    QTest::newRow("user format") << withBuffer(rgb, 1204, QSize(301, 221),
                                               QVideoFrame::Format_User);
    QTest::newRow("JPEG of garbage")
        << withBuffer(QByteArray(5000, 'j'), 0, QSize(301, 221), QVideoFrame::Format_Jpeg);
    // Found by fuzz_scanner: ZXing 1.4's Aztec detector throws std::out_of_range on this frame.
    QByteArray stripes;
    for (const char *line : {".#.#.#.#", ".#.#.#.#", ".#.#.#.#", ".#.#.#.#", "#.......", "....##..",
                             "......#.", "........"}) {
        for (const char *c = line; *c; ++c) {
            stripes.append(*c == '#' ? char(0xff) : char(0));
        }
    }
    QTest::newRow("8 x 8 that makes ZXing throw")
        << withBuffer(stripes, 8, QSize(8, 8), QVideoFrame::Format_Y8);
    QTest::newRow("RGB565 too few bytes")
        << withBuffer(rgb.left(602 * 100), 602, QSize(301, 221), QVideoFrame::Format_RGB565);
}

#endif

void TestVideoScannerWorker::malformedFrames()
{
    QFETCH(QVideoFrame, frame);
    const ScanResult result = scanDirect(frame);
    QCOMPARE(result, ScanResult());
    QVERIFY(!result.hasContent());
    QCOMPARE(result.format(), Format::NoFormat);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// A texture frame that cannot be read on the render thread: nothing is copied, the worker never
// maps it on its own thread (no GL context there), and one empty result still comes back.
void TestVideoScannerWorker::textureFrameFailingToMap_data()
{
    QTest::addColumn<QVideoFrame::PixelFormat>("format");
    QTest::addColumn<bool>("failMap");
    QTest::newRow("RGB32 failing to map") << QVideoFrame::Format_RGB32 << true;
    QTest::newRow("NV12 failing to map") << QVideoFrame::Format_NV12 << true;
    QTest::newRow("RGB565 failing to map") << QVideoFrame::Format_RGB565 << true;
    QTest::newRow("RGB32 short mapping") << QVideoFrame::Format_RGB32 << false;
    QTest::newRow("NV12 short mapping") << QVideoFrame::Format_NV12 << false;
}

void TestVideoScannerWorker::textureFrameFailingToMap()
{
    QFETCH(QVideoFrame::PixelFormat, format);
    QFETCH(bool, failMap);
    TestBuffer *buffer = nullptr;
    const QVideoFrame frame =
        VideoFrames::frame(qrPicture(), format, 0, QAbstractVideoBuffer::GLTextureHandle, &buffer);
    buffer->failMap = failMap;
    buffer->reportedBytes = failMap ? -1 : 1000;
    QCOMPARE(scanThroughFilter(frame), ScanResult());
    QVERIFY(buffer->mapCalls.loadAcquire() >= 1);
    QCOMPARE(buffer->mappedOn.loadAcquire(), QThread::currentThread());
}

#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// Qt divides by the height of the chroma planes when it maps a planar frame: frames with too few
// lines for them are never mapped (found by fuzz_scanner) and give one empty result. (Qt 6 makes
// no frame without lines.)
void TestVideoScannerWorker::tooFewLinesToMap_data()
{
    QTest::addColumn<F::PixelFormat>("format");
    for (const F::PixelFormat format : {F::Format_YUV420P, F::Format_YV12, F::Format_NV12,
                                        F::Format_NV21, F::Format_P010, F::Format_IMC1}) {
        QTest::addRow("%s one line", VideoFrames::formatName(format).constData()) << format;
    }
}

void TestVideoScannerWorker::tooFewLinesToMap()
{
    QFETCH(F::PixelFormat, format);
    const QVideoFrame frame {QVideoFrameFormat(QSize(320, 1), format)};
    QVERIFY(frame.isValid());
    QCOMPARE(scanThroughFilter(frame), ScanResult());
}

#else
// Qt divides by the height of the chroma planes when it maps a planar frame: frames with too few
// lines for them are never mapped (found by fuzz_scanner), in memory or in a texture, and give
// one empty result.
void TestVideoScannerWorker::tooFewLinesToMap_data()
{
    QTest::addColumn<QVideoFrame::PixelFormat>("format");
    QTest::addColumn<int>("height");
    QTest::addColumn<QAbstractVideoBuffer::HandleType>("handle");
    for (const auto handle :
         {QAbstractVideoBuffer::NoHandle, QAbstractVideoBuffer::GLTextureHandle}) {
        const char *where = handle == QAbstractVideoBuffer::NoHandle ? "memory" : "texture";
        QTest::addRow("YUV420P one line, %s", where) << QVideoFrame::Format_YUV420P << 1 << handle;
        QTest::addRow("YV12 one line, %s", where) << QVideoFrame::Format_YV12 << 1 << handle;
        QTest::addRow("YUV422P no lines, %s", where) << QVideoFrame::Format_YUV422P << 0 << handle;
        QTest::addRow("NV12 negative height, %s", where)
            << QVideoFrame::Format_NV12 << -2 << handle;
    }
}

void TestVideoScannerWorker::tooFewLinesToMap()
{
    QFETCH(QVideoFrame::PixelFormat, format);
    QFETCH(int, height);
    QFETCH(QAbstractVideoBuffer::HandleType, handle);
    auto *buffer = new TestBuffer(QByteArray(640, char(0x80)), 320, handle);
    const QVideoFrame frame(buffer, QSize(320, height), format);
    QCOMPARE(scanThroughFilter(frame), ScanResult());
    QCOMPARE(buffer->mapCalls.loadAcquire(), 0);
}

#endif

QTEST_MAIN(TestVideoScannerWorker)

#include "tst_videoscannerworker.moc"
