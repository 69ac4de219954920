// The scanner fed by a QVideoSink (Qt 6): real frames that Qt allocates, in every pixel format
// of the table, handed over as a video output or a capture session hands them over, on the
// test's thread and on others.
#include "sinkframes.h"

#include <handover_p.h>
#include <pixelformat_p.h>
#include <videoscanner_p.h>
#include <zolvar.h>

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QVideoSink>
#include <QtTest>

#include <memory>
#include <thread>

using namespace Zolvar;
using PixelFormat::Reading;
using F = QVideoFrameFormat;

namespace {

const QSize FrameSize(320, 240);
const QPoint CodeAt(60, 40);

QImage qrPicture(const QString &text, const QPoint &at = CodeAt)
{
    return VideoFrames::picture(FrameSize, VideoFrames::code(QRCode, text, 4), at);
}

QImage blankPicture()
{
    return VideoFrames::picture(FrameSize, {}, {});
}

// A scanner watching a sink of its own, counting the worker's results as the scanner's thread
// sees them.
struct Fixture
{
    QVideoSink sink;
    std::unique_ptr<VideoScanner> scanner = std::make_unique<VideoScanner>();
    QSignalSpy changed {scanner.get(), &VideoScanner::resultChanged};
    QSignalSpy contentChanged {scanner.get(), &VideoScanner::resultContentChanged};
    QObject context;
    int delivered = 0;

    Fixture()
    {
        scanner->setVideoSink(&sink);
        // Queued after the scanner's own connection, so the scanner has handled each result.
        QObject::connect(&VideoScannerPrivate::get(scanner.get())->m_worker,
                         &VideoScannerWorker::result, &context, [this] {
                             // The result was copied on the worker thread (see handover_p.h).
                             HandOver::receive();
                             ++delivered;
                         });
    }

    // Shows @p frame in the sink and waits for its result.
    bool scan(const QVideoFrame &frame)
    {
        const int before = delivered;
        sink.setVideoFrame(frame);
        return QTest::qWaitFor([&] { return delivered > before; });
    }

    ~Fixture()
    {
        // Results still queued to the context are destroyed with it, after the worker's end.
        scanner.reset();
        HandOver::receive();
    }

    QStringList texts(const QSignalSpy &spy) const
    {
        QStringList texts;
        for (const QList<QVariant> &arguments : spy) {
            texts.append(arguments.first().value<ScanResult>().text());
        }
        return texts;
    }
};

} // namespace

class TestVideoScannerSink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableListsEveryFormat();
    void everyFormat_data();
    void everyFormat();
    void unusableFrame_data();
    void unusableFrame();
    void invalidFrameIgnored();
    void signalSequence();
    void framesDroppedWhileBusy();
    void framesFromOtherThreads();
    void sinkProperty();
    void destroyedWhileDecoding();
    void workerThreadName();
};

// A format Qt adds and the table lacks would silently get the empty result.
void TestVideoScannerSink::tableListsEveryFormat()
{
    const QList<PixelFormat::Format> listed = PixelFormat::listed();
    for (int value = F::Format_Invalid; value <= F::Format_YUV420P10; ++value) {
        const auto format = F::PixelFormat(value);
        QVERIFY2(listed.contains(format), VideoFrames::formatName(format).constData());
        QCOMPARE(PixelFormat::describe(format).format, format);
    }
    QCOMPARE(listed.size(), F::Format_YUV420P10 + 1);
}

void TestVideoScannerSink::everyFormat_data()
{
    QTest::addColumn<F::PixelFormat>("format");
    QTest::addColumn<bool>("bottomToTop");
    for (const PixelFormat::Format format : PixelFormat::listed()) {
        const Reading reading = PixelFormat::describe(format).reading;
        if (reading == Reading::Unusable) {
            continue;
        }
        const QByteArray name = VideoFrames::formatName(format);
        QTest::newRow(name.constData()) << format << false;
        // Qt's conversions read the lines in their stored order; only planes read here flip.
        if (reading == Reading::InPlace || reading == Reading::Narrowed) {
            QTest::newRow((name + " bottom to top").constData()) << format << true;
        }
    }
}

void TestVideoScannerSink::everyFormat()
{
    QFETCH(F::PixelFormat, format);
    QFETCH(bool, bottomToTop);
    const QString text = QStringLiteral("SINK ") + QString::fromLatin1(QTest::currentDataTag());
    const QImage code = VideoFrames::code(QRCode, text, 4);
    const QVideoFrame frame =
        VideoFrames::sinkFrame(VideoFrames::picture(FrameSize, code, CodeAt), format, bottomToTop);
    Fixture f;
    if (!frame.isValid() && format == F::Format_YUV420P10) {
        // Qt 6.4 allocates these frames with a byte per 16-bit sample. The scanner must not read
        // past such a frame: it gets the empty result.
        const QVideoFrame allocated {QVideoFrameFormat(FrameSize, format)};
        QVERIFY(allocated.isValid());
        QVERIFY(f.scan(VideoFrames::sinkFrame(qrPicture(QStringLiteral("BEFORE")), F::Format_Y8)));
        QVERIFY(f.scan(allocated));
        QCOMPARE(f.scanner->result(), ScanResult());
        return;
    }
    QVERIFY2(frame.isValid(), "Qt allocated no frame");
    QCOMPARE(frame.pixelFormat(), format);

    QVERIFY(f.scan(frame));
    const ScanResult result = f.scanner->result();
    QCOMPARE(result.text(), text);
    QCOMPARE(result.format(), Format::QRCode);
    // Where the code was drawn, in the displayed picture's coordinates: upside down when the
    // frame says its lines are stored bottom to top.
    QRect drawn(CodeAt, code.size());
    if (bottomToTop) {
        drawn.moveTop(FrameSize.height() - drawn.bottom() - 1);
    }
    QVERIFY2(drawn.contains(result.boundingRect()) && result.boundingRect().width() > 50,
             qPrintable(QStringLiteral("found at %1,%2 %3x%4")
                            .arg(result.boundingRect().x())
                            .arg(result.boundingRect().y())
                            .arg(result.boundingRect().width())
                            .arg(result.boundingRect().height())));
}

// Frames that are delivered but cannot be read: the result becomes the empty one.
void TestVideoScannerSink::unusableFrame_data()
{
    QTest::addColumn<QVideoFrame>("frame");
    // One line: Qt's mapping would halve it for the chroma planes.
    QTest::newRow("YUV420P one line")
        << QVideoFrame(QVideoFrameFormat(QSize(FrameSize.width(), 1), F::Format_YUV420P));
    QTest::newRow("NV12 one line")
        << QVideoFrame(QVideoFrameFormat(QSize(FrameSize.width(), 1), F::Format_NV12));
    // JPEG bytes that are no JPEG.
    QVideoFrame garbage(QVideoFrameFormat(FrameSize, F::Format_Jpeg));
    if (garbage.map(QVideoFrame::WriteOnly)) {
        std::memset(garbage.bits(0), 0x5a, size_t(garbage.mappedBytes(0)));
        garbage.unmap();
    }
    QTest::newRow("JPEG of noise") << garbage;
}

void TestVideoScannerSink::unusableFrame()
{
    QFETCH(QVideoFrame, frame);
    QVERIFY(frame.isValid());
    Fixture f;
    QVERIFY(f.scan(VideoFrames::sinkFrame(qrPicture(QStringLiteral("BEFORE")), F::Format_NV12)));
    QCOMPARE(f.scanner->result().text(), QStringLiteral("BEFORE"));
    QVERIFY(f.scan(frame));
    QCOMPARE(f.scanner->result(), ScanResult());
    QCOMPARE(f.texts(f.contentChanged), (QStringList {QStringLiteral("BEFORE"), QString()}));
}

// An invalid frame (a sink cleared) takes no turn on the worker.
void TestVideoScannerSink::invalidFrameIgnored()
{
    Fixture f;
    f.sink.setVideoFrame(QVideoFrame());
    QVERIFY(f.scan(VideoFrames::sinkFrame(qrPicture(QStringLiteral("AFTER")), F::Format_YUV420P)));
    QCOMPARE(f.delivered, 1);
    QCOMPARE(f.scanner->result().text(), QStringLiteral("AFTER"));
}

// A code appears, stays, moves, leaves: the signals of the result and of its content.
void TestVideoScannerSink::signalSequence()
{
    Fixture f;
    const QString a = QStringLiteral("SEQUENCE");
    QVERIFY(f.scan(VideoFrames::sinkFrame(blankPicture(), F::Format_YUV420P)));
    QCOMPARE(f.changed.count(), 0);
    QVERIFY(f.scan(VideoFrames::sinkFrame(qrPicture(a), F::Format_YUV420P)));
    QVERIFY(f.scan(VideoFrames::sinkFrame(qrPicture(a), F::Format_YUV420P)));
    QCOMPARE(f.texts(f.changed), QStringList {a});
    const QRect first = f.scanner->result().boundingRect();
    QVERIFY(f.scan(VideoFrames::sinkFrame(qrPicture(a, CodeAt + QPoint(100, 20)), F::Format_NV12)));
    QCOMPARE(f.texts(f.changed), (QStringList {a, a}));
    QCOMPARE(f.texts(f.contentChanged), QStringList {a});
    QCOMPARE(f.scanner->result().boundingRect().translated(-100, -20), first);
    QVERIFY(f.scan(VideoFrames::sinkFrame(blankPicture(), F::Format_BGRA8888)));
    QCOMPARE(f.texts(f.changed), (QStringList {a, a, QString()}));
    QCOMPARE(f.texts(f.contentChanged), (QStringList {a, QString()}));
}

// Until the scanner's thread has taken a result, every further frame is dropped.
void TestVideoScannerSink::framesDroppedWhileBusy()
{
    Fixture f;
    const QVideoFrame first =
        VideoFrames::sinkFrame(qrPicture(QStringLiteral("KEPT")), F::Format_NV12);
    f.sink.setVideoFrame(first);
    for (const char *text : {"DROPPED 1", "DROPPED 2", "DROPPED 3"}) {
        f.sink.setVideoFrame(
            VideoFrames::sinkFrame(qrPicture(QString::fromLatin1(text)), F::Format_NV12));
    }
    QTRY_COMPARE(f.delivered, 1);
    QTest::qWait(100);
    QCOMPARE(f.delivered, 1);
    QCOMPARE(f.texts(f.changed), QStringList {QStringLiteral("KEPT")});
}

// Frames may arrive on any thread: each is taken there, the signals come on the scanner's.
void TestVideoScannerSink::framesFromOtherThreads()
{
    Fixture f;
    QThread *signalThread = nullptr;
    QObject::connect(
        f.scanner.get(), &VideoScanner::resultChanged, &f.context,
        [&] { signalThread = QThread::currentThread(); }, Qt::DirectConnection);
    const QString text = QStringLiteral("ELSEWHERE");
    const QVideoFrame frames[] = {VideoFrames::sinkFrame(qrPicture(text), F::Format_YUYV),
                                  VideoFrames::sinkFrame(qrPicture(text), F::Format_NV12)};
    std::atomic<bool> stop {false};
    // One thread shows frames in the sink (a sink has one writer); two more hand frames over
    // as other sinks' threads would, racing it for the worker.
    std::vector<std::thread> feeders;
    feeders.emplace_back([&] {
        for (int i = 0; !stop.load(); ++i) {
            f.sink.setVideoFrame(frames[i % 2]);
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 2; ++i) {
        feeders.emplace_back([&, i] {
            while (!stop.load()) {
                VideoScannerPrivate::get(f.scanner.get())->newFrame(frames[i], false);
                std::this_thread::yield();
            }
        });
    }
    QTRY_VERIFY(f.delivered >= 3);
    stop = true;
    for (std::thread &feeder : feeders) {
        feeder.join();
    }
    QCOMPARE(f.scanner->result().text(), text);
    QCOMPARE(signalThread, QThread::currentThread());
}

void TestVideoScannerSink::sinkProperty()
{
    VideoScanner scanner;
    QCOMPARE(scanner.videoSink(), nullptr);
    QSignalSpy sinkChanged(&scanner, &VideoScanner::videoSinkChanged);
    QObject context;
    int delivered = 0;
    QObject::connect(&VideoScannerPrivate::get(&scanner)->m_worker, &VideoScannerWorker::result,
                     &context, [&] {
                         HandOver::receive();
                         ++delivered;
                     });

    auto first = std::make_unique<QVideoSink>();
    QVideoSink second;
    scanner.setVideoSink(first.get());
    scanner.setVideoSink(first.get());
    QCOMPARE(sinkChanged.count(), 1);
    QCOMPARE(scanner.property("videoSink").value<QVideoSink *>(), first.get());

    // Once the scanner watches another sink, the first one's frames go unread.
    scanner.setVideoSink(&second);
    QCOMPARE(sinkChanged.count(), 2);
    first->setVideoFrame(VideoFrames::sinkFrame(qrPicture(QStringLiteral("OLD")), F::Format_NV12));
    second.setVideoFrame(VideoFrames::sinkFrame(qrPicture(QStringLiteral("NEW")), F::Format_NV12));
    QTRY_COMPARE(delivered, 1);
    QCOMPARE(scanner.result().text(), QStringLiteral("NEW"));

    // A sink that goes away is let go of.
    scanner.setVideoSink(first.get());
    QCOMPARE(sinkChanged.count(), 3);
    first.reset();
    QCOMPARE(scanner.videoSink(), nullptr);
    QCOMPARE(sinkChanged.count(), 4);
    // Already none: no change.
    scanner.setVideoSink(nullptr);
    QCOMPARE(sinkChanged.count(), 4);
    second.setVideoFrame(VideoFrames::sinkFrame(blankPicture(), F::Format_NV12));
    QTest::qWait(50);
    QCOMPARE(delivered, 1);
}

// Destroyed while its worker decodes a frame: it waits for the worker, emits nothing more, and
// the sink's later frames reach nothing.
void TestVideoScannerSink::destroyedWhileDecoding()
{
    // Noise at a size that keeps the reader busy for a while.
    QImage noise(2400, 1800, QImage::Format_Grayscale8);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        uchar *line = noise.scanLine(y);
        for (int x = 0; x < noise.width(); ++x) {
            line[x] = uchar(random.bounded(256));
        }
    }
    Fixture f;
    int emitted = 0;
    QObject::connect(f.scanner.get(), &VideoScanner::resultChanged, &f.context, [&] { ++emitted; });
    QObject::connect(f.scanner.get(), &VideoScanner::resultContentChanged, &f.context,
                     [&] { ++emitted; });
    QVERIFY(f.scan(VideoFrames::sinkFrame(qrPicture(QStringLiteral("FIRST")), F::Format_Y8)));
    QCOMPARE(emitted, 2);

    f.sink.setVideoFrame(VideoFrames::sinkFrame(noise, F::Format_Y8));
    QVERIFY(VideoScannerPrivate::get(f.scanner.get())->m_workerBusy.load());
    QThread *worker = &VideoScannerPrivate::get(f.scanner.get())->m_thread;
    QVERIFY(worker->isRunning());
    f.scanner.reset();
    QTest::qWait(100);
    QCOMPARE(emitted, 2);
    f.sink.setVideoFrame(VideoFrames::sinkFrame(qrPicture(QStringLiteral("LATE")), F::Format_Y8));
    QTest::qWait(50);
    QCOMPARE(emitted, 2);
}

void TestVideoScannerSink::workerThreadName()
{
    VideoScanner scanner;
    QCOMPARE(VideoScannerPrivate::get(&scanner)->m_thread.objectName(),
             QStringLiteral("Zolvar Barcode Scanner Worker"));
    QVERIFY(VideoScannerPrivate::get(&scanner)->m_thread.isRunning());
}

QTEST_GUILESS_MAIN(TestVideoScannerSink)
#include "tst_videoscannersink.moc"
