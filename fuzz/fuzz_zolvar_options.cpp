// zolvar's command line in process: the input is the arguments, separated by NUL bytes, as bytes.
// Checked: a usage error is one line without a control character; otherwise the options are within
// the ranges the program documents and agree with each other, and parsing the same line again gives
// the same options. Options that ask for a modest picture are then rendered for a short text, which
// must give the file or one line saying why not, never both.
#include "zolvaroptions_p.h"
#include "zolvaroutput_p.h"

#include <zolvar.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace ZolvarTools;

namespace {

[[noreturn]] void fail(const char *what, const QStringList &arguments, const QString &detail)
{
    std::fprintf(stderr, "%s\n  arguments: %s\n  detail: %s\n", what,
                 qPrintable(arguments.join(QLatin1String(" | "))), qPrintable(detail));
    std::abort();
}

bool sameOptions(const Options &a, const Options &b)
{
    return a.action == b.action && a.type == b.type && a.typeName == b.typeName
        && a.output == b.output && a.kind == b.kind && a.format == b.format && a.scale == b.scale
        && a.size == b.size && a.moduleSize == b.moduleSize && a.dpi == b.dpi
        && a.margin == b.margin && a.height == b.height && a.foreground == b.foreground
        && a.background == b.background && a.input == b.input && a.batch == b.batch
        && a.binary == b.binary && a.lossy == b.lossy && a.text == b.text;
}

// The first inconsistency of options that parsed without an error, or null.
const char *inconsistency(const Options &o)
{
    if (!Zolvar::barcodeTypes().contains(o.type)) {
        return "a barcode type that the library does not make";
    }
    if (o.scale < 0 || o.scale > 1000 || o.margin < 0 || o.margin > 1000 || o.dpi < 0
        || o.dpi > 100000 || o.height < 0 || o.height > 10000) {
        return "a number outside its documented range";
    }
    if (!std::isfinite(o.moduleSize) || o.moduleSize < 0 || o.moduleSize > 1000) {
        return "a module size outside its range";
    }
    if (o.size.isValid() && (o.size.width() < 1 || o.size.height() < 1)) {
        return "an empty size";
    }
    if (!o.foreground.isValid() || !o.background.isValid()) {
        return "an invalid colour";
    }
    // --help, --version and --list-types end the parse where they stand (what follows is not
    // read), so the checks of a whole command line hold only for a barcode to write.
    if (o.action != Options::Encode) {
        return nullptr;
    }
    if ((o.scale > 0) + o.size.isValid() + (o.moduleSize > 0) > 1) {
        return "two sizings at once";
    }
    const bool kindMatches = o.format == "svg" ? o.kind == OutputKind::Svg
        : o.format == "pdf"                    ? o.kind == OutputKind::Pdf
        : o.format == "txt"                    ? o.kind == OutputKind::Text
                                               : o.kind == OutputKind::Raster;
    if (!kindMatches || o.format != o.format.toLower()) {
        return "a format that does not match the output kind";
    }
    return nullptr;
}

// Pictures up to a few megapixels: rendering anything larger only measures memory.
bool isModest(const Options &o)
{
    const double dotsPerModule = o.moduleSize > 0 ? o.moduleSize / 25.4 * (o.dpi ? o.dpi : 300) : 0;
    return o.scale <= 16 && o.margin <= 16 && o.height <= 200 && dotsPerModule <= 16
        && (!o.size.isValid() || qint64(o.size.width()) * o.size.height() <= 4 << 20);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The image formats of Qt's writer and the PDF writer need a GUI application (offscreen).
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    // The arguments reach the parser as the bytes they are, UTF-8 or not.
    QList<QByteArray> bytes;
    QStringList arguments; // for the report
    if (!input.isEmpty()) {
        bytes = input.split('\0');
        for (const QByteArray &argument : bytes) {
            arguments.append(printable(argument));
        }
    }

    const ParseResult parsed = parseArguments(bytes);
    const ParseResult again = parseArguments(bytes);
    if (parsed.error != again.error || !sameOptions(parsed.options, again.options)) {
        fail("the same arguments parsed twice differently", arguments, parsed.error);
    }
    if (!parsed.error.isEmpty()) {
        for (const QChar c : parsed.error) {
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0)) {
                fail("a usage error with a control character", arguments, parsed.error);
            }
        }
        return 0;
    }
    const Options &options = parsed.options;
    if (const char *what = inconsistency(options)) {
        fail(what, arguments, QString());
    }

    if (options.action != Options::Encode || !isModest(options)) {
        return 0;
    }
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(options.type));
    // A short text every symbology takes (EAN-13's twelve digits), so the options decide.
    barcode->setData(QStringLiteral("123456789012"));
    const Rendered rendered = render(*barcode, options);
    if (rendered.error.isEmpty() == rendered.bytes.isEmpty()) {
        fail("rendering gave both a file and an error, or neither", arguments, rendered.error);
    }
    if (rendered.error.contains(QLatin1Char('\n'))) {
        fail("a rendering error of more than one line", arguments, rendered.error);
    }
    return 0;
}
