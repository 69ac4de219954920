// zolvar-datamatrix in process. The input is the command line (arguments separated by NUL
// bytes, in UTF-8), then two NUL bytes, then standard input. Output files are kept inside a
// scratch directory and sizes are kept below 4000, so that a run can neither write elsewhere
// nor ask for gigabytes; everything else reaches the parser as given.
// Checked: the status is 0 with no output and an image of at most the size, or 1 with one of the
// tool's messages.
#include "datamatrixtool_p.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QTemporaryDir *scratch = nullptr;

[[noreturn]] void fail(const char *what, const QStringList &arguments, const QString &output)
{
    std::fprintf(stderr, "%s\n  arguments: %s\n  output: %s\n", what,
                 qPrintable(arguments.join(QLatin1String(" | "))), qPrintable(output));
    std::abort();
}

bool isOutputOption(const QString &argument)
{
    return argument == QLatin1String("-o") || argument == QLatin1String("--outputfile")
        || argument == QLatin1String("--output-file");
}

bool isSizeOption(const QString &argument)
{
    return argument == QLatin1String("-s") || argument == QLatin1String("--size");
}

// One of the tool's messages, ": ", the detail (which may hold any character of an argument),
// one final newline.
bool isOneReport(const QString &output)
{
    static const char *const messages[] = {
        "unknown argument",
        "missing value",
        "unsupported output format",
        "outputfile is missing",
        "size not a int",
        "needs a larger output size",
        "No data, neither on commandline nor on stdin",
        "unsupported barcode type",
        "writing failed",
    };
    if (!output.endsWith(QLatin1Char('\n'))) {
        return false;
    }
    for (const char *message : messages) {
        if (output.startsWith(QLatin1String(message) + QLatin1String(": "))) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static const QTemporaryDir directory;
    scratch = &directory;
    // Relative paths, should one get past the rewriting below, land in the scratch directory too.
    QDir::setCurrent(directory.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int split = input.indexOf(QByteArray("\0\0", 2));
    const QByteArray commandLine = split < 0 ? input : input.left(split);
    QByteArray standardInput = split < 0 ? QByteArray() : input.mid(split + 2);

    QStringList arguments;
    if (!commandLine.isEmpty()) {
        for (const QByteArray &argument : commandLine.split('\0')) {
            arguments.append(QString::fromUtf8(argument));
        }
    }
    // Every value after an output option is sandboxed and every size clamped, wherever it
    // stands; only those before the data (the options in force) are what the checks expect.
    QString outputPath;
    int requestedSize = -1;
    bool inOptions = true;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (inOptions
            && (argument == QLatin1String("--") || !argument.startsWith(QLatin1Char('-')))) {
            inOptions = false;
        }
        if (i + 1 == arguments.size()) {
            break;
        }
        const bool takesValue = isOutputOption(argument) || isSizeOption(argument)
            || argument == QLatin1String("-f") || argument == QLatin1String("--output-format");
        if (isOutputOption(argument) && !arguments[i + 1].isEmpty()) {
            // A plain name inside the scratch directory; no separators, no "." or "..".
            QString name = arguments[i + 1];
            name.replace(QLatin1Char('/'), QLatin1Char('_'))
                .replace(QLatin1Char('.'), QLatin1Char('_'));
            // Joined by hand: QDir::filePath would take a name beginning with ':' for an
            // absolute resource path and leave it outside the directory.
            arguments[i + 1] = scratch->path() + QLatin1Char('/') + name;
            if (inOptions) {
                outputPath = arguments[i + 1];
            }
        } else if (isSizeOption(argument)) {
            bool ok = false;
            const int value = arguments[i + 1].toInt(&ok, 10);
            if (ok && value > 4000) {
                arguments[i + 1] = QStringLiteral("4000");
            }
            if (inOptions) {
                requestedSize = ok ? qMin(value, 4000) : -1;
            }
        }
        if (inOptions && takesValue) {
            ++i; // the value is no option, whatever it looks like
        }
    }

    QBuffer inputBuffer(&standardInput);
    inputBuffer.open(QIODevice::ReadOnly);
    QTextStream in(&inputBuffer);
    QString output;
    QTextStream out(&output);
    QList<QByteArray> argumentBytes;
    for (const QString &argument : arguments) {
        argumentBytes.append(argument.toUtf8());
    }
    const int status = ZolvarTools::runDataMatrixTool(argumentBytes, in, out);
    out.flush();

    if (status == EXIT_SUCCESS) {
        if (!output.isEmpty()) {
            fail("success with output", arguments, output);
        }
        // The last -o and -s before the data are the ones in force: the file must be there,
        // and where Qt can read its format back, no larger than the size.
        if (!outputPath.isEmpty()) {
            if (!QFileInfo::exists(outputPath)) {
                fail("success without the file", arguments, output);
            }
            const QImage image = QImageReader(outputPath).read();
            if (!image.isNull() && requestedSize > 0
                && (image.width() > requestedSize || image.height() > requestedSize)) {
                fail("image larger than its size", arguments, output);
            }
        }
    } else if (status != EXIT_FAILURE || !isOneReport(output)) {
        fail("failure not reported as one message", arguments, output);
    }

    for (const QString &name : QDir(scratch->path()).entryList(QDir::Files | QDir::Hidden)) {
        QFile::remove(scratch->path() + QLatin1Char('/') + name);
    }
    return 0;
}
