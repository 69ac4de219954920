#ifndef ZOLVAR_REEDSOLOMON_P_H
#define ZOLVAR_REEDSOLOMON_P_H

#include "bitvector_p.h"

#include <vector>

namespace Zolvar {

/**
 * Systematic Reed-Solomon encoder: computes the check symbols of a message given as a bit
 * stream of fixed-width symbols. The generator polynomial has the roots α^1 … α^n.
 */
class ReedSolomon
{
public:
    /** Primitive polynomials of the supported fields, bit i being the coefficient of x^i. */
    enum GF : unsigned {
        GF16 = 19,
        GF64 = 67,
        GF256 = 301,
        GF1024 = 1033,
        GF4096 = 4201,
    };

    explicit ReedSolomon(int polynom, int symbolCount);
    ~ReedSolomon();
    ReedSolomon(const ReedSolomon &) = delete;
    ReedSolomon &operator=(const ReedSolomon &) = delete;

    /**
     * The check symbols for the whole symbols of @p input, highest degree first, each most
     * significant bit first, ready to be appended to the message.
     */
    BitVector encode(const BitVector &input) const;

    /** A field's log and antilog tables, built once per field and shared by every coder. */
    struct Field
    {
        int symbolSize = 0; // m: 2^m elements
        int logmod = 0; // 2^m − 1
        std::vector<int> log; // log[v] = e with α^e = v, for v = 1 … logmod
        // α^e for e = 0 … 2 · logmod − 1, then logmod zeros: any sum of two logs, or a log and
        // ZeroLog, indexes it without a modulo.
        std::vector<int> antiLog;
        int zeroLog() const { return 2 * logmod; } // the "log" of 0 in a generator
    };

private:
    const Field *m_field;
    // Logs of the generator's coefficients, entry k for x^k (k < n), zeroLog() for a 0; built
    // once per field and check-symbol count and shared.
    const std::vector<int> *m_generatorLogs;
    int m_symCount = 0;
};

} // namespace Zolvar

#endif
