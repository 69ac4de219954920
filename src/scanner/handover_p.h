#ifndef ZOLVAR_HANDOVER_P_H
#define ZOLVAR_HANDOVER_P_H

// The ordering of the values that the scanner's queued connections carry between threads (frames
// to the worker, results back), in the scanner's own atomics. Qt copies each value into its event
// and posts it under a futex-based mutex that ThreadSanitizer cannot see in a Qt built without it.
// So every copy of a frame or a result also publishes, and each receiver acquires before it reads
// one. This orders exactly what the post already orders and hides no missing ordering: a receiver
// that saw only an older copy's publication synchronises with none of the newer writes.

namespace Zolvar {
namespace HandOver {

/** Once a copy that may go to another thread is complete. */
void publish();
/** On the receiving thread, before it reads anything copied on another thread. */
void receive();

/** Publishes whenever its object is copied: declared last, after everything else is copied. */
class Mark
{
public:
    Mark() = default;
    Mark(const Mark &) { publish(); }
    Mark &operator=(const Mark &)
    {
        publish();
        return *this;
    }
};

} // namespace HandOver
} // namespace Zolvar

#endif
