// libzint's symbologies through the library (createBarcode, setData, toImage at the natural
// size: the data check, libzint's encode, the copy into the symbol model and the drawing) against
// the bare libzint call measured beside it: ZBarcode_Encode on a zint_symbol of its own and
// libzint's module rows copied into a QImage of the same natural image, one pixel a module. The
// ratio is the bare call's time over the library's (1 / 1.1 = 0.91 or above: within a tenth).
#include "zolvar.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

struct Case
{
    Zolvar::BarcodeType type;
    int zintId;
    int inputMode;
    const char *data;
    int quietZone; // the library's, so that both images are the same size
    bool rowHeights; // each of libzint's rows as high as libzint makes it
};

// clang-format off
const Case cases[] = {
    {Zolvar::MicroQR,         BARCODE_MICROQR,     UNICODE_MODE, "12345", 2, false},
    {Zolvar::HanXin,          BARCODE_HANXIN,      UNICODE_MODE,
     "0123456789012345678901234567890123456789012345678901234567890123456789"
     "Han Xin of a sentence and some digits 0123456789", 3, false},
    {Zolvar::MicroPDF417,     BARCODE_MICROPDF417, UNICODE_MODE, "MicroPDF417 of a short sentence",
     2, true},
    {Zolvar::Code16K,         BARCODE_CODE16K,     UNICODE_MODE, "Code 16K rows", 10, true},
    {Zolvar::DataBarExpanded, BARCODE_DBAR_EXP,    GS1_MODE | GS1PARENS_MODE,
     "(01)98898765432106(3202)012345(15)991231", 1, false},
    {Zolvar::RM4SCC,          BARCODE_RM4SCC,      UNICODE_MODE, "SN34RD1A", 2, true},
    {Zolvar::Code11,          BARCODE_CODE11,      UNICODE_MODE, "0123456789-0123456789", 10,
     false},
};
// clang-format on

const Case &caseOf(const benchmark::State &state)
{
    return cases[std::size_t(state.range(0))];
}

void BM_ZintType(benchmark::State &state)
{
    const Case &c = caseOf(state);
    const QString data = QString::fromUtf8(c.data);
    for (auto _ : state) {
        const std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(c.type));
        barcode->setData(data);
        const QImage image = barcode->toImage(barcode->trueMinimumSize());
        if (image.isNull()) {
            state.SkipWithError("no image");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_ZintType_Baseline(benchmark::State &state)
{
    const Case &c = caseOf(state);
    const auto length = int(std::strlen(c.data));
    for (auto _ : state) {
        const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> zint(ZBarcode_Create(),
                                                                            ZBarcode_Delete);
        zint->symbology = c.zintId;
        zint->input_mode = c.inputMode;
        if (ZBarcode_Encode(zint.get(), reinterpret_cast<const unsigned char *>(c.data), length)
            >= ZINT_ERROR) {
            state.SkipWithError("refused");
            return;
        }
        // The natural image: the quiet zone, and each row as high as libzint makes it (a
        // linear code's one row of bars one pixel high).
        float fixed = 0;
        int shared = 0;
        for (int y = 0; y < zint->rows; ++y) {
            fixed += zint->row_height[y];
            shared += zint->row_height[y] > 0 ? 0 : 1;
        }
        const float share = shared > 0 ? (zint->height - fixed) / float(shared) : 1;
        int heights[200];
        int total = 0;
        for (int y = 0; y < zint->rows; ++y) {
            const float h =
                c.rowHeights ? (zint->row_height[y] > 0 ? zint->row_height[y] : share) : 1;
            heights[y] = std::max(1, int(std::lround(h)));
            total += heights[y];
        }
        const int q = c.quietZone;
        const bool linear = zint->rows == 1 && !c.rowHeights;
        QImage image(zint->width + 2 * q, total + (linear ? 0 : 2 * q), QImage::Format_ARGB32);
        image.fill(0xffffffffu);
        int at = linear ? 0 : q;
        for (int y = 0; y < zint->rows; ++y) {
            for (int copy = 0; copy < heights[y]; ++copy, ++at) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(at)) + q;
                for (int x = 0; x < zint->width; ++x) {
                    if ((zint->encoded_data[y][x >> 3] >> (x & 7)) & 1) {
                        line[x] = 0xff000000u;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

constexpr int CaseCount = int(sizeof(cases) / sizeof(cases[0]));

} // namespace

BENCHMARK(BM_ZintType)->DenseRange(0, CaseCount - 1);
BENCHMARK(BM_ZintType_Baseline)->DenseRange(0, CaseCount - 1);
