/*
 * Turns the command line of a barcode writer into a filled set of options or a single error
 * message, and builds the help text around the library's list of types. One table of declared
 * options drives the splitting of the arguments. The options found are then applied in their
 * order, and the finished set is checked for format, conflicts and what the symbology takes. Those
 * last checks wait for the whole line, so an option may stand before or after the one it depends
 * on. The steps report failure by the message they return, empty for success, and parsing ends at
 * the first failure.
 */
#include "zolvaroptions_p.h"

#include "argumentbytes_p.h"
#include "batchpattern_p.h"
#include "commandline_p.h"
#include "optionhint_p.h"
#include "printable_p.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <cmath>
#include <memory>

using namespace ZolvarTools;

namespace {

// A hundredth of a millimetre, far below any printer's dot: smaller sizes are no symbol anyone
// prints, and a vector file of them measures nothing.
constexpr double SmallestModuleSize = 0.01;

// Inclusive upper bounds, which applyOption both checks against and quotes in its messages, so a
// changed bound shows up in the error text by itself. The module size is compared as a double; the
// others go through parseWhole.
enum {
    LargestScale = 1000,
    LargestSide = 100000,
    LargestDpi = 100000,
    LargestMargin = 1000,
    LargestHeight = 10000,
    LargestModuleSize = 1000, // millimetres
    LargestColumns = 1000, // beyond any symbology's; the library names its own range
};

// The ids tie three places together: the table below hands them to the parser, the parser returns
// them with each option found, and the switches cast them back to this type. A new option needs an
// id, a row in the table and a case in applyOption, and one in barcodeOption too if it sets
// something in the library's options.
enum OptionId {
    TypeOption,
    ListTypesOption,
    OutputOption,
    FormatOption,
    ScaleOption,
    SizeOption,
    ModuleSizeOption,
    DpiOption,
    MarginOption,
    HeightOption,
    ForegroundOption,
    BackgroundOption,
    InputOption,
    BatchOption,
    BinaryOption,
    LossyOption,
    EccOption,
    SymbolSizeOption,
    ColumnsOption,
    EncodationOption,
    RectangleOption,
    EciOption,
    CheckOption,
    FullAsciiOption,
    Gs1Option,
    TextOption,
    NoTextOption,
    HelpOption,
    VersionOption,
};

// No short option means one thing here and another to users of other barcode writers, where
// -b names the symbology and -d the data: such a line fails rather than writing something else.
// clang-format off
const QVector<OptionDeclaration> &declaredOptions()
{
    // Built once, on the first call, and shared by the parser and by the search for a near match
    // to an unknown option. The last field tells whether the option takes a value: with true,
    // --scale without one ends as a missing value, and with false, --eci=1 ends as an unexpected
    // one.
    static const QVector<OptionDeclaration> declarations {
        {TypeOption,       {"--type", "-t"},    true},
        {ListTypesOption,  {"--list-types"},    false},
        {OutputOption,     {"--output", "-o"},  true},
        {FormatOption,     {"--format", "-f"},  true},
        {ScaleOption,      {"--scale", "-s"},   true},
        {SizeOption,       {"--size"},          true},
        {ModuleSizeOption, {"--module-size"},   true},
        {DpiOption,        {"--dpi"},           true},
        {MarginOption,     {"--margin", "-m"},  true},
        {HeightOption,     {"--height"},        true},
        {ForegroundOption, {"--foreground"},    true},
        {BackgroundOption, {"--background"},    true},
        {InputOption,      {"--input", "-i"},   true},
        {BatchOption,      {"--batch"},         true},
        {BinaryOption,     {"--binary"},        false},
        {LossyOption,      {"--lossy"},         false},
        {EccOption,        {"--ecc"},           true},
        {SymbolSizeOption, {"--symbol-size"},   true},
        {ColumnsOption,    {"--columns"},       true},
        {EncodationOption, {"--encodation"},    true},
        {RectangleOption,  {"--rectangle"},     false},
        {EciOption,        {"--eci"},           false},
        {CheckOption,      {"--check"},         false},
        {FullAsciiOption,  {"--full-ascii"},    false},
        {Gs1Option,        {"--gs1"},           false},
        {TextOption,       {"--text"},          false},
        {NoTextOption,     {"--no-text"},       false},
        {HelpOption,       {"--help", "-h"},    false},
        {VersionOption,    {"--version", "-V"}, false},
    };
    return declarations;
}
// clang-format on

const char *const seeHelp = " (see zolvar --help)";

// Reads a decimal number and accepts both bounds themselves. The target is written only on
// success, so a refused value leaves the field of the options as it was.
bool parseWhole(const QString &text, int lowest, int highest, int *value)
{
    bool ok = false;
    // The fixed base 10 makes "010" ten and refuses "0x10". Digits too many for an int also clear
    // ok, so an overflow cannot slip through as a small number; "1001" for --scale parses well and
    // then fails against the bound of 1000.
    const int parsed = text.toInt(&ok, 10);
    if (!ok || parsed < lowest || parsed > highest) {
        return false;
    }
    *value = parsed;
    return true;
}

QString wholeNumberError(const QString &option, const QString &value, int lowest, int highest)
{
    // The user's value goes in last on purpose: every further arg() searches the text already
    // inserted, so a value that itself holds something like %2 would be filled in if another call
    // came after it.
    return QStringLiteral("%1 needs a whole number from %2 to %3, not %4")
        .arg(option)
        .arg(lowest)
        .arg(highest)
        .arg(quoted(value));
}

bool isRasterFormat(const QByteArray &format)
{
    // Only the writer's side is lowered here, so the caller must pass a name already in lower
    // case. The list is asked for at run time because image plugins can add to it.
    for (const QByteArray &supported : QImageWriter::supportedImageFormats()) {
        if (supported.toLower() == format) {
            return true;
        }
    }
    return false;
}

// Sets the kind and the name of the format together, or neither when the name is unknown; finish
// relies on that when it tries a name and goes on after a refusal. The formats with a kind of
// their own are tested first, so an image plugin that offered one of them could not turn it into
// raster output.
bool setFormat(Options &options, const QByteArray &format)
{
    if (format == "svg") {
        options.kind = OutputKind::Svg;
    } else if (format == "pdf") {
        options.kind = OutputKind::Pdf;
    } else if (format == "txt") {
        options.kind = OutputKind::Text;
    } else if (isRasterFormat(format)) {
        options.kind = OutputKind::Raster;
    } else {
        return false;
    }
    options.format = format;
    return true;
}

QString formatList()
{
    QStringList names;
    // Names that differ only in case are listed once. An svg from the image writer is skipped
    // because it is appended below with the other formats that do not go through that writer.
    for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
        const QString name = QString::fromLatin1(format.toLower());
        if (!names.contains(name) && name != QLatin1String("svg")) {
            names.append(name);
        }
    }
    names << QStringLiteral("svg") << QStringLiteral("pdf") << QStringLiteral("txt");
    return names.join(QStringLiteral(", "));
}

bool isLinear(Zolvar::BarcodeType type)
{
    // The number of dimensions is known only to a barcode object, so one is made just to be asked
    // and is deleted on return. A type for which none can be made counts as not linear.
    const std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(type));
    return barcode && barcode->dimensions() == Zolvar::AbstractBarcode::OneDimension;
}

// Checks that need every option: formats, conflicts, what applies to which type.
QString finish(Options &options, const QString &format, bool coloursGiven)
{
    // An explicit --format wins over the extension: -f svg -o code.png writes SVG into code.png.
    // Only without it do the branches below derive the format from the output.
    if (!format.isEmpty()) {
        const QByteArray name = format.toLower().toLatin1();
        if (!setFormat(options, name)) {
            // GIF, for one, is read by every Qt but written only where a plugin adds it.
            const bool readOnly = QImageReader::supportedImageFormats().contains(name);
            return QStringLiteral("%1 %2; choose one of %3")
                .arg(readOnly ? QStringLiteral("Qt's image writer cannot write")
                              : QStringLiteral("unknown format"),
                     quoted(format), formatList());
        }
    } else if (options.output.isEmpty()) {
        // With neither a format nor an output the result is text, and formatByDefault records that
        // nobody asked for it by name.
        setFormat(options, "txt");
        options.formatByDefault = true;
    } else if (options.output == QLatin1String("-")) {
        // Standard output has no extension to go by; without this branch "-" would end in the
        // error below about an unknown extension.
        setFormat(options, "png");
    } else {
        const QString suffix = QFileInfo(options.output).suffix().toLower();
        // A suffix that Qt reads but cannot write gets its own message, since calling it unknown
        // would mislead. When Qt can do both, the call to setFormat in this condition has already
        // taken the format, and the one further down merely repeats it; a suffix the reader does
        // not know, such as txt, is first tried there.
        if (QImageReader::supportedImageFormats().contains(suffix.toLatin1())
            && !setFormat(options, suffix.toLatin1())) {
            return QStringLiteral("Qt's image writer cannot write %1; choose one of %2 by the "
                                  "extension or with --format")
                .arg(quoted(suffix), formatList());
        }
        if (suffix.isEmpty() || !setFormat(options, suffix.toLatin1())) {
            return QStringLiteral("cannot tell the format of %1 from its extension; name it "
                                  "*.png, *.svg, *.pdf or the like, or give --format")
                .arg(quoted(options.output));
        }
    }

    // Each comparison adds 0 or 1, so this counts the ways of sizing given: --scale 4 with --size
    // 300 makes 2 and is refused. It relies on scale and moduleSize staying at zero or below, and
    // size staying invalid, until their option is given.
    const int sizings = (options.scale > 0) + options.size.isValid() + (options.moduleSize > 0);
    if (sizings > 1) {
        return QStringLiteral("--scale, --size and --module-size each set the size; give one");
    }
    if (options.size.isValid() && options.height > 0) {
        return QStringLiteral("--size already sets the height; leave out --height");
    }
    // The barcode behind isLinear is made only when --height was given. The check has to stand
    // here and not in applyOption, as --type may come after --height on the line.
    if (options.height > 0 && !isLinear(options.type)) {
        return QStringLiteral("--height is for linear codes; %1 is two-dimensional")
            .arg(options.typeName);
    }
    // Text output has no pixels, so everything that measures in them is refused. The resolution is
    // tested by itself because it is not one of the three sizings counted above. A height or
    // margin remains allowed, both being counted in modules.
    if (options.kind == OutputKind::Text) {
        if (sizings > 0 || options.dpi > 0) {
            return QStringLiteral("txt output has one character per module; leave out --scale, "
                                  "--size, --module-size and --dpi, or choose another format");
        }
        // A flag is needed because the colours alone do not tell: --foreground black looks the
        // same as the default.
        if (coloursGiven) {
            return QStringLiteral("txt output takes the terminal's colours; leave out "
                                  "--foreground and --background, or choose another format");
        }
    }
    // Counts the sources of data as the sizings were counted. TEXT together with --input makes 2
    // and fails, while 0 passes, because standard input is then read.
    if ((!options.input.isEmpty()) + (!options.text.isEmpty()) + (!options.batch.isEmpty()) > 1) {
        return QStringLiteral("give the data in one way: as TEXT, with --input or with --batch");
    }
    // In batch mode the output is a pattern for many names rather than one file name, so its own
    // check has the last word; an empty result means the pattern will do.
    if (!options.batch.isEmpty()) {
        return BatchPattern::problem(options.output);
    }
    return QString();
}

} // namespace

namespace {

// A type's name without what people write between its parts.
QString bareName(const QString &name)
{
    QString bare;
    for (const QChar c : name) {
        // Only these three separators go; any other character stays and counts as a difference
        // later. "EAN-13" becomes "ean13".
        if (c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char(' ')) {
            bare += c.toLower();
        }
    }
    return bare;
}

// The key of the type that @p name, which names none, most likely means: the same name with
// other dashes or underscores ("ean-13", "DBAR-EXP"), the one key it begins ("qr"), or a key a
// few letters off ("micrqr"); empty for none.
QString nearestTypeKey(const QString &name)
{
    // Bounded: a name of a type is short, and the distances below cost its length squared.
    if (name.isEmpty() || name.size() > 64) {
        return QString();
    }
    const QString bare = bareName(name);
    // Tries the spellings in this order against the library's own lookup and takes the first it
    // knows. For "ean-13" they are "ean_13", "ean-13", "ean13" and "barcode_ean_13".
    for (const QString &spelling :
         {QString(name).replace(QLatin1Char('-'), QLatin1Char('_')),
          QString(name).replace(QLatin1Char('_'), QLatin1Char('-')), bare,
          QStringLiteral("barcode_") + QString(name).replace(QLatin1Char('-'), QLatin1Char('_'))}) {
        const Zolvar::BarcodeType type = Zolvar::barcodeTypeFromKey(spelling);
        if (type != Zolvar::Null) {
            // Going back from the type to its key suggests the spelling that --list-types prints,
            // not the variant that happened to match.
            return Zolvar::barcodeTypeKey(type);
        }
    }
    QString prefixed;
    int prefixes = 0;
    QString nearest;
    // An exclusive limit, one above the greatest distance accepted, which is a third of the length
    // but at least 1. Six letters give 6 / 3 + 1 = 3, so distances up to 2 count; two letters give
    // 2, so only a distance of 1 does. Without the limit any nonsense would get a suggestion.
    int best = std::max(1, int(bare.size()) / 3) + 1;
    for (const Zolvar::BarcodeType type : Zolvar::barcodeTypes()) {
        const QString key = Zolvar::barcodeTypeKey(type);
        // One letter begins too many keys to mean anything, hence the minimum of two. The count
        // matters as much as the key, since only a single match is used at the end.
        if (bare.size() >= 2 && key.startsWith(bare)) {
            prefixed = key;
            ++prefixes;
        }
        const int distance = editDistance(bare.toLatin1(), key.toLatin1());
        // The strict comparison keeps the first of several equally near keys, so the answer
        // follows the library's order of types.
        if (distance < best) {
            best = distance;
            nearest = key;
        }
    }
    // A beginning shared by several keys is no answer, and the distance decides instead. "ean"
    // begins both ean13 and ean8; its limit is 3 / 3 + 1 = 2, so ean8, one character away,
    // qualifies and ean13, two away, does not.
    return prefixes == 1 ? prefixed : nearest;
}

} // namespace

QStringList ZolvarTools::typeNames()
{
    QStringList names;
    // Keeps the library's order and spelling, so each name printed is one that --type is matched
    // against.
    for (const Zolvar::BarcodeType type : Zolvar::barcodeTypes()) {
        names.append(Zolvar::barcodeTypeKey(type));
    }
    return names;
}

namespace {

// A file name as Qt opens it; false when the bytes would come back as another name.
bool fileName(const QByteArray &bytes, QString *name)
{
    // Works on the raw bytes because a decoded string no longer shows whether bytes were replaced
    // on the way; applyOption therefore passes option.value here and not its decoded copy.
    return qtFileName(bytes, name);
}

QString fileNameError(const QByteArray &name, const QByteArray &bytes)
{
    return QStringLiteral("%1: the file name %2 is not valid UTF-8, and would be written as "
                          "another; rename it, or use standard input or output (-)")
        .arg(QString::fromLatin1(name), quoted(bytes));
}

} // namespace

namespace {

// Takes one option into @p options; the usage error, or empty.
QString applyOption(Options &options, const CommandLine::Option &option, QString *format,
                    bool *coloursGiven)
{
    const QString name = QString::fromLatin1(option.name);
    // Bytes that are not UTF-8 turn into replacement characters here. That does for numbers and
    // names, which then fail to match, but file names are taken from the raw option.value, and so
    // are most of the values quoted in errors.
    const QString value = QString::fromUtf8(option.value);
    switch (OptionId(option.id)) {
    // parseArguments returns on these three before it applies anything, so the cases only keep the
    // switch complete.
    case HelpOption:
    case VersionOption:
    case ListTypesOption:
        break;
    case TypeOption: {
        const Zolvar::BarcodeType type = Zolvar::barcodeTypeFromKey(value);
        if (type == Zolvar::Null) {
            // The types are too many to list on one line: the nearest one, and where they are.
            const QString nearest = nearestTypeKey(value);
            return QStringLiteral("unknown type %1; %2--list-types names them all")
                .arg(quoted(option.value),
                     nearest.isEmpty() ? QString()
                                       : QStringLiteral("did you mean %1? ").arg(nearest));
        }
        // The type and its name are set together; the name is the library's key, whatever spelling
        // the user gave, and finish prints it in its message about --height.
        options.type = type;
        options.typeName = Zolvar::barcodeTypeKey(type);
        break;
    }
    case OutputOption:
        // An empty name has to be refused here, because finish takes an empty output to mean that
        // --output was not given and would choose text on standard output.
        if (option.value.isEmpty()) {
            return QStringLiteral("%1 needs a file name, or - for standard output").arg(name);
        }
        if (!fileName(option.value, &options.output)) {
            return fileNameError(option.name, option.value);
        }
        break;
    // Only stored for now. Whether the format can be written, and what it rules out, is settled in
    // finish once the other options are known.
    case FormatOption:
        *format = value;
        break;
    case ScaleOption:
        // The lowest value is 1, not 0, because finish recognises a given scale by its being
        // positive; the same holds for --dpi and --height below.
        if (!parseWhole(value, 1, LargestScale, &options.scale)) {
            return wholeNumberError(name, value, 1, LargestScale);
        }
        break;
    case SizeOption: {
        // Takes one number, or two joined by x, X or the multiplication sign, with nothing around
        // them. "300x200" fills both captures; "300" leaves the second empty, so the first is used
        // twice and gives 300 by 300.
        static const QRegularExpression pattern(QStringLiteral("^(\\d+)(?:[x×X](\\d+))?$"));
        const QRegularExpressionMatch match = pattern.match(value);
        int width = 0;
        int height = 0;
        // One number is a square.
        const QString second = match.captured(2).isEmpty() ? match.captured(1) : match.captured(2);
        // The pattern allows any number of digits, so the range, and numbers too long for an int,
        // are left to parseWhole. Both sides must pass before the size is stored, so it is never
        // half set.
        if (!match.hasMatch() || !parseWhole(match.captured(1), 1, LargestSide, &width)
            || !parseWhole(second, 1, LargestSide, &height)) {
            return QStringLiteral("%1 needs WIDTHxHEIGHT in pixels (or one number for a "
                                  "square), each from 1 to %2, not %3")
                .arg(name)
                .arg(int(LargestSide))
                .arg(quoted(option.value));
        }
        options.size = QSize(width, height);
        break;
    }
    case ModuleSizeOption: {
        bool ok = false;
        const double millimetres = value.toDouble(&ok);
        // Words such as "inf" and "nan" can convert without an error, so the finite check is
        // needed. The negated comparison also turns away a NaN, for which every ordinary
        // comparison is false.
        if (!ok || !std::isfinite(millimetres) || !(millimetres >= SmallestModuleSize)
            || millimetres > LargestModuleSize) {
            return QStringLiteral("%1 needs millimetres from %2 to %3, such as 0.5, not %4")
                .arg(name)
                .arg(SmallestModuleSize)
                .arg(int(LargestModuleSize))
                .arg(quoted(option.value));
        }
        options.moduleSize = millimetres;
        break;
    }
    case DpiOption:
        if (!parseWhole(value, 1, LargestDpi, &options.dpi)) {
            return wholeNumberError(name, value, 1, LargestDpi);
        }
        break;
    case MarginOption:
        // Unlike the other measures a margin may be 0, which asks for no modules beyond the
        // symbology's own quiet zone.
        if (!parseWhole(value, 0, LargestMargin, &options.margin)) {
            return wholeNumberError(name, value, 0, LargestMargin);
        }
        break;
    case HeightOption:
        if (!parseWhole(value, 1, LargestHeight, &options.height)) {
            return wholeNumberError(name, value, 1, LargestHeight);
        }
        break;
    case ForegroundOption:
    case BackgroundOption:
        if (!QColor(value).isValid()) {
            return QStringLiteral("%1: %2 is no colour; give #rrggbb, #aarrggbb or a "
                                  "name such as darkblue")
                .arg(name, quoted(option.value));
        }
        (option.id == ForegroundOption ? options.foreground : options.background) = QColor(value);
        *coloursGiven = true;
        break;
    case InputOption:
    case BatchOption: {
        if (option.value.isEmpty()) {
            return QStringLiteral("%1 needs a file name, or - for standard input").arg(name);
        }
        // Both options go through the same checks and differ only in the field they fill. Giving
        // both is noticed in finish, where the sources of data are counted.
        QString &path = option.id == InputOption ? options.input : options.batch;
        if (!fileName(option.value, &path)) {
            return fileNameError(option.name, option.value);
        }
        break;
    }
    case BinaryOption:
        options.binary = true;
        break;
    case LossyOption:
        options.lossy = true;
        break;
    case EccOption:
    case SymbolSizeOption:
    case EncodationOption:
        // The library reads these values, by symbology, and names what it takes.
        if (option.value.isEmpty()) {
            return QStringLiteral("%1 needs a value%2").arg(name, QLatin1String(seeHelp));
        }
        if (option.id == EccOption) {
            options.barcodeOptions.setErrorCorrection(value);
        } else if (option.id == SymbolSizeOption) {
            options.barcodeOptions.setSymbolSize(value);
        } else {
            options.barcodeOptions.setEncodation(value);
        }
        break;
    case ColumnsOption: {
        int columns = 0;
        // This bound only stops absurd numbers. A count such as 500 passes here, and whether the
        // symbology takes it is for the library to say in symbologyOptionError.
        if (!parseWhole(value, 1, LargestColumns, &columns)) {
            return QStringLiteral("%1 needs a whole number of columns, such as 6, not %2")
                .arg(name, quoted(option.value));
        }
        options.barcodeOptions.setColumns(columns);
        break;
    }
    // This switch and the ones after it, up to --gs1, are stored without asking whether the type
    // has them, since the type may not be known yet; symbologyOptionError asks once the line is
    // complete.
    case RectangleOption:
        options.barcodeOptions.setRectangle(true);
        break;
    case EciOption:
        options.barcodeOptions.setEci(true);
        break;
    case CheckOption:
        options.barcodeOptions.setCheckCharacter(true);
        break;
    case FullAsciiOption:
        options.barcodeOptions.setFullAscii(true);
        break;
    case Gs1Option:
        options.barcodeOptions.setGs1(true);
        break;
    // The last of the two wins, so that an alias or a script's default can be overridden.
    case TextOption:
        options.barcodeOptions.setHumanReadableText(Zolvar::BarcodeOptions::ShowText);
        break;
    case NoTextOption:
        options.barcodeOptions.setHumanReadableText(Zolvar::BarcodeOptions::HideText);
        break;
    }
    return QString();
}

// The library's option that each of zolvar's sets.
Zolvar::BarcodeOptions::Option barcodeOption(int id)
{
    // Has to mirror the cases in applyOption that write to barcodeOptions. One left out here would
    // come back as NoOption, and its error would then lack the name of the option it is about.
    // --text and --no-text share a value because they set the same thing.
    switch (OptionId(id)) {
    case EccOption:
        return Zolvar::BarcodeOptions::ErrorCorrection;
    case SymbolSizeOption:
        return Zolvar::BarcodeOptions::SymbolSize;
    case ColumnsOption:
        return Zolvar::BarcodeOptions::Columns;
    case EncodationOption:
        return Zolvar::BarcodeOptions::Encodation;
    case RectangleOption:
        return Zolvar::BarcodeOptions::Rectangle;
    case EciOption:
        return Zolvar::BarcodeOptions::Eci;
    case CheckOption:
        return Zolvar::BarcodeOptions::CheckCharacter;
    case FullAsciiOption:
        return Zolvar::BarcodeOptions::FullAscii;
    case Gs1Option:
        return Zolvar::BarcodeOptions::Gs1;
    case TextOption:
    case NoTextOption:
        return Zolvar::BarcodeOptions::HumanReadableText;
    default:
        return Zolvar::BarcodeOptions::NoOption;
    }
}

// The library's word on the symbology options, led by the option of the command line that it
// is about where one option alone is to blame (several together can be, such as a square
// --symbol-size with --rectangle).
QString symbologyOptionError(const Options &options, const CommandLine &line)
{
    using Problem = Zolvar::BarcodeOptions::OptionProblem;
    // Needs the final type and all symbology options, so it may run only after every option has
    // been applied.
    const QList<Problem> problems = options.barcodeOptions.problems(options.type);
    if (problems.isEmpty()) {
        return QString();
    }
    const auto named = [](const CommandLine::Option &option, const Problem &problem) {
        return QString::fromLatin1(option.name) + QLatin1String(": ") + problem.message;
    };
    // The last of an option given twice is the one in effect: --no-text after --text. An option
    // the type lacks comes first; else the value of the option given last that fails alone.
    const Problem &first = problems.first();
    // Walks from the last option to the first. With --ecc 9 --columns 99 for pdf417, if the
    // library reports each value as a problem of its own, --columns is met first and leads the
    // message.
    for (auto it = line.options.crbegin(); it != line.options.crend(); ++it) {
        const Zolvar::BarcodeOptions::Option which = barcodeOption(it->id);
        if (which == Zolvar::BarcodeOptions::NoOption) {
            continue;
        }
        // Only the kind of the first problem is looked at, so this counts on the library listing
        // an option the type lacks ahead of wrong values. The walk then searches for that option
        // alone and passes over the others, even where they have problems too.
        if (first.kind == Problem::Lacking) {
            if (first.options == which) {
                return named(*it, first);
            }
            continue;
        }
        // The match is for equality: a problem about several options together equals no single
        // one, so it is not pinned on either of them here.
        for (const Problem &problem : problems) {
            if (problem.options == which) {
                return named(*it, problem);
            }
        }
    }
    // Reached when no single option on the line matches, as with a problem of two options in
    // combination; the library's message then stands without an option's name before it.
    return first.message;
}

} // namespace

ParseResult ZolvarTools::parseArguments(const QStringList &arguments)
{
    // Converts to UTF-8 and leaves the work to the other overload. Bytes lost when the strings
    // were made cannot be brought back, so a caller that has the raw arguments does better to pass
    // those, for the check of file names to see them.
    QList<QByteArray> bytes;
    for (const QString &argument : arguments) {
        bytes.append(argument.toUtf8());
    }
    return parseArguments(bytes);
}

ParseResult ZolvarTools::parseArguments(const QList<QByteArray> &arguments)
{
    ParseResult result;
    Options &options = result.options;
    QString format;
    bool coloursGiven = false;
    // Returns a copy of the result, with the options as far as they were filled. After a failure
    // they are incomplete, so a caller must look at the error before using them.
    const auto fail = [&result](const QString &error) {
        result.error = error;
        return result;
    };

    // A mistake on the line does not end things here: it is kept in line.error and looked at only
    // after the loop below has searched the options read so far for a request for help.
    const CommandLine line =
        CommandLine::parse(declaredOptions(), arguments, CommandLine::Anywhere);
    // --help and the like win over whatever follows, errors included.
    for (const CommandLine::Option &option : line.options) {
        // The first of these three decides, so --version --help prints the version. The return
        // comes before any option is applied and before TEXT is stored; only the action is set.
        switch (OptionId(option.id)) {
        case HelpOption:
            options.action = Options::ShowHelp;
            return result;
        case VersionOption:
            options.action = Options::ShowVersion;
            return result;
        case ListTypesOption:
            options.action = Options::ListTypes;
            return result;
        default:
            break;
        }
    }
    switch (line.error) {
    case CommandLine::NoError:
        break;
    case CommandLine::UnknownOption: {
        const UnknownOption unknown = unknownOption(line.errorArgument, declaredOptions());
        // Data may well begin with a dash, so where the argument does not clearly look like an
        // option the advice is to put -- before it, rather than to suggest a similar name.
        if (!unknown.plainlyOption) {
            return fail(QStringLiteral("unknown option %1; put -- before text that begins with -%2")
                            .arg(quoted(line.errorArgument), QLatin1String(seeHelp)));
        }
        return fail(QStringLiteral("unknown option %1%2%3")
                        .arg(quoted(line.errorArgument),
                             unknown.nearest.isEmpty()
                                 ? QString()
                                 : QStringLiteral("; did you mean %1?").arg(unknown.nearest),
                             QLatin1String(seeHelp)));
    }
    case CommandLine::MissingValue:
        return fail(QStringLiteral("%1 needs a value%2")
                        .arg(QString::fromLatin1(line.errorArgument), QLatin1String(seeHelp)));
    case CommandLine::UnexpectedValue:
        return fail(
            QStringLiteral("%1 takes no value").arg(QString::fromLatin1(line.errorArgument)));
    }
    // Must be stored before finish runs, which counts TEXT among the sources of data.
    options.text = line.words;

    // Applied in the order given, so a repeated option overwrites the earlier one: --scale 2
    // --scale 6 ends with 6. Each value is still checked, and a wrong first one fails even if a
    // good one follows.
    for (const CommandLine::Option &option : line.options) {
        const QString error = applyOption(options, option, &format, &coloursGiven);
        if (!error.isEmpty()) {
            return fail(error);
        }
    }

    const QString error = finish(options, format, coloursGiven);
    if (!error.isEmpty()) {
        return fail(error);
    }
    // Comes after finish, so a wrong format or a conflict of sizes is reported before anything the
    // symbology objects to.
    const QString optionError = symbologyOptionError(options, line);
    if (!optionError.isEmpty()) {
        return fail(optionError);
    }
    return result;
}

QString ZolvarTools::helpText()
{
    QString types;
    for (const Zolvar::BarcodeType type : Zolvar::barcodeTypes()) {
        // The negative width pads the key on the right to 11 characters, which lines up the
        // summaries: "ean13" gets six spaces more. A longer key is not cut but pushes its summary
        // along.
        types += QStringLiteral("  %1 %2\n")
                     .arg(Zolvar::barcodeTypeKey(type), -11)
                     .arg(Zolvar::barcodeTypeSummary(type));
    }
    // The options, ranges and defaults below are plain text, tied to neither the table nor the
    // limits above, so a change there has to be repeated here by hand. The one arg() at the end
    // fills %1 with the types and leaves %n, %04n, %s and %% as they stand, which lets the batch
    // pattern be shown literally.
    return QStringLiteral(
               "Usage: zolvar [OPTIONS] [--] [TEXT...]\n"
               "Writes a barcode of TEXT (the words joined with spaces), of a file, or of\n"
               "standard input when there is no TEXT.\n"
               "\n"
               "Symbol:\n"
               "  -t, --type NAME        symbology, qrcode by default (names below)\n"
               "      --list-types       print the type names and exit\n"
               "  -i, --input FILE       read the data from FILE (- for standard input)\n"
               "      --binary           encode the bytes as they are; otherwise the data must\n"
               "                         be UTF-8 text, and one final newline of an input is\n"
               "                         dropped\n"
               "      --lossy            encode data that the symbology would change (drop, fold\n"
               "                         or replace characters); refused otherwise\n"
               "      --batch FILE       one barcode per line of FILE (- for standard input),\n"
               "                         named by the --output pattern: %n the line number\n"
               "                         (%04n in four digits), %s the data in a safe form, %%\n"
               "                         a percent sign\n"
               "\n"
               "Symbology options (refused for a type that lacks them):\n"
               "      --ecc VALUE        error correction: qrcode L, M, Q or H (by default Q, M\n"
               "                         or L, the highest that fits); pdf417 0 to 8, or auto by\n"
               "                         the data's size (2 by default); aztec the share of\n"
               "                         check words in percent, 5 to 95\n"
               "      --symbol-size VALUE\n"
               "                         qrcode the smallest version, 1 to 40; datamatrix\n"
               "                         ROWSxCOLUMNS, such as 24x24 or 16x48; aztec compact-N\n"
               "                         (1 to 4 layers) or full-N (1 to 32 layers)\n"
               "      --columns N        pdf417 data columns, 1 to 30\n"
               "      --encodation NAME  datamatrix ascii (the default) or best, the smallest\n"
               "                         symbol of all of libdmtx's encodations\n"
               "      --rectangle        datamatrix rectangular, of libdmtx's rectangular sizes\n"
               "      --eci              qrcode text beyond ASCII as UTF-8, declared by ECI 26\n"
               "                         (datamatrix refuses it: libdmtx writes no ECI)\n"
               "      --check            code39 a mod-43 check character\n"
               "      --full-ascii       code39 every ASCII character, the others as pairs\n"
               "      --gs1              code128 (GS1-128), datamatrix, qrcode and aztec: the\n"
               "                         data is a GS1 element string in the bracket form,\n"
               "                         such as (01)09506000134352(10)ABC123\n"
               "      --text             the digits or text under a linear code (ean13, ean8,\n"
               "                         upca, upce, code128, code39, code93, itf, itf14,\n"
               "                         codabar); shown by default for ean8, upca, upce and\n"
               "                         itf14\n"
               "      --no-text          no text under a linear code; the last of --text and\n"
               "                         --no-text counts\n"
               "\n"
               "Output:\n"
               "  -o, --output FILE      write FILE (- for standard output); the format comes\n"
               "                         from its extension; without -o, txt goes to standard\n"
               "                         output\n"
               "  -f, --format NAME      png, jpg, bmp, ppm or another raster format of Qt's\n"
               "                         image writer (gif where it writes it), svg, pdf, or\n"
               "                         txt (Unicode half blocks, black on white, readable on\n"
               "                         dark and light terminals)\n"
               "\n"
               "Size (give at most one of --scale, --size and --module-size):\n"
               "  -s, --scale N          pixels per module, 4 by default\n"
               "      --size WxH         the largest whole-pixel modules that fit into W x H\n"
               "                         pixels; linear codes take the height\n"
               "      --module-size MM   millimetres per module, for print\n"
               "      --dpi N            resolution: pixels per inch for --module-size in raster\n"
               "                         output (300 by default), and what a pixel measures in\n"
               "                         svg and pdf (96 by default); stored in the file, 96\n"
               "                         in raster files without --dpi or --module-size\n"
               "  -m, --margin N         modules of background added on every side, 0 by\n"
               "                         default (the symbology's own quiet zone is always there)\n"
               "      --height N         height of a linear code in modules, its text included:\n"
               "                         50, or more where the text needs it (79 for ean13);\n"
               "                         lower shortens the bars (10 in txt, the bars alone)\n"
               "\n"
               "Colours (#rrggbb, #aarrggbb or names such as darkblue):\n"
               "      --foreground COLOUR   dark modules, black by default\n"
               "      --background COLOUR   light modules and margin, white by default\n"
               "\n"
               "  -h, --help             print this help and exit\n"
               "  -V, --version          print the version and exit\n"
               "Long options also take their value as --option=value.\n"
               "\n"
               "Types:\n"
               "%1"
               "\n"
               "Exit status: 0 on success, 1 when the data or the size does not fit the symbol\n"
               "or a file cannot be read or written, 2 for a wrong command line (a symbology\n"
               "option that the type lacks included). A failed run leaves an existing output\n"
               "file as it was. With --batch, 1 when any\n"
               "line failed; the other lines are still written.\n"
               "\n"
               "Examples:\n"
               "  zolvar https://example.org                  QR code in the terminal\n"
               "  zolvar -o code.png https://example.org      PNG, 4 pixels per module\n"
               "  zolvar -t datamatrix --size 300x300 -o dm.png 'Order 4711'\n"
               "  zolvar -t ean13 --text --module-size 0.33 -o ean.pdf 400638133393\n"
               "  zolvar -t code128 --height 30 --margin 10 -o label.svg ABC-123\n"
               "  echo hello | zolvar -t aztec --foreground darkblue -o - > aztec.png\n"
               "  zolvar -t code128 --batch labels.txt -o 'label-%n.png'\n"
               "  zolvar --ecc H --symbol-size 5 -o code.png https://example.org\n"
               "  zolvar -t code128 --gs1 --text -o gs1.png '(01)09506000134352(10)ABC123'\n")
        .arg(types);
}
