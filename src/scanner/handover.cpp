/*
 * Pairs a release increment with an acquire load on one shared counter, whose value is discarded.
 */
#include "handover_p.h"

#include <atomic>

namespace Zolvar {
namespace HandOver {

namespace {

std::atomic<unsigned> sequence {0};

} // namespace

void publish()
{
    sequence.fetch_add(1, std::memory_order_release);
}

void receive()
{
    (void)sequence.load(std::memory_order_acquire);
}

} // namespace HandOver
} // namespace Zolvar
