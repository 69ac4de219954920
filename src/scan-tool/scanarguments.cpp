/*
 * Turns the command line into a ScanArguments, writes the help text and maps the parsed options to
 * the image scanner's flags. parseLine() has CommandLine split the arguments by the table in
 * declaredOptions(), gathers the values by option and checks them one after another; the first
 * problem ends it with a message in error, which parseScanArguments() makes printable. A new
 * option needs an OptionId, a row in the table, its handling in parseLine() and its lines in the
 * help. One that a reader process must know also has to go into setupPayload() and parseSetup().
 */
#include "scanarguments_p.h"

#include "argumentbytes_p.h"
#include "commandline_p.h"
#include "shown_p.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <limits>

namespace ZolvarTools {

namespace {

// Every name --formats takes, in the flags' order: each flag's name, then the writer's type
// names that differ from it ("ITF, itf14").
QStringList formatNameList()
{
    QStringList names;
    // Only the flags' values are made enumerators: others are not values of the type.
    const int all = int(Zolvar::Format::allFormats());
    // Stops at bit 30, the highest that a positive int can hold.
    for (int bit = 0; bit < 31; ++bit) {
        if (!(all & (1 << bit))) {
            continue;
        }
        const auto flag = Zolvar::Format::BarcodeFormat(1 << bit);
        for (const QString &name : Zolvar::Format::formatNames(flag)) {
            // Spellings that differ only in case are listed once, as first met.
            if (!names.contains(name, Qt::CaseInsensitive)) {
                names.append(name);
            }
        }
    }
    return names;
}

// @p names, comma-separated, in lines that begin with @p first and then @p indent and end
// within 80 columns.
QString wrapped(const QStringList &names, const QString &first, const QString &indent)
{
    // Collects finished lines in text and the one being filled in line. The result has no newline
    // at its end, so the caller can go on behind it.
    QString text;
    QString line = first;
    for (int i = 0; i < names.size(); ++i) {
        const QString word = names.at(i) + (i + 1 < names.size() ? QStringLiteral(",") : QString());
        // The 1 is the space before the word: a line of 73 characters still takes a word of 6,
        // comma included (80), and one of 74 does not (81). A line that is only the indent takes
        // any word, since breaking there would leave a blank line and gain no room.
        if (line != indent && line.size() + 1 + word.size() > 80) {
            text += line + QLatin1Char('\n');
            line = indent;
        }
        // After the indent the word follows directly; the first line ends in text of its own and
        // needs the space.
        line += (line == indent ? QString() : QStringLiteral(" ")) + word;
    }
    return text + line;
}

} // namespace

// Any bad item refuses the whole list, and the caller's formats are then left as they were.
bool parseFormatFlags(const QString &list, Zolvar::Format::BarcodeFormats *formats, QString *error)
{
    Zolvar::Format::BarcodeFormats result;
    // split() keeps empty items, so a trailing comma or an empty list also brings a name to look
    // up; the message for an empty name quotes the whole list, as the name itself would show
    // nothing.
    for (const QString &item : list.split(QLatin1Char(','))) {
        const QString name = item.trimmed();
        const Zolvar::Format::BarcodeFormat format = Zolvar::Format::formatFromName(name);
        if (format == Zolvar::Format::NoFormat) {
            *error = name.isEmpty() ? QStringLiteral("empty format name in '%1'").arg(list)
                                    : QStringLiteral("unknown format '%1' (valid: %2)")
                                          .arg(name, formatNameList().join(QStringLiteral(", ")));
            return false;
        }
        result |= format;
    }
    *formats = result;
    return true;
}

// Takes the format names from the format table and the limits from ScanArguments, so that these
// parts follow the code. The option descriptions are fixed text and must be kept in step with
// declaredOptions() by hand.
QString scanHelpText()
{
    // The names in lines under the option's description; then those this build cannot read.
    const QString indent(18, QLatin1Char(' '));
    QString formats = wrapped(formatNameList(), indent + QLatin1String("case:"), indent);
    QStringList unread;
    for (const QString &name : formatNameList()) {
        const Zolvar::Format::BarcodeFormat flag = Zolvar::Format::formatFromName(name);
        // The second condition passes over a format's other names, so that each format this build
        // cannot read is named once.
        if (!Zolvar::Format::readableFormats().testFlag(flag)
            && Zolvar::Format::formatName(flag) == name) {
            unread.append(name);
        }
    }
    if (!unread.isEmpty()) {
        formats += QLatin1Char('\n')
            + wrapped(unread, indent + QLatin1String("(not read by this build:"), indent)
            + QLatin1Char(')');
    }
    // One arg() call with strings alone fills all the places in a single pass: a percent sign
    // within an inserted text is not taken for a place. The format names come already indented,
    // which is why their %1 stands at the start of its line.
    return QStringLiteral(
               "Usage: zolvar-scan [OPTIONS] FILE...\n"
               "Reads the barcodes in image, PDF and video files (a FILE '-' is an image or\n"
               "a PDF on standard input) and prints one line per code, FILE: FORMAT: CONTENT.\n"
               "For a video, each new code in view is printed with its time: FILE@SECONDS:\n"
               "...; for an image of several frames (an animated GIF, a multi-page TIFF) or\n"
               "a PDF of several pages, with the frame's or page's number from 0:\n"
               "FILE#FRAME: ... Control characters in names and contents are shown as\n"
               "escapes (\\n, \\x1b); --raw and --json print the content exactly.\n"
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
               "  --raw           print the content alone, byte for byte as it is\n"
               "  --json          print one JSON object per line and code: file, format,\n"
               "                  text (always), for binary content bytes (base64) exactly,\n"
               "                  gs1 (for a GS1 message), reader, rect and, for a video,\n"
               "                  time or, for a frame, frame\n"
               "  --max-pixels N  refuse an image (a frame, a PDF page) of more than N pixels;\n"
               "                  the default, %2, fits a large photo\n"
               "  --dpi N         render PDF pages at N dots per inch, %3 to %4 (default %5)\n"
               "  -r, --recursive read the files under a directory FILE, in the order of\n"
               "                  their names, skipping those that are no image, PDF or video\n"
               "  -j, --jobs N    scan N files at once, each in a reader process of its own\n"
               "                  (default: one per processor this may run on); the output\n"
               "                  stays in the order of the files\n"
               "  --timeout SECONDS\n"
               "                  give up on a file that takes longer (default: 30 for an\n"
               "                  image, 600 for a video, which plays in real time); 0: no\n"
               "                  limit\n"
               "  -q, --quiet     print no line for a file that cannot be read (the exit\n"
               "                  status still says so)\n"
               "  -h, --help      show this help\n"
               "  -V, --version   show the version\n"
               "\n"
               "Exit status: 0 when every file held a code, 1 when some file held none, 2 for\n"
               "an unreadable or refused file (also one whose reader crashed or took too\n"
               "long) or a bad command line, 3 when the output could not be written (a full\n"
               "disk, a closed pipe).\n")
        .arg(formats, QString::number(ScanArguments::DefaultMaxPixels),
             QString::number(ScanArguments::MinDpi), QString::number(ScanArguments::MaxDpi),
             QString::number(ScanArguments::DefaultDpi));
}

namespace {

// Digits alone (no sign, no spaces, no base prefix), from 1 to @p largest.
bool positiveNumber(const QString &text, qint64 largest, qint64 *number)
{
    // The largest qint64 has 19 digits, so longer texts are refused, even if they only have
    // leading zeros. Comparing with '0' and '9' also keeps out the digits of other scripts, which
    // QChar::isDigit() would accept.
    if (text.isEmpty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        })) {
        return false;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Nineteen digits can still be too many: 9999999999999999999 passes the test above but not
    // toLongLong(). On failure the caller's number keeps its earlier value.
    if (!ok || value < 1 || value > largest) {
        return false;
    }
    *number = value;
    return true;
}

// The numbers that tie a row of declaredOptions() to the lookups in parseLine().
enum OptionId {
    HelpOption,
    VersionOption,
    FormatsOption,
    FirstOption,
    RawOption,
    JsonOption,
    Code39ExtendedOption,
    EanAddOnOption,
    ThoroughOption,
    MaxPixelsOption,
    JobsOption,
    DpiOption,
    RecursiveOption,
    TimeoutOption,
    QuietOption,
};

// clang-format off
const QVector<OptionDeclaration> &declaredOptions()
{
    // Built at the first call and kept until the program ends, so the reference stays valid. The
    // last field says whether the option takes a value; parseLine() reads values of those options
    // alone.
    static const QVector<OptionDeclaration> declarations {
        {HelpOption,           {"-h", "--help"},          false},
        {VersionOption,        {"-V", "--version"},       false},
        {FormatsOption,        {"--formats"},             true},
        {FirstOption,          {"--first"},               false},
        {RawOption,            {"--raw"},                 false},
        {JsonOption,           {"--json"},                false},
        {Code39ExtendedOption, {"--code39-extended"},     false},
        {EanAddOnOption,       {"--ean-addon"},           true},
        {ThoroughOption,       {"--thorough"},            false},
        {MaxPixelsOption,      {"--max-pixels"},          true},
        {JobsOption,           {"-j", "--jobs"},          true},
        {DpiOption,            {"--dpi"},                 true},
        {RecursiveOption,      {"-r", "--recursive"},     false},
        {TimeoutOption,        {"--timeout"},             true},
        {QuietOption,          {"-q", "--quiet"},         false},
    };
    return declarations;
}
// clang-format on

// What is wrong with the command line, in the words zolvar-scan has always used: a value given
// wrongly (the last such) before unknown names, which are all listed.
QString usageProblem(const CommandLine &line)
{
    // Goes through the problems from the last to the first, so the first value problem met is the
    // last one given and returns at once, dropping the names collected so far. With an unknown
    // --a, a --dpi without its value and an unknown --b, only --dpi is reported.
    QStringList unknown;
    for (auto problem = line.problems.crbegin(); problem != line.problems.crend(); ++problem) {
        const QString argument = decodeArgument(problem->argument);
        switch (problem->error) {
        case CommandLine::MissingValue:
            return QStringLiteral("Missing value after '%1'.").arg(argument);
        case CommandLine::UnexpectedValue:
            return QStringLiteral("Unexpected value after '%1'.").arg(argument);
        case CommandLine::UnknownOption:
            // Prepended because the walk is backwards: the names come out in the order they were
            // given.
            unknown.prepend(decodeArgument(problem->name));
            break;
        case CommandLine::NoError:
            break;
        }
    }
    return unknown.size() == 1
        ? QStringLiteral("Unknown option '%1'.").arg(unknown.first())
        : QStringLiteral("Unknown options: %1.").arg(unknown.join(QLatin1String(", ")));
}

// Returns at the first check that fails, with error set and the action still at its initial value,
// so a caller has to look at error before it uses anything else.
ScanArguments parseLine(const QList<QByteArray> &arguments)
{
    ScanArguments result;
    const CommandLine line =
        CommandLine::parse(declaredOptions(), arguments, CommandLine::Compacted);
    // Comes before --help and --version are looked at: an unknown option next to --help is still
    // an error.
    if (!line.problems.isEmpty()) {
        result.error = usageProblem(line);
        return result;
    }
    // Each option's values in the order given; the last one counts where one does.
    QHash<int, QStringList> values;
    // An option without a value gets an entry too, which is what isSet() looks for.
    for (const CommandLine::Option &option : line.options) {
        values[option.id].append(decodeArgument(option.value));
    }
    const auto isSet = [&values](OptionId id) { return values.contains(id); };
    // Only for an option that isSet() has found: last() must not be called on an empty list.
    const auto value = [&values](OptionId id) { return values.value(id).last(); };

    // Decided before values are checked and files are asked for, so that neither --help with a bad
    // --dpi nor --help without a FILE is an error. Help also wins over --version.
    if (isSet(HelpOption)) {
        result.action = ScanArguments::Help;
        return result;
    }
    if (isSet(VersionOption)) {
        result.action = ScanArguments::Version;
        return result;
    }
    if (isSet(RawOption) && isSet(JsonOption)) {
        result.error = QStringLiteral("--raw and --json cannot be used together");
        return result;
    }
    // Given twice, the sets add up.
    for (const QString &list : values.value(FormatsOption)) {
        Zolvar::Format::BarcodeFormats set;
        // Writes its message straight into the result. Without --formats the loop does not run and
        // the formats keep their initial value.
        if (!parseFormatFlags(list, &set, &result.error)) {
            return result;
        }
        result.formats |= set;
    }
    if (isSet(EanAddOnOption)) {
        const QString mode = value(EanAddOnOption);
        // The position in this list is cast to EanAddOn below, so the words must stand in the
        // order of the enumerators. The comparison minds case: 'Read' is refused.
        const QStringList modes = {QStringLiteral("ignore"), QStringLiteral("read"),
                                   QStringLiteral("require")};
        if (!modes.contains(mode)) {
            result.error =
                QStringLiteral("--ean-addon takes ignore, read or require, not '%1'").arg(mode);
            return result;
        }
        result.eanAddOn = ScanArguments::EanAddOn(modes.indexOf(mode));
    }
    // The number goes directly into the result, whose default stays when the option is not given.
    // Of several values only the last is checked and used, here and for the other single-valued
    // options.
    if (isSet(MaxPixelsOption)
        && !positiveNumber(value(MaxPixelsOption), std::numeric_limits<qint64>::max(),
                           &result.maxPixels)) {
        result.error =
            QStringLiteral("--max-pixels takes a whole number of pixels, 1 or more, not '%1'")
                .arg(value(MaxPixelsOption));
        return result;
    }
    if (isSet(JobsOption)) {
        qint64 count = 0;
        // MaxJobs bounds the count before it is narrowed to int.
        if (!positiveNumber(value(JobsOption), ScanArguments::MaxJobs, &count)) {
            result.error = QStringLiteral("-j takes a whole number from 1 to %1, not '%2'")
                               .arg(ScanArguments::MaxJobs)
                               .arg(value(JobsOption));
            return result;
        }
        result.jobs = int(count);
    }
    if (isSet(DpiOption)) {
        qint64 dpi = 0;
        // positiveNumber() knows no lower bound but 1, so the smallest resolution is checked here.
        if (!positiveNumber(value(DpiOption), ScanArguments::MaxDpi, &dpi)
            || dpi < ScanArguments::MinDpi) {
            result.error = QStringLiteral("--dpi takes a whole number from %1 to %2, not '%3'")
                               .arg(ScanArguments::MinDpi)
                               .arg(ScanArguments::MaxDpi)
                               .arg(value(DpiOption));
            return result;
        }
        result.dpi = int(dpi);
    }
    if (isSet(TimeoutOption)) {
        qint64 seconds = 0;
        // positiveNumber() refuses 0, which here means no limit, so the text "0" is let through
        // first and seconds stays 0. Only that spelling counts: "00" reaches positiveNumber() and
        // is refused.
        if (value(TimeoutOption) != QLatin1String("0")
            && !positiveNumber(value(TimeoutOption), ScanArguments::MaxTimeout, &seconds)) {
            result.error = QStringLiteral("--timeout takes a whole number of seconds from 0 to "
                                          "%1, not '%2'")
                               .arg(ScanArguments::MaxTimeout)
                               .arg(value(TimeoutOption));
            return result;
        }
        result.timeout = int(seconds);
    }
    for (const QByteArray &word : line.words) {
        result.files.append(decodeArgument(word));
    }
    // Asked last, so that a wrong option value is reported before a missing FILE.
    if (result.files.isEmpty()) {
        result.error = QStringLiteral("no FILE given");
        return result;
    }
    result.first = isSet(FirstOption);
    result.code39Extended = isSet(Code39ExtendedOption);
    result.thorough = isSet(ThoroughOption);
    result.recursive = isSet(RecursiveOption);
    result.quiet = isSet(QuietOption);
    // The order of the two tests does not matter, since both options together were refused above.
    result.output = isSet(RawOption) ? ScanArguments::Raw
        : isSet(JsonOption)          ? ScanArguments::Json
                                     : ScanArguments::Lines;
    // Set only here, once every check has passed.
    result.action = ScanArguments::Scan;
    return result;
}

} // namespace

// Uses only fields that setupPayload() carries, so the result is the same in the supervisor and in
// a reader that has parsed its setup. The formats, the pixel limit and the resolution are not part
// of these flags and have to be passed on separately.
Zolvar::ImageScanOptions imageScanOptions(const ScanArguments &arguments)
{
    Zolvar::ImageScanOptions options;
    options.setFlag(Zolvar::ImageScanOption::FirstOnly, arguments.first);
    options.setFlag(Zolvar::ImageScanOption::Code39Extended, arguments.code39Extended);
    // Set for require as well as read: ignore sets neither add-on flag, read sets this one, and
    // require sets both.
    options.setFlag(Zolvar::ImageScanOption::EanAddOnRead,
                    arguments.eanAddOn != ScanArguments::IgnoreAddOn);
    options.setFlag(Zolvar::ImageScanOption::EanAddOnRequire,
                    arguments.eanAddOn == ScanArguments::RequireAddOn);
    options.setFlag(Zolvar::ImageScanOption::SecondReader, arguments.thorough);
    return options;
}

// The one way in to parseLine(). Only the message is rewritten for display; the file names stay as
// parsed, since they are needed to open the files.
ScanArguments parseScanArguments(const QList<QByteArray> &arguments)
{
    ScanArguments result = parseLine(arguments);
    // Errors quote what was given, which may hold a newline.
    result.error = shown(result.error);
    return result;
}

} // namespace ZolvarTools
