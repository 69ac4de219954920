// A corpus of photo-like pictures (labels turned, seen at an angle, bent, blurred, noisy and
// unevenly lit; several symbologies, two codes side by side, and pictures without a code), read
// by bare ZXing::ReadBarcodes with the library's DecodeHints, by scanImage() with and without
// FirstOnly, and by the zolvar-scan program over the same pictures written as files, in one
// process for the whole corpus (beside the bare call on the files decoded one by one, which is
// what the program does too). Times are wall-clock; the ratios printed at the end are each
// reader's time over the bare call's, all measured in the same run.
#include "photolike.h"

#include <imagescan.h>
#include <zolvar.h>
#include <zxingreader_p.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <ZXing/ReadBarcode.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Zolvar;

QImage code(BarcodeType type, const QString &text)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    barcode->setData(text);
    return barcode->toImage(barcode->trueMinimumSize());
}

// Whether bare ZXing reads @p image without ending the process: ZXing 1.4 asserts when it
// compares two linear results of the same content, which a picture can give it (a label found
// again in a downscaled copy). Such a picture could not be timed for the bare call.
bool bareSurvives(const QImage &image, const ZXingCompat::ReaderOptions &hints)
{
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        // The assertion's message is not the benchmark's.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                    ZXingCompat::ImageFormat::BGRX, image.bytesPerLine());
        ZXing::ReadBarcodes(view, hints);
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

struct Corpus
{
    std::vector<QImage> pictures;
    QTemporaryDir directory;
    QStringList files;
};

const Corpus &corpus()
{
    static const std::unique_ptr<Corpus> made = [] {
        auto corpus = std::make_unique<Corpus>();
        const QVector<QImage> codes = {
            code(BarcodeType::EAN13, QStringLiteral("5901234123457")),
            code(BarcodeType::Code128, QStringLiteral("ZV-128")),
            code(BarcodeType::Code39, QStringLiteral("ZV39")),
            code(BarcodeType::Code93, QStringLiteral("ZV 93")),
            code(BarcodeType::QRCode, QStringLiteral("https://example.org/zolvar/corpus")),
            code(BarcodeType::DataMatrix, QStringLiteral("Zolvar corpus")),
        };
        // Eight looks, each over every symbology alone, two different codes side by side, and
        // a picture with labels but no code (its codes painted over as blank paper).
        std::vector<PhotoLike::Look> looks(8);
        looks[1].rotation = 12;
        looks[1].noise = 6;
        looks[2].perspective = 0.25;
        looks[2].blur = 1.2;
        looks[3].curve = 0.6;
        looks[3].unevenLight = 0.6;
        looks[4].noise = 10;
        looks[4].ground = QColor(90, 70, 50);
        looks[5].contrast = 0.6;
        looks[5].blur = 0.8;
        looks[6].rotation = -8;
        looks[6].perspective = 0.2;
        looks[6].blur = 1;
        looks[6].noise = 5;
        looks[6].unevenLight = 0.5;
        looks[6].curve = 0.4;
        looks[7].rotation = 90;
        looks[7].noise = 4;
        quint32 seed = 1;
        const ZXingCompat::ReaderOptions hints = ZXingReader::decodeHints({});
        int dropped = 0;
        for (PhotoLike::Look look : looks) {
            std::vector<QImage> pictures;
            for (const QImage &one : codes) {
                look.seed = seed++;
                pictures.push_back(PhotoLike::render({one}, look));
            }
            look.seed = seed++;
            pictures.push_back(PhotoLike::render({codes[0], codes[4]}, look, QSize(1280, 720)));
            QImage blank = codes[1];
            blank.fill(Qt::white);
            look.seed = seed++;
            pictures.push_back(PhotoLike::render({blank}, look));
            for (QImage &picture : pictures) {
                if (bareSurvives(picture, hints)) {
                    corpus->pictures.push_back(std::move(picture));
                } else {
                    ++dropped;
                }
            }
        }
        for (size_t i = 0; i < corpus->pictures.size(); ++i) {
            const QString file = corpus->directory.filePath(
                QStringLiteral("photo-%1.png").arg(i, 3, 10, QLatin1Char('0')));
            corpus->pictures[i].save(file);
            corpus->files.append(file);
        }
        std::printf("corpus: %zu pictures (%d dropped: bare ZXing ends the process on them)\n",
                    corpus->pictures.size(), dropped);
        return corpus;
    }();
    return *made;
}

void label(benchmark::State &state, size_t found)
{
    state.SetLabel(std::to_string(corpus().pictures.size()) + " pictures, " + std::to_string(found)
                   + " codes");
}

void BM_Corpus_Bare(benchmark::State &state)
{
    const ZXingCompat::ReaderOptions hints = ZXingReader::decodeHints({});
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QImage &picture : corpus().pictures) {
            const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(),
                                        ZXingCompat::ImageFormat::BGRX, picture.bytesPerLine());
            found += ZXing::ReadBarcodes(view, hints).size();
        }
        benchmark::DoNotOptimize(found);
    }
    label(state, found);
}

// The bare call as a program would make it: each file decoded first, as zolvar-scan does.
void BM_Corpus_BareFromFiles(benchmark::State &state)
{
    const ZXingCompat::ReaderOptions hints = ZXingReader::decodeHints({});
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString &file : corpus().files) {
            const QImage picture(file);
            const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(),
                                        ZXingCompat::ImageFormat::BGRX, picture.bytesPerLine());
            found += ZXing::ReadBarcodes(view, hints).size();
        }
        benchmark::DoNotOptimize(found);
    }
    label(state, found);
}

void scanCorpus(benchmark::State &state, ImageScanOptions options)
{
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QImage &picture : corpus().pictures) {
            found += size_t(scanImage(picture, {}, options).size());
        }
        benchmark::DoNotOptimize(found);
    }
    label(state, found);
}

void BM_Corpus_ScanImage(benchmark::State &state)
{
    scanCorpus(state, ImageScanOption::NoOption);
}

void BM_Corpus_ScanImageFirst(benchmark::State &state)
{
    scanCorpus(state, ImageScanOption::FirstOnly);
}

// The program timed: the one built here, or another given as --tool=PATH.
QString &toolPath()
{
    static QString path = QStringLiteral(ZOLVAR_SCAN_TOOL);
    return path;
}

// The program over the corpus's files, once per iteration: process start, file decoding and
// printing included. Argument 0: no -j option; 1 and 2: that many jobs.
QStringList toolArguments(int jobs, bool first)
{
    QStringList arguments;
    if (jobs > 0) {
        arguments << QStringLiteral("-j") << QString::number(jobs);
    }
    if (first) {
        arguments << QStringLiteral("--first");
    }
    return arguments + corpus().files;
}

bool toolAccepts(int jobs)
{
    QProcess tool;
    tool.start(toolPath(), toolArguments(jobs, false).mid(0, 3));
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit
        && tool.exitCode() != 2 && !tool.readAllStandardError().contains("nknown option");
}

void runTool(benchmark::State &state, bool first)
{
    const int jobs = int(state.range(0));
    if (toolPath().isEmpty()) {
        state.SkipWithError("zolvar-scan is not built");
        return;
    }
    if (jobs > 0 && !toolAccepts(jobs)) {
        state.SkipWithError("zolvar-scan has no -j option");
        return;
    }
    int lines = 0;
    for (auto _ : state) {
        QProcess tool;
        tool.start(toolPath(), toolArguments(jobs, first));
        if (!tool.waitForFinished(600000) || tool.exitStatus() != QProcess::NormalExit) {
            state.SkipWithError("zolvar-scan did not finish");
            return;
        }
        lines = tool.readAllStandardOutput().count('\n');
    }
    label(state, size_t(lines));
}

void BM_Corpus_Tool(benchmark::State &state)
{
    runTool(state, false);
}

void BM_Corpus_ToolFirst(benchmark::State &state)
{
    runTool(state, true);
}

// Each benchmark's wall time over the bare call's, and two jobs over one.
class CorpusReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // With repetitions, their median.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) {
                continue;
            }
            const std::string name = run.run_name.str();
            if (!m_times.count(name)) {
                m_order.push_back(name);
            }
            m_times[name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto bare = m_times.find("BM_Corpus_Bare/real_time");
        if (bare == m_times.end() || bare->second <= 0) {
            return;
        }
        // Random interleaving reports them in any order.
        std::sort(m_order.begin(), m_order.end());
        std::printf("\n%-44s %s\n", "time over the bare call's", "");
        for (const std::string &name : m_order) {
            std::printf("%-44s %.2f\n", name.c_str(), m_times[name] / bare->second);
        }
        const auto files = m_times.find("BM_Corpus_BareFromFiles/real_time");
        if (files != m_times.end() && files->second > 0) {
            std::printf("\n%-44s %s\n", "time over the bare call's from files", "");
            for (const std::string &name : m_order) {
                if (name.rfind("BM_Corpus_Tool", 0) == 0) {
                    std::printf("%-44s %.2f\n", name.c_str(), m_times[name] / files->second);
                }
            }
        }
        const auto one = m_times.find("BM_Corpus_Tool/1/real_time");
        const auto two = m_times.find("BM_Corpus_Tool/2/real_time");
        if (one != m_times.end() && two != m_times.end() && one->second > 0) {
            std::printf("%-44s %.2f\n", "zolvar-scan -j 2 over -j 1", two->second / one->second);
        }
    }

private:
    std::map<std::string, double> m_times;
    std::vector<std::string> m_order;
};

} // namespace

BENCHMARK(BM_Corpus_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Corpus_BareFromFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Corpus_ScanImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Corpus_ScanImageFirst)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Corpus_Tool)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Corpus_ToolFirst)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // The renders draw with QPainter; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string toolOption = "--tool=";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind(toolOption, 0) == 0) {
            toolPath() = QString::fromLocal8Bit(argv[i] + toolOption.size());
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            --i;
        }
    }
    benchmark::Initialize(&argc, argv);
    corpus();
    CorpusReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
