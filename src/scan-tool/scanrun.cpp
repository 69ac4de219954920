#include "scanrun_p.h"

#include "filescan_p.h"
#include "filewalk_p.h"
#include "pixelbudget_p.h"
#include "scanoutput_p.h"
#include "shown_p.h"
#include "standardstreams_p.h"

#include <QThread>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ZolvarTools {

namespace {

// One file's results, kept until the files before it are printed.
struct Job
{
    bool done = false;
    QVector<ScanFound> found;
    ScanOutcome outcome;
};

class Run
{
public:
    Run(const ScanArguments &arguments, const Reporter &reporter)
        : m_arguments(arguments)
        , m_reporter(reporter)
        , m_entries(expandArguments(arguments.files, arguments.recursive))
        , m_jobs(size_t(m_entries.size()))
        // Images decoded at once hold no more than one image at the largest allowed size.
        , m_budget(arguments.maxPixels)
    { }

    ScanStatus run()
    {
        const int threads = std::min(
            m_arguments.jobs > 0 ? m_arguments.jobs : std::max(QThread::idealThreadCount(), 1),
            int(m_jobs.size()));
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i) {
            workers.emplace_back([this] { work(); });
        }
        for (size_t i = 0; i < m_jobs.size() && m_status != OutputFailed; ++i) {
            print(i);
        }
        m_stop = true;
        for (std::thread &worker : workers) {
            worker.join();
        }
        return m_status;
    }

private:
    void work()
    {
        for (;;) {
            const size_t i = m_next++;
            if (m_stop || i >= m_jobs.size()) {
                return;
            }
            QVector<ScanFound> found;
            const ScanEntry &entry = m_entries.at(int(i));
            const ScanOutcome outcome = !entry.error.isEmpty()
                ? ScanOutcome {ScanOutcome::Unreadable, entry.error}
                : scanImageFile(entry.file, m_arguments, &m_budget,
                                [&](const ScanFound &code) { found.append(code); });
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_jobs[i] = {true, found, outcome};
            }
            m_done.notify_all();
        }
    }

    bool write(const ScanFound &found)
    {
        if (m_status == OutputFailed) {
            return false;
        }
        QString error;
        if (!writeStandardOutput(formatFound(found, m_arguments.output), &error)) {
            m_status = ScanStatus(
                m_reporter.fail(OutputFailed, QStringLiteral("cannot write the output: ") + error));
            m_stop = true;
            return false;
        }
        return true;
    }

    void print(size_t i)
    {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_done.wait(lock, [&] { return m_jobs[i].done; });
            std::swap(job, m_jobs[i]);
        }
        for (const ScanFound &found : std::as_const(job.found)) {
            if (!write(found)) {
                return;
            }
        }
        const QString &file = m_entries.at(int(i)).file;
        if (job.outcome.status == ScanOutcome::Video) {
            // Printed as they come: every file before this one is done.
            job.outcome = scanVideoFile(
                file, m_arguments, [this](const ScanFound &found) { write(found); },
                [this] { return m_status == OutputFailed; });
            if (m_status == OutputFailed) {
                return;
            }
        }
        switch (job.outcome.status) {
        case ScanOutcome::Found:
            break;
        case ScanOutcome::NothingFound:
            m_status = std::max(m_status, SomeNotFound);
            break;
        case ScanOutcome::Unrecognised:
            // What a walk finds besides images, PDFs and videos is none of the user's business.
            if (m_entries.at(int(i)).walked) {
                break;
            }
            Q_FALLTHROUGH();
        case ScanOutcome::Unreadable:
        case ScanOutcome::Video:
            m_status = std::max(
                m_status,
                ScanStatus(m_reporter.fail(
                    SomeUnreadable, shown(file) + QLatin1String(": ") + shown(job.outcome.error))));
            break;
        }
    }

    const ScanArguments &m_arguments;
    const Reporter &m_reporter;
    const QVector<ScanEntry> m_entries;
    std::vector<Job> m_jobs;
    PixelBudget m_budget;
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::atomic<size_t> m_next {0};
    std::atomic<bool> m_stop {false};
    ScanStatus m_status = AllFound;
};

} // namespace

ScanStatus runScan(const ScanArguments &arguments, const Reporter &reporter)
{
    return Run(arguments, reporter).run();
}

} // namespace ZolvarTools
