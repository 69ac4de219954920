// The whole Aztec encode (message, stuffing, check words, layout written straight into the
// canvas) against a baseline of only drawing the same symbol's dark modules one by one with a
// QPainter. The ratio (painter time over whole-encode time) shows what a painter-based layout
// would have cost next to everything the encoder does.
#include "aztecbarcode_p.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

QByteArray payload(int bytes)
{
    QByteArray data;
    const QByteArray unit = "The quick brown fox jumps over the lazy dog 0123456789. ";
    while (data.size() < bytes) {
        data += unit;
    }
    data.truncate(bytes);
    return data;
}

QImage naturalImage(int bytes)
{
    Zolvar::AztecBarcode barcode;
    barcode.setData(payload(bytes));
    return barcode.toImage(barcode.trueMinimumSize());
}

void BM_AztecSymbol(benchmark::State &state)
{
    const QByteArray data = payload(int(state.range(0)));
    for (auto _ : state) {
        Zolvar::AztecBarcode barcode;
        barcode.setData(data);
        const QImage image = barcode.toImage(QSizeF(151, 151));
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_AztecSymbol_Baseline(benchmark::State &state)
{
    const QImage natural = naturalImage(int(state.range(0)));
    for (auto _ : state) {
        QImage canvas(natural.size(), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.setPen(Qt::black);
        for (int y = 0; y < natural.height(); ++y) {
            for (int x = 0; x < natural.width(); ++x) {
                if (qGray(natural.pixel(x, y)) < 128) {
                    painter.drawPoint(x, y);
                }
            }
        }
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

} // namespace

BENCHMARK(BM_AztecSymbol)->Arg(100)->Arg(2500);
BENCHMARK(BM_AztecSymbol_Baseline)->Arg(100)->Arg(2500);
