#include "scanarguments.h"

#include "shown.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QMetaEnum>

#include <algorithm>
#include <limits>

namespace ScanTool {

bool parseFormats(const QString &list, Zolvar::Format::BarcodeFormats *formats, QString *error)
{
    const QMetaEnum names = QMetaEnum::fromType<Zolvar::Format::BarcodeFormat>();
    Zolvar::Format::BarcodeFormats result;
    for (const QString &item : list.split(QLatin1Char(','))) {
        const QString name = item.trimmed();
        int value = 0;
        for (int i = 0; i < names.keyCount(); ++i) {
            if (names.value(i) != Zolvar::Format::NoFormat
                && name.compare(QLatin1String(names.key(i)), Qt::CaseInsensitive) == 0) {
                value = names.value(i);
                break;
            }
        }
        if (!value) {
            *error = name.isEmpty() ? QStringLiteral("empty format name in '%1'").arg(list)
                                    : QStringLiteral("unknown format '%1'").arg(name);
            return false;
        }
        result |= Zolvar::Format::BarcodeFormat(value);
    }
    *formats = result;
    return true;
}

QString helpText()
{
    // The flag names, in lines that end within 80 columns under the option's description.
    const QString indent(18, QLatin1Char(' '));
    QString formats;
    QString line = indent + QLatin1String("case:");
    const QMetaEnum names = QMetaEnum::fromType<Zolvar::Format::BarcodeFormat>();
    for (int i = 0; i < names.keyCount(); ++i) {
        if (names.value(i) == Zolvar::Format::NoFormat) {
            continue;
        }
        const QString name = QLatin1String(names.key(i));
        if (line.size() + 1 + name.size() + 1 > 80) {
            formats += line + QLatin1Char('\n');
            line = indent;
        }
        line += (line == indent ? QString() : QStringLiteral(" ")) + name + QLatin1Char(',');
    }
    line.chop(1);
    formats += line;
    return QStringLiteral(
               "Usage: zolvar-scan [OPTIONS] FILE...\n"
               "Reads the barcodes in image and video files (a FILE '-' is an image on\n"
               "standard input) and prints one line per code, FILE: FORMAT: CONTENT. For a\n"
               "video, each new code in view is printed with its time: FILE@SECONDS: ...;\n"
               "for an image of several frames (an animated GIF), with the frame's number\n"
               "from 0: FILE#FRAME: ... Control characters in names and contents are shown\n"
               "as escapes (\\n, \\x1b); --raw and --json print the content exactly.\n"
               "\n"
               "Options:\n"
               "  --formats LIST  look only for these symbologies, comma-separated, in any\n"
               "%1\n"
               "  --first         stop at the first code of each file\n"
               "  --code39-extended\n"
               "                  read Code 39 in full ASCII (\"+A\" is \"a\")\n"
               "  --ean-addon=ignore|read|require\n"
               "                  what EAN/UPC codes do with a 2- or 5-digit add-on: leave it\n"
               "                  (the default), read it too, or count only codes with one\n"
               "  --thorough      ask a second reader where the first finds nothing (slower)\n"
               "  --raw           print the content alone, as it is\n"
               "  --json          print one JSON object per line and code: file, format,\n"
               "                  text and, for binary content, bytes (base64), reader, rect\n"
               "                  and, for a video, time or, for a frame, frame\n"
               "  --max-pixels N  refuse an image (or a frame) of more than N pixels; the\n"
               "                  default, %2, fits a large photo\n"
               "  -j, --jobs N    scan N files at once (default: one per core); the output\n"
               "                  stays in the order of the files\n"
               "  -h, --help      show this help\n"
               "  --version       show the version\n"
               "\n"
               "Exit status: 0 when every file held a code, 1 when some file held none, 2 for\n"
               "an unreadable or refused file or a bad command line, 3 when the output could\n"
               "not be written (a full disk, a closed pipe).\n")
        .arg(formats, QString::number(Arguments::DefaultMaxPixels));
}

namespace {

// Digits alone (no sign, no spaces, no base prefix), from 1 to @p largest.
bool positiveNumber(const QString &text, qint64 largest, qint64 *number)
{
    if (text.isEmpty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        })) {
        return false;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 1 || value > largest) {
        return false;
    }
    *number = value;
    return true;
}

Arguments parseLine(const QStringList &arguments)
{
    Arguments result;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption help(QStringList {QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption formats(QStringLiteral("formats"), QString(), QStringLiteral("LIST"));
    const QCommandLineOption first(QStringLiteral("first"));
    const QCommandLineOption raw(QStringLiteral("raw"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption code39Extended(QStringLiteral("code39-extended"));
    const QCommandLineOption eanAddOn(QStringLiteral("ean-addon"), QString(),
                                      QStringLiteral("MODE"));
    const QCommandLineOption thorough(QStringLiteral("thorough"));
    const QCommandLineOption maxPixels(QStringLiteral("max-pixels"), QString(),
                                       QStringLiteral("N"));
    const QCommandLineOption jobs(QStringList {QStringLiteral("j"), QStringLiteral("jobs")},
                                  QString(), QStringLiteral("N"));
    parser.addOptions({help, version, formats, first, raw, json, code39Extended, eanAddOn, thorough,
                       maxPixels, jobs});

    // QCommandLineParser wants the program's name first; an empty line has none.
    QStringList line = arguments;
    if (line.isEmpty()) {
        line.append(QStringLiteral("zolvar-scan"));
    }
    if (!parser.parse(line)) {
        result.error = parser.errorText();
        return result;
    }
    if (parser.isSet(help)) {
        result.action = Arguments::Help;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Arguments::Version;
        return result;
    }
    if (parser.isSet(raw) && parser.isSet(json)) {
        result.error = QStringLiteral("--raw and --json cannot be used together");
        return result;
    }
    if (parser.isSet(formats)) {
        // Given twice, the sets add up.
        for (const QString &list : parser.values(formats)) {
            Zolvar::Format::BarcodeFormats set;
            if (!parseFormats(list, &set, &result.error)) {
                return result;
            }
            result.formats |= set;
        }
    }
    if (parser.isSet(eanAddOn)) {
        const QString mode = parser.value(eanAddOn);
        const QStringList modes = {QStringLiteral("ignore"), QStringLiteral("read"),
                                   QStringLiteral("require")};
        if (!modes.contains(mode)) {
            result.error =
                QStringLiteral("--ean-addon takes ignore, read or require, not '%1'").arg(mode);
            return result;
        }
        result.eanAddOn = Arguments::EanAddOn(modes.indexOf(mode));
    }
    if (parser.isSet(maxPixels)
        && !positiveNumber(parser.value(maxPixels), std::numeric_limits<qint64>::max(),
                           &result.maxPixels)) {
        result.error =
            QStringLiteral("--max-pixels takes a whole number of pixels, 1 or more, not '%1'")
                .arg(parser.value(maxPixels));
        return result;
    }
    if (parser.isSet(jobs)) {
        qint64 count = 0;
        if (!positiveNumber(parser.value(jobs), Arguments::MaxJobs, &count)) {
            result.error = QStringLiteral("-j takes a whole number from 1 to %1, not '%2'")
                               .arg(Arguments::MaxJobs)
                               .arg(parser.value(jobs));
            return result;
        }
        result.jobs = int(count);
    }
    result.files = parser.positionalArguments();
    if (result.files.isEmpty()) {
        result.error = QStringLiteral("no FILE given");
        return result;
    }
    result.first = parser.isSet(first);
    result.code39Extended = parser.isSet(code39Extended);
    result.thorough = parser.isSet(thorough);
    result.output = parser.isSet(raw) ? Arguments::Raw
        : parser.isSet(json)          ? Arguments::Json
                                      : Arguments::Lines;
    result.action = Arguments::Scan;
    return result;
}

} // namespace

Zolvar::ImageScanOptions imageScanOptions(const Arguments &arguments)
{
    Zolvar::ImageScanOptions options;
    options.setFlag(Zolvar::ImageScanOption::FirstOnly, arguments.first);
    options.setFlag(Zolvar::ImageScanOption::Code39Extended, arguments.code39Extended);
    options.setFlag(Zolvar::ImageScanOption::EanAddOnRead,
                    arguments.eanAddOn != Arguments::IgnoreAddOn);
    options.setFlag(Zolvar::ImageScanOption::EanAddOnRequire,
                    arguments.eanAddOn == Arguments::RequireAddOn);
    options.setFlag(Zolvar::ImageScanOption::SecondReader, arguments.thorough);
    return options;
}

Arguments parseArguments(const QStringList &arguments)
{
    Arguments result = parseLine(arguments);
    // Errors quote what was given, which may hold a newline.
    result.error = shown(result.error);
    return result;
}

} // namespace ScanTool
