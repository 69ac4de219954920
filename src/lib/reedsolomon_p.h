#ifndef ZOLVAR_REEDSOLOMON_P_H
#define ZOLVAR_REEDSOLOMON_P_H

#include "bitvector_p.h"

#include <memory>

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

private:
    std::unique_ptr<int[]> m_logTable;
    std::unique_ptr<int[]> m_antiLogTable;
    std::unique_ptr<int[]> m_polynom;
    int m_symCount = 0;
    int m_symSize = 0;
};

} // namespace Zolvar

#endif
