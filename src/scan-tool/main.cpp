// zolvar-scan: reads the barcodes in image and video files.
#include "backendlog_p.h"
#include "commandline_p.h"
#include "readerloop_p.h"
#include "readerprocess_p.h"
#include "report_p.h"
#include "scanarguments_p.h"
#include "scanrun_p.h"
#include "shown_p.h"
#include "standardstreams_p.h"

#include <zolvar_version.h>

#include <QCoreApplication>
#include <QGuiApplication>

using namespace ZolvarTools;

namespace {

// Standard error carries this program's own lines, one per failing file. Qt's image readers and
// the media backend warn in words of their own (libpng errors, a missing sound server), which
// say nothing the file's line does not; only critical messages get through.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        writeStandardError(shown(qFormatLogMessage(type, context, message)).toUtf8() + '\n');
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Arguments as the bytes they are, taken before Qt sees them.
    const QList<QByteArray> line = argumentBytes(argc, argv);
    qInstallMessageHandler(messageHandler);
    // Lost output is reported, and ends the run with its own status.
    ignoreBrokenPipe();
    // No window is ever shown. Qt sees none of the arguments: a FILE named -platform or
    // -reverse is the user's, not Qt's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    silenceMediaBackendLog();
    int qtArgc = 1;
    char name[] = "zolvar-scan";
    char *qtArgv[] = {argc > 0 ? argv[0] : name, nullptr};
    // The files are decoded in reader processes, this program again: SVG text needs the font
    // database of a GUI application there, and a video the main thread's event loop.
    if (becomeReader(argc, argv)) {
        QGuiApplication app(qtArgc, qtArgv);
        return runReader();
    }
    // The supervisor itself decodes nothing.
    QCoreApplication app(qtArgc, qtArgv);
    const Reporter reporter(QStringLiteral("zolvar-scan: "));
    const ScanArguments arguments = parseScanArguments(line);
    QString error;
    switch (arguments.action) {
    case ScanArguments::Help:
        return writeStandardOutput(scanHelpText().toUtf8(), &error) ? AllFound : OutputFailed;
    case ScanArguments::Version:
        return writeStandardOutput("zolvar-scan " ZOLVAR_VERSION_STRING "\n", &error)
            ? AllFound
            : OutputFailed;
    case ScanArguments::UsageError: {
        const int status = reporter.fail(UsageFailure, arguments.error);
        writeStandardError("Try 'zolvar-scan --help' for more information.\n");
        return status;
    }
    case ScanArguments::Scan:
        break;
    }
    return runScan(arguments, reporter);
}
