#include "readerloop_p.h"

#include "filescan_p.h"
#include "pixelbudget_p.h"
#include "readerprocess_p.h"
#include "readerprotocol_p.h"

#include <QFile>

#include <limits>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ZolvarTools {

namespace {

using namespace ReaderProtocol;

// Room for what the libraries map while they work (GStreamer's threads and their stacks, the
// image plugins, the font cache), past what is mapped at the start.
constexpr quint64 LibraryRoom = quint64(2) << 30;
// A decoded image's 4 bytes a pixel, a grey copy, the readers' own copies and scaled versions.
constexpr quint64 BytesPerPixel = 16;

#ifndef ZOLVAR_SCAN_SANITIZED
// The address space mapped now, from /proc/self/statm (in pages).
quint64 mappedNow()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return statm.readLine(64).split(' ').value(0).toULongLong() * quint64(::sysconf(_SC_PAGESIZE));
}
#endif

void limitMemory(qint64 maxPixels)
{
#ifndef ZOLVAR_SCAN_SANITIZED
    const quint64 limit = readerAddressSpace(maxPixels, mappedNow());
    if (limit > 0) {
        const struct rlimit bound = {rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_AS, &bound);
    }
#else
    Q_UNUSED(maxPixels)
#endif
}

// The run's one budget, asked of the supervisor for an image past the allowance that came with
// the file; the reader waits for its answer. Once asked, the allowance is the supervisor's again.
class RemotePixelBudget : public PixelBudget
{
public:
    explicit RemotePixelBudget(qint64 pixels)
        : PixelBudget(pixels)
    { }

    void setAllowance(qint64 pixels) { m_allowance = pixels; }

protected:
    void take(qint64 pixels) override
    {
        if (pixels <= m_allowance) {
            return;
        }
        m_allowance = 0;
        Message answer;
        if (!write(ReaderSocket, Take, pixelsPayload(pixels))
            || !read(ReaderSocket, MaxToReader, &answer) || answer.type != Grant) {
            ::_exit(1);
        }
        m_asked = true;
    }

    void give(qint64 pixels) override
    {
        if (!m_asked) {
            return;
        }
        m_asked = false;
        if (!write(ReaderSocket, Give, pixelsPayload(pixels))) {
            ::_exit(1);
        }
    }

private:
    qint64 m_allowance = 0;
    bool m_asked = false;
};

ScanOutcome scanJob(Message *job, const ScanArguments &arguments, RemotePixelBudget *budget)
{
    QString file;
    bool stream = false;
    QByteArray bytes;
    qint64 allowance = 0;
    if (!parseJob(&job->payload, &file, &stream, &bytes, &allowance)) {
        ::_exit(1);
    }
    budget->setAllowance(allowance);
    const ScanReport report = [](const ScanFound &found) {
        if (!write(ReaderSocket, Found, foundPayload(found))) {
            ::_exit(1);
        }
    };
    if (stream) {
        return scanImageBytes(file, bytes, arguments, budget, report);
    }
    const ScanOutcome outcome = scanImageFile(file, arguments, budget, report);
    if (outcome.status != ScanOutcome::Video) {
        return outcome;
    }
    if (!write(ReaderSocket, Video)) {
        ::_exit(1);
    }
    return scanVideoFile(file, arguments, report);
}

} // namespace

quint64 readerAddressSpace(qint64 maxPixels, quint64 startedWith)
{
    const quint64 max = std::numeric_limits<quint64>::max();
    const quint64 pixels = quint64(maxPixels);
    const quint64 fixed = startedWith + LibraryRoom + quint64(MaxStreamBytes);
    if (pixels > (max - fixed) / BytesPerPixel || fixed < startedWith
        || pixels * BytesPerPixel + fixed >= quint64(RLIM_INFINITY)) {
        return 0;
    }
    return pixels * BytesPerPixel + fixed;
}

int runReader()
{
    Message message;
    ScanArguments arguments;
    if (!read(ReaderSocket, MaxToReader, &message) || message.type != Setup
        || !parseSetup(message.payload, &arguments)) {
        return 1;
    }
    // Each thread's malloc arena reserves 64 MiB of address space: few of them, so that the
    // limit is the images' and not the threads'.
    ::mallopt(M_ARENA_MAX, 2);
    limitMemory(arguments.maxPixels);
    RemotePixelBudget budget(arguments.maxPixels);
    while (read(ReaderSocket, MaxToReader, &message)) {
        if (message.type != Job) {
            return 1;
        }
        const ScanOutcome outcome = scanJob(&message, arguments, &budget);
        if (!write(ReaderSocket, Done, donePayload(outcome))) {
            return 1;
        }
    }
    return 0;
}

} // namespace ZolvarTools
