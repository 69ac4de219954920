// The peer benchmark: every symbology encoded to its natural image by Zolvar beside the same
// content through zint, ZXing's MultiFormatWriter and, for QR Code and Data Matrix, the raw
// libqrencode and libdmtx calls that Zolvar wraps; and toImage scaling to about 2000 × 2000
// beside a row-replication floor and a memset of the same bytes.
//
// Benchmarks are named "<case>/<implementation>". Run with repetitions (the "peer-benchmark"
// target passes them, randomly interleaved), the medians become one table of ratios, Zolvar time
// over peer time (below 1: Zolvar is faster), printed and written with the date and core count
// to the file given by --results=<path>.
#include "zolvar.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <benchmark/benchmark.h>
#include <dmtx.h>
#include <qrencode.h>
#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

QByteArray repeatTo(const QByteArray &unit, int size)
{
    QByteArray data;
    while (data.size() < size) {
        data += unit;
    }
    data.truncate(size);
    return data;
}

const QByteArray prose = "The quick brown fox jumps over the lazy dog, 0123456789 times. ";
const QByteArray upper = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 $/+%-. ";

struct Case
{
    const char *name;
    Zolvar::BarcodeType type;
    QByteArray data;
    int zint; // zint symbology, 0 for none
    ZXing::BarcodeFormat zxing; // None for no ZXing column
    // With the human-readable text, against zint's own raster of the finished label (its text,
    // and ITF-14's bearer bars); without it, a linear code's modules against zint's matrix
    // (ITF-14's against zint's raster without text: see zintLabel).
    bool text = false;
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"Code39/20", Zolvar::Code39, repeatTo(upper, 20), BARCODE_CODE39,
         ZXing::BarcodeFormat::Code39},
        {"Code39/80", Zolvar::Code39, repeatTo(upper, 80), BARCODE_CODE39,
         ZXing::BarcodeFormat::Code39},
        // Upper case: a lower-case letter takes two symbols, and both peers refuse more than
        // about 80 symbols.
        {"Code93/20", Zolvar::Code93, repeatTo(upper, 20), BARCODE_CODE93,
         ZXing::BarcodeFormat::Code93},
        {"Code93/80", Zolvar::Code93, repeatTo(upper, 80), BARCODE_CODE93,
         ZXing::BarcodeFormat::Code93},
        {"Code128/20", Zolvar::Code128, repeatTo(prose, 20), BARCODE_CODE128,
         ZXing::BarcodeFormat::Code128},
        // zint takes at most 60 symbols: the long input packs its digit runs in pairs.
        {"Code128/79", Zolvar::Code128,
         "Invoice 2026122109451200 item 0012345678901234 lot 9876543210987654 qty 0015000",
         BARCODE_CODE128, ZXing::BarcodeFormat::Code128},
        {"Aztec/20", Zolvar::Aztec, repeatTo(prose, 20), BARCODE_AZTEC,
         ZXing::BarcodeFormat::Aztec},
        {"Aztec/1500", Zolvar::Aztec, repeatTo(prose, 1500), BARCODE_AZTEC,
         ZXing::BarcodeFormat::Aztec},
        {"PDF417/20", Zolvar::PDF417, repeatTo(prose, 20), 0, ZXing::BarcodeFormat::PDF417},
        {"PDF417/900", Zolvar::PDF417, repeatTo(prose, 900), 0, ZXing::BarcodeFormat::PDF417},
        {"EAN13/12", Zolvar::EAN13, "590123412345", 0, ZXing::BarcodeFormat::EAN13},
        // zint's EAN takes 7 digits as EAN-8.
        {"EAN8/7", Zolvar::EAN8, "9638507", BARCODE_EANX, ZXing::BarcodeFormat::EAN8},
        {"UPCA/11", Zolvar::UPCA, "03600029145", BARCODE_UPCA, ZXing::BarcodeFormat::UPCA},
        // ZXing's ITF writer takes only an even count: no column for the 13 digits.
        {"ITF14/13", Zolvar::ITF14, "1540014128876", BARCODE_ITF14, ZXing::BarcodeFormat::None},
        {"Codabar/20", Zolvar::Codabar, "A40156789012345678B", BARCODE_CODABAR,
         ZXing::BarcodeFormat::Codabar},
        {"EAN13+text/12", Zolvar::EAN13, "590123412345", BARCODE_EANX, ZXing::BarcodeFormat::None,
         true},
        {"EAN8+text/7", Zolvar::EAN8, "9638507", BARCODE_EANX, ZXing::BarcodeFormat::None, true},
        {"UPCA+text/11", Zolvar::UPCA, "03600029145", BARCODE_UPCA, ZXing::BarcodeFormat::None,
         true},
        {"ITF14+text/13", Zolvar::ITF14, "1540014128876", BARCODE_ITF14, ZXing::BarcodeFormat::None,
         true},
        {"Codabar+text/20", Zolvar::Codabar, "A40156789012345678B", BARCODE_CODABAR,
         ZXing::BarcodeFormat::None, true},
        {"QRCode/20", Zolvar::QRCode, repeatTo(prose, 20), BARCODE_QRCODE,
         ZXing::BarcodeFormat::None},
        {"QRCode/1000", Zolvar::QRCode, repeatTo(prose, 1000), BARCODE_QRCODE,
         ZXing::BarcodeFormat::None},
        {"DataMatrix/20", Zolvar::DataMatrix, repeatTo(prose, 20), 0, ZXing::BarcodeFormat::None},
        {"DataMatrix/1000", Zolvar::DataMatrix, repeatTo(prose, 1000), 0,
         ZXing::BarcodeFormat::None},
    };
    return all;
}

void zolvar(benchmark::State &state, const Case &c)
{
    const QString text = QString::fromLatin1(c.data);
    Zolvar::BarcodeOptions options;
    if (Zolvar::BarcodeOptions::supported(c.type) & Zolvar::BarcodeOptions::HumanReadableText) {
        options.setHumanReadableText(c.text ? Zolvar::BarcodeOptions::ShowText
                                            : Zolvar::BarcodeOptions::HideText);
    }
    for (auto _ : state) {
        const std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(c.type));
        barcode->setData(text);
        barcode->setOptions(options);
        const QImage image = barcode->toImage(barcode->trueMinimumSize());
        benchmark::DoNotOptimize(image.constBits());
    }
}

// zint as a caller would use it for a QImage: create, encode, copy the module matrix into an
// ARGB32 image with the quiet zone Zolvar draws (10 modules for linear codes, 4 for QR).
void zint(benchmark::State &state, const Case &c)
{
    const int quiet = c.type == Zolvar::QRCode ? 4 : c.type == Zolvar::Aztec ? 0 : 10;
    const bool linear = c.type == Zolvar::Code39 || c.type == Zolvar::Code93
        || c.type == Zolvar::Code128 || c.type == Zolvar::EAN8 || c.type == Zolvar::UPCA
        || c.type == Zolvar::ITF14 || c.type == Zolvar::Codabar;
    for (auto _ : state) {
        zint_symbol *symbol = ZBarcode_Create();
        symbol->symbology = c.zint;
        if (ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(c.data.constData()),
                            c.data.size())
            >= ZINT_ERROR) {
            state.SkipWithError(symbol->errtxt);
            ZBarcode_Delete(symbol);
            return;
        }
        const int width = symbol->width + 2 * quiet;
        const int height = linear ? 1 : symbol->rows + 2 * quiet;
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        for (int y = 0; y < (linear ? 1 : symbol->rows); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(linear ? 0 : y + quiet)) + quiet;
            const unsigned char *modules = symbol->encoded_data[y];
            for (int x = 0; x < symbol->width; ++x) {
                if ((modules[x >> 3] >> (x & 7)) & 1) {
                    line[x] = 0xFF000000u;
                }
            }
        }
        ZBarcode_Delete(symbol);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// zint's finished label as a caller would take it into a QImage: create, encode, its raster at
// one pixel a module (scale 0.5), with its text for the +text rows, the RGB bitmap copied into
// an ARGB32 image. ITF-14's module row is compared with it too: its bearer bars, which Zolvar's
// natural image has, are only in zint's raster, not in its module matrix.
void zintLabel(benchmark::State &state, const Case &c)
{
    for (auto _ : state) {
        zint_symbol *symbol = ZBarcode_Create();
        symbol->symbology = c.zint;
        symbol->scale = 0.5f;
        symbol->show_hrt = c.text ? 1 : 0;
        if (ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(c.data.constData()),
                            c.data.size())
                >= ZINT_ERROR
            || ZBarcode_Buffer(symbol, 0) >= ZINT_ERROR) {
            state.SkipWithError(symbol->errtxt);
            ZBarcode_Delete(symbol);
            return;
        }
        QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_ARGB32);
        const unsigned char *rgb = symbol->bitmap;
        for (int y = 0; y < symbol->bitmap_height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < symbol->bitmap_width; ++x, rgb += 3) {
                line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
            }
        }
        ZBarcode_Delete(symbol);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// ZXing's writer and a plain conversion of its matrix. PDF417 is asked for the way the wrapper
// asks for it (a margin of 2, a size hint wider than high); the others at their smallest.
void zxing(benchmark::State &state, const Case &c)
{
    const std::wstring content(c.data.cbegin(), c.data.cend());
    const bool pdf417 = c.zxing == ZXing::BarcodeFormat::PDF417;
    for (auto _ : state) {
        ZXing::MultiFormatWriter writer(c.zxing);
        if (pdf417) {
            writer.setMargin(2);
        }
        ZXing::BitMatrix matrix;
        try {
            matrix = writer.encode(content, pdf417 ? 4 : 1, 1);
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            return;
        }
        QImage image(matrix.width(), matrix.height(), QImage::Format_ARGB32);
        for (int y = 0; y < matrix.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (const auto module : matrix.row(y)) {
                *line++ = module ? 0xFF000000u : 0xFFFFFFFFu;
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The call the QR Code wrapper makes, without any image.
void libqrencode(benchmark::State &state, const Case &c)
{
    for (auto _ : state) {
        QRcode *code = QRcode_encodeString(c.data.constData(), 0, QR_ECLEVEL_Q, QR_MODE_8, 1);
        benchmark::DoNotOptimize(code);
        QRcode_free(code);
    }
}

// The calls the Data Matrix wrapper makes, without any image.
void libdmtx(benchmark::State &state, const Case &c)
{
    QByteArray message = c.data;
    for (auto _ : state) {
        DmtxEncode *encoder = dmtxEncodeCreate();
        dmtxEncodeSetProp(encoder, DmtxPropPixelPacking, DmtxPack8bppK);
        dmtxEncodeSetProp(encoder, DmtxPropModuleSize, 1);
        dmtxEncodeSetProp(encoder, DmtxPropMarginSize, 2);
        dmtxEncodeDataMatrix(encoder, message.size(),
                             reinterpret_cast<unsigned char *>(message.data()));
        benchmark::DoNotOptimize(encoder->image);
        dmtxEncodeDestroy(&encoder);
    }
}

// Scaling: a natural image drawn once, then scaled to fit 2000 × 2000 on every call.
struct Scaling
{
    const char *name;
    Zolvar::BarcodeType type;
    QByteArray data;
};

const std::vector<Scaling> &scalings()
{
    static const std::vector<Scaling> all = {
        {"toImage2000/QRCode", Zolvar::QRCode, repeatTo(prose, 1000)},
        {"toImage2000/Code128", Zolvar::Code128, repeatTo(prose, 80)},
    };
    return all;
}

std::unique_ptr<Zolvar::AbstractBarcode> cachedBarcode(const Scaling &s)
{
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(s.type));
    barcode->setData(QString::fromLatin1(s.data));
    barcode->trueMinimumSize();
    return barcode;
}

QSize scaledSize(const QImage &natural, bool square)
{
    int sx = 2000 / natural.width();
    int sy = 2000 / natural.height();
    if (square) {
        sx = sy = std::min(sx, sy);
    }
    return QSize(natural.width() * sx, natural.height() * sy);
}

void scaleZolvar(benchmark::State &state, const Scaling &s)
{
    const auto barcode = cachedBarcode(s);
    for (auto _ : state) {
        const QImage image = barcode->toImage(QSizeF(2000, 2000));
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The least a block replication can do: each natural row expanded once, then copied.
void scaleFloor(benchmark::State &state, const Scaling &s)
{
    const auto barcode = cachedBarcode(s);
    const QImage natural = barcode->toImage(barcode->trueMinimumSize());
    const QSize size = scaledSize(natural, s.type == Zolvar::QRCode);
    const int sx = size.width() / natural.width();
    const int sy = size.height() / natural.height();
    for (auto _ : state) {
        QImage image(size, natural.format());
        for (int y = 0; y < natural.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(natural.constScanLine(y));
            auto *first = reinterpret_cast<QRgb *>(image.scanLine(y * sy));
            for (int x = 0; x < natural.width(); ++x) {
                std::fill_n(first + x * sx, sx, in[x]);
            }
            for (int i = 1; i < sy; ++i) {
                std::memcpy(image.scanLine(y * sy + i), first, size_t(image.bytesPerLine()));
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

void scaleMemset(benchmark::State &state, const Scaling &s)
{
    const auto barcode = cachedBarcode(s);
    const QImage natural = barcode->toImage(barcode->trueMinimumSize());
    const QSize size = scaledSize(natural, s.type == Zolvar::QRCode);
    for (auto _ : state) {
        QImage image(size, natural.format());
        std::memset(image.bits(), 0xFF, size_t(image.sizeInBytes()));
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The cases in the order they are registered, for the table.
std::vector<std::string> case_order;

void registerAll()
{
    for (const Case &c : cases()) {
        const std::string name = c.name;
        case_order.push_back(name);
        benchmark::RegisterBenchmark((name + "/Zolvar").c_str(), zolvar, c);
        if (c.zint) {
            const bool label = c.text || c.type == Zolvar::ITF14;
            benchmark::RegisterBenchmark((name + "/zint").c_str(), label ? zintLabel : zint, c);
        }
        if (c.zxing != ZXing::BarcodeFormat::None) {
            benchmark::RegisterBenchmark((name + "/ZXing").c_str(), zxing, c);
        }
        if (c.type == Zolvar::QRCode) {
            benchmark::RegisterBenchmark((name + "/libqrencode").c_str(), libqrencode, c);
        }
        if (c.type == Zolvar::DataMatrix) {
            benchmark::RegisterBenchmark((name + "/libdmtx").c_str(), libdmtx, c);
        }
    }
    for (const Scaling &s : scalings()) {
        const std::string name = s.name;
        case_order.push_back(name);
        benchmark::RegisterBenchmark((name + "/Zolvar").c_str(), scaleZolvar, s);
        benchmark::RegisterBenchmark((name + "/floor").c_str(), scaleFloor, s);
        benchmark::RegisterBenchmark((name + "/memset").c_str(), scaleMemset, s);
    }
}

// Collects the median (or, without repetitions, the only) time of every benchmark and prints
// Zolvar's time over each peer's per case.
class PeerTableReporter : public benchmark::ConsoleReporter
{
public:
    explicit PeerTableReporter(std::string resultsPath)
        : m_resultsPath(std::move(resultsPath))
    { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration) {
                continue;
            }
            const std::string name = run.run_name.function_name;
            const auto slash = name.rfind('/');
            if (slash == std::string::npos) {
                continue;
            }
            const std::string test = name.substr(0, slash);
            const std::string implementation = name.substr(slash + 1);
            // A median replaces the single runs of its benchmark.
            auto &slot = m_times[test][implementation];
            if (median || !slot.fromMedian) {
                slot = {run.GetAdjustedCPUTime(), median};
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::string table =
            "| case | Zolvar time | ratio to peers (Zolvar / peer) |\n|---|---|---|\n";
        for (const std::string &test : case_order) {
            const auto &times = m_times[test];
            const auto own = times.find("Zolvar");
            if (own == times.end()) {
                continue;
            }
            std::string ratios;
            for (const auto &[implementation, time] : times) {
                if (implementation == "Zolvar" || time.value <= 0) {
                    continue;
                }
                char cell[96];
                std::snprintf(cell, sizeof cell, "%s%s %.2f", ratios.empty() ? "" : ", ",
                              implementation.c_str(), own->second.value / time.value);
                ratios += cell;
            }
            char line[256];
            std::snprintf(line, sizeof line, "| %s | %.2f µs | %s |\n", test.c_str(),
                          own->second.value / 1000.0, ratios.c_str());
            table += line;
        }
        std::printf("\n%s", table.c_str());

        if (m_resultsPath.empty()) {
            return;
        }
        FILE *file = std::fopen(m_resultsPath.c_str(), "w");
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", m_resultsPath.c_str());
            return;
        }
        const QByteArray date = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
        std::fprintf(file,
                     "# Peer benchmark results\n\n"
                     "Measured %s on %u cores: medians of interleaved repetitions, encode and "
                     "natural image per call. Ratios are Zolvar's time over the peer's: below 1, "
                     "Zolvar is faster. Peers: zint (create, encode, module matrix copied into a "
                     "QImage; for the +text rows and ITF-14 its raster of the label, with or "
                     "without its text, copied into a QImage), ZXing (MultiFormatWriter and its "
                     "matrix converted), libqrencode "
                     "and libdmtx (the raw call Zolvar wraps, without an image); for toImage, a "
                     "row-replication floor and a memset of the same bytes.\n\n%s",
                     date.constData(), std::thread::hardware_concurrency(), table.c_str());
        std::fclose(file);
    }

private:
    struct Time
    {
        double value = 0;
        bool fromMedian = false;
    };
    std::string m_resultsPath;
    std::map<std::string, std::map<std::string, Time>> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    std::string resultsPath;
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        const char prefix[] = "--results=";
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0) {
            resultsPath = argv[i] + sizeof prefix - 1;
        } else {
            arguments.push_back(argv[i]);
        }
    }
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    registerAll();
    PeerTableReporter reporter(resultsPath);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
