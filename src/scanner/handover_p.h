#ifndef ZOLVAR_HANDOVER_P_H
#define ZOLVAR_HANDOVER_P_H

// The ordering of the values that the scanner's queued connections carry between threads (frames
// to the worker, results back), told to ThreadSanitizer. Qt copies each value into its event and
// posts it under a futex-based mutex that ThreadSanitizer cannot see in a Qt built without it.
// So every copy of a frame or a result also releases, and each receiver acquires before it reads
// one. This orders exactly what the post already orders and hides no missing ordering: a receiver
// that saw only an older copy's release synchronises with none of the newer writes.
//
// Only the sanitizer needs telling: in every other build the post's own ordering is all there is,
// and these compile to nothing.

#if defined(__SANITIZE_THREAD__)
#define ZOLVAR_HANDOVER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZOLVAR_HANDOVER_TSAN 1
#endif
#endif

#ifdef ZOLVAR_HANDOVER_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace Zolvar {
namespace HandOver {

#ifdef ZOLVAR_HANDOVER_TSAN
// The one address every hand-over releases and acquires on.
inline char token = 0;

/** Once a copy that may go to another thread is complete. */
inline void publish()
{
    __tsan_release(&token);
}
/** On the receiving thread, before it reads anything copied on another thread. */
inline void receive()
{
    __tsan_acquire(&token);
}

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
#else
inline void publish() { }
inline void receive() { }

class Mark
{ };
#endif

} // namespace HandOver
} // namespace Zolvar

#endif
