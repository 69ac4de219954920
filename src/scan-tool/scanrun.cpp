#include "scanrun.h"

#include "filescan.h"
#include "pixelbudget.h"
#include "scanoutput.h"
#include "standardstreams.h"

#include <QThread>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace ScanTool {

namespace {

// One file's results, kept until the files before it are printed.
struct Job
{
    bool done = false;
    QVector<Found> found;
    FileOutcome outcome;
};

class Run
{
public:
    explicit Run(const Arguments &arguments)
        : m_arguments(arguments)
        , m_jobs(size_t(arguments.files.size()))
        // Images decoded at once hold no more than one image at the largest allowed size.
        , m_budget(arguments.maxPixels)
    { }

    ExitStatus run()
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
            QVector<Found> found;
            const FileOutcome outcome =
                scanImageFile(m_arguments.files.at(int(i)), m_arguments, &m_budget,
                              [&](const Found &code) { found.append(code); });
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_jobs[i] = {true, found, outcome};
            }
            m_done.notify_all();
        }
    }

    bool write(const Found &found)
    {
        if (m_status == OutputFailed) {
            return false;
        }
        QString error;
        if (!writeOutput(formatFound(found, m_arguments.output), &error)) {
            writeError("zolvar-scan: cannot write the output: " + error.toUtf8() + '\n');
            m_status = OutputFailed;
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
        for (const Found &found : qAsConst(job.found)) {
            if (!write(found)) {
                return;
            }
        }
        const QString &file = m_arguments.files.at(int(i));
        if (job.outcome.status == FileOutcome::Video) {
            // Printed as they come: every file before this one is done.
            job.outcome = scanVideoFile(
                file, m_arguments, [this](const Found &found) { write(found); },
                [this] { return m_status == OutputFailed; });
            if (m_status == OutputFailed) {
                return;
            }
        }
        switch (job.outcome.status) {
        case FileOutcome::Found:
            break;
        case FileOutcome::NothingFound:
            m_status = std::max(m_status, SomeNotFound);
            break;
        case FileOutcome::Unreadable:
        case FileOutcome::Video:
            writeError(errorLine(file, job.outcome.error));
            m_status = std::max(m_status, SomeUnreadable);
            break;
        }
    }

    const Arguments &m_arguments;
    std::vector<Job> m_jobs;
    PixelBudget m_budget;
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::atomic<size_t> m_next {0};
    std::atomic<bool> m_stop {false};
    ExitStatus m_status = AllFound;
};

} // namespace

ExitStatus runScan(const Arguments &arguments)
{
    return Run(arguments).run();
}

} // namespace ScanTool
