#include "reedsolomon_p.h"

using namespace Zolvar;

ReedSolomon::ReedSolomon(int polynom, int symbolCount)
    : m_symCount(symbolCount)
{
    while ((1 << (m_symSize + 1)) <= polynom) {
        ++m_symSize;
    }
    const int logmod = (1 << m_symSize) - 1;

    m_logTable.reset(new int[logmod + 1]());
    m_antiLogTable.reset(new int[logmod]());
    int p = 1;
    for (int e = 0; e < logmod; ++e) {
        m_antiLogTable[e] = p;
        m_logTable[p] = e;
        p <<= 1;
        if (p & (1 << m_symSize)) {
            p ^= polynom;
        }
    }

    // (x + α^1)(x + α^2) … (x + α^n), multiplied out one factor at a time.
    m_polynom.reset(new int[m_symCount + 1]());
    m_polynom[0] = 1;
    for (int i = 1; i <= m_symCount; ++i) {
        m_polynom[i] = 1;
        for (int k = i - 1; k > 0; --k) {
            if (m_polynom[k] != 0) {
                m_polynom[k] = m_antiLogTable[(m_logTable[m_polynom[k]] + i) % logmod];
            }
            m_polynom[k] ^= m_polynom[k - 1];
        }
        m_polynom[0] = m_antiLogTable[(m_logTable[m_polynom[0]] + i) % logmod];
    }
}

ReedSolomon::~ReedSolomon() = default;

BitVector ReedSolomon::encode(const BitVector &input) const
{
    const int logmod = (1 << m_symSize) - 1;
    std::unique_ptr<int[]> r(new int[m_symCount]());
    const int *const g = m_polynom.get();
    const int *const log = m_logTable.get();
    const int *const antiLog = m_antiLogTable.get();

    const int symbols = input.size() / m_symSize;
    for (int j = 0; j < symbols; ++j) {
        const int s = input.valueAtMSB(j * m_symSize, m_symSize);
        const int f = r[m_symCount - 1] ^ s;
        const int logF = f != 0 ? log[f] : 0;
        for (int k = m_symCount - 1; k > 0; --k) {
            const int t = (f != 0 && g[k] != 0) ? antiLog[(logF + log[g[k]]) % logmod] : 0;
            r[k] = r[k - 1] ^ t;
        }
        r[0] = (f != 0 && g[0] != 0) ? antiLog[(logF + log[g[0]]) % logmod] : 0;
    }

    BitVector result;
    result.reserve(m_symCount * m_symSize);
    for (int k = m_symCount - 1; k >= 0; --k) {
        result.appendMSB(r[k], m_symSize);
    }
    return result;
}
