// zolvar-scan: reads the barcodes in image and video files.
#include "argumentbytes.h"
#include "scanarguments.h"
#include "scanrun.h"
#include "shown.h"
#include "standardstreams.h"

#include <zolvar_version.h>

#include <QGuiApplication>

namespace {

// Standard error carries this program's own lines, one per failing file. Qt's image readers and
// the media backend warn in words of their own (libpng errors, a missing sound server), which
// say nothing the file's line does not; only critical messages get through.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        ScanTool::writeError(ScanTool::shown(qFormatLogMessage(type, context, message)).toUtf8()
                             + '\n');
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Arguments as the bytes they are, taken before Qt sees them.
    QStringList line;
    for (int i = 0; i < argc; ++i) {
        line.append(ScanTool::decodeArgument(QByteArray(argv[i])));
    }
    qInstallMessageHandler(messageHandler);
    // SVG text needs the font database of a GUI application; no window is ever shown. Qt sees
    // none of the arguments: a FILE named -platform or -reverse is the user's, not Qt's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "zolvar-scan";
    char *qtArgv[] = {argc > 0 ? argv[0] : name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    const ScanTool::Arguments arguments = ScanTool::parseArguments(line);
    QString error;
    switch (arguments.action) {
    case ScanTool::Arguments::Help:
        return ScanTool::writeOutput(ScanTool::helpText().toUtf8(), &error)
            ? 0
            : ScanTool::OutputFailed;
    case ScanTool::Arguments::Version:
        return ScanTool::writeOutput("zolvar-scan " ZOLVAR_VERSION_STRING "\n", &error)
            ? 0
            : ScanTool::OutputFailed;
    case ScanTool::Arguments::UsageError:
        ScanTool::writeError("zolvar-scan: " + arguments.error.toUtf8()
                             + "\nTry 'zolvar-scan --help' for more information.\n");
        return ScanTool::SomeUnreadable;
    case ScanTool::Arguments::Scan:
        break;
    }
    return ScanTool::runScan(arguments);
}
