// Writes a barcode of any symbology as a raster image, SVG, PDF or terminal text.
#include "batchpattern_p.h"
#include "boundedread_p.h"
#include "commandline_p.h"
#include "printable_p.h"
#include "report_p.h"
#include "safewrite_p.h"
#include "standardstreams_p.h"
#include "zolvaroptions_p.h"
#include "zolvaroutput_p.h"

#include <encodability.h>
#include <zolvar.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFileDevice>
#include <QHash>
#include <QString>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace ZolvarTools;

namespace {

enum {
    LargestBatchFile = 64 * 1024 * 1024, // bytes
};

struct Prepared
{
    QVariant data; // a QString or a QByteArray, as the barcode is to get it
    QString error; // one line; empty when the data can be encoded
};

// The most bytes of data worth reading for @p type: beyond them no symbol of it holds the data,
// whatever its kind of characters (a UTF-16 code unit takes at most three bytes of UTF-8, and
// a final CR LF is dropped).
qint64 readLimit(Zolvar::BarcodeType type)
{
    const qint64 text = Zolvar::checkEncodable(type, QString(QLatin1Char('0'))).capacity();
    const qint64 bytes = Zolvar::checkEncodable(type, QByteArray("0")).capacity();
    return std::max(3 * text, bytes) + 2;
}

// Text that the user gave, as the library is to get it; the error names what is refused.
Prepared prepare(const Options &options, QByteArray bytes, bool dropFinalNewline)
{
    if (!options.binary && dropFinalNewline) {
        // Text ends where a line does; one final newline is not part of it.
        if (bytes.endsWith("\r\n")) {
            bytes.chop(2);
        } else if (bytes.endsWith('\n')) {
            bytes.chop(1);
        }
    }
    if (bytes.isEmpty()) {
        return {QVariant(),
                QStringLiteral("no data; give TEXT, --input FILE, or the data on standard input")};
    }
    if (!options.binary) {
        const int invalid = firstInvalidUtf8(bytes);
        if (invalid >= 0) {
            return {QVariant(),
                    QStringLiteral("the data is not UTF-8 text (byte %1 is 0x%2); give --binary "
                                   "to encode its bytes as they are")
                        .arg(invalid + 1)
                        .arg(uchar(bytes.at(invalid)), 2, 16, QLatin1Char('0'))};
        }
    }
    // With its length: a NUL is data, where fromUtf8(QByteArray) stops at it on Qt 5.
    QVariant data = options.binary ? QVariant(bytes)
                                   : QVariant(QString::fromUtf8(bytes.constData(), bytes.size()));
    Zolvar::EncodeCheck check = Zolvar::checkEncodable(options.type, data, options.barcodeOptions);
    if (!options.binary
        && (check.problem() == Zolvar::EncodeCheck::Trimmed
            || check.problem() == Zolvar::EncodeCheck::NoData)) {
        // The library trims a text of QR Code and Data Matrix (to nothing, if it is white space
        // alone); its bytes reach the symbol whole, and with --eci still after ECI 26, which
        // QR Code writes for bytes that are UTF-8 beyond ASCII.
        data = bytes;
        check = Zolvar::checkEncodable(options.type, data, options.barcodeOptions);
    }
    if (!check.isEncodable()) {
        QString error = check.reason();
        if (check.problem() == Zolvar::EncodeCheck::TooLong) {
            error += QStringLiteral("; shorten it, or choose a type that holds more");
        }
        return {QVariant(), error};
    }
    if (!check.isExact() && !options.lossy) {
        return {QVariant(), check.reason() + QStringLiteral("; give --lossy to encode it anyway")};
    }
    return {data, QString()};
}

Rendered encode(const Options &options, const QVariant &data, QString *note)
{
    const std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(options.type));
    if (data.userType() == QMetaType::QString) {
        barcode->setData(data.toString());
    } else {
        barcode->setData(data.toByteArray());
    }
    barcode->setForegroundColor(options.foreground);
    barcode->setBackgroundColor(options.background);
    barcode->setOptions(options.barcodeOptions);
    if (barcode->trueMinimumSize().isEmpty()) {
        if (options.barcodeOptions.chosen()) {
            // Within the bound that the query knows for these options, and still more than the
            // symbol they ask for holds.
            return {QByteArray(),
                    QStringLiteral("the data does not fit %1 with the symbology options given; "
                                   "shorten it, or choose other options")
                        .arg(Zolvar::barcodeTypeName(options.type))};
        }
        // Within every bound the query knows, and still too much for the encoder.
        return {QByteArray(),
                QStringLiteral("the data is too long for %1; shorten it, or choose a type that "
                               "holds more")
                    .arg(Zolvar::barcodeTypeName(options.type))};
    }
    return render(*barcode, options, note);
}

// zolvar's message says only that standard output failed, not why.
bool writeStandardOutput(const QByteArray &bytes)
{
    QString reason;
    return ZolvarTools::writeStandardOutput(bytes, &reason);
}

// Writes @p bytes to @p path, leaving an older file as it was on failure; the error or empty.
QString writeOutput(const QString &path, const QByteArray &bytes)
{
    QString failure;
    const bool written = writeSafely(
        path,
        [&bytes](QIODevice *device, QString *writeFailure) {
            // A device written directly (such as /dev/full) fails only when its buffer is flushed.
            auto *file = qobject_cast<QFileDevice *>(device);
            if ((!device->isOpen() && !device->open(QIODevice::WriteOnly))
                || device->write(bytes) != bytes.size() || (file && !file->flush())) {
                *writeFailure = device->errorString();
                return false;
            }
            return true;
        },
        &failure);
    if (written) {
        return QString();
    }
    return QStringLiteral("cannot write %1: %2").arg(quoted(path), failure);
}

QString sourceName(const QString &path)
{
    return path == QLatin1String("-") ? QStringLiteral("standard input") : quoted(path);
}

int runOne(const Options &options, const Reporter &reporter)
{
    QByteArray bytes;
    bool dropFinalNewline = false;
    if (!options.text.isEmpty()) {
        bytes = options.text.join(' ');
    } else {
        const QString source = options.input.isEmpty() ? QStringLiteral("-") : options.input;
        const qint64 limit = readLimit(options.type);
        bool tooLong = false;
        QString failure;
        if (!readBounded(source, limit, &bytes, &tooLong, &failure)) {
            return reporter.fail(
                DataFailure, QStringLiteral("cannot read %1: %2").arg(sourceName(source), failure));
        }
        if (tooLong) {
            return reporter.fail(DataFailure,
                                 QStringLiteral("the data of %1 is too long for %2: more than %3 "
                                                "bytes, which no symbol of it holds; shorten it, "
                                                "or choose a type that holds more")
                                     .arg(sourceName(source), options.typeName)
                                     .arg(limit));
        }
        dropFinalNewline = true;
    }
    const Prepared prepared = prepare(options, bytes, dropFinalNewline);
    if (!prepared.error.isEmpty()) {
        return reporter.fail(DataFailure, prepared.error);
    }
    QString note;
    const Rendered rendered = encode(options, prepared.data, &note);
    if (!rendered.error.isEmpty()) {
        return reporter.fail(DataFailure, rendered.error);
    }
    if (!note.isEmpty()) {
        reporter.note(note);
    }
    if (options.output.isEmpty() || options.output == QLatin1String("-")) {
        if (!writeStandardOutput(rendered.bytes)) {
            return reporter.fail(DataFailure, QStringLiteral("cannot write to standard output"));
        }
        return Success;
    }
    const QString failure = writeOutput(options.output, rendered.bytes);
    return failure.isEmpty() ? Success : reporter.fail(DataFailure, failure);
}

// One barcode per line, on every core; one error line per bad line, in line order.
int runBatch(const Options &options, const Reporter &reporter)
{
    QByteArray bytes;
    bool tooLong = false;
    QString failure;
    if (!readBounded(options.batch, LargestBatchFile, &bytes, &tooLong, &failure)) {
        return reporter.fail(
            DataFailure,
            QStringLiteral("cannot read %1: %2").arg(sourceName(options.batch), failure));
    }
    if (tooLong) {
        return reporter.fail(DataFailure,
                             QStringLiteral("%1 is larger than %2 MiB; split it")
                                 .arg(sourceName(options.batch))
                                 .arg(LargestBatchFile >> 20));
    }
    QList<QByteArray> lines = bytes.split('\n');
    if (bytes.endsWith('\n')) {
        lines.removeLast(); // the end of the last line, not a line of its own
    }
    struct Job
    {
        QByteArray line;
        QString path;
        QString error;
        QString note;
    };
    std::vector<Job> jobs(size_t(lines.size()));
    QHash<QString, int> firstLineOf;
    for (int i = 0; i < lines.size(); ++i) {
        Job &job = jobs[size_t(i)];
        job.line = lines.at(i);
        if (job.line.endsWith('\r')) {
            job.line.chop(1);
        }
        job.path = BatchPattern::outputName(options.output, i + 1, job.line);
        const auto earlier = firstLineOf.constFind(job.path);
        if (earlier != firstLineOf.constEnd()) {
            job.error = QStringLiteral("%1 is the output of line %2 already; put %n in the pattern")
                            .arg(quoted(job.path))
                            .arg(earlier.value());
        } else {
            firstLineOf.insert(job.path, i + 1);
        }
    }

    std::atomic<size_t> next {0};
    const auto work = [&]() {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Job &job = jobs[i];
            if (!job.error.isEmpty()) {
                continue;
            }
            const Prepared prepared = prepare(options, job.line, false);
            if (!prepared.error.isEmpty()) {
                job.error = prepared.error;
                continue;
            }
            const Rendered rendered = encode(options, prepared.data, &job.note);
            job.error =
                rendered.error.isEmpty() ? writeOutput(job.path, rendered.bytes) : rendered.error;
        }
    };
    const int threads = std::max(1, std::min(QThread::idealThreadCount(), int(jobs.size())));
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread &worker : workers) {
        worker.join();
    }

    // Every line gets the same options: a note on the height is the same for each, and said once.
    for (const Job &job : jobs) {
        if (!job.note.isEmpty()) {
            reporter.note(job.note);
            break;
        }
    }
    int status = Success;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].error.isEmpty()) {
            status = reporter.fail(DataFailure,
                                   QStringLiteral("line %1: %2").arg(i + 1).arg(jobs[i].error));
        }
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zolvar"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOLVAR_VERSION_STRING));
    quietLibraryLogs();
    const Reporter reporter(QStringLiteral("zolvar: "));

    const ParseResult parsed = parseArguments(argumentBytes(argc, argv));
    if (!parsed.error.isEmpty()) {
        return reporter.fail(UsageFailure, parsed.error);
    }
    const Options &options = parsed.options;
    switch (options.action) {
    case Options::ShowHelp:
        return writeStandardOutput(helpText().toUtf8()) ? Success : DataFailure;
    case Options::ShowVersion:
        return writeStandardOutput(QByteArray("zolvar " ZOLVAR_VERSION_STRING "\n")) ? Success
                                                                                     : DataFailure;
    case Options::ListTypes:
        return writeStandardOutput(typeNames().join(QLatin1Char('\n')).toUtf8() + '\n')
            ? Success
            : DataFailure;
    case Options::Encode:
        break;
    }

    const bool toStandardOutput = options.output.isEmpty() || options.output == QLatin1String("-");
    if (toStandardOutput && options.kind != OutputKind::Text && isatty(STDOUT_FILENO)) {
        return reporter.fail(UsageFailure,
                             QStringLiteral("will not write %1 to a terminal; redirect standard "
                                            "output, or give --output FILE or --format txt")
                                 .arg(QString::fromLatin1(options.format)));
    }
    const int status =
        options.batch.isEmpty() ? runOne(options, reporter) : runBatch(options, reporter);
    if (status == Success) {
        const QString note = moduleSizeNote(options);
        if (!note.isEmpty()) {
            reporter.note(note);
        }
    }
    // "zolvar TEXT > code.png" writes terminal text, as documented, into a file whose name the
    // program cannot see: it says so where the output went to a file rather than a pipe.
    struct stat target;
    if (status == Success && options.formatByDefault && fstat(STDOUT_FILENO, &target) == 0
        && S_ISREG(target.st_mode)) {
        reporter.note(QStringLiteral("wrote txt, terminal text, to standard output; give --format "
                                     "png (or svg, pdf, ...) for an image, or --output FILE"));
    }
    return status;
}
