// The scanner's cost per frame. The worker (map, image view, read, light-on-dark retry on
// alternate empty frames, result) against a bare ZXing::ReadBarcode with the same settings on the
// same pixels; a retry on every empty frame against the same baseline; on ZXing 2, its own
// light-on-dark retry against the emulation; and the render thread's share of a frame (memory
// frames handed on, texture frames copied) against a plain memcpy of the frame's bytes. The
// second reader (zbar) on empty frames, against the worker without it; and scanImage() with
// SecondReader against scanImage() without, on a picture without a code and on a photo-like one
// that ZXing misses and zbar reads. On Qt 6 the frames are Qt's own memory frames (its public API
// makes no texture frames), so the render thread's share is measured for memory frames only.
#include "photolike.h"
#include "testframes.h"

#include <imagescan.h>

#include <videoframecompat_p.h>
#include <videoscanner_p.h>
#include <videoscannerworker_p.h>
#include <zolvar.h>
#include <zxingreader_p.h>

#include <QCoreApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <ZXing/ReadBarcode.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

using namespace Zolvar;
namespace Common = VideoFrames::Common;
namespace Compat = VideoFrameCompat;

// Texture frames (copied on the render thread) exist in the tests' frames on Qt 5 only.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
constexpr int FrameKinds = 1;
#else
constexpr int FrameKinds = 2;
#endif

enum Content { WithCode, Blank, Noisy, LightOnDark };
const char *const content_names[] = {"code", "blank", "noisy", "light-on-dark"};

QImage picture(int width, int height, Content content)
{
    QImage image(width, height, QImage::Format_ARGB32);
    if (content == Noisy) {
        QRandomGenerator random(11);
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const int grey = int(random.bounded(256));
                line[x] = qRgb(grey, grey, grey);
            }
        }
        return image;
    }
    const bool dark = content == LightOnDark;
    image.fill(dark ? QColor(Qt::darkBlue) : QColor(Qt::white));
    if (content == Blank) {
        return image;
    }
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
    barcode->setData(QStringLiteral("https://example.org/zolvar/scanner"));
    if (dark) {
        barcode->setForegroundColor(Qt::red);
        barcode->setBackgroundColor(Qt::darkBlue);
    }
    const QImage code = barcode->toImage(barcode->trueMinimumSize() * (height / 120));
    QPainter(&image).drawImage((width - code.width()) / 2, (height - code.height()) / 2, code);
    return image;
}

Common::PixelFormat pixelFormat(int64_t index)
{
    return index == 0 ? Common::NV12 : Common::RGB32;
}

void label(benchmark::State &state)
{
    state.SetLabel(std::string(state.range(2) == 0 ? "NV12 " : "RGB32 ")
                   + content_names[state.range(3)]);
}

// A frame of the benchmark's picture in memory, or (Qt 5) in a buffer that claims a GL texture.
QVideoFrame benchFrame(const benchmark::State &state, bool texture = false)
{
    const QImage image = picture(int(state.range(0)), int(state.range(1)), Content(state.range(3)));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    Q_UNUSED(texture)
    return Common::frame(image, pixelFormat(state.range(2)));
#else
    return VideoFrames::frame(image, pixelFormat(state.range(2)), 0,
                              texture ? QAbstractVideoBuffer::GLTextureHandle
                                      : QAbstractVideoBuffer::NoHandle);
#endif
}

// The view the worker builds for such a frame, over the frame's own mapped bytes.
ZXing::ImageView bareView(QVideoFrame &frame)
{
    Compat::mapReadOnly(frame);
    const bool nv12 = frame.pixelFormat() == Common::NV12;
    return ZXing::ImageView(Compat::bits(frame), frame.width(), frame.height(),
                            nv12 ? ZXing::ImageFormat::Lum : ZXingCompat::ImageFormat::BGRX,
                            Compat::bytesPerLine(frame));
}

void BM_Worker_Baseline(benchmark::State &state)
{
    QVideoFrame frame = benchFrame(state);
    const ZXing::ImageView view = bareView(frame);
    const ZXingCompat::ReaderOptions hints = ZXingReader::decodeHints({});
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZXing::ReadBarcode(view, hints));
    }
    label(state);
}

// The worker's cost per frame, reading with @p options.
void workerWith(benchmark::State &state, ImageScanOptions options)
{
    const QVideoFrame frame = benchFrame(state);
    VideoScannerWorker worker;
    int found = 0;
    for (auto _ : state) {
        VideoScannerFrame scannerFrame(frame, false, {}, options);
        found += worker.scanFrame(scannerFrame).hasContent();
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
    label(state);
}

void BM_Worker(benchmark::State &state)
{
    workerWith(state, {});
}

// The worker with zbar asked on alternate empty frames, against the worker without it.
void BM_SecondReader_Baseline(benchmark::State &state)
{
    workerWith(state, {});
}

void BM_SecondReader(benchmark::State &state)
{
    workerWith(state, ImageScanOption::SecondReader);
}

// scanImage() on a still picture, without and with SecondReader: a picture of the worker's
// (range 2 a Content), or a low-contrast QR Code that only zbar reads (range 2 = Missed).
enum { Missed = LightOnDark + 1 };

void scanImageWith(benchmark::State &state, ImageScanOptions options)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    QImage image;
    if (state.range(2) == Missed) {
        std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
        barcode->setData(QStringLiteral("https://example.org/zolvar"));
        PhotoLike::Look look;
        look.contrast = 0.2;
        look.noise = 3;
        image = PhotoLike::render({barcode->toImage(barcode->trueMinimumSize() * 2)}, look,
                                  QSize(width, height));
    } else {
        image = picture(width, height, Content(state.range(2)));
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    int found = 0;
    for (auto _ : state) {
        found += scanImage(image, {}, options).size();
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
    state.SetLabel(state.range(2) == Missed ? "missed by ZXing" : content_names[state.range(2)]);
}

void BM_ImageSecondReader_Baseline(benchmark::State &state)
{
    scanImageWith(state, ImageScanOption::NoOption);
}

void BM_ImageSecondReader(benchmark::State &state)
{
    scanImageWith(state, ImageScanOption::SecondReader);
}

// What the inverted retry would cost if every empty frame got it.
void BM_RetryEveryEmpty_Baseline(benchmark::State &state)
{
    BM_Worker_Baseline(state);
}

// Every frame read by @p read (the frame's view, the worker's settings).
template<typename Read>
void readEveryFrame(benchmark::State &state, Read read)
{
    QVideoFrame frame = benchFrame(state);
    const ZXing::ImageView view = bareView(frame);
    const ZXingCompat::ReaderOptions hints = ZXingReader::decodeHints({});
    int found = 0;
    for (auto _ : state) {
        found += read(view, hints).isValid();
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
    label(state);
}

// The plain read, then the picture's luminance inverted and read again.
ZXingCompat::Barcode readThenInverted(const ZXing::ImageView &view,
                                      const ZXingCompat::ReaderOptions &hints)
{
    ZXingCompat::Barcode result = ZXingReader::read(view, hints);
    return result.isValid() ? result : ZXingReader::readInverted(view, hints);
}

void BM_RetryEveryEmpty(benchmark::State &state)
{
    readEveryFrame(state, readThenInverted);
}

#if ZXING_VERSION_MAJOR >= 2
// The light-on-dark retry both ways that ZXing 2 allows: the luminance inverted and read again
// (all that 1.4 has), against ZXing's own tryInvert, which inverts the binarized picture within
// the one read. The worker takes the cheaper (ZXingReader::readEitherWay()).
void BM_InvertedRetry_Baseline(benchmark::State &state)
{
    readEveryFrame(state, readThenInverted);
}

void BM_InvertedRetry(benchmark::State &state)
{
    readEveryFrame(
        state, [](const ZXing::ImageView &view, const ZXingCompat::ReaderOptions &hints) {
            return ZXingReader::read(view, ZXingCompat::ReaderOptions(hints).setTryInvert(true));
        });
}
#endif

// The render thread: the memcpy of all the frame's bytes is the floor a texture copy cannot beat.
void BM_RenderThread_Baseline(benchmark::State &state)
{
    QVideoFrame frame = benchFrame(state);
    Compat::mapReadOnly(frame);
    QByteArray buffer(Compat::mappedBytes(frame), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(buffer.data(), Compat::bits(frame), size_t(buffer.size()));
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(4) ? "texture" : "memory");
}

void BM_RenderThread(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "bench_scanner";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QVideoFrame frame = benchFrame(state, state.range(4) != 0);
    // The worker is not started: every frame is accepted, and its request is discarded.
    VideoScannerPrivate d;
    for (auto _ : state) {
        d.newFrame(frame, false);
        state.PauseTiming();
        d.m_workerBusy = false;
        QCoreApplication::removePostedEvents(&d.m_worker);
        state.ResumeTiming();
    }
    state.SetLabel(state.range(4) ? "texture" : "memory");
}

void workerArgs(benchmark::internal::Benchmark *benchmark)
{
    for (const auto &size : {std::pair<int, int> {640, 480}, {1280, 720}}) {
        for (int format = 0; format < 2; ++format) {
            for (int content = WithCode; content <= LightOnDark; ++content) {
                benchmark->Args({size.first, size.second, format, content});
            }
        }
    }
    benchmark->Unit(benchmark::kMillisecond);
}

// Empty frames only: a frame with a code that ZXing reads never reaches zbar.
void emptyFrameArgs(benchmark::internal::Benchmark *benchmark)
{
    for (const auto &size : {std::pair<int, int> {640, 480}, {1280, 720}}) {
        for (int format = 0; format < 2; ++format) {
            for (int content : {Blank, Noisy}) {
                benchmark->Args({size.first, size.second, format, content});
            }
        }
    }
    benchmark->Unit(benchmark::kMillisecond);
}

void imageArgs(benchmark::internal::Benchmark *benchmark)
{
    for (const auto &size : {std::pair<int, int> {640, 480}, {1280, 720}}) {
        for (int content : {int(Blank), int(Noisy), int(Missed)}) {
            benchmark->Args({size.first, size.second, content});
        }
    }
    benchmark->Unit(benchmark::kMillisecond);
}

void renderArgs(benchmark::internal::Benchmark *benchmark)
{
    for (const auto &size : {std::pair<int, int> {640, 480}, {1280, 720}}) {
        for (int format = 0; format < 2; ++format) {
            for (int texture = 0; texture < FrameKinds; ++texture) {
                benchmark->Args({size.first, size.second, format, Blank, texture});
            }
        }
    }
    benchmark->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_Worker_Baseline)->Apply(workerArgs);
BENCHMARK(BM_Worker)->Apply(workerArgs);
BENCHMARK(BM_SecondReader_Baseline)->Apply(emptyFrameArgs);
BENCHMARK(BM_SecondReader)->Apply(emptyFrameArgs);
BENCHMARK(BM_ImageSecondReader_Baseline)->Apply(imageArgs);
BENCHMARK(BM_ImageSecondReader)->Apply(imageArgs);
BENCHMARK(BM_RetryEveryEmpty_Baseline)->Apply(workerArgs);
BENCHMARK(BM_RetryEveryEmpty)->Apply(workerArgs);
#if ZXING_VERSION_MAJOR >= 2
BENCHMARK(BM_InvertedRetry_Baseline)->Apply(workerArgs);
BENCHMARK(BM_InvertedRetry)->Apply(workerArgs);
#endif
BENCHMARK(BM_RenderThread_Baseline)->Apply(renderArgs);
BENCHMARK(BM_RenderThread)->Apply(renderArgs);
