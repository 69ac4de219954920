#ifndef ZOLVAR_PIXELBUDGET_P_H
#define ZOLVAR_PIXELBUDGET_P_H

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace ZolvarTools {

/**
 * The pixels that threads may hold decoded at once. A thread takes its image's share before
 * decoding it and waits while others hold too much; an image larger than the whole budget waits
 * until it is alone.
 */
class PixelBudget
{
public:
    explicit PixelBudget(qint64 pixels);
    PixelBudget(const PixelBudget &) = delete;
    PixelBudget &operator=(const PixelBudget &) = delete;

    /** A share of the budget for as long as it lives. */
    class Share
    {
    public:
        Share(PixelBudget *budget, qint64 pixels);
        ~Share();
        Share(const Share &) = delete;
        Share &operator=(const Share &) = delete;

    private:
        PixelBudget *m_budget;
        qint64 m_pixels;
    };

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    const qint64 m_total;
    qint64 m_used = 0;
};

} // namespace ZolvarTools

#endif
