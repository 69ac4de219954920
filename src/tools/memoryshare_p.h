#ifndef ZOLVAR_MEMORYSHARE_P_H
#define ZOLVAR_MEMORYSHARE_P_H

#include <QtGlobal>

namespace ZolvarTools {

/**
 * A share of the memory that the images made at once on a process's threads may take together
 * (a batch renders on every core): held for the life of the object. It waits while others hold
 * so much that its own would not fit; alone, it takes whatever it needs, so that every image that
 * fits a process alone is still made.
 */
class MemoryShare
{
public:
    /** What the threads hold together at most, unless one alone holds more. */
    static constexpr qint64 Budget = qint64(1) << 30;

    explicit MemoryShare(qint64 bytes);
    ~MemoryShare();
    MemoryShare(const MemoryShare &) = delete;
    MemoryShare &operator=(const MemoryShare &) = delete;

private:
    qint64 m_bytes;
};

} // namespace ZolvarTools

#endif
