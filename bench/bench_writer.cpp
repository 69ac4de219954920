// Writing a QR code and an Aztec symbol to a PNG and an SVG file, one symbol per call, as zolvar
// does it (encode, render, write through a save file) against zint's library doing the same
// (the baseline). Both draw 4 pixels per module and write to the same temporary directory.
#include "safewrite_p.h"
#include "zolvaroptions_p.h"
#include "zolvaroutput_p.h"

#include <zolvar.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstring>
#include <memory>

#include <sched.h>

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
                return (device->isOpen() || device->open(QIODevice::WriteOnly))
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

// Where the time of one PNG goes, each stage alone, for a QR code at zolvar's 4 pixels a module.
// Range 0: 0 the encoding (createBarcode, setData and the natural image), 1 toImage() at 4
// pixels a module, 2 the PNG writer at each compression level of range 1 (-1 Qt's default, 0 to
// 9), 3 zolvar's whole render() to PNG bytes, 4 the file written through writeSafely(), 5 the
// same file written plainly.
void BM_WriterStage(benchmark::State &state)
{
    application();
    const QString text = QString::fromLatin1(sample);
    const auto natural = [&text]() {
        std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(Zolvar::QRCode));
        barcode->setData(text);
        return barcode->toImage(barcode->trueMinimumSize());
    };
    const ZolvarTools::ParseResult parsed = ZolvarTools::parseArguments(
        {QStringLiteral("-o"), outputDir().filePath(QStringLiteral("stage.png"))});
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(Zolvar::QRCode));
    barcode->setData(text);
    const QSizeF size = barcode->trueMinimumSize() * 4;
    const QImage mono = barcode->toImage(size).convertToFormat(QImage::Format_Mono);
    const QByteArray bytes = ZolvarTools::render(*barcode, parsed.options).bytes;
    const QString path = outputDir().filePath(QStringLiteral("stage.png"));
    switch (state.range(0)) {
    case 0:
        for (auto _ : state) {
            benchmark::DoNotOptimize(natural());
        }
        break;
    case 1:
        for (auto _ : state) {
            benchmark::DoNotOptimize(barcode->toImage(size));
        }
        break;
    case 2:
        for (auto _ : state) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            if (state.range(1) >= 0) {
                writer.setQuality(int(state.range(1)));
            }
            writer.write(mono);
            state.counters["bytes"] = double(buffer.size());
        }
        break;
    case 3:
        for (auto _ : state) {
            benchmark::DoNotOptimize(ZolvarTools::render(*barcode, parsed.options));
        }
        break;
    case 4:
    case 5:
        for (auto _ : state) {
            QString failure;
            const auto write = [&bytes](QIODevice *device, QString *) {
                return (device->isOpen() || device->open(QIODevice::WriteOnly))
                    && device->write(bytes) == bytes.size();
            };
            if (state.range(0) == 4) {
                ZolvarTools::writeSafely(path, write, &failure);
            } else {
                QFile file(path);
                write(&file, &failure);
            }
        }
        break;
    }
}

void zintPngBytes(benchmark::State &state)
{
    const QByteArray path = outputDir().filePath(QStringLiteral("zintsize.png")).toLocal8Bit();
    zint_symbol *symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_QRCODE;
    symbol->scale = 2;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    std::strncpy(symbol->outfile, path.constData(), sizeof(symbol->outfile) - 1);
    ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char *>(sample),
                              int(std::strlen(sample)), 0);
    ZBarcode_Delete(symbol);
    state.counters["zint bytes"] = double(QFileInfo(QString::fromLocal8Bit(path)).size());
    state.counters["zint width"] = QImage(QString::fromLocal8Bit(path)).width();
}

void BM_ZintPngSize(benchmark::State &state)
{
    for (auto _ : state) {
        zintPngBytes(state);
    }
}

// A batch of 1,000 QR codes to PNG on one core, as `zolvar --batch` writes it (the built
// program, from its start to its end) against zint's library writing the same lines one file
// each. Both start from an empty directory; the counter is the bytes of all files.
constexpr int BatchLines = 1000;

QString batchLine(int line)
{
    return QStringLiteral("https://example.org/item/%1").arg(line, 6, 10, QLatin1Char('0'));
}

// One core for this process and the programs it starts, so that the batch measures the work
// rather than the threads.
bool pinToOneCore()
{
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0) {
        return false;
    }
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &cpus)) {
            CPU_ZERO(&cpus);
            CPU_SET(cpu, &cpus);
            return sched_setaffinity(0, sizeof(cpus), &cpus) == 0;
        }
    }
    return false;
}

qint64 directoryBytes(const QString &path)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(path).entryInfoList(QDir::Files)) {
        bytes += file.size();
    }
    return bytes;
}

void BM_Batch_Baseline(benchmark::State &state)
{
    application();
    if (!pinToOneCore()) {
        state.SkipWithError("cannot pin to one core");
        return;
    }
    qint64 bytes = 0;
    // Each run writes into a new directory; the old one goes while the clock is stopped.
    std::unique_ptr<QTemporaryDir> directory;
    for (auto _ : state) {
        state.PauseTiming();
        directory = std::make_unique<QTemporaryDir>();
        const QTemporaryDir &dir = *directory;
        state.ResumeTiming();
        for (int line = 1; line <= BatchLines; ++line) {
            const QByteArray data = batchLine(line).toLatin1();
            const QByteArray path = dir.filePath(QStringLiteral("%1.png").arg(line)).toLocal8Bit();
            zint_symbol *symbol = ZBarcode_Create();
            symbol->symbology = BARCODE_QRCODE;
            symbol->scale = 2;
            symbol->output_options |= BARCODE_QUIET_ZONES;
            std::strncpy(symbol->outfile, path.constData(), sizeof(symbol->outfile) - 1);
            ZBarcode_Encode_and_Print(symbol,
                                      reinterpret_cast<const unsigned char *>(data.constData()),
                                      int(data.size()), 0);
            ZBarcode_Delete(symbol);
        }
        state.PauseTiming();
        bytes = directoryBytes(dir.path());
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
}

void BM_Batch(benchmark::State &state)
{
    application();
    if (!pinToOneCore()) {
        state.SkipWithError("cannot pin to one core");
        return;
    }
    QTemporaryDir input;
    QFile lines(input.filePath(QStringLiteral("lines.txt")));
    if (!lines.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the lines");
        return;
    }
    for (int line = 1; line <= BatchLines; ++line) {
        lines.write(batchLine(line).toLatin1() + '\n');
    }
    lines.close();
    qint64 bytes = 0;
    std::unique_ptr<QTemporaryDir> directory;
    for (auto _ : state) {
        state.PauseTiming();
        directory = std::make_unique<QTemporaryDir>();
        const QTemporaryDir &dir = *directory;
        state.ResumeTiming();
        // zint's default error correction, so that both draw the same symbols.
        QProcess tool;
        tool.start(QStringLiteral(ZOLVAR_TOOL),
                   {QStringLiteral("--ecc"), QStringLiteral("L"), QStringLiteral("--batch"),
                    lines.fileName(), QStringLiteral("-o"),
                    dir.filePath(QStringLiteral("%n.png"))});
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0) {
            state.SkipWithError("zolvar --batch failed");
            return;
        }
        state.PauseTiming();
        bytes = directoryBytes(dir.path());
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(BM_Batch_Baseline)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Batch)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_WriterStage)->Args({0, 0})->Args({1, 0})->Args({3, 0})->Args({4, 0})->Args({5, 0});
BENCHMARK(BM_WriterStage)->ArgsProduct({{2}, {-1, 0, 10, 50, 90, 100}});
BENCHMARK(BM_ZintPngSize);

// Arguments: symbology (0 QR code, 1 Aztec), format (0 PNG, 1 SVG).
BENCHMARK(BM_WriteFile_Baseline)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});
BENCHMARK(BM_WriteFile)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});
