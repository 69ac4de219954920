/*
 * Keeps one count of pixels in use under a mutex: a Share waits until its amount fits, adds it,
 * and subtracts it again when destroyed.
 */
#include "pixelbudget_p.h"

#include <algorithm>

namespace ZolvarTools {

PixelBudget::PixelBudget(qint64 pixels)
    : m_total(std::max<qint64>(pixels, 1))
{ }

// Clamping to the total keeps the wait satisfiable: with a total of 100, a request for 250 takes
// 100 and goes ahead once m_used is 0.
PixelBudget::Share::Share(PixelBudget *budget, qint64 pixels)
    : m_budget(budget)
    , m_pixels(budget ? std::clamp<qint64>(pixels, 0, budget->m_total) : 0)
{
    if (!m_budget) {
        return;
    }
    std::unique_lock<std::mutex> lock(m_budget->m_mutex);
    m_budget->m_released.wait(lock,
                              [this] { return m_budget->m_used + m_pixels <= m_budget->m_total; });
    m_budget->m_used += m_pixels;
}

PixelBudget::Share::~Share()
{
    if (!m_budget) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_budget->m_mutex);
        m_budget->m_used -= m_pixels;
    }
    // Waiters want different amounts, so all of them wake and test again.
    m_budget->m_released.notify_all();
}

} // namespace ZolvarTools
