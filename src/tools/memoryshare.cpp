/*
 * Counts the bytes reserved by all threads of the process under one mutex; a constructor waits
 * until its share fits, and a destructor wakes the waiters.
 */
#include "memoryshare_p.h"

#include <condition_variable>
#include <mutex>

namespace ZolvarTools {

namespace {

std::mutex &lock()
{
    static std::mutex mutex;
    return mutex;
}

std::condition_variable &released()
{
    static std::condition_variable condition;
    return condition;
}

// Read and changed only with lock() held.
qint64 s_held = 0;

} // namespace

MemoryShare::MemoryShare(qint64 bytes)
    : m_bytes(qMax<qint64>(bytes, 0))
{
    std::unique_lock<std::mutex> locker(lock());
    released().wait(locker, [this] { return s_held == 0 || s_held + m_bytes <= Budget; });
    s_held += m_bytes;
}

MemoryShare::~MemoryShare()
{
    {
        const std::lock_guard<std::mutex> locker(lock());
        s_held -= m_bytes;
    }
    // All are woken, since waiters ask for different sizes: one may still not fit where another
    // does.
    released().notify_all();
}

} // namespace ZolvarTools
