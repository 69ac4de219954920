// One scanner fed ten thousand small frames from two threads at once while the scanner's thread
// changes the formats: every accepted frame gets exactly one result, results hold only what the
// frames hold, and no frame is left in flight. Run under ThreadSanitizer too ("threaded"). On
// Qt 5 the threads are two render threads running the filter's runnables; on Qt 6 one shows the
// frames in the video sink the scanner watches, the other hands them over as another sink's
// thread would.
#include "testframes.h"

#include <handover_p.h>
#include <videoscanner_p.h>
#include <zolvar.h>

#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QVideoSink>
#else
#include <QVideoSurfaceFormat>
#endif

using namespace Zolvar;
namespace Common = VideoFrames::Common;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
using VideoFrames::TestBuffer;
#endif

namespace {

// Small frames keep ten thousand of them quick, also under the sanitizers.
const QSize FrameSize(96, 96);
const QString QrText = QStringLiteral("QR STRESS");
const QString DataMatrixText = QStringLiteral("DM STRESS");

struct Input
{
    QVideoFrame frame;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    TestBuffer *buffer = nullptr; // owned by the frame; null for a frame without one
#endif
    bool bottomToTop = false;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// The kinds of frame a sink announces: read in place, from the luminance plane, converted, with
// and without a code, and ones that cannot be read.
std::vector<Input> inputs()
{
    const QImage qr =
        VideoFrames::picture(FrameSize, VideoFrames::code(QRCode, QrText, 2), {10, 12});
    const QImage dataMatrix =
        VideoFrames::picture(FrameSize, VideoFrames::code(DataMatrix, DataMatrixText, 3), {14, 9});
    const QImage blank = VideoFrames::picture(FrameSize, {}, {});
    using F = QVideoFrameFormat;
    std::vector<Input> inputs;
    auto add = [&](const QVideoFrame &frame, bool bottomToTop = false) {
        if (!frame.isValid()) {
            qFatal("no frame made");
        }
        inputs.push_back({frame, bottomToTop});
    };
    add(Common::frame(qr, Common::NV12));
    add(Common::frame(dataMatrix, Common::RGB32));
    add(Common::frame(blank, Common::Y8));
    add(Common::frame(qr, Common::Jpeg));
    add(VideoFrames::sinkFrame(qr, F::Format_UYVY, true), true);
    add(Common::frame(dataMatrix, Common::YUV420P));
    add(VideoFrames::sinkFrame(dataMatrix, F::Format_P016));
    add(VideoFrames::rawFrame(F::Format_Jpeg, FrameSize, QByteArray(2000, 'j'), 200));
    add(QVideoFrame(QVideoFrameFormat(QSize(FrameSize.width(), 1), F::Format_YUV420P)));
    inputs.push_back(Input()); // no buffer: invalid, never accepted
    return inputs;
}
#else

// The kinds of frame a render thread hands over, in memory and in claimed GL textures (copied
// or converted on the render thread), with and without a code, and malformed ones.
std::vector<Input> inputs()
{
    const QImage qr =
        VideoFrames::picture(FrameSize, VideoFrames::code(QRCode, QrText, 2), {10, 12});
    const QImage dataMatrix =
        VideoFrames::picture(FrameSize, VideoFrames::code(DataMatrix, DataMatrixText, 3), {14, 9});
    const QImage blank = VideoFrames::picture(FrameSize, {}, {});
    std::vector<Input> inputs;
    auto add = [&](const QImage &picture, QVideoFrame::PixelFormat format, int padding,
                   QAbstractVideoBuffer::HandleType handle, bool bottomToTop = false) {
        Input input;
        const int stride =
            padding ? VideoFrames::packedBytesPerLine(format, picture.width()) + padding : 0;
        input.frame = VideoFrames::frame(picture, format, stride, handle, &input.buffer);
        input.bottomToTop = bottomToTop;
        inputs.push_back(input);
        return input.buffer;
    };
    using Buffer = QAbstractVideoBuffer;
    add(qr, QVideoFrame::Format_NV12, 0, Buffer::NoHandle);
    add(dataMatrix, QVideoFrame::Format_RGB32, 0, Buffer::GLTextureHandle);
    add(blank, QVideoFrame::Format_Y8, 0, Buffer::NoHandle);
    add(qr, QVideoFrame::Format_RGB565, 6, Buffer::GLTextureHandle);
    add(qr, QVideoFrame::Format_UYVY, 10, Buffer::NoHandle, true);
    add(dataMatrix, QVideoFrame::Format_YUV420P, 0, Buffer::GLTextureHandle);
    add(dataMatrix, QVideoFrame::Format_BGR24, 3, Buffer::NoHandle);
    add(blank, QVideoFrame::Format_RGB32, 0, Buffer::NoHandle)->reportedBytes = 1000;
    add(qr, QVideoFrame::Format_NV12, 0, Buffer::GLTextureHandle)->failMap = true;
    add(qr, QVideoFrame::Format_ARGB32, 0, Buffer::NoHandle)->failMap = true;
    inputs.push_back(Input()); // no buffer: invalid, never accepted
    return inputs;
}
#endif

} // namespace

class TestScannerStress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoRenderThreads();
};

void TestScannerStress::twoRenderThreads()
{
    constexpr int threadCount = 2;
    constexpr int framesPerThread = 5000;
    const Format::BarcodeFormats formatCycle[] = {
        {}, Format::QRCode, Format::DataMatrix, Format::QRCode | Format::DataMatrix, Format::EAN13,
    };

    VideoScanner scanner;
    VideoScannerPrivate *d = VideoScannerPrivate::get(&scanner);
    int delivered = 0, qrResults = 0, dataMatrixResults = 0, emptyResults = 0;
    QString unexpected;
    QObject context;
    // Queued after the filter's own connection: the filter has taken each result first.
    QObject::connect(
        &d->m_worker, &VideoScannerWorker::result, &context, [&](const ScanResult &result) {
            // Copied on the worker thread (handover_p.h).
            HandOver::receive();
            ++delivered;
            if (!result.hasContent()) {
                ++emptyResults;
            } else if (result.text() == QrText && result.format() == Format::QRCode) {
                ++qrResults;
            } else if (result.text() == DataMatrixText && result.format() == Format::DataMatrix) {
                ++dataMatrixResults;
            } else {
                unexpected = result.text();
            }
            // The formats change while frames are in flight.
            if (delivered % 25 == 0) {
                scanner.setFormats(formatCycle[(delivered / 25) % 5]);
            }
        });

    std::vector<std::vector<Input>> perThread;
    for (int t = 0; t < threadCount; ++t) {
        perThread.push_back(inputs());
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Every frame taken into flight is handed to the worker on the thread it arrived on.
    std::atomic<int> taken {0};
    QObject::connect(
        &d->m_worker, &VideoScannerWorker::scanFrameRequest, &context, [&] { taken.fetch_add(1); },
        Qt::DirectConnection);
    QVideoSink sink;
    scanner.setVideoSink(&sink);
    std::atomic<int> running {threadCount};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            QRandomGenerator random(20261221u + quint32(t));
            const std::vector<Input> &mine = perThread[size_t(t)];
            for (int i = 0; i < framesPerThread; ++i) {
                const Input &input = mine[random.bounded(quint32(mine.size()))];
                if (t == 0) {
                    // The sink's one writer; a frame it already shows is not announced again.
                    sink.setVideoFrame(input.frame);
                } else {
                    d->newFrame(input.frame, input.bottomToTop);
                }
                // Now and then wait for the worker, so that many frames are accepted, not only
                // dropped.
                if (i % 4 == 3) {
                    while (d->m_workerBusy.load()) {
                        std::this_thread::yield();
                    }
                }
            }
            running.fetch_sub(1);
        });
    }
#else
    std::atomic<int> running {threadCount};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            std::unique_ptr<QVideoFilterRunnable> runnable(scanner.createFilterRunnable());
            QRandomGenerator random(20261221u + quint32(t));
            const std::vector<Input> &mine = perThread[size_t(t)];
            for (int i = 0; i < framesPerThread; ++i) {
                const Input &input = mine[random.bounded(quint32(mine.size()))];
                QVideoSurfaceFormat surface(input.frame.size(), input.frame.pixelFormat());
                if (input.bottomToTop) {
                    surface.setScanLineDirection(QVideoSurfaceFormat::BottomToTop);
                }
                QVideoFrame frame = input.frame;
                if (!(runnable->run(&frame, surface, {}) == input.frame)) {
                    qFatal("the runnable changed a frame");
                }
                // Now and then wait for the worker, so that many frames are accepted, not only
                // dropped.
                if (i % 4 == 3) {
                    while (d->m_workerBusy.load()) {
                        std::this_thread::yield();
                    }
                }
            }
            running.fetch_sub(1);
        });
    }
#endif
    // The filter's thread delivers the results meanwhile; once the render threads are done, the
    // last result clears the in-flight mark. A lost result hangs here (the CTest time limit).
    while (running.load() > 0 || d->m_workerBusy.load()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    for (std::thread &thread : threads) {
        thread.join();
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Every accepted frame has exactly one result.
    const int accepted = taken.load();
#else
    // Every accepted frame was mapped exactly once, on the render thread (textures) or by the
    // worker (memory), and has exactly one result.
    int accepted = 0;
    for (const std::vector<Input> &mine : perThread) {
        for (const Input &input : mine) {
            if (input.buffer) {
                accepted += input.buffer->mapCalls.loadAcquire();
            }
        }
    }
#endif
    // The last result may still be on its way to this counter.
    QTRY_COMPARE(delivered, accepted);
    QVERIFY2(unexpected.isNull(), qPrintable(unexpected));
    QCOMPARE(qrResults + dataMatrixResults + emptyResults, delivered);
    // After each of a thread's 1250 waits some frame is accepted, unless its next frame is the
    // invalid one (1 in 11): far more than this bound.
    QVERIFY2(accepted >= framesPerThread / 8, qPrintable(QString::number(accepted)));
    QVERIFY(qrResults > 0);
    QVERIFY(dataMatrixResults > 0);
    QVERIFY(emptyResults > 0);

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Nothing is left in flight: the next frame is accepted and answered.
    scanner.setFormats({});
    const std::vector<Input> last = inputs();
    sink.setVideoFrame(last.front().frame);
    QVERIFY(QTest::qWaitFor([&] { return delivered == accepted + 1; }));
    QCOMPARE(taken.load(), accepted + 1);
    QCOMPARE(scanner.result().text(), QrText);
}

#else
    // Nothing is left in flight: the next frame is accepted and answered.
    scanner.setFormats({});
    const std::vector<Input> last = inputs();
    std::unique_ptr<QVideoFilterRunnable> runnable(scanner.createFilterRunnable());
    QVideoFrame frame = last.front().frame;
    runnable->run(&frame, QVideoSurfaceFormat(frame.size(), frame.pixelFormat()), {});
    QVERIFY(QTest::qWaitFor([&] { return delivered == accepted + 1; }));
    QCOMPARE(last.front().buffer->mapCalls.loadAcquire(), 1);
    QCOMPARE(scanner.result().text(), QrText);
}

#endif
QTEST_MAIN(TestScannerStress)

#include "tst_scannerstress.moc"
