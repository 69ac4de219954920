#ifndef ZOLVAR_RETAILDIGITS_P_H
#define ZOLVAR_RETAILDIGITS_P_H

#include "zolvar.h"

#include <array>

namespace Zolvar {

namespace RetailDigits {

/** The digits of a retail number as values 0-9, at most 14 of them (ITF-14). */
struct Digits
{
    std::array<int, 14> value {};
    int count = 0;
};

/**
 * The GS1 check digit of the @p count digits at @p digits: weights 3 and 1 alternating from the
 * rightmost digit, which weighs 3, and the sum brought up to a multiple of ten.
 */
inline int checkDigit(const int *digits, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += digits[i] * ((count - i) % 2 == 1 ? 3 : 1);
    }
    return (10 - sum % 10) % 10;
}

/**
 * The eleven digits of the UPC-A number (without its check digit) that the UPC-E number
 * system @p numberSystem and its six digits @p six stand for: the last of the six says where
 * the zeros left out go.
 */
inline std::array<int, 11> expandUpcE(int numberSystem, const int *six)
{
    std::array<int, 11> a {};
    a[0] = numberSystem;
    const int last = six[5];
    if (last <= 2) {
        a = {numberSystem, six[0], six[1], last, 0, 0, 0, 0, six[2], six[3], six[4]};
    } else if (last == 3) {
        a = {numberSystem, six[0], six[1], six[2], 0, 0, 0, 0, 0, six[3], six[4]};
    } else if (last == 4) {
        a = {numberSystem, six[0], six[1], six[2], six[3], 0, 0, 0, 0, 0, six[4]};
    } else {
        a = {numberSystem, six[0], six[1], six[2], six[3], six[4], 0, 0, 0, 0, last};
    }
    return a;
}

} // namespace RetailDigits
} // namespace Zolvar

#endif
