// zolvar-scan's command line in process: the input is the arguments after the program's name,
// separated by NUL bytes, as the bytes they are. Checked: a usage error comes with one line saying
// what was wrong and nothing else does; a scan names at least one file, each one an argument
// whose bytes it keeps; parsing is repeatable.
#include "argumentbytes_p.h"
#include "scanarguments_p.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace ZolvarTools;

namespace {

[[noreturn]] void fail(const char *what, const QList<QByteArray> &arguments, const QString &detail)
{
    std::fprintf(stderr, "%s\n  arguments: %s\n  detail: %s\n", what,
                 QByteArrayList(arguments).join(" | ").constData(), qPrintable(detail));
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
    QList<QByteArray> arguments;
    if (!input.isEmpty()) {
        arguments = input.split('\0');
    }

    const ScanArguments parsed = parseScanArguments(arguments);
    const ScanArguments again = parseScanArguments(arguments);
    if (parsed.action != again.action || parsed.error != again.error || parsed.files != again.files
        || parsed.formats != again.formats || parsed.output != again.output
        || parsed.first != again.first) {
        fail("the same arguments parsed twice differently", arguments, parsed.error);
    }
    if (parsed.action == ScanArguments::UsageError) {
        if (parsed.error.isEmpty() || parsed.error.contains(QLatin1Char('\n'))) {
            fail("a usage error that is not one line", arguments, parsed.error);
        }
    } else if (!parsed.error.isEmpty()) {
        fail("an error without a usage error", arguments, parsed.error);
    } else if (parsed.action == ScanArguments::Scan && parsed.files.isEmpty()) {
        fail("a scan of no file", arguments, QString());
    }
    for (const QString &file : parsed.files) {
        if (!arguments.contains(encodeArgument(file))) {
            fail("a file that is no argument as it was given", arguments, file);
        }
    }
    return 0;
}
