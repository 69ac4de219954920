#include "reedsolomoncheck_p.h"

#include <algorithm>

namespace Zolvar {
namespace ReedSolomonCheck {

namespace {

// Log and antilog tables of a field; α^e for e up to twice the group's order, so that a sum of
// two logs needs no modulo.
struct Tables
{
    int order = 0; // 2^m − 1
    std::vector<int> exp;
    std::vector<int> log;

    explicit Tables(unsigned polynomial)
    {
        int size = 1;
        while ((polynomial >> 1) >= unsigned(size)) {
            size <<= 1;
        }
        order = size - 1;
        exp.resize(size_t(2 * order));
        log.assign(size_t(size), 0);
        int value = 1;
        for (int e = 0; e < order; ++e) {
            exp[size_t(e)] = value;
            log[size_t(value)] = e;
            value <<= 1;
            if (value & size) {
                value ^= int(polynomial);
            }
        }
        for (int e = order; e < 2 * order; ++e) {
            exp[size_t(e)] = exp[size_t(e - order)];
        }
    }

    int mul(int a, int b) const
    {
        return a && b ? exp[size_t(log[size_t(a)] + log[size_t(b)])] : 0;
    }
    int div(int a, int b) const // b != 0
    {
        return a ? exp[size_t(log[size_t(a)] + order - log[size_t(b)])] : 0;
    }
    int power(int e) const { return exp[size_t(((e % order) + order) % order)]; }
};

// Built once per field, on first use, from any thread.
const Tables &tables(Field field)
{
    static const Tables gf16(GF16), gf64(GF64), gf256(GF256), gf1024(GF1024), gf4096(GF4096);
    switch (field) {
    case GF16:
        return gf16;
    case GF64:
        return gf64;
    case GF256:
        return gf256;
    case GF1024:
        return gf1024;
    case GF4096:
        break;
    }
    return gf4096;
}

// The value at @p x of the polynomial @p coefficients, lowest degree first.
int evaluate(const Tables &gf, const std::vector<int> &coefficients, int x)
{
    int value = 0;
    for (auto it = coefficients.rbegin(); it != coefficients.rend(); ++it) {
        value = gf.mul(value, x) ^ *it;
    }
    return value;
}

} // namespace

int correct(std::vector<int> &words, int checkCount, Field field)
{
    const Tables &gf = tables(field);
    const int n = int(words.size());
    if (checkCount < 1 || n > gf.order || checkCount > n) {
        return -1;
    }
    if (std::any_of(words.begin(), words.end(),
                    [&gf](int word) { return word < 0 || word > gf.order; })) {
        return -1;
    }
    // Syndromes S_j = r(α^j), the word read as a polynomial with its first symbol highest: each
    // symbol's terms added in the log domain, one addition a term (the largest symbols have
    // over a million terms).
    std::vector<int> syndromes(static_cast<size_t>(checkCount), 0);
    for (int i = 0; i < n; ++i) {
        if (words[size_t(i)] == 0) {
            continue;
        }
        const int degree = n - 1 - i;
        int e = gf.log[size_t(words[size_t(i)])];
        for (int &syndrome : syndromes) {
            e += degree;
            if (e >= gf.order) {
                e -= gf.order;
            }
            syndrome ^= gf.exp[size_t(e)];
        }
    }
    const bool clean =
        std::all_of(syndromes.begin(), syndromes.end(), [](int value) { return value == 0; });
    if (clean) {
        return 0;
    }

    // Berlekamp-Massey: the error locator Λ, lowest degree first.
    std::vector<int> locator {1}, previous {1};
    int length = 0, shift = 1, previousDiscrepancy = 1;
    for (int k = 0; k < checkCount; ++k) {
        int discrepancy = syndromes[size_t(k)];
        for (int i = 1; i <= length && i < int(locator.size()); ++i) {
            discrepancy ^= gf.mul(locator[size_t(i)], syndromes[size_t(k - i)]);
        }
        if (discrepancy == 0) {
            ++shift;
            continue;
        }
        const int factor = gf.div(discrepancy, previousDiscrepancy);
        std::vector<int> next = locator;
        if (next.size() < previous.size() + size_t(shift)) {
            next.resize(previous.size() + size_t(shift), 0);
        }
        for (size_t i = 0; i < previous.size(); ++i) {
            next[i + size_t(shift)] ^= gf.mul(factor, previous[i]);
        }
        if (2 * length <= k) {
            previous = locator;
            length = k + 1 - length;
            previousDiscrepancy = discrepancy;
            shift = 1;
        } else {
            ++shift;
        }
        locator = std::move(next);
    }
    while (locator.size() > 1 && locator.back() == 0) {
        locator.pop_back();
    }
    const int errors = int(locator.size()) - 1;
    if (errors != length || 2 * errors > checkCount) {
        return -1;
    }

    // Ω = S·Λ mod x^checkCount, S(x) = S_1 + S_2 x + …
    std::vector<int> evaluator(size_t(checkCount), 0);
    for (int i = 0; i < checkCount; ++i) {
        for (int j = 0; j <= i && j < int(locator.size()); ++j) {
            evaluator[size_t(i)] ^= gf.mul(locator[size_t(j)], syndromes[size_t(i - j)]);
        }
    }
    // Λ', which in characteristic 2 keeps the odd terms only.
    std::vector<int> derivative(locator.size() > 1 ? locator.size() - 1 : 1, 0);
    for (size_t i = 1; i < locator.size(); i += 2) {
        derivative[i - 1] = locator[i];
    }

    // Chien search over the symbols' degrees; Forney's values (first root α^1).
    std::vector<std::pair<int, int>> fixes;
    for (int degree = 0; degree < n; ++degree) {
        const int inverse = gf.power(-degree);
        if (evaluate(gf, locator, inverse) != 0) {
            continue;
        }
        const int denominator = evaluate(gf, derivative, inverse);
        if (denominator == 0) {
            return -1;
        }
        fixes.emplace_back(n - 1 - degree, gf.div(evaluate(gf, evaluator, inverse), denominator));
    }
    if (int(fixes.size()) != errors) {
        return -1;
    }
    for (const auto &[index, value] : fixes) {
        words[size_t(index)] ^= value;
    }
    return errors;
}

} // namespace ReedSolomonCheck
} // namespace Zolvar
