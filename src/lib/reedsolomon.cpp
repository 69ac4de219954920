#include "reedsolomon_p.h"

#include <QtGlobal>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

using namespace Zolvar;

namespace {

// Fields and generators are built on first use and kept for the life of the process: Aztec
// needs five fields and a few hundred generators at most, and every symbol of the same size
// shares them. The mutex makes the first use safe from any thread; entries are never changed
// or removed, so the pointers handed out stay valid.
std::mutex cache_mutex;
std::map<int, std::unique_ptr<const ReedSolomon::Field>> field_cache;
std::map<std::pair<int, int>, std::unique_ptr<const std::vector<int>>> generator_cache;

std::unique_ptr<const ReedSolomon::Field> buildField(int polynom)
{
    auto field = std::make_unique<ReedSolomon::Field>();
    while ((1 << (field->symbolSize + 1)) <= polynom) {
        ++field->symbolSize;
    }
    const int logmod = (1 << field->symbolSize) - 1;
    field->logmod = logmod;
    field->log.assign(size_t(logmod) + 1, 0);
    field->antiLog.assign(3 * size_t(logmod), 0);
    int p = 1;
    for (int e = 0; e < logmod; ++e) {
        field->antiLog[size_t(e)] = p;
        field->antiLog[size_t(e + logmod)] = p;
        field->log[size_t(p)] = e;
        p <<= 1;
        if (p & (1 << field->symbolSize)) {
            p ^= polynom;
        }
    }
    return field;
}

// (x + α^1)(x + α^2) … (x + α^n), multiplied out one factor at a time, as logs.
std::unique_ptr<const std::vector<int>> buildGenerator(const ReedSolomon::Field &field, int n)
{
    const int logmod = field.logmod;
    std::vector<int> g(size_t(n) + 1, 0);
    g[0] = 1;
    for (int i = 1; i <= n; ++i) {
        g[size_t(i)] = 1;
        for (int k = i - 1; k > 0; --k) {
            if (g[size_t(k)] != 0) {
                g[size_t(k)] =
                    field.antiLog[size_t((field.log[size_t(g[size_t(k)])] + i) % logmod)];
            }
            g[size_t(k)] ^= g[size_t(k - 1)];
        }
        g[0] = field.antiLog[size_t((field.log[size_t(g[0])] + i) % logmod)];
    }
    auto logs = std::make_unique<std::vector<int>>(size_t(n));
    for (int k = 0; k < n; ++k) {
        (*logs)[size_t(k)] = g[size_t(k)] != 0 ? field.log[size_t(g[size_t(k)])] : field.zeroLog();
    }
    return logs;
}

} // namespace

ReedSolomon::ReedSolomon(int polynom, int symbolCount)
    : m_symCount(qMax(symbolCount, 0))
{
    const std::lock_guard<std::mutex> lock(cache_mutex);
    auto &field = field_cache[polynom];
    if (!field) {
        field = buildField(polynom);
    }
    m_field = field.get();
    auto &generator = generator_cache[{polynom, m_symCount}];
    if (!generator) {
        generator = buildGenerator(*m_field, m_symCount);
    }
    m_generatorLogs = generator.get();
}

ReedSolomon::~ReedSolomon() = default;

BitVector ReedSolomon::encode(const BitVector &input) const
{
    const int n = m_symCount;
    const int m = m_field->symbolSize;
    BitVector result;
    if (n == 0 || m == 0) {
        return result; // outside the contract: no check symbols, or no field
    }
    const int *const log = m_field->log.data();
    const int *const antiLog = m_field->antiLog.data();
    const int *const g = m_generatorLogs->data();
    std::vector<int> r(size_t(n), 0);

    const int symbols = input.size() / m;
    for (int j = 0; j < symbols; ++j) {
        const int f = r[size_t(n - 1)] ^ input.valueAtMSB(j * m, m);
        if (f == 0) {
            // Every product is 0: the register just moves up.
            for (int k = n - 1; k > 0; --k) {
                r[size_t(k)] = r[size_t(k - 1)];
            }
            r[0] = 0;
            continue;
        }
        const int *const fTimes = antiLog + log[f];
        for (int k = n - 1; k > 0; --k) {
            r[size_t(k)] = r[size_t(k - 1)] ^ fTimes[g[k]];
        }
        r[0] = fTimes[g[0]];
    }

    result.reserve(n * m);
    for (int k = n - 1; k >= 0; --k) {
        result.appendMSB(r[size_t(k)], m);
    }
    return result;
}
