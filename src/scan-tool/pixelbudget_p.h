#ifndef ZOLVAR_PIXELBUDGET_P_H
#define ZOLVAR_PIXELBUDGET_P_H

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace ZolvarTools {

/**
 * The pixels that images may hold decoded at once. A reader takes its image's share before
 * decoding it and waits while others hold too much; an image larger than the whole budget waits
 * until it is alone. This one is shared by the threads of one process; a reader process asks
 * the one budget of the run instead (RemotePixelBudget).
 */
class PixelBudget
{
public:
    explicit PixelBudget(qint64 pixels);
    virtual ~PixelBudget();
    PixelBudget(const PixelBudget &) = delete;
    PixelBudget &operator=(const PixelBudget &) = delete;

    /** The whole budget, at least 1. */
    qint64 total() const { return m_total; }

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

protected:
    /** Waits until @p pixels, at most total(), fit, and holds them. */
    virtual void take(qint64 pixels);
    /** Gives back what take() held. */
    virtual void give(qint64 pixels);

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    const qint64 m_total;
    qint64 m_used = 0;
};

/**
 * The supervisor's account of the run's one budget, for reader processes that ask for shares:
 * a share is granted while it fits (one larger than the whole, clamped, once it is alone).
 */
class PixelLedger
{
public:
    explicit PixelLedger(qint64 pixels);

    /** @p pixels clamped to the whole, as they are taken. */
    qint64 clamped(qint64 pixels) const;
    /** Whether clamped @p pixels fit now; taken when they do. */
    bool tryTake(qint64 pixels);
    void give(qint64 pixels);
    qint64 used() const { return m_used; }

private:
    qint64 m_total;
    qint64 m_used = 0;
};

} // namespace ZolvarTools

#endif
