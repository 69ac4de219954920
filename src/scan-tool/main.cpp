// zolvar-scan: reads the barcodes in image and video files.
#include "filescan.h"
#include "scanarguments.h"
#include "scanoutput.h"

#include <zolvar_version.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

void write(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Standard error carries this program's own lines, one per failing file. Qt's image readers and
// the media backend warn in words of their own (libpng errors, a missing sound server), which
// say nothing the file's line does not; only critical messages get through.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        write(stderr, qFormatLogMessage(type, context, message).toUtf8() + '\n');
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(messageHandler);
    QCoreApplication app(argc, argv);
    const ScanTool::Arguments arguments = ScanTool::parseArguments(app.arguments());
    switch (arguments.action) {
    case ScanTool::Arguments::Help:
        write(stdout, ScanTool::helpText().toUtf8());
        return 0;
    case ScanTool::Arguments::Version:
        write(stdout, "zolvar-scan " ZOLVAR_VERSION_STRING "\n");
        return 0;
    case ScanTool::Arguments::UsageError:
        write(stderr,
              "zolvar-scan: " + arguments.error.toUtf8()
                  + "\nTry 'zolvar-scan --help' for more information.\n");
        return 2;
    case ScanTool::Arguments::Scan:
        break;
    }

    // 0: every file held a code; 1: some file held none; 2: some file could not be read.
    int status = 0;
    for (const QString &file : arguments.files) {
        const ScanTool::FileOutcome outcome =
            ScanTool::scanFile(file, arguments, [&](const ScanTool::Found &found) {
                write(stdout, ScanTool::formatFound(found, arguments.output));
                std::fflush(stdout);
            });
        switch (outcome.status) {
        case ScanTool::FileOutcome::Found:
            break;
        case ScanTool::FileOutcome::NothingFound:
            status = std::max(status, 1);
            break;
        case ScanTool::FileOutcome::Unreadable:
            write(stderr, "zolvar-scan: " + file.toUtf8() + ": " + outcome.error.toUtf8() + '\n');
            status = 2;
            break;
        }
    }
    return status;
}
