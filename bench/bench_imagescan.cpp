// scanImage() on a 1280 × 720 photo-like picture (shading, texture, noise) with one QR code and
// without one, against a bare ZXing::ReadBarcodes with the same settings on the same pixels. The
// picture without a code costs scanImage a second, inverted read: that is its light-on-dark retry.
#include <imagescan.h>
#include <zolvar.h>
#include <zxingreader_p.h>

#include <QPainter>
#include <QRandomGenerator>

#include <ZXing/ReadBarcode.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace Zolvar;

enum Content { WithCode, NoCode, White };
const char *const content_names[] = {"photo with a code", "photo without a code", "white"};

// Shading across the picture, a soft texture of two waves and grain: what a camera gives.
QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(15);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double shade = 90 + 100.0 * x / width + 40.0 * y / height;
            const double texture = 18 * std::sin(x / 37.0) * std::cos(y / 23.0);
            const int grain = int(random.bounded(17)) - 8;
            const int value = qBound(0, int(shade + texture) + grain, 255);
            line[x] = qRgb(value, qBound(0, value - 12, 255), qBound(0, value - 30, 255));
        }
    }
    return image;
}

QImage picture(Content content)
{
    if (content == White) {
        QImage image(1280, 720, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    QImage image = photo(1280, 720);
    if (content == WithCode) {
        std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
        barcode->setData(QStringLiteral("https://example.org/zolvar/scan"));
        QPainter(&image).drawImage(700, 260, barcode->toImage(barcode->trueMinimumSize() * 5));
    }
    return image;
}

void BM_ScanImage_Baseline(benchmark::State &state)
{
    const QImage image = picture(Content(state.range(0)));
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                ZXingCompat::ImageFormat::BGRX, image.bytesPerLine());
    const ZXingCompat::ReaderOptions hints = ZXingReader::decodeHints({});
    size_t found = 0;
    for (auto _ : state) {
        found = ZXing::ReadBarcodes(view, hints).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(std::string(content_names[state.range(0)]) + ", " + std::to_string(found)
                   + " found");
}

void BM_ScanImage(benchmark::State &state)
{
    const QImage image = picture(Content(state.range(0)));
    int found = 0;
    for (auto _ : state) {
        found = scanImage(image).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(std::string(content_names[state.range(0)]) + ", " + std::to_string(found)
                   + " found");
}

} // namespace

BENCHMARK(BM_ScanImage_Baseline)->DenseRange(WithCode, White)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanImage)->DenseRange(WithCode, White)->Unit(benchmark::kMillisecond);
