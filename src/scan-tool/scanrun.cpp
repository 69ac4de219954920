/*
 * Hands files to reader processes over sockets and prints their answers in the order of the files.
 * Run::run() repeats three steps: dispatch() gives files to idle slots, print() writes the
 * finished answers at the front of the queue, and waitForReaders() polls the busy sockets, passes
 * messages to handle() and ends readers past their deadline. The slots draw on one pixel ledger,
 * through an allowance sent with the job or a Take, Grant and Give exchange. A job must go through
 * finishJob(), which stores the answer, returns the pixels and frees the slot.
 */
#include "scanrun_p.h"

#include "argumentbytes_p.h"
#include "filescan_p.h"
#include "filewalk_p.h"
#include "pixelbudget_p.h"
#include "readerprocess_p.h"
#include "readerprotocol_p.h"
#include "scanoutput_p.h"
#include "shown_p.h"
#include "standardstreams_p.h"

#include <QThread>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZolvarTools {

namespace {

using namespace ReaderProtocol;
using Clock = std::chrono::steady_clock;

// What one file's codes may take in the supervisor while the files before it are printed.
constexpr qint64 MaxFoundBytes = qint64(256) << 20;

// One file's results, kept until the files before it are printed.
struct Answer
{
    // print() stops at the first answer where this is false, so one slow file holds back the
    // output of those after it.
    bool done = false;
    QVector<ScanFound> found;
    ScanOutcome outcome;
};

// A reader process and the file it reads now.
struct Slot
{
    ReaderProcess reader;
    Receiver receiver {MaxFromReader};
    int job = -1; // none: idle
    bool stream = false; // the file's bytes were read here and handed over
    bool video = false;
    bool waiting = false; // for a share of the pixel budget
    bool asking = false; // a share asked for, granted or not, not given back yet
    qint64 asked = 0;
    qint64 held = 0; // the allowance that came with the file, or the share granted
    // Sum of the payload sizes of this job's Found messages, checked against MaxFoundBytes.
    qint64 foundBytes = 0;
    QVector<ScanFound> found;
    // The largest time point stands for no limit, as in an idle slot or with a timeout of 0.
    Clock::time_point deadline = Clock::time_point::max();
    // Orders the waiting slots in grant() and measures how far the deadline has to move.
    Clock::time_point waitingSince;
};

ScanOutcome unreadable(const QString &error)
{
    return {ScanOutcome::Unreadable, error};
}

// Standard input, a pipe or a device: read by the supervisor.
bool isStream(const QString &file)
{
    if (file == QLatin1String("-")) {
        return true;
    }
    struct stat status;
    // A path that stat() cannot examine counts as no stream, so assign() goes on to readInput()
    // and reports the error from there.
    return ::stat(encodeArgument(file).constData(), &status) == 0 && !S_ISREG(status.st_mode)
        && !S_ISDIR(status.st_mode);
}

// State of one run. m_entries and m_jobs share their indexes: files before m_next are answered or
// with a reader, and files before m_printed are dealt with, so m_printed never passes m_next. The
// arguments and the reporter are held by reference and must outlive the object.
class Run
{
public:
    // m_jobs takes its size from m_entries, so m_entries must stay declared before it. A negative
    // timeout selects two defaults, 30 s for images and 600 s for videos; any other value serves
    // for both.
    Run(const ScanArguments &arguments, const Reporter &reporter)
        : m_arguments(arguments)
        , m_reporter(reporter)
        , m_entries(expandArguments(arguments.files, arguments.recursive))
        , m_jobs(size_t(m_entries.size()))
        // Images decoded at once, in all readers, hold no more than one image at the largest
        // allowed size.
        , m_ledger(arguments.maxPixels)
        , m_imageSeconds(arguments.timeout < 0 ? ScanArguments::DefaultImageTimeout
                                               : arguments.timeout)
        , m_videoSeconds(arguments.timeout < 0 ? ScanArguments::DefaultVideoTimeout
                                               : arguments.timeout)
    { }

    ScanStatus run()
    {
        // No more slots than files: 8 jobs for 3 files make 3 slots. Without files there are none,
        // and the loop below ends at its first check.
        const int readers = std::min(m_arguments.jobs > 0 ? m_arguments.jobs : processorCount(),
                                     int(m_jobs.size()));
        for (int i = 0; i < readers; ++i) {
            m_slots.push_back(std::make_unique<Slot>());
        }
        // The divisor is at least 1 because an empty run has no readers. If clamped() leaves
        // 100000000 pixels as they are, four readers get 25000000 each.
        m_allowance = m_ledger.clamped(m_arguments.maxPixels) / std::max(readers, 1);
        for (;;) {
            dispatch();
            print();
            if (m_printed >= m_jobs.size() || m_status == OutputFailed) {
                break;
            }
            waitForReaders();
        }
        // Slots are still busy here only when the output failed; their work is no longer wanted,
        // so those readers are killed rather than finished.
        for (const std::unique_ptr<Slot> &slot : m_slots) {
            if (slot->job >= 0) {
                slot->reader.kill();
            } else {
                slot->reader.finish();
            }
        }
        return m_status;
    }

private:
    // Assigned makes the slot busy. Answered settles the file without a reader and leaves the slot
    // free for the next one. Later changes nothing, so the same file is tried again.
    enum Assignment { Assigned, Answered, Later };

    void dispatch()
    {
        for (const std::unique_ptr<Slot> &slot : m_slots) {
            while (slot->job < 0 && m_next < m_jobs.size()) {
                const Assignment assignment = assign(slot.get());
                if (assignment == Later) {
                    // Files are handed out in order, so another idle slot would meet the same
                    // stream; the whole pass ends.
                    return;
                }
            }
        }
    }

    Assignment assign(Slot *slot)
    {
        const int i = int(m_next);
        const ScanEntry &entry = m_entries.at(i);
        const QString &file = entry.file;
        if (!entry.error.isEmpty()) {
            ++m_next;
            m_jobs[size_t(i)] = {true, {}, unreadable(entry.error)};
            return Answered;
        }
        // Streams one at a time: a pipe or a device is one budget of bytes for the run.
        if (m_streamInFlight && isStream(file)) {
            // m_next has not moved, so this file comes up again once finishJob() has cleared
            // m_streamInFlight.
            return Later;
        }
        const Clock::time_point started = Clock::now();
        QByteArray bytes;
        bool regular = false;
        const QString error = readInput(file, &bytes, &regular);
        // A slow pipe is not the time of the files being read meanwhile.
        postpone(Clock::now() - started);
        // From here on the file is taken: each path below must either store an answer or make the
        // slot busy, or print() would wait for it without end.
        ++m_next;
        if (!error.isEmpty()) {
            m_jobs[size_t(i)] = {true, {}, unreadable(error)};
            return Answered;
        }
        QString startError;
        // A share of the budget comes with the file: an image within it asks for nothing. None
        // while a reader waits for a share, which would otherwise wait for ever.
        const qint64 allowance = !anyWaiting() && m_ledger.tryTake(m_allowance) ? m_allowance : 0;
        const QByteArray payload = jobPayload(file, !regular, bytes.size(), allowance);
        // A reader that ended while idle is replaced, once, without costing the file.
        bool sent = false;
        for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
            // Failing to start or set up a reader ends the attempts at once; only a failed write
            // of the job leads to a second one.
            if (!slot->reader.running() && !startReader(slot, &startError)) {
                break;
            }
            sent = ReaderProtocol::write(slot->reader.socket(), Job, payload, bytes);
            if (!sent) {
                startError = slot->reader.reap();
            }
        }
        if (!sent) {
            // slot->held is not set yet, so finishJob() could not return this allowance; it has to
            // go back here.
            m_ledger.give(allowance);
            m_jobs[size_t(i)] = {true, {}, unreadable(startError)};
            return Answered;
        }
        slot->held = allowance;
        slot->job = i;
        slot->stream = !regular;
        m_streamInFlight = m_streamInFlight || slot->stream;
        // A file starts on the image limit; a Video message replaces it in handle().
        slot->deadline = deadline(m_imageSeconds);
        return Assigned;
    }

    bool startReader(Slot *slot, QString *error)
    {
        if (!slot->reader.start(error)) {
            *error = QStringLiteral("cannot start a reader: ") + *error;
            return false;
        }
        // Bytes left over from the previous process would otherwise be read as the start of the
        // new one's first message.
        slot->receiver.clear();
        // Setup goes out once per process, ahead of its first job.
        if (!ReaderProtocol::write(slot->reader.socket(), Setup, setupPayload(m_arguments))) {
            *error = slot->reader.reap();
            return false;
        }
        return true;
    }

    static Clock::time_point deadline(int seconds)
    {
        return seconds > 0 ? Clock::now() + std::chrono::seconds(seconds)
                           : Clock::time_point::max();
    }

    void postpone(Clock::duration by)
    {
        for (const std::unique_ptr<Slot> &slot : m_slots) {
            // Adding to the largest time point would overflow, so slots without a limit are left
            // alone.
            if (slot->job >= 0 && slot->deadline != Clock::time_point::max()) {
                slot->deadline += by;
            }
        }
    }

    void waitForReaders()
    {
        std::vector<pollfd> fds;
        std::vector<Slot *> polled;
        Clock::time_point next = Clock::time_point::max();
        for (const std::unique_ptr<Slot> &slot : m_slots) {
            // Idle readers are not polled; one that ends meanwhile is noticed when assign() next
            // uses it.
            if (slot->job < 0) {
                continue;
            }
            fds.push_back({slot->reader.socket(), POLLIN, 0});
            polled.push_back(slot.get());
            // A reader waiting for pixels has its clock stopped, but its socket is still polled so
            // that its end is noticed.
            if (!slot->waiting) {
                next = std::min(next, slot->deadline);
            }
        }
        if (fds.empty()) {
            return;
        }
        // With no deadline running, poll() waits until a socket has something.
        int timeout = -1;
        if (next != Clock::time_point::max()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            // The cast drops fractions: 1.4 ms becomes 1, and the added 1 makes it 2, so poll()
            // does not wake just short of the deadline and spin. A past deadline gives 0. One 90 s
            // away is cut to 60 s, and the main loop simply comes round again.
            timeout = int(std::clamp<qint64>(left + 1, 0, 60000));
        }
        // An interrupted poll() carries on: the revents are still 0, so nothing is read, but the
        // deadlines are checked.
        if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0 && errno != EINTR) {
            return;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // Any event counts, not just POLLIN: a hangup or an error shows itself in the read().
            if (fds[i].revents != 0) {
                receive(polled[i]);
            }
        }
        // Checked after the messages are handled, so a Done that has already arrived wins over an
        // expired deadline.
        const Clock::time_point now = Clock::now();
        for (const std::unique_ptr<Slot> &slot : m_slots) {
            if (slot->job >= 0 && !slot->waiting && now >= slot->deadline) {
                const int seconds = slot->video ? m_videoSeconds : m_imageSeconds;
                fail(slot.get(),
                     QStringLiteral("%1 took longer than %2 s (--timeout)")
                         .arg(slot->video ? QStringLiteral("playing the video")
                                          : QStringLiteral("reading"))
                         .arg(seconds));
            }
        }
    }

    // Empties the socket first, then handles the complete messages, and only then looks at whether
    // the reader ended.
    void receive(Slot *slot)
    {
        bool ended = false;
        char chunk[65536];
        for (;;) {
            // The socket must be non-blocking: the loop leaves through EAGAIN once there is
            // nothing more to read.
            const ssize_t count = ::read(slot->reader.socket(), chunk, sizeof chunk);
            if (count > 0) {
                slot->receiver.append(chunk, count);
                continue;
            }
            if (count < 0 && errno == EINTR) {
                continue;
            }
            ended = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        Message message;
        for (;;) {
            const Receiver::Result result = slot->receiver.next(&message);
            if (result == Receiver::Incomplete) {
                break;
            }
            if (result == Receiver::Broken || !handle(slot, message)) {
                fail(slot, QStringLiteral("the reader broke the protocol"));
                return;
            }
        }
        if (!ended) {
            return;
        }
        // Done may have been handled just above, with the process ending right after it. The job
        // is then -1, the file keeps its result and the reader is only reaped.
        if (slot->job >= 0) {
            failEnded(slot);
        } else {
            slot->reader.reap();
        }
    }

    // False for a message that makes no sense now.
    bool handle(Slot *slot, const Message &message)
    {
        if (slot->job < 0) {
            return false;
        }
        switch (message.type) {
        case Found: {
            ScanFound found;
            // Counted before parsing, so a payload that goes over the limit is refused unparsed.
            // The limit is 268435456 bytes for one file.
            slot->foundBytes += message.payload.size();
            if (slot->foundBytes > MaxFoundBytes || !parseFound(message.payload, &found)) {
                return false;
            }
            // The name comes from the run's own list, not from the reader's message.
            found.file = m_entries.at(slot->job).file;
            slot->found.append(found);
            return true;
        }
        case Take: {
            qint64 pixels = 0;
            // One request at a time: a second Take is refused until a Give has returned the first
            // share.
            if (slot->waiting || slot->asking || !parsePixels(message.payload, &pixels)) {
                return false;
            }
            // The allowance is given up for the share asked for.
            m_ledger.give(slot->held);
            slot->held = 0;
            slot->asking = true;
            slot->asked = m_ledger.clamped(pixels);
            slot->waiting = true;
            // Must be set before grant(), which compares it. grant() may serve this slot at once
            // or leave it behind one that has waited longer.
            slot->waitingSince = Clock::now();
            grant();
            return true;
        }
        case Give: {
            qint64 pixels = 0;
            // The amount is clamped as it was for Take, so a reader may repeat the number it asked
            // for even when its share was cut. A Give without a granted share is refused.
            if (slot->waiting || !slot->asking || !parsePixels(message.payload, &pixels)
                || m_ledger.clamped(pixels) != slot->held) {
                return false;
            }
            slot->asking = false;
            release(slot);
            return true;
        }
        case Video:
            if (slot->video || slot->stream) {
                return false;
            }
            slot->video = true;
            // The video gets its full time from this moment, whatever the file has used so far.
            slot->deadline = deadline(m_videoSeconds);
            return true;
        case Done: {
            ScanOutcome outcome;
            if (slot->waiting || !parseDone(message.payload, &outcome)) {
                return false;
            }
            // A share still held needs no Give first; finishJob() returns it.
            finishJob(slot, std::move(slot->found), outcome);
            return true;
        }
        default:
            return false;
        }
    }

    bool anyWaiting() const
    {
        return std::any_of(m_slots.begin(), m_slots.end(),
                           [](const std::unique_ptr<Slot> &slot) { return slot->waiting; });
    }

    // Shares to the readers that wait for one, first come first served while they fit: a large
    // share is not overtaken for ever by small ones.
    void grant()
    {
        for (;;) {
            Slot *slot = nullptr;
            for (const std::unique_ptr<Slot> &candidate : m_slots) {
                if (candidate->waiting && (!slot || candidate->waitingSince < slot->waitingSince)) {
                    slot = candidate.get();
                }
            }
            // Stops at the longest waiting request when it does not fit: with 30 million pixels
            // free, a request for 40 million also holds back a later one for 10 million.
            if (!slot || !m_ledger.tryTake(slot->asked)) {
                return;
            }
            slot->waiting = false;
            // Give is checked against this amount, so it must be exactly what was taken from the
            // ledger.
            slot->held = slot->asked;
            // The time waited for the budget is not the file's.
            if (slot->deadline != Clock::time_point::max()) {
                // A request made at second 10 with the deadline at 30 and granted at 25 moves the
                // deadline to 45.
                slot->deadline += Clock::now() - slot->waitingSince;
            }
            // A reader gone meanwhile is heard of when its socket ends.
            ReaderProtocol::write(slot->reader.socket(), Grant);
        }
    }

    // Returned pixels may be enough for a waiting reader, so grant() runs right after. held is
    // zeroed first, so the share cannot be returned twice.
    void release(Slot *slot)
    {
        m_ledger.give(slot->held);
        slot->held = 0;
        grant();
    }

    void finishJob(Slot *slot, QVector<ScanFound> found, const ScanOutcome &outcome)
    {
        // Stored while slot->job still names the file; the reset below overwrites it.
        m_jobs[size_t(slot->job)] = {true, std::move(found), outcome};
        if (slot->stream) {
            m_streamInFlight = false;
        }
        slot->job = -1;
        slot->stream = false;
        slot->video = false;
        slot->waiting = false;
        slot->asking = false;
        slot->foundBytes = 0;
        slot->found.clear();
        slot->deadline = Clock::time_point::max();
        // Comes last: with waiting already cleared, the grant() inside release() cannot pick this
        // slot.
        if (slot->held > 0) {
            release(slot);
        }
    }

    // The file costs its line, and no more: what the reader found for it is dropped.
    void fail(Slot *slot, const QString &error)
    {
        // The process is ended before its pixels go back to the ledger and the slot is offered
        // another file.
        slot->reader.kill();
        finishJob(slot, {}, unreadable(error));
    }

    void failEnded(Slot *slot)
    {
        // The description of how the process ended becomes the file's error; codes it had already
        // sent are dropped.
        const QString how = slot->reader.reap();
        finishJob(slot, {}, unreadable(how));
    }

    bool print(const ScanFound &found)
    {
        QString error;
        if (!writeStandardOutput(formatFound(found, m_arguments.output), &error)) {
            // Assigned outright, where the per-file results go through std::max(): a failed write
            // replaces the status reached so far.
            m_status = ScanStatus(
                m_reporter.fail(OutputFailed, QStringLiteral("cannot write the output: ") + error));
            return false;
        }
        return true;
    }

    void print()
    {
        while (m_printed < m_jobs.size() && m_jobs[m_printed].done && m_status != OutputFailed) {
            Answer job;
            // Moves the results out of m_jobs, so their memory is freed after this file is printed
            // instead of at the end of the run.
            std::swap(job, m_jobs[m_printed]);
            const ScanEntry &entry = m_entries.at(int(m_printed));
            const QString &file = entry.file;
            ++m_printed;
            for (const ScanFound &found : std::as_const(job.found)) {
                if (!print(found)) {
                    return;
                }
            }
            switch (job.outcome.status) {
            case ScanOutcome::Found:
                break;
            case ScanOutcome::NothingFound:
                // The status keeps the worst result: a file without codes (1) after an unreadable
                // one (2) leaves 2.
                m_status = std::max(m_status, SomeNotFound);
                break;
            case ScanOutcome::Unrecognised:
                // What a walk finds besides images, PDFs and videos is none of the user's business.
                if (entry.walked) {
                    break;
                }
                Q_FALLTHROUGH();
            case ScanOutcome::Unreadable:
            case ScanOutcome::Video:
                if (!m_arguments.quiet) {
                    m_reporter.fail(SomeUnreadable,
                                    shown(file) + QLatin1String(": ") + shown(job.outcome.error));
                }
                // Outside the quiet check: --quiet drops the line, not the exit status.
                m_status = std::max(m_status, SomeUnreadable);
                break;
            }
        }
    }

    const ScanArguments &m_arguments;
    const Reporter &m_reporter;
    const QVector<ScanEntry> m_entries;
    std::vector<Answer> m_jobs;
    // Held by pointer, so a Slot keeps its address; waitForReaders() relies on that for its list
    // of polled slots.
    std::vector<std::unique_ptr<Slot>> m_slots;
    PixelLedger m_ledger;
    const int m_imageSeconds;
    const int m_videoSeconds;
    size_t m_next = 0;
    size_t m_printed = 0;
    bool m_streamInFlight = false;
    qint64 m_allowance = 0; // each reader's share of the budget, without asking
    ScanStatus m_status = AllFound;
};

} // namespace

int processorCount()
{
    // The affinity mask counts what this process may use: pinned to 2 of 16 processors, it gets 2.
    // If the call fails, Qt's count stands in, and the clamp keeps the result at 1 or more so that
    // a run with files has a reader.
    cpu_set_t set;
    CPU_ZERO(&set);
    const int count = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                    : QThread::idealThreadCount();
    return std::clamp(count, 1, int(ScanArguments::MaxJobs));
}

ScanStatus runScan(const ScanArguments &arguments, const Reporter &reporter)
{
    return Run(arguments, reporter).run();
}

} // namespace ZolvarTools
