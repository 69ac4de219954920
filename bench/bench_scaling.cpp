// Block replication of natural images against the QPainter path it replaces (the baseline).
#include "abstractbarcode_p.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks build the same two-colour picture before the timed loop, one pixel per module,
// then time one enlargement per iteration, so a pair with equal arguments differs only in how the
// pixels are enlarged.
QImage naturalImage(int modules)
{
    QImage image(modules, modules, QImage::Format_ARGB32);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Remainders 0 and 1 are black: (0, 0) gives 0, black; (1, 0) gives 7 % 5 = 2, white.
            image.setPixel(x, y, ((x * 7 + y * 13) % 5) < 2 ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
    return image;
}

void BM_Scale_Baseline(benchmark::State &state)
{
    const int modules = int(state.range(0));
    const int factor = int(state.range(1));
    const QImage natural = naturalImage(modules);
    for (auto _ : state) {
        QImage scaled(modules * factor, modules * factor, natural.format());
        QPainter painter(&scaled);
        // Smoothing would blend neighbouring modules instead of keeping solid blocks.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(scaled.rect(), natural);
        painter.end();
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

void BM_Scale(benchmark::State &state)
{
    const int modules = int(state.range(0));
    const int factor = int(state.range(1));
    const QImage natural = naturalImage(modules);
    for (auto _ : state) {
        QImage scaled = Zolvar::replicatePixels(natural, factor, factor);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

} // namespace

// Modules, then factor: {29, 68} makes 1972 x 1972 pixels.
BENCHMARK(BM_Scale_Baseline)->Args({29, 4})->Args({29, 68})->Args({151, 10});
BENCHMARK(BM_Scale)->Args({29, 4})->Args({29, 68})->Args({151, 10});
