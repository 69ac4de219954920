// What checking an Aztec result against its symbol costs: ZXing's read and the scan result made
// from it without the check (the baseline), against the same with the symbol read from the
// picture too (mode message, data code words and their correction, the message decoded). The
// check runs only for Aztec results.
#include <barcodeoptions.h>
#include <zolvar.h>
#include <zxingreader_p.h>

#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Zolvar;

const char *const sizes[] = {"compact-4", "full-12", "full-32"};
const int lengths[] = {60, 500, 2500}; // letters: about two thirds of each symbol

// The symbol, 3 pixels a module, on a white page.
QImage picture(int index)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(Aztec));
    BarcodeOptions options;
    options.setSymbolSize(QString::fromLatin1(sizes[index]));
    barcode->setOptions(options);
    QByteArray data;
    for (int i = 0; i < lengths[index]; ++i) {
        data += char('A' + i % 26);
    }
    barcode->setData(data);
    const QImage symbol = barcode->toImage(barcode->trueMinimumSize() * 3);
    QImage page(symbol.size() + QSize(60, 60), QImage::Format_Grayscale8);
    page.fill(255);
    QPainter(&page).drawImage(30, 30, symbol);
    return page;
}

void readWith(benchmark::State &state, bool check)
{
    const QImage image = picture(int(state.range(0)));
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                ZXing::ImageFormat::Lum, image.bytesPerLine());
    const ZXingCompat::ReaderOptions hints = ZXingReader::decodeHints(Format::Aztec);
    int size = 0;
    for (auto _ : state) {
        const ZXingCompat::Barcode result = ZXingReader::read(view, hints);
        const ScanResult scanResult =
            ZXingReader::toScanResult(result, image.height(), false, check ? &view : nullptr);
        size = scanResult.hasText() ? scanResult.text().size() : scanResult.binaryData().size();
        benchmark::DoNotOptimize(size);
    }
    state.SetLabel(std::string(sizes[state.range(0)]) + ", " + std::to_string(size) + " bytes");
}

void BM_AztecCheck_Baseline(benchmark::State &state)
{
    readWith(state, false);
}

void BM_AztecCheck(benchmark::State &state)
{
    readWith(state, true);
}

} // namespace

BENCHMARK(BM_AztecCheck_Baseline)->DenseRange(0, 2);
BENCHMARK(BM_AztecCheck)->DenseRange(0, 2);
