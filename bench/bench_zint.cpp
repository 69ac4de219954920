// libzint's symbologies through the library (createBarcode, setData, toImage at the natural
// size: the data check, libzint's encode, the copy into the symbol model and the drawing) against
// the bare libzint call measured beside it: ZBarcode_Encode on a zint_symbol of its own and
// libzint's module rows copied into a QImage one pixel a module. The ratio is the bare call's
// time over the library's (1 / 1.1 = 0.91 or above: within a tenth).
#include "zolvar.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <zint.h>

#include <cstring>
#include <memory>

namespace {

struct Case
{
    Zolvar::BarcodeType type;
    int zintId;
    int inputMode;
    const char *data;
};

// clang-format off
const Case cases[] = {
    {Zolvar::MicroQR,         BARCODE_MICROQR,     UNICODE_MODE, "12345"},
    {Zolvar::HanXin,          BARCODE_HANXIN,      UNICODE_MODE,
     "0123456789012345678901234567890123456789012345678901234567890123456789"
     "Han Xin of a sentence and some digits 0123456789"},
    {Zolvar::MicroPDF417,     BARCODE_MICROPDF417, UNICODE_MODE, "MicroPDF417 of a short sentence"},
    {Zolvar::Code16K,         BARCODE_CODE16K,     UNICODE_MODE, "Code 16K rows"},
    {Zolvar::DataBarExpanded, BARCODE_DBAR_EXP,    GS1_MODE | GS1PARENS_MODE,
     "(01)98898765432106(3202)012345(15)991231"},
    {Zolvar::RM4SCC,          BARCODE_RM4SCC,      UNICODE_MODE, "SN34RD1A"},
    {Zolvar::Code11,          BARCODE_CODE11,      UNICODE_MODE, "0123456789-0123456789"},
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
        QImage image(zint->width, zint->rows, QImage::Format_ARGB32);
        for (int y = 0; y < zint->rows; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < zint->width; ++x) {
                const bool dark = (zint->encoded_data[y][x >> 3] >> (x & 7)) & 1;
                line[x] = dark ? 0xff000000u : 0xffffffffu;
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

constexpr int CaseCount = int(sizeof(cases) / sizeof(cases[0]));

} // namespace

BENCHMARK(BM_ZintType)->DenseRange(0, CaseCount - 1);
BENCHMARK(BM_ZintType_Baseline)->DenseRange(0, CaseCount - 1);
