// zolvar-scan's command line in process: the input is the arguments after the program's name,
// separated by NUL bytes, in UTF-8. Checked: a usage error comes with one line saying what was
// wrong and nothing else does; a scan names at least one file; parsing is repeatable.
#include "scanarguments.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace ScanTool;

namespace {

[[noreturn]] void fail(const char *what, const QStringList &arguments, const QString &detail)
{
    std::fprintf(stderr, "%s\n  arguments: %s\n  detail: %s\n", what,
                 qPrintable(arguments.join(QLatin1String(" | "))), qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    QStringList arguments {QStringLiteral("zolvar-scan")};
    if (!input.isEmpty()) {
        for (const QByteArray &argument : input.split('\0')) {
            arguments.append(QString::fromUtf8(argument));
        }
    }

    const Arguments parsed = parseArguments(arguments);
    const Arguments again = parseArguments(arguments);
    if (parsed.action != again.action || parsed.error != again.error || parsed.files != again.files
        || parsed.formats != again.formats || parsed.output != again.output
        || parsed.first != again.first) {
        fail("the same arguments parsed twice differently", arguments, parsed.error);
    }
    if (parsed.action == Arguments::UsageError) {
        if (parsed.error.isEmpty() || parsed.error.contains(QLatin1Char('\n'))) {
            fail("a usage error that is not one line", arguments, parsed.error);
        }
    } else if (!parsed.error.isEmpty()) {
        fail("an error without a usage error", arguments, parsed.error);
    } else if (parsed.action == Arguments::Scan && parsed.files.isEmpty()) {
        fail("a scan of no file", arguments, QString());
    }
    return 0;
}
