/*
 * Counts the decoded pixels in use against a fixed total, in two ways: PixelBudget blocks a thread
 * until its share fits, while PixelLedger answers at once and has no lock.
 */
#include "pixelbudget_p.h"

#include <algorithm>

namespace ZolvarTools {

PixelBudget::PixelBudget(qint64 pixels)
    : m_total(std::max<qint64>(pixels, 1))
{ }

PixelBudget::~PixelBudget() = default;

void PixelBudget::take(qint64 pixels)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_released.wait(lock, [&] { return m_used + pixels <= m_total; });
    m_used += pixels;
}

void PixelBudget::give(qint64 pixels)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_used -= pixels;
    }
    // Wakes all waiters, since they want different amounts and a single one woken might still not
    // fit.
    m_released.notify_all();
}

// Clamping keeps the wait finite: with a total of 100, a share of 250 takes 100 once nothing else
// is held.
PixelBudget::Share::Share(PixelBudget *budget, qint64 pixels)
    : m_budget(budget)
    , m_pixels(budget ? std::clamp<qint64>(pixels, 0, budget->m_total) : 0)
{
    if (m_budget) {
        m_budget->take(m_pixels);
    }
}

PixelBudget::Share::~Share()
{
    if (m_budget) {
        m_budget->give(m_pixels);
    }
}

PixelLedger::PixelLedger(qint64 pixels)
    : m_total(std::max<qint64>(pixels, 1))
{ }

qint64 PixelLedger::clamped(qint64 pixels) const
{
    return std::clamp<qint64>(pixels, 0, m_total);
}

bool PixelLedger::tryTake(qint64 pixels)
{
    pixels = clamped(pixels);
    if (m_used + pixels > m_total) {
        return false;
    }
    m_used += pixels;
    return true;
}

void PixelLedger::give(qint64 pixels)
{
    m_used = std::max<qint64>(m_used - clamped(pixels), 0);
}

} // namespace ZolvarTools
