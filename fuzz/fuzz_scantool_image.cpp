// zolvar-scan's image path on arbitrary file bytes: the input is what the program reads from
// standard input ("zolvar-scan -"; a file takes the same path once Qt's readers recognise it),
// at every size up to the program's pixel budget. Checked: an unreadable or refused image says
// why in one line, one declared over the budget is refused, a readable one reports exactly the
// codes it found, and each code's output is one plain line safe on a terminal, the content alone
// (raw) or one JSON object naming the file.
#include "filescan_p.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace ZolvarTools;

namespace {

QString inputPath;

// The pixels the input's reader declares; 0 when it declares none.
qint64 declaredPixels(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize declared = QImageReader(&buffer).size();
    return qint64(qAbs(declared.width())) * qAbs(declared.height());
}

// Nothing in a plain line may act on a terminal: no control character but its final newline.
bool terminalSafe(const QByteArray &line)
{
    for (int i = 0; i + 1 < line.size(); ++i) {
        const uchar c = uchar(line.at(i));
        if (c < 0x20 || c == 0x7f
            || (c == 0xc2 && uchar(line.at(i + 1)) >= 0x80 && uchar(line.at(i + 1)) < 0xa0)) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QGuiApplication app(*argc, *argv);
    static const QTemporaryDir directory;
    inputPath = directory.filePath(QStringLiteral("input"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Every size is fed in: the program's own budget is what keeps a huge one out.
    const qint64 declared = declaredPixels(data, size);
    // Standard input becomes a file holding the bytes.
    std::FILE *file = std::fopen(qPrintable(inputPath), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0
        || !std::freopen(qPrintable(inputPath), "rb", stdin)) {
        fail("cannot set up standard input", inputPath);
    }

    ScanArguments arguments;
    arguments.action = ScanArguments::Scan;
    arguments.files = QStringList {QStringLiteral("-")};
    arguments.first = size % 2; // the bytes decide, so both ways are searched
    int reports = 0;
    const ScanOutcome outcome =
        scanImageFile(QStringLiteral("-"), arguments, nullptr, [&](const ScanFound &found) {
            ++reports;
            if (found.file != QLatin1String("-") || found.time >= 0 || !found.result.hasContent()) {
                fail("a report without its file, with a time, or without content", found.file);
            }
            if (found.frame >= MaxFrames) {
                fail("a frame past the limit", QString::number(found.frame));
            }
            const QByteArray line = formatFound(found, ScanArguments::Lines);
            const QByteArray raw = formatFound(found, ScanArguments::Raw);
            const QByteArray json = formatFound(found, ScanArguments::Json);
            if (!line.endsWith('\n') || !raw.endsWith('\n') || !json.endsWith('\n')) {
                fail("output without its final newline", QString::fromUtf8(line));
            }
            if (line.count('\n') != 1 || !terminalSafe(line)) {
                fail("a plain line that is not one line safe on a terminal",
                     QString::fromUtf8(line));
            }
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(json, &error);
            if (error.error != QJsonParseError::NoError || !document.isObject()
                || document.object().value(QStringLiteral("file")).toString() != found.file
                || json.count('\n') != 1 || !terminalSafe(json)) {
                fail("JSON output that is not one object naming the file", QString::fromUtf8(json));
            }
        });

    if (declared > arguments.maxPixels
        && (outcome.status != ScanOutcome::Unreadable || reports != 0)) {
        fail("an image over the pixel budget was decoded", QString::number(declared));
    }
    switch (outcome.status) {
    case ScanOutcome::Video:
        fail("standard input taken for a video", outcome.error);
    case ScanOutcome::Found:
        if (reports == 0 || (arguments.first && reports != 1) || !outcome.error.isEmpty()) {
            fail("codes found, but not reported as found", outcome.error);
        }
        break;
    case ScanOutcome::NothingFound:
        if (reports != 0 || !outcome.error.isEmpty()) {
            fail("nothing found, but reports or an error", outcome.error);
        }
        break;
    case ScanOutcome::Unreadable:
    case ScanOutcome::Unrecognised:
        if (reports != 0 || outcome.error.isEmpty() || outcome.error.contains(QLatin1Char('\n'))) {
            fail("an unreadable input without one line saying why", outcome.error);
        }
        break;
    }
    return 0;
}
