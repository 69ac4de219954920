#include "zolvaroptions_p.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <cmath>

using namespace ZolvarTools;

namespace {

struct TypeName
{
    const char *name;
    Zolvar::BarcodeType type;
    const char *description;
};

// The names of --type, as users of other barcode tools spell them.
static const TypeName type_names[] = {
    {"qrcode", Zolvar::QRCode, "QR Code"},
    {"datamatrix", Zolvar::DataMatrix, "Data Matrix (ECC 200)"},
    {"aztec", Zolvar::Aztec, "Aztec Code"},
    {"code39", Zolvar::Code39, "Code 39: A-Z, 0-9, space and - . $ / + %"},
    {"code93", Zolvar::Code93, "Code 93: ASCII"},
    {"code128", Zolvar::Code128, "Code 128: ASCII"},
    {"pdf417", Zolvar::PDF417, "PDF417"},
    {"ean13", Zolvar::EAN13, "EAN-13: 12 digits, or 13 with the check digit"},
};

enum {
    LargestScale = 1000,
    LargestSide = 100000,
    LargestDpi = 100000,
    LargestMargin = 1000,
    LargestHeight = 10000,
    LargestModuleSize = 1000, // millimetres
};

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
    BinaryOption,
    HelpOption,
    VersionOption,
};

struct OptionEntry
{
    OptionId id;
    const char *longName;
    char shortName; // 0: none
    bool takesValue;
};

// clang-format off
static const OptionEntry option_entries[] = {
    {TypeOption,       "type",        't', true},
    {ListTypesOption,  "list-types",  0,   false},
    {OutputOption,     "output",      'o', true},
    {FormatOption,     "format",      'f', true},
    {ScaleOption,      "scale",       's', true},
    {SizeOption,       "size",        0,   true},
    {ModuleSizeOption, "module-size", 0,   true},
    {DpiOption,        "dpi",         'd', true},
    {MarginOption,     "margin",      'm', true},
    {HeightOption,     "height",      0,   true},
    {ForegroundOption, "foreground",  0,   true},
    {BackgroundOption, "background",  0,   true},
    {InputOption,      "input",       'i', true},
    {BinaryOption,     "binary",      'b', false},
    {HelpOption,       "help",        'h', false},
    {VersionOption,    "version",     'V', false},
};
// clang-format on

const char *const seeHelp = " (see zolvar --help)";

bool parseWhole(const QString &text, int lowest, int highest, int *value)
{
    bool ok = false;
    const int parsed = text.toInt(&ok, 10);
    if (!ok || parsed < lowest || parsed > highest) {
        return false;
    }
    *value = parsed;
    return true;
}

QString wholeNumberError(const QString &option, const QString &value, int lowest, int highest)
{
    return QStringLiteral("%1 needs a whole number from %2 to %3, not %4")
        .arg(option)
        .arg(lowest)
        .arg(highest)
        .arg(quoted(value));
}

bool isRasterFormat(const QByteArray &format)
{
    for (const QByteArray &supported : QImageWriter::supportedImageFormats()) {
        if (supported.toLower() == format) {
            return true;
        }
    }
    return false;
}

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
    for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
        const QString name = QString::fromLatin1(format.toLower());
        if (!names.contains(name) && name != QLatin1String("svg")) {
            names.append(name);
        }
    }
    names << QStringLiteral("svg") << QStringLiteral("pdf") << QStringLiteral("txt");
    return names.join(QStringLiteral(", "));
}

// Checks that need every option: formats, conflicts, what applies to which type.
QString finish(Options &options, const QString &format, bool coloursGiven)
{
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
        setFormat(options, "txt");
    } else if (options.output == QLatin1String("-")) {
        setFormat(options, "png");
    } else {
        const QString suffix = QFileInfo(options.output).suffix().toLower();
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

    const int sizings = (options.scale > 0) + options.size.isValid() + (options.moduleSize > 0);
    if (sizings > 1) {
        return QStringLiteral("--scale, --size and --module-size each set the size; give one");
    }
    if (options.size.isValid() && options.height > 0) {
        return QStringLiteral("--size already sets the height; leave out --height");
    }
    if (options.height > 0 && options.type != Zolvar::Code39 && options.type != Zolvar::Code93
        && options.type != Zolvar::Code128 && options.type != Zolvar::EAN13) {
        return QStringLiteral("--height is for linear codes; %1 is two-dimensional")
            .arg(options.typeName);
    }
    if (options.kind == OutputKind::Text) {
        if (sizings > 0 || options.dpi > 0) {
            return QStringLiteral("txt output has one character per module; leave out --scale, "
                                  "--size, --module-size and --dpi, or choose another format");
        }
        if (coloursGiven) {
            return QStringLiteral("txt output takes the terminal's colours; leave out "
                                  "--foreground and --background, or choose another format");
        }
    }
    if (!options.input.isEmpty() && !options.text.isEmpty()) {
        return QStringLiteral("give the data either as TEXT or with --input, not both");
    }
    return QString();
}

} // namespace

QString ZolvarTools::quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QStringList ZolvarTools::typeNames()
{
    QStringList names;
    for (const TypeName &entry : type_names) {
        names.append(QString::fromLatin1(entry.name));
    }
    return names;
}

ParseResult ZolvarTools::parseArguments(const QStringList &arguments)
{
    ParseResult result;
    Options &options = result.options;
    QString format;
    bool coloursGiven = false;
    const auto fail = [&result](const QString &error) {
        result.error = error;
        return result;
    };

    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            options.text += arguments.mid(i + 1);
            break;
        }
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            options.text.append(argument);
            continue;
        }

        // --name, --name=value, -x; a value follows as the next argument unless given with '='.
        const OptionEntry *entry = nullptr;
        QString name = argument;
        QString value;
        bool valueAttached = false;
        if (argument.startsWith(QLatin1String("--"))) {
            const int equals = argument.indexOf(QLatin1Char('='));
            if (equals >= 0) {
                name = argument.left(equals);
                value = argument.mid(equals + 1);
                valueAttached = true;
            }
            for (const OptionEntry &candidate : option_entries) {
                if (name.midRef(2) == QLatin1String(candidate.longName)) {
                    entry = &candidate;
                }
            }
        } else if (argument.size() == 2) {
            for (const OptionEntry &candidate : option_entries) {
                if (candidate.shortName != 0
                    && argument.at(1) == QLatin1Char(candidate.shortName)) {
                    entry = &candidate;
                }
            }
        }
        if (!entry) {
            return fail(QStringLiteral("unknown option %1; put -- before text that begins with "
                                       "-%2")
                            .arg(quoted(name), QLatin1String(seeHelp)));
        }
        if (entry->takesValue && !valueAttached) {
            if (i + 1 >= arguments.size()) {
                return fail(QStringLiteral("%1 needs a value%2").arg(name, QLatin1String(seeHelp)));
            }
            value = arguments.at(++i);
        } else if (!entry->takesValue && valueAttached) {
            return fail(QStringLiteral("%1 takes no value").arg(name));
        }

        switch (entry->id) {
        case HelpOption:
            options.action = Options::ShowHelp;
            return result;
        case VersionOption:
            options.action = Options::ShowVersion;
            return result;
        case ListTypesOption:
            options.action = Options::ListTypes;
            return result;
        case TypeOption: {
            const TypeName *found = nullptr;
            for (const TypeName &known : type_names) {
                if (value.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0) {
                    found = &known;
                }
            }
            if (!found) {
                return fail(QStringLiteral("unknown type %1; choose one of %2")
                                .arg(quoted(value), typeNames().join(QStringLiteral(", "))));
            }
            options.type = found->type;
            options.typeName = QString::fromLatin1(found->name);
            break;
        }
        case OutputOption:
            if (value.isEmpty()) {
                return fail(
                    QStringLiteral("%1 needs a file name, or - for standard output").arg(name));
            }
            options.output = value;
            break;
        case FormatOption:
            format = value;
            break;
        case ScaleOption:
            if (!parseWhole(value, 1, LargestScale, &options.scale)) {
                return fail(wholeNumberError(name, value, 1, LargestScale));
            }
            break;
        case SizeOption: {
            static const QRegularExpression pattern(QStringLiteral("^(\\d+)(?:[x×X](\\d+))?$"));
            const QRegularExpressionMatch match = pattern.match(value);
            int width = 0;
            int height = 0;
            // One number is a square.
            const QString second =
                match.captured(2).isEmpty() ? match.captured(1) : match.captured(2);
            if (!match.hasMatch() || !parseWhole(match.captured(1), 1, LargestSide, &width)
                || !parseWhole(second, 1, LargestSide, &height)) {
                return fail(QStringLiteral("%1 needs WIDTHxHEIGHT in pixels (or one number for a "
                                           "square), each from 1 to %2, not %3")
                                .arg(name)
                                .arg(int(LargestSide))
                                .arg(quoted(value)));
            }
            options.size = QSize(width, height);
            break;
        }
        case ModuleSizeOption: {
            bool ok = false;
            const double millimetres = value.toDouble(&ok);
            if (!ok || !std::isfinite(millimetres) || !(millimetres > 0)
                || millimetres > LargestModuleSize) {
                return fail(QStringLiteral("%1 needs millimetres above 0 and up to %2, such as "
                                           "0.5, not %3")
                                .arg(name)
                                .arg(int(LargestModuleSize))
                                .arg(quoted(value)));
            }
            options.moduleSize = millimetres;
            break;
        }
        case DpiOption:
            if (!parseWhole(value, 1, LargestDpi, &options.dpi)) {
                return fail(wholeNumberError(name, value, 1, LargestDpi));
            }
            break;
        case MarginOption:
            if (!parseWhole(value, 0, LargestMargin, &options.margin)) {
                return fail(wholeNumberError(name, value, 0, LargestMargin));
            }
            break;
        case HeightOption:
            if (!parseWhole(value, 1, LargestHeight, &options.height)) {
                return fail(wholeNumberError(name, value, 1, LargestHeight));
            }
            break;
        case ForegroundOption:
        case BackgroundOption:
            if (!QColor::isValidColor(value)) {
                return fail(QStringLiteral("%1: %2 is no colour; give #rrggbb, #aarrggbb or a "
                                           "name such as darkblue")
                                .arg(name, quoted(value)));
            }
            (entry->id == ForegroundOption ? options.foreground : options.background) =
                QColor(value);
            coloursGiven = true;
            break;
        case InputOption:
            if (value.isEmpty()) {
                return fail(
                    QStringLiteral("%1 needs a file name, or - for standard input").arg(name));
            }
            options.input = value;
            break;
        case BinaryOption:
            options.binary = true;
            break;
        }
    }

    const QString error = finish(options, format, coloursGiven);
    if (!error.isEmpty()) {
        return fail(error);
    }
    return result;
}

QString ZolvarTools::helpText()
{
    QString types;
    for (const TypeName &entry : type_names) {
        types += QStringLiteral("  %1 %2\n")
                     .arg(QString::fromLatin1(entry.name), -11)
                     .arg(QString::fromLatin1(entry.description));
    }
    return QStringLiteral(
               "Usage: zolvar [OPTIONS] [--] [TEXT...]\n"
               "Writes a barcode of TEXT (the words joined with spaces), of a file, or of\n"
               "standard input when there is no TEXT.\n"
               "\n"
               "Symbol:\n"
               "  -t, --type NAME        symbology, qrcode by default (names below)\n"
               "      --list-types       print the type names and exit\n"
               "  -i, --input FILE       read the data from FILE (- for standard input)\n"
               "  -b, --binary           encode the bytes as they are; otherwise text is\n"
               "                         read as UTF-8 and one final newline is dropped\n"
               "\n"
               "Output:\n"
               "  -o, --output FILE      write FILE (- for standard output); the format comes\n"
               "                         from its extension; without -o, txt goes to standard\n"
               "                         output\n"
               "  -f, --format NAME      png, jpg, bmp, ppm or another raster format of Qt's\n"
               "                         image writer (gif where it writes it), svg, pdf, or\n"
               "                         txt (Unicode half blocks)\n"
               "\n"
               "Size (give at most one of --scale, --size and --module-size):\n"
               "  -s, --scale N          pixels per module, 4 by default\n"
               "      --size WxH         the largest whole-pixel modules that fit into W x H\n"
               "                         pixels; linear codes take the height\n"
               "      --module-size MM   millimetres per module, for print\n"
               "  -d, --dpi N            resolution: pixels per inch for --module-size in raster\n"
               "                         output (300 by default), and what a pixel measures in\n"
               "                         svg and pdf (96 by default); stored in the file\n"
               "  -m, --margin N         modules of background added on every side, 0 by\n"
               "                         default (the symbology's own quiet zone is always there)\n"
               "      --height N         bar height of a linear code in modules, 50 by default\n"
               "                         (10 in txt)\n"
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
               "or a file cannot be read or written, 2 for a wrong command line. A failed run\n"
               "leaves an existing output file as it was.\n"
               "\n"
               "Examples:\n"
               "  zolvar https://example.org                  QR code in the terminal\n"
               "  zolvar -o code.png https://example.org      PNG, 4 pixels per module\n"
               "  zolvar -t datamatrix --size 300x300 -o dm.png 'Order 4711'\n"
               "  zolvar -t ean13 --module-size 0.33 -o ean.pdf 400638133393\n"
               "  zolvar -t code128 --height 30 --margin 10 -o label.svg ABC-123\n"
               "  echo hello | zolvar -t aztec --foreground darkblue -o - > aztec.png\n")
        .arg(types);
}
