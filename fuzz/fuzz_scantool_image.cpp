// zolvar-scan's image path on arbitrary file bytes: the input is what the program reads from
// standard input ("zolvar-scan -"; a file takes the same path once Qt's readers recognise it).
// Checked: an unreadable image says why in one line, a readable one reports exactly the codes it
// found, and each code's output is one line (plain, unless its content holds a newline), the
// content alone (raw) or one JSON object naming the file.
#include "filescan.h"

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

using namespace ScanTool;

namespace {

QString inputPath;

// Reading and scanning take time in proportion to the pixels an image declares, and a few hundred
// bytes of JPEG can declare a quarter of a gigapixel (seconds of honest work, over the per-input
// timeout under the sanitizers on a loaded machine). Such inputs are left out for time, not
// because they fail: the program reads them like any other image.
constexpr qint64 LargestPixelCount = qint64(1) << 22;

bool declaresHugeImage(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QSize declared = QImageReader(&buffer).size();
    const auto huge = [](const QSize &size) {
        return qint64(qAbs(size.width())) * qAbs(size.height()) > LargestPixelCount;
    };
    if (huge(declared)) {
        return true;
    }
    // A handler that cannot tell the size (or tells a BMP's upside-down height as negative) is
    // asked for the image itself.
    if (declared.isEmpty()) {
        buffer.seek(0);
        declared = QImageReader(&buffer).read().size();
    }
    return huge(declared);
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
    if (declaresHugeImage(data, size)) {
        return 0;
    }
    // Standard input becomes a file holding the bytes.
    std::FILE *file = std::fopen(qPrintable(inputPath), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0
        || !std::freopen(qPrintable(inputPath), "rb", stdin)) {
        fail("cannot set up standard input", inputPath);
    }

    Arguments arguments;
    arguments.action = Arguments::Scan;
    arguments.files = QStringList {QStringLiteral("-")};
    arguments.first = size % 2; // the bytes decide, so both ways are searched
    int reports = 0;
    const FileOutcome outcome = scanFile(QStringLiteral("-"), arguments, [&](const Found &found) {
        ++reports;
        if (found.file != QLatin1String("-") || found.time >= 0 || !found.result.hasContent()) {
            fail("a report without its file, with a time, or without content", found.file);
        }
        const QByteArray line = formatFound(found, Arguments::Lines);
        const QByteArray raw = formatFound(found, Arguments::Raw);
        const QByteArray json = formatFound(found, Arguments::Json);
        if (!line.endsWith('\n') || !raw.endsWith('\n') || !json.endsWith('\n')) {
            fail("output without its final newline", QString::fromUtf8(line));
        }
        if (found.result.hasText() && !found.result.text().contains(QLatin1Char('\n'))
            && line.count('\n') != 1) {
            fail("a plain line of more than one line", QString::fromUtf8(line));
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()
            || document.object().value(QStringLiteral("file")).toString() != found.file
            || json.count('\n') != 1) {
            fail("JSON output that is not one object naming the file", QString::fromUtf8(json));
        }
    });

    switch (outcome.status) {
    case FileOutcome::Found:
        if (reports == 0 || (arguments.first && reports != 1) || !outcome.error.isEmpty()) {
            fail("codes found, but not reported as found", outcome.error);
        }
        break;
    case FileOutcome::NothingFound:
        if (reports != 0 || !outcome.error.isEmpty()) {
            fail("nothing found, but reports or an error", outcome.error);
        }
        break;
    case FileOutcome::Unreadable:
        if (reports != 0 || outcome.error.isEmpty() || outcome.error.contains(QLatin1Char('\n'))) {
            fail("an unreadable input without one line saying why", outcome.error);
        }
        break;
    }
    return 0;
}
