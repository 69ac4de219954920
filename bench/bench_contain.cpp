// zolvar-scan over 1,000 files, each read in a reader process (the program as built), against
// the same files read by a zolvar-scan that decoded them on threads of its own process: the
// program built from a commit before the reader processes, named by ZOLVAR_SCAN_BASELINE (a
// baseline that is not given is skipped). The files are photo-like pictures of several
// symbologies, and pictures without a code; both programs run with the same -j and print to
// /dev/null. The ratio printed at the end is the baseline's time over the contained run's (below
// 1: the reader processes cost that much).
#include "photolike.h"

#include <zolvar.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Zolvar;

constexpr int FileCount = 1000;

QImage code(BarcodeType type, const QString &text)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    barcode->setData(text);
    return barcode->toImage(barcode->trueMinimumSize());
}

struct Files
{
    QTemporaryDir directory;
    QStringList names;
};

const Files &files()
{
    static const std::unique_ptr<Files> made = [] {
        // The codes' human-readable text needs fonts, a GUI application's.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_contain";
        static char *argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
        auto files = std::make_unique<Files>();
        const QVector<QImage> codes = {
            code(BarcodeType::EAN13, QStringLiteral("5901234123457")),
            code(BarcodeType::Code128, QStringLiteral("ZV-128")),
            code(BarcodeType::QRCode, QStringLiteral("https://example.org/zolvar/contain")),
            code(BarcodeType::DataMatrix, QStringLiteral("Zolvar contained")),
        };
        std::vector<QByteArray> pictures;
        for (int look = 0; look < 5; ++look) {
            PhotoLike::Look seen;
            seen.rotation = 7.0 * look;
            seen.noise = 2.0 * look;
            seen.seed = quint32(look + 1);
            for (const QImage &image : codes) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                PhotoLike::render({image}, seen).save(&buffer, "PNG");
                pictures.push_back(png);
            }
        }
        // Every fifth file holds no code: a blank page.
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        blank.save(&buffer, "PNG");
        for (int i = 0; i < FileCount; ++i) {
            const QString name = files->directory.filePath(
                QStringLiteral("file%1.png").arg(i, 4, 10, QLatin1Char('0')));
            QFile file(name);
            file.open(QIODevice::WriteOnly);
            file.write(i % 5 == 4 ? png : pictures[size_t(i) % pictures.size()]);
            files->names.append(name);
        }
        return files;
    }();
    return *made;
}

void runProgram(benchmark::State &state, const QString &program)
{
    if (program.isEmpty()) {
        state.SkipWithError("no program: set ZOLVAR_SCAN_BASELINE to an older zolvar-scan");
        return;
    }
    const QStringList arguments =
        QStringList {QStringLiteral("-j"), QString::number(state.range(0))} + files().names;
    for (auto _ : state) {
        QProcess tool;
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.setStandardErrorFile(QProcess::nullDevice());
        tool.start(program, arguments);
        if (!tool.waitForFinished(600000) || tool.exitStatus() != QProcess::NormalExit
            || tool.exitCode() > 1) {
            state.SkipWithError("the program did not finish over the files");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}

void BM_Contain(benchmark::State &state)
{
    runProgram(state, QStringLiteral(ZOLVAR_SCAN_TOOL));
}

void BM_Contain_Baseline(benchmark::State &state)
{
    runProgram(state, QString::fromLocal8Bit(qgetenv("ZOLVAR_SCAN_BASELINE")));
}

} // namespace

BENCHMARK(BM_Contain_Baseline)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Contain)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
