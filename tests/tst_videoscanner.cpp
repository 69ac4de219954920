// The scanner: which frames it hands to the worker, and the signals it emits for the results,
// driven the way a video output drives it (Qt 5: its filter's runnable, the test thread playing
// the render thread; Qt 6: a video sink it watches).
#include "filterrun.h"
#include "testframes.h"

#include <videoscanner_p.h>
#include <zolvar.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <thread>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QRandomGenerator>
#include <QVideoSink>
#else
#include <QVideoSurfaceFormat>
#endif

using namespace Zolvar;
namespace Common = VideoFrames::Common;

namespace {

const QSize FrameSize(640, 360);

QVideoFrame codeFrame(int type, const QString &text, const QPoint &at)
{
    const bool linear = type == Code128 || type == Code39;
    return Common::frame(
        VideoFrames::picture(FrameSize, VideoFrames::code(type, text, linear ? 2 : 4), at),
        Common::NV12);
}

QVideoFrame blankFrame()
{
    return Common::frame(VideoFrames::picture(FrameSize, {}, {}), Common::NV12);
}

// A scanner fed as a video output feeds it, counting the worker's results as the scanner's
// thread sees them.
struct Fixture
{
    VideoScanner scanner;
    // Its connection to the worker follows the scanner's own: the scanner has handled each
    // result before it is counted.
    VideoFrames::FilterRun filter {scanner};
    QSignalSpy changed {&scanner, &VideoScanner::resultChanged};
    QSignalSpy contentChanged {&scanner, &VideoScanner::resultContentChanged};

    int delivered() const { return int(filter.results().size()); }

    QVideoFrame run(const QVideoFrame &frame) { return filter.run(frame); }

    // Runs @p frame and waits for its result.
    bool scan(const QVideoFrame &frame)
    {
        const int before = delivered();
        run(frame);
        return filter.waitForResults(before + 1);
    }

    static QStringList texts(const QSignalSpy &spy)
    {
        QStringList texts;
        for (const QList<QVariant> &arguments : spy) {
            texts.append(arguments.first().value<ScanResult>().text());
        }
        return texts;
    }
};

} // namespace

class TestVideoScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialState();
    void signalSequence();
    void sameContentOtherFormat();
    void secondFrameDropped();
    void invalidFrameNotInFlight();
    void setFormats();
    void formatsRestrictScanning();
    void readerSettings();
    void readerSettingsReachWorker_data();
    void readerSettingsReachWorker();
    void destructorWaitsForDecoding();
    void workerThreadName();
};

void TestVideoScanner::initialState()
{
    VideoScanner scanner;
    QCOMPARE(scanner.result(), ScanResult());
    QCOMPARE(scanner.formats(), Format::BarcodeFormats());
    const QMetaProperty formats =
        scanner.metaObject()->property(scanner.metaObject()->indexOfProperty("formats"));
    // The property is of the registered flags type (Qt 6 names it by its template).
    QCOMPARE(formats.userType(), qMetaTypeId<Format::BarcodeFormats>());
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCOMPARE(formats.typeName(), "Zolvar::Format::BarcodeFormats");
#endif
}

// Blank start, a code appears, moves, leaves, comes back.
void TestVideoScanner::signalSequence()
{
    Fixture f;
    const QString a = QStringLiteral("FIRST CODE");
    for (int i = 0; i < 2; ++i) {
        QVERIFY(f.scan(blankFrame()));
    }
    QCOMPARE(f.changed.count(), 0);
    QCOMPARE(f.contentChanged.count(), 0);

    QVERIFY(f.scan(codeFrame(QRCode, a, QPoint(40, 40))));
    QCOMPARE(Fixture::texts(f.changed), QStringList {a});
    QCOMPARE(Fixture::texts(f.contentChanged), QStringList {a});
    const QRect first = f.scanner.result().boundingRect();
    QCOMPARE(f.changed.last().first().value<ScanResult>(), f.scanner.result());

    // The same picture again: nothing changes.
    QVERIFY(f.scan(codeFrame(QRCode, a, QPoint(40, 40))));
    QCOMPARE(f.changed.count(), 1);

    // Moved: the result changes, the content does not.
    QVERIFY(f.scan(codeFrame(QRCode, a, QPoint(300, 120))));
    QCOMPARE(f.changed.count(), 2);
    QCOMPARE(f.contentChanged.count(), 1);
    QVERIFY(f.scanner.result().boundingRect() != first);
    QCOMPARE(f.scanner.result().boundingRect().translated(-260, -80), first);

    // Gone: both, with the empty result.
    QVERIFY(f.scan(blankFrame()));
    QCOMPARE(Fixture::texts(f.changed), (QStringList {a, a, QString()}));
    QCOMPARE(Fixture::texts(f.contentChanged), (QStringList {a, QString()}));
    QCOMPARE(f.contentChanged.last().first().value<ScanResult>(), ScanResult());
    QVERIFY(f.scan(blankFrame()));
    QCOMPARE(f.changed.count(), 3);

    // Back: both again.
    QVERIFY(f.scan(codeFrame(QRCode, a, QPoint(40, 40))));
    QCOMPARE(Fixture::texts(f.changed), (QStringList {a, a, QString(), a}));
    QCOMPARE(Fixture::texts(f.contentChanged), (QStringList {a, QString(), a}));
}

void TestVideoScanner::sameContentOtherFormat()
{
    Fixture f;
    const QString text = QStringLiteral("ZOLVAR");
    QVERIFY(f.scan(codeFrame(QRCode, text, QPoint(40, 40))));
    QVERIFY(f.scan(codeFrame(Code128, text, QPoint(40, 40))));
    QCOMPARE(f.changed.count(), 2);
    QCOMPARE(f.changed.last().first().value<ScanResult>().format(), Format::Code128);
    QCOMPARE(f.contentChanged.count(), 1);
    QCOMPARE(f.contentChanged.first().first().value<ScanResult>().format(), Format::QRCode);
}

// While a frame is in flight the next one is dropped; the frames pass through unchanged.
void TestVideoScanner::secondFrameDropped()
{
    Fixture f;
    const QVideoFrame first = codeFrame(QRCode, QStringLiteral("FIRST"), QPoint(40, 40));
    const QVideoFrame second = codeFrame(QRCode, QStringLiteral("SECOND"), QPoint(40, 40));
    // No event loop runs between the two: the first result cannot have arrived.
    QVERIFY(f.run(first) == first);
    QVERIFY(f.run(second) == second);
    QVERIFY(QTest::qWaitFor([&] { return f.delivered() == 1; }));
    // A blank frame is accepted after the result; had the second been queued, it would come first.
    QVERIFY(f.scan(blankFrame()));
    QCOMPARE(f.delivered(), 2);
    QCOMPARE(Fixture::texts(f.contentChanged), (QStringList {QStringLiteral("FIRST"), QString()}));
    // Accepted again after that result.
    QVERIFY(f.scan(second));
    QCOMPARE(f.scanner.result().text(), QStringLiteral("SECOND"));
}

void TestVideoScanner::invalidFrameNotInFlight()
{
    Fixture f;
    const QVideoFrame invalid;
    QVERIFY(f.run(invalid) == invalid);
    // Not counted as in flight: the next frame is accepted at once.
    QVERIFY(f.scan(codeFrame(QRCode, QStringLiteral("AFTER"), QPoint(40, 40))));
    QCOMPARE(f.delivered(), 1);
    QCOMPARE(f.scanner.result().text(), QStringLiteral("AFTER"));
}

void TestVideoScanner::setFormats()
{
    VideoScanner scanner;
    QSignalSpy spy(&scanner, &VideoScanner::formatsChanged);
    scanner.setFormats({});
    QCOMPARE(spy.count(), 0);
    scanner.setFormats(Format::QRCode | Format::DataMatrix);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(scanner.formats(), Format::QRCode | Format::DataMatrix);
    scanner.setFormats(Format::DataMatrix | Format::QRCode);
    QCOMPARE(spy.count(), 1);
    QVERIFY(
        scanner.setProperty("formats", QVariant::fromValue(Format::BarcodeFormats(Format::EAN13))));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(scanner.formats(), Format::BarcodeFormats(Format::EAN13));
}

void TestVideoScanner::formatsRestrictScanning()
{
    Fixture f;
    f.scanner.setFormats(Format::QRCode | Format::DataMatrix);
    QVERIFY(f.scan(codeFrame(Code128, QStringLiteral("LINEAR"), QPoint(40, 40))));
    QCOMPARE(f.changed.count(), 0);
    QVERIFY(f.scan(codeFrame(QRCode, QStringLiteral("MATRIX"), QPoint(40, 40))));
    QCOMPARE(f.scanner.result().text(), QStringLiteral("MATRIX"));
    f.scanner.setFormats(Format::Code128);
    QVERIFY(f.scan(codeFrame(QRCode, QStringLiteral("MATRIX"), QPoint(40, 40))));
    QCOMPARE(f.scanner.result(), ScanResult());
    QVERIFY(f.scan(codeFrame(Code128, QStringLiteral("LINEAR"), QPoint(40, 40))));
    QCOMPARE(f.scanner.result().format(), Format::Code128);
}

// The reader settings: off and IgnoreAddOn at first, each change announced once, the same value
// not at all, through the meta-object too; an add-on value outside the enumeration is refused.
void TestVideoScanner::readerSettings()
{
    VideoScanner scanner;
    QCOMPARE(scanner.code39Extended(), false);
    QCOMPARE(scanner.eanAddOn(), VideoScanner::IgnoreAddOn);
    QCOMPARE(scanner.secondReader(), false);
    QSignalSpy code39(&scanner, &VideoScanner::code39ExtendedChanged);
    QSignalSpy addOn(&scanner, &VideoScanner::eanAddOnChanged);
    QSignalSpy second(&scanner, &VideoScanner::secondReaderChanged);

    scanner.setCode39Extended(false);
    scanner.setEanAddOn(VideoScanner::IgnoreAddOn);
    scanner.setSecondReader(false);
    QCOMPARE(code39.count() + addOn.count() + second.count(), 0);

    scanner.setCode39Extended(true);
    scanner.setCode39Extended(true);
    QCOMPARE(code39.count(), 1);
    scanner.setEanAddOn(VideoScanner::RequireAddOn);
    scanner.setEanAddOn(VideoScanner::RequireAddOn);
    QCOMPARE(addOn.count(), 1);
    scanner.setEanAddOn(VideoScanner::EanAddOn(3));
    scanner.setEanAddOn(VideoScanner::EanAddOn(-1));
    QCOMPARE(scanner.eanAddOn(), VideoScanner::RequireAddOn);
    QCOMPARE(addOn.count(), 1);
    QVERIFY(scanner.setProperty("eanAddOn", int(VideoScanner::ReadAddOn)));
    QCOMPARE(scanner.eanAddOn(), VideoScanner::ReadAddOn);
    QCOMPARE(addOn.count(), 2);
    QVERIFY(scanner.setProperty("secondReader", true));
    QCOMPARE(scanner.secondReader(), true);
    QCOMPARE(second.count(), 1);
    QCOMPARE(code39.count(), 1);

    // The settings reach a frame as the reader options the worker reads.
    const VideoScannerPrivate *d = VideoScannerPrivate::get(&scanner);
    QCOMPARE(d->readerOptions(),
             ImageScanOption::Code39Extended | ImageScanOption::EanAddOnRead
                 | ImageScanOption::SecondReader);
    scanner.setEanAddOn(VideoScanner::RequireAddOn);
    scanner.setCode39Extended(false);
    scanner.setSecondReader(false);
    QCOMPARE(d->readerOptions(), ImageScanOptions(ImageScanOption::EanAddOnRequire));
}

// What the worker reads follows the settings, from the next frame on.
void TestVideoScanner::readerSettingsReachWorker_data()
{
    QTest::addColumn<QImage>("code");
    QTest::addColumn<bool>("code39Extended");
    QTest::addColumn<int>("eanAddOn");
    QTest::addColumn<QString>("expected");
    const QImage code39 = VideoFrames::code(Code39, QStringLiteral("+H+E+L+L+O"), 2);
    QTest::newRow("Code 39") << code39 << false << 0 << QStringLiteral("+H+E+L+L+O");
    QTest::newRow("Code 39 extended") << code39 << true << 0 << QStringLiteral("hello");
    const QString digits = QStringLiteral("4006381333931");
    const QImage withAddOn = VideoFrames::eanWithAddOn(digits, QStringLiteral("12"), 2);
    const QImage plain = VideoFrames::code(EAN13, digits, 2);
    QTest::newRow("add-on ignored")
        << withAddOn << false << int(VideoScanner::IgnoreAddOn) << digits;
    QTest::newRow("add-on read") << withAddOn << false << int(VideoScanner::ReadAddOn)
                                 << digits + QStringLiteral(" 12");
    QTest::newRow("add-on required")
        << withAddOn << false << int(VideoScanner::RequireAddOn) << digits + QStringLiteral(" 12");
    QTest::newRow("none, add-on required")
        << plain << false << int(VideoScanner::RequireAddOn) << QString();
}

void TestVideoScanner::readerSettingsReachWorker()
{
    QFETCH(QImage, code);
    QFETCH(bool, code39Extended);
    QFETCH(int, eanAddOn);
    QFETCH(QString, expected);
    Fixture f;
    f.scanner.setCode39Extended(code39Extended);
    f.scanner.setEanAddOn(VideoScanner::EanAddOn(eanAddOn));
    QVERIFY(f.scan(Common::frame(VideoFrames::picture(FrameSize, code, {30, 40}), Common::NV12)));
    QCOMPARE(f.scanner.result().text(), expected);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// The destructor returns only when the frame being decoded is done, and no signal follows. Qt 6's
// frames cannot hold the worker in map(): a frame of noise at a size that keeps the reader busy
// for a while is being decoded when the scanner goes.
void TestVideoScanner::destructorWaitsForDecoding()
{
    QImage noise(2400, 1800, QImage::Format_Grayscale8);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        uchar *line = noise.scanLine(y);
        for (int x = 0; x < noise.width(); ++x) {
            line[x] = uchar(random.bounded(256));
        }
    }
    const QVideoFrame frame = Common::frame(noise, Common::Y8);

    int emitted = 0;
    QObject context;
    QVideoSink sink;
    auto scanner = std::make_unique<VideoScanner>();
    connect(scanner.get(), &VideoScanner::resultChanged, &context, [&] { ++emitted; });
    connect(scanner.get(), &VideoScanner::resultContentChanged, &context, [&] { ++emitted; });
    scanner->setVideoSink(&sink);
    sink.setVideoFrame(frame);
    QVERIFY(VideoScannerPrivate::get(scanner.get())->m_workerBusy.load());
    scanner.reset();
    // The worker let go of the frame before the destructor returned.
    QVERIFY(!frame.isMapped());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(emitted, 0);
}

#else
// The destructor returns only when the frame being decoded is done, and no signal follows.
void TestVideoScanner::destructorWaitsForDecoding()
{
    QSemaphore entered, release;
    VideoFrames::TestBuffer *buffer = nullptr;
    const QVideoFrame frame = VideoFrames::frame(
        VideoFrames::picture(FrameSize, VideoFrames::code(QRCode, QStringLiteral("LATE")),
                             {40, 40}),
        QVideoFrame::Format_NV12, 0, QAbstractVideoBuffer::NoHandle, &buffer);
    buffer->mapEntered = &entered;
    buffer->mapRelease = &release;

    int emitted = 0;
    QObject context;
    auto scanner = std::make_unique<VideoScanner>();
    connect(scanner.get(), &VideoScanner::resultChanged, &context, [&] { ++emitted; });
    std::unique_ptr<QVideoFilterRunnable> runnable(scanner->createFilterRunnable());
    QVideoFrame input = frame;
    runnable->run(&input, QVideoSurfaceFormat(frame.size(), frame.pixelFormat()), {});
    // The worker is inside map() now, holding the frame.
    entered.acquire();
    std::thread releaser([&] {
        QThread::msleep(200);
        release.release();
    });
    scanner.reset();
    // The frame was finished (mapped and unmapped) before the destructor returned.
    QCOMPARE(buffer->unmapCalls.loadAcquire(), 1);
    releaser.join();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(emitted, 0);
}

#endif

void TestVideoScanner::workerThreadName()
{
    VideoScanner scanner;
    QCOMPARE(VideoScannerPrivate::get(&scanner)->m_worker.thread()->objectName(),
             QStringLiteral("Zolvar Barcode Scanner Worker"));
    QVERIFY(VideoScannerPrivate::get(&scanner)->m_worker.thread()->isRunning());
}

QTEST_MAIN(TestVideoScanner)

#include "tst_videoscanner.moc"
