// Writing a QR code and an Aztec symbol to a PNG and an SVG file, one symbol per call, as zolvar
// does it (encode, render, write through a save file) against zint's library doing the same
// (the baseline). Both draw 4 pixels per module and write to the same temporary directory.
#include "safewrite_p.h"
#include "zolvaroptions_p.h"
#include "zolvaroutput_p.h"

#include <zolvar.h>

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstring>
#include <memory>

namespace {

const char sample[] = "HTTPS://EXAMPLE.ORG/ZOLVAR/BENCHMARK/0123456789";

QTemporaryDir &outputDir()
{
    static QTemporaryDir dir;
    return dir;
}

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_writer";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Range 0: 0 QR code, 1 Aztec. Range 1: 0 PNG, 1 SVG.
void zolvarWrite(benchmark::State &state)
{
    application();
    const bool aztec = state.range(0) == 1;
    const bool svg = state.range(1) == 1;
    const QString path =
        outputDir().filePath(svg ? QStringLiteral("zolvar.svg") : QStringLiteral("zolvar.png"));
    const ZolvarTools::ParseResult parsed = ZolvarTools::parseArguments(
        {QStringLiteral("-t"), aztec ? QStringLiteral("aztec") : QStringLiteral("qrcode"),
         QStringLiteral("-o"), path});
    if (!parsed.error.isEmpty()) {
        state.SkipWithError(qPrintable(parsed.error));
        return;
    }
    const QString text = QString::fromLatin1(sample);
    for (auto _ : state) {
        std::unique_ptr<Zolvar::AbstractBarcode> barcode(
            Zolvar::createBarcode(parsed.options.type));
        barcode->setData(text);
        const ZolvarTools::Rendered rendered = ZolvarTools::render(*barcode, parsed.options);
        QString failure;
        const bool written = ZolvarTools::writeSafely(
            path,
            [&rendered](QIODevice *device, QString *) {
                return device->open(QIODevice::WriteOnly)
                    && device->write(rendered.bytes) == rendered.bytes.size();
            },
            &failure);
        if (!written) {
            state.SkipWithError("writing failed");
            return;
        }
    }
    if (!svg) {
        state.counters["width"] = QImage(path).width();
    }
}

void zintWrite(benchmark::State &state)
{
    const bool aztec = state.range(0) == 1;
    const bool svg = state.range(1) == 1;
    const QByteArray path =
        outputDir()
            .filePath(svg ? QStringLiteral("zint.svg") : QStringLiteral("zint.png"))
            .toLocal8Bit();
    for (auto _ : state) {
        zint_symbol *symbol = ZBarcode_Create();
        symbol->symbology = aztec ? BARCODE_AZTEC : BARCODE_QRCODE;
        // zint's raster module is 2 pixels at scale 1: scale 2 gives zolvar's default 4.
        symbol->scale = 2;
        symbol->output_options |= BARCODE_QUIET_ZONES;
        std::strncpy(symbol->outfile, path.constData(), sizeof(symbol->outfile) - 1);
        const int error = ZBarcode_Encode_and_Print(
            symbol, reinterpret_cast<const unsigned char *>(sample), int(std::strlen(sample)), 0);
        ZBarcode_Delete(symbol);
        if (error >= ZINT_ERROR) {
            state.SkipWithError("zint failed");
            return;
        }
    }
    if (!svg) {
        state.counters["width"] = QImage(QString::fromLocal8Bit(path)).width();
    }
}

void BM_WriteFile_Baseline(benchmark::State &state)
{
    zintWrite(state);
}

void BM_WriteFile(benchmark::State &state)
{
    zolvarWrite(state);
}

} // namespace

// Arguments: symbology (0 QR code, 1 Aztec), format (0 PNG, 1 SVG).
BENCHMARK(BM_WriteFile_Baseline)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});
BENCHMARK(BM_WriteFile)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});
