#include "scanarguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QMetaEnum>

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
               "video, each new code in view is printed with its time: FILE@SECONDS: ...\n"
               "\n"
               "Options:\n"
               "  --formats LIST  look only for these symbologies, comma-separated, in any\n"
               "%1\n"
               "  --first         stop at the first code of each file\n"
               "  --raw           print the content alone\n"
               "  --json          print one JSON object per line and code: file, format,\n"
               "                  text (or bytes, in base64), rect and, for a video, time\n"
               "  -h, --help      show this help\n"
               "  --version       show the version\n"
               "\n"
               "Exit status: 0 when every file held a code, 1 when some file held none, 2 for\n"
               "an unreadable file or a bad command line.\n")
        .arg(formats);
}

Arguments parseArguments(const QStringList &arguments)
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
    parser.addOptions({help, version, formats, first, raw, json});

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
    result.files = parser.positionalArguments();
    if (result.files.isEmpty()) {
        result.error = QStringLiteral("no FILE given");
        return result;
    }
    result.first = parser.isSet(first);
    result.output = parser.isSet(raw) ? Arguments::Raw
        : parser.isSet(json)          ? Arguments::Json
                                      : Arguments::Lines;
    result.action = Arguments::Scan;
    return result;
}

} // namespace ScanTool
