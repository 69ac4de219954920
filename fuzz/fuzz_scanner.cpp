// The scanner on arbitrary frames, handed over as a video output hands them (Qt 5: to the
// filter's runnable; Qt 6: as the video sink the scanner watches announces them, with their line
// order), this thread playing the render thread and the scanner's thread, and decoded by the
// worker on its thread. (A real sink would connect Qt 6 Multimedia to PulseAudio, whose
// per-process allocations LeakSanitizer names only from full stacks, too slow to fuzz with.) The
// input:
//   byte 0        pixel format (Qt 5: every QVideoFrame::PixelFormat, the last value Format_User;
//                 Qt 6: every QVideoFrameFormat::PixelFormat)
//   byte 1        bit 0: the buffer claims a GL texture (the frame is copied or converted on the
//                 render thread); bit 1: mapping fails; bit 2: scan lines run bottom to top;
//                 bit 3: the mapping reports fewer bytes than it has (bytes 8 and 9)
//   bytes 2 to 7  width, height, bytes per line: signed 16-bit little-endian
//   bytes 8, 9    how many bytes fewer the mapping reports
//   bytes 10, 11  the formats to look for (Format::BarcodeFormats bits)
//   the rest      the pixel bytes, mapped in place: a read past them is an ASan report.
// On Qt 6 the frame is one Qt allocates (its public API takes no buffer of the caller's): the
// width and height are taken modulo 1025, Qt chooses the bytes per line, the pixel bytes fill its
// planes in turn (zeros after them), and bits 0, 1 and 3 and bytes 6 to 9 mean nothing. A read
// past Qt's allocation is still an ASan report.
// Checked: every frame is accepted and gets exactly one result (Qt 6: every valid one; one Qt
// allocates none for gets none), the frame is returned unchanged, and a frame that cannot hold a
// code (mapping failed or empty, no pixels, a format the worker does not read) gets the empty
// result.
#include <handover_p.h>
#include <pixelformat_p.h>
#include <videoscanner_p.h>

#include <QCoreApplication>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QVideoFrameFormat>

#include <algorithm>
#include <cstring>
#else
#include <QAbstractVideoBuffer>
#include <QVideoSurfaceFormat>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Zolvar;

namespace {

int int16At(const std::uint8_t *data)
{
    return std::int16_t(std::uint16_t(data[0] | data[1] << 8));
}

[[noreturn]] void fail(const char *what, const std::uint8_t *data, std::size_t size)
{
    std::fprintf(stderr, "%s (input of %zu bytes, header", what, size);
    for (std::size_t i = 0; i < size && i < 12; ++i) {
        std::fprintf(stderr, " %02x", data[i]);
    }
    std::fprintf(stderr, ")\n");
    std::abort();
}

// What the input says of the frame, on either generation.
struct Input
{
    int formatByte;
    bool texture;
    bool failMap;
    bool bottomToTop;
    QSize size;
    int bytesPerLine;
    const std::uint8_t *pixels;
    int pixelBytes;
    int reportedBytes;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using F = QVideoFrameFormat;

// Formats the worker reads directly or converts; every other one must give the empty result.
bool isReadable(F::PixelFormat format)
{
    switch (format) {
    case F::Format_Invalid:
    case F::Format_SamplerExternalOES:
    case F::Format_SamplerRect:
        return false;
    default:
        return true;
    }
}

// Large enough for every layout, small enough that Qt's allocation stays a few megabytes.
constexpr int MaximumSide = 1024;

F::PixelFormat pixelFormat(const Input &input)
{
    return F::PixelFormat(input.formatByte % F::NPixelFormats);
}

// A frame Qt allocates, its planes filled from the input's pixel bytes in turn. Frames with
// fewer lines than Qt's mapping takes for the format are left as Qt made them.
QVideoFrame makeFrame(const Input &input)
{
    const F::PixelFormat format = pixelFormat(input);
    const QSize size(std::abs(input.size.width()) % (MaximumSide + 1),
                     std::abs(input.size.height()) % (MaximumSide + 1));
    F frameFormat(size, format);
    if (input.bottomToTop) {
        frameFormat.setScanLineDirection(F::BottomToTop);
    }
    QVideoFrame frame(frameFormat);
    if (!frame.isValid() || size.height() < PixelFormat::describe(format).minimumHeight
        || !frame.map(QVideoFrame::WriteOnly)) {
        return frame;
    }
    const std::uint8_t *from = input.pixels;
    int left = input.pixelBytes;
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
        const int planeBytes = qMax(0, frame.mappedBytes(plane));
        const int taken = qMin(left, planeBytes);
        if (taken > 0) {
            std::memcpy(frame.bits(plane), from, size_t(taken));
        }
        std::memset(frame.bits(plane) + taken, 0, size_t(planeBytes - taken));
        from += taken;
        left -= taken;
    }
    frame.unmap();
    return frame;
}

bool cannotHoldCode(const Input &input)
{
    return input.pixelBytes == 0 || !isReadable(pixelFormat(input));
}

VideoScannerPrivate *scannerState = nullptr;

// Hands @p frame over as the sink's announcement does; returns whether it was a frame to take.
bool handOver(const QVideoFrame &frame, const std::uint8_t *, std::size_t)
{
    scannerState->newFrame(
        frame, frame.surfaceFormat().scanLineDirection() == QVideoFrameFormat::BottomToTop);
    return frame.isValid();
}

void setUpFeed(VideoScanner &scanner)
{
    scannerState = VideoScannerPrivate::get(&scanner);
}
#else
// Maps the fuzzer's own bytes: exactly as many as there are, so ASan sees any read past them.
class FuzzBuffer : public QAbstractVideoBuffer
{
public:
    FuzzBuffer(const std::uint8_t *data, int size, int bytesPerLine, int reportedBytes,
               bool failMap, HandleType handle)
        : QAbstractVideoBuffer(handle)
        , m_data(data)
        , m_size(size)
        , m_bytesPerLine(bytesPerLine)
        , m_reportedBytes(reportedBytes)
        , m_failMap(failMap)
    { }

    MapMode mapMode() const override { return m_mode; }
    uchar *map(MapMode mode, int *numBytes, int *bytesPerLine) override
    {
        // A frame without bytes maps no memory.
        if (m_failMap || !m_size) {
            return nullptr;
        }
        m_mode = mode;
        *numBytes = m_reportedBytes;
        *bytesPerLine = m_bytesPerLine;
        // Never written: the scanner maps read-only.
        return const_cast<uchar *>(m_data);
    }
    void unmap() override { m_mode = NotMapped; }
    QVariant handle() const override { return 0; }

private:
    const std::uint8_t *m_data;
    int m_size;
    int m_bytesPerLine;
    int m_reportedBytes;
    bool m_failMap;
    MapMode m_mode = NotMapped;
};

// Formats the worker reads directly or converts; every other one must give the empty result.
bool isReadable(QVideoFrame::PixelFormat format)
{
    switch (format) {
    case QVideoFrame::Format_Invalid:
    case QVideoFrame::Format_CameraRaw:
    case QVideoFrame::Format_AdobeDng:
    case QVideoFrame::Format_User:
        return false;
    default:
        return true;
    }
}

QVideoFrame::PixelFormat pixelFormat(const Input &input)
{
    const int index = input.formatByte % (QVideoFrame::NPixelFormats + 1);
    return index == QVideoFrame::NPixelFormats ? QVideoFrame::Format_User
                                               : QVideoFrame::PixelFormat(index);
}

QVideoFrame makeFrame(const Input &input)
{
    auto *buffer = new FuzzBuffer(
        input.pixels, input.pixelBytes, input.bytesPerLine, input.reportedBytes, input.failMap,
        input.texture ? QAbstractVideoBuffer::GLTextureHandle : QAbstractVideoBuffer::NoHandle);
    return QVideoFrame(buffer, input.size, pixelFormat(input));
}

bool cannotHoldCode(const Input &input)
{
    return input.failMap || input.reportedBytes == 0 || input.size.width() <= 0
        || input.size.height() <= 0 || !isReadable(pixelFormat(input));
}

QVideoFilterRunnable *runnable = nullptr;
bool bottomToTop = false;

// Runs @p frame through the filter; the frame has a buffer, so it is valid and accepted.
bool handOver(const QVideoFrame &frame, const std::uint8_t *data, std::size_t size)
{
    QVideoSurfaceFormat surface(frame.size(), frame.pixelFormat());
    surface.setScanLineDirection(bottomToTop ? QVideoSurfaceFormat::BottomToTop
                                             : QVideoSurfaceFormat::TopToBottom);
    QVideoFrame input = frame;
    if (!(runnable->run(&input, surface, {}) == frame)) {
        fail("the runnable changed the frame", data, size);
    }
    return true;
}

void setUpFeed(VideoScanner &scanner)
{
    runnable = scanner.createFilterRunnable();
}
#endif

VideoScanner *scanner = nullptr;
int delivered = 0;
ScanResult lastResult;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static VideoScanner theScanner;
    static QObject context;
    scanner = &theScanner;
    setUpFeed(theScanner);
    // Queued after the scanner's own connection: the scanner has taken each result first.
    QObject::connect(&VideoScannerPrivate::get(scanner)->m_worker, &VideoScannerWorker::result,
                     &context, [](const ScanResult &result) {
                         HandOver::receive();
                         ++delivered;
                         lastResult = result;
                     });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 12) {
        return 0;
    }
    Input input;
    input.formatByte = data[0];
    input.texture = data[1] & 1;
    input.failMap = data[1] & 2;
    input.bottomToTop = data[1] & 4;
    input.size = QSize(int16At(data + 2), int16At(data + 4));
    input.bytesPerLine = int16At(data + 6);
    input.pixels = data + 12;
    input.pixelBytes = int(size - 12);
    const int shortfall = data[1] & 8 ? int(data[8] | data[9] << 8) : 0;
    input.reportedBytes = qMax(0, input.pixelBytes - shortfall);
    scanner->setFormats(Format::BarcodeFormats(int(data[10] | data[11] << 8)));
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    bottomToTop = input.bottomToTop;
#endif

    const int before = delivered;
    const bool accepted = handOver(makeFrame(input), data, size);
    // An accepted frame gets one result (a hang here is libFuzzer's timeout).
    while (accepted && delivered == before) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (VideoScannerPrivate::get(scanner)->m_workerBusy.load()) {
        fail(accepted ? "a frame still in flight after its result"
                      : "a frame not handed over left in flight",
             data, size);
    }
    QCoreApplication::processEvents();
    if (delivered != before + (accepted ? 1 : 0)) {
        fail(accepted ? "more than one result for one frame" : "a result for no frame", data, size);
    }
    if (accepted && cannotHoldCode(input) && !(lastResult == ScanResult())) {
        fail("a result with content for a frame without usable pixels", data, size);
    }
    return 0;
}
