#ifndef ZOLVAR_REEDSOLOMONCHECK_P_H
#define ZOLVAR_REEDSOLOMONCHECK_P_H

// Checking and correcting what a reader sampled against its Reed-Solomon check words. The writer
// library has an encoder; the scanner library does not link it, and needs the other direction.

#include <vector>

namespace Zolvar {
namespace ReedSolomonCheck {

/** The fields Aztec uses, by their primitive polynomials (bit i: the coefficient of x^i). */
enum Field : unsigned {
    GF16 = 0x13, // x^4 + x + 1
    GF64 = 0x43, // x^6 + x + 1
    GF256 = 0x12d, // x^8 + x^5 + x^3 + x^2 + 1
    GF1024 = 0x409, // x^10 + x^3 + 1
    GF4096 = 0x1069, // x^12 + x^6 + x^5 + x^3 + 1
};

/**
 * Corrects @p words in place: message symbols then @p checkCount check symbols, highest degree
 * first, of a code whose generator has the roots α^1 … α^checkCount in @p field. Returns the
 * number of symbols corrected, or −1 when the errors are more than the check symbols correct
 * (the words are then left as they were), a symbol lies outside the field, or the word is
 * longer than the field allows.
 */
int correct(std::vector<int> &words, int checkCount, Field field);

} // namespace ReedSolomonCheck
} // namespace Zolvar

#endif
