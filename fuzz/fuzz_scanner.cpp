// The scanner on arbitrary frames, handed to the filter's runnable as a video output hands them
// (this thread plays the render thread and the filter's thread) and decoded by the worker on its
// thread. The input:
//   byte 0        pixel format (every QVideoFrame::PixelFormat, the last value Format_User)
//   byte 1        bit 0: the buffer claims a GL texture (the frame is copied or converted on the
//                 render thread); bit 1: mapping fails; bit 2: scan lines run bottom to top;
//                 bit 3: the mapping reports fewer bytes than it has (bytes 8 and 9)
//   bytes 2 to 7  width, height, bytes per line: signed 16-bit little-endian
//   bytes 8, 9    how many bytes fewer the mapping reports
//   bytes 10, 11  the formats to look for (Format::BarcodeFormats bits)
//   the rest      the pixel bytes, mapped in place: a read past them is an ASan report.
// Checked: every frame is accepted and gets exactly one result, the frame is returned unchanged,
// and a frame that cannot hold a code (mapping failed or empty, no pixels, a format the worker
// does not read) gets the empty result.
#include <handover_p.h>
#include <videoscanner_p.h>

#include <QAbstractVideoBuffer>
#include <QCoreApplication>
#include <QVideoSurfaceFormat>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Zolvar;

namespace {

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

int int16At(const std::uint8_t *data)
{
    return std::int16_t(std::uint16_t(data[0] | data[1] << 8));
}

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

[[noreturn]] void fail(const char *what, const std::uint8_t *data, std::size_t size)
{
    std::fprintf(stderr, "%s (input of %zu bytes, header", what, size);
    for (std::size_t i = 0; i < size && i < 12; ++i) {
        std::fprintf(stderr, " %02x", data[i]);
    }
    std::fprintf(stderr, ")\n");
    std::abort();
}

VideoScanner *scanner = nullptr;
QVideoFilterRunnable *runnable = nullptr;
int delivered = 0;
ScanResult lastResult;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static VideoScanner theScanner;
    static QObject context;
    scanner = &theScanner;
    runnable = theScanner.createFilterRunnable();
    // Queued after the filter's own connection: the filter has taken each result first.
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
    const int formatIndex = data[0] % (QVideoFrame::NPixelFormats + 1);
    const auto format = formatIndex == QVideoFrame::NPixelFormats
        ? QVideoFrame::Format_User
        : QVideoFrame::PixelFormat(formatIndex);
    const bool texture = data[1] & 1;
    const bool failMap = data[1] & 2;
    const bool bottomToTop = data[1] & 4;
    const QSize frameSize(int16At(data + 2), int16At(data + 4));
    const int bytesPerLine = int16At(data + 6);
    const int pixelBytes = int(size - 12);
    const int shortfall = data[1] & 8 ? int(data[8] | data[9] << 8) : 0;
    const int reportedBytes = qMax(0, pixelBytes - shortfall);
    scanner->setFormats(Format::BarcodeFormats(int(data[10] | data[11] << 8)));

    auto *buffer = new FuzzBuffer(data + 12, pixelBytes, bytesPerLine, reportedBytes, failMap,
                                  texture ? QAbstractVideoBuffer::GLTextureHandle
                                          : QAbstractVideoBuffer::NoHandle);
    const QVideoFrame frame(buffer, frameSize, format);
    QVideoSurfaceFormat surface(frameSize, format);
    surface.setScanLineDirection(bottomToTop ? QVideoSurfaceFormat::BottomToTop
                                             : QVideoSurfaceFormat::TopToBottom);

    const int before = delivered;
    QVideoFrame input = frame;
    if (!(runnable->run(&input, surface, {}) == frame)) {
        fail("the runnable changed the frame", data, size);
    }
    // The frame has a buffer, so it is valid and was accepted: one result comes (a hang here is
    // libFuzzer's timeout).
    while (delivered == before) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (VideoScannerPrivate::get(scanner)->m_workerBusy.load()) {
        fail("a frame still in flight after its result", data, size);
    }
    QCoreApplication::processEvents();
    if (delivered != before + 1) {
        fail("more than one result for one frame", data, size);
    }
    const bool cannotHoldCode = failMap || reportedBytes == 0 || frameSize.width() <= 0
        || frameSize.height() <= 0 || !isReadable(format);
    if (cannotHoldCode && !(lastResult == ScanResult())) {
        fail("a result with content for a frame without usable pixels", data, size);
    }
    return 0;
}
