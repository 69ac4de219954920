/*
 * Runs the zolvar program as a child process and holds its exit status, standard error, standard
 * output and files against what the library does in this process. Tables of rows give the
 * arguments and the expected outcome, and a slot runs the program once or twice per row in a
 * temporary directory of its own. Symbols that were written are read back with a barcode reader,
 * compared pixel by pixel with the library's own drawing, or both. Expected messages are either
 * spelt out whole or taken from the library's check, so a change of wording on one side shows up.
 * The last test needs no symbol files: it compares the program's help, manual page, completion
 * script and README with each other and with the library's table of symbologies.
 */
#include "optionsamples.h"
#include "symbologydescriptor_p.h"
#include "tables.h"
#include "testutil.h"
#include "zolvar.h"

#include <encodability.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace Zolvar;

// Lets a BarcodeOptions be the type of a test table's column, as badOptionValues_data() and
// optionsMakeDataUnencodable_data() use it. The macro specialises a template of Qt's, so it has to
// stand outside every namespace.
Q_DECLARE_METATYPE(Zolvar::BarcodeOptions)

namespace {

// The tables are filled before a test has its temporary directory, so the rows carry this token in
// place of the path. withDir() swaps it in the arguments, and the tests do the same swap in the
// expected messages.
const QString dirToken = QStringLiteral("@dir");

using Run = TestUtil::ProgramRun;
using TestUtil::runProgram;

Run runTool(const QStringList &arguments, const QByteArray &input = {})
{
    // QStringLiteral() takes nothing but a literal, so the build has to define ZOLVAR_TOOL as a
    // quoted path.
    return runProgram(QStringLiteral(ZOLVAR_TOOL), arguments, input);
}

using TypeInfo = TestUtil::SymbologySample;

// Finds the sample of a type by its name on the command line. A name without a sample gives the
// first sample, so a row of run_data() has to spell its type exactly as the samples do. Failing
// rows leave the type empty, and run() returns before it gets here.
const TypeInfo &typeInfo(const QString &name)
{
    for (const TypeInfo &info : TestUtil::symbologySamples()) {
        if (name == QLatin1String(info.name)) {
            return info;
        }
    }
    return TestUtil::symbologySamples().front();
}

// What the symbol measures in modules, margins and linear bar height included. A linear code
// with text is never lower than its natural image, but in txt output, which shows its bars alone.
QSize symbolModules(BarcodeType type, const QByteArray &data, int margin, int barHeight,
                    bool textOutput)
{
    // A fresh barcode with the default options, so this size holds for rows that give no symbology
    // option. EAN-8, for one, shows its text by default and has that text in its natural height
    // here too.
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    // zolvar hands QR Code and Data Matrix the bytes, which they do not trim.
    if (type == QRCode || type == DataMatrix) {
        barcode->setData(data);
    } else {
        // The other types take text, so the data of their rows must be valid UTF-8 here, even
        // where the program gets bytes.
        barcode->setData(QString::fromUtf8(data));
    }
    const QSize natural = barcode->trueMinimumSize().toSize();
    const bool linear = barcode->dimensions() == AbstractBarcode::OneDimension;
    // EAN-8 with its text is 65 modules high by nature: the default of 50 gives max(50, 65) = 65
    // in an image, but the 10 of txt output stays 10, because the text is not part of it.
    const int bars = textOutput ? barHeight : std::max(barHeight, natural.height());
    // The margin counts twice, once for either side. The row with --size 1000x7 has 3 modules of
    // bars and a margin of 2: 3 + 2 * 2 = 7 modules, which fills the 7 pixels at one pixel per
    // module.
    return QSize(natural.width() + 2 * margin, (linear ? bars : natural.height()) + 2 * margin);
}

// Terminal text back to modules: each character is two rows, the upper and the lower half.
// Every line sets both colours itself, black on bright white, and resets them at its end.
QImage imageFromHalfBlocks(const QByteArray &bytes, int scale)
{
    // Turns the text into a picture that the barcode reader can take. A null image stands for any
    // departure from the format: a line without both colour sequences, or a character that is
    // neither a space nor one of the three blocks.
    const QString colours = QStringLiteral("\x1b[30;107m");
    const QString reset = QStringLiteral("\x1b[0m");
    // The newline at the end of the output would leave an empty last part, which has no colours
    // and would make the whole text count as malformed.
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int width = 0;
    for (QString &line : lines) {
        if (!line.startsWith(colours) || !line.endsWith(reset)) {
            return QImage();
        }
        // Both sequences go before the width is measured, so that one character left is one
        // module. The first is 9 characters long and the second 4: a line of 42 characters leaves
        // 29 modules.
        line = line.mid(colours.size(), line.size() - colours.size() - reset.size());
        width = std::max(width, int(line.size()));
    }
    // Two rows for a line of text, so the height is always even: a symbol of 29 rows takes 15
    // lines and comes back 30 rows high, the last one white. run() rounds its expected height up
    // in the same way.
    QImage image(width * scale, lines.size() * 2 * scale, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < lines.size(); ++y) {
        for (int x = 0; x < lines.at(y).size(); ++x) {
            const ushort c = lines.at(y).at(x).unicode();
            // U+2580 is the upper half block, U+2584 the lower half and U+2588 the full block,
            // which counts for both rows.
            const bool upper = c == 0x2580 || c == 0x2588;
            const bool lower = c == 0x2584 || c == 0x2588;
            if (c != ' ' && !upper && !lower) {
                return QImage(); // a character that is no half block
            }
            if (upper) {
                painter.fillRect(x * scale, 2 * y * scale, scale, scale, Qt::black);
            }
            if (lower) {
                painter.fillRect(x * scale, (2 * y + 1) * scale, scale, scale, Qt::black);
            }
        }
    }
    return image;
}

// Draws an SVG document over the whole of an image of the given size, so the size alone sets the
// pixels per module. A document that the renderer cannot load gives a null image.
QImage renderSvg(const QByteArray &document, const QSize &pixels)
{
    QSvgRenderer renderer(document);
    if (!renderer.isValid()) {
        return QImage();
    }
    // Magenta shows wherever the file leaves the canvas uncovered, a seam included.
    QImage image(pixels, QImage::Format_ARGB32);
    // In magenta red and green differ, which they do in no mix of black and white. run() looks for
    // exactly that difference, so it finds bare canvas even at an antialiased edge.
    image.fill(qRgb(255, 0, 255));
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The formats zolvar offers, in the order of its messages.
QString writableFormats()
{
    // Builds the list from Qt's writers at run time, since they depend on the plugins installed.
    // The messages are compared whole, so the order matters: Qt's order first, then svg, pdf and
    // txt.
    QStringList names;
    for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
        const QString name = QString::fromLatin1(format.toLower());
        // Names that differ in case alone are listed once, and svg is held back because it is
        // appended below whether or not Qt has a writer of that name.
        if (!names.contains(name) && name != QLatin1String("svg")) {
            names.append(name);
        }
    }
    names << QStringLiteral("svg") << QStringLiteral("pdf") << QStringLiteral("txt");
    return names.join(QStringLiteral(", "));
}

// Checks that an image holds the two colours asked for and no third. The options are looked up as
// arguments of their own with the value in the next one, so a row with a raster result has to
// write "--foreground red" and not "--foreground=red".
void verifyColours(const QImage &image, const QStringList &arguments)
{
    const int foreground = arguments.indexOf(QStringLiteral("--foreground"));
    const int background = arguments.indexOf(QStringLiteral("--background"));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    const QColor dark(foreground < 0 ? QStringLiteral("black") : arguments.at(foreground + 1));
    const QColor light(background < 0 ? QStringLiteral("white") : arguments.at(background + 1));
    // The sets must be equal, so a blended edge pixel fails just as a missing colour does. Alpha
    // takes part: "darkblue" must come back as 0xff00008b and "#c0ffffe0" as 0xc0ffffe0.
    QCOMPARE(colours, (QSet<QRgb> {dark.rgba(), light.rgba()}));
}

// Splits a command line at its spaces, with no quoting. An argument that holds a space, or is
// empty, cannot be written this way; rows that need one build their list by hand. Two words of
// text become two TEXT arguments, which zolvar joins with a space.
QStringList words(const char *line)
{
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The list is taken by value, so the row's arguments keep the token; run() still needs them in
// that form to find the output paths. The token is replaced wherever it stands in an argument,
// "@dir" alone included.
QStringList withDir(QStringList list, const QString &dir)
{
    list.replaceInStrings(dirToken, dir);
    return list;
}

} // namespace

// Qt Test calls the slot named with _data first to fill the table, then the slot itself once for
// each row. The tests keep no members: a test that writes files makes its own temporary directory,
// so rows can be run alone and in any order.
class TestZolvarTool : public QObject
{
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void helpVersionAndTypes();
    void argumentBytes_data();
    void argumentBytes();
    void batch();
    void rasterResolution_data();
    void rasterResolution();
    void symbologyOptions_data();
    void symbologyOptions();
    void badOptionValues_data();
    void badOptionValues();
    void optionsMakeDataUnencodable_data();
    void optionsMakeDataUnencodable();
    void optionsLeaveNoRoom();
    void malformedGs1_data();
    void malformedGs1();
    void batchTakesTheOptions();
    void heightLeavesRoomForText_data();
    void heightLeavesRoomForText();
    void documentationAgrees_data();
    void documentationAgrees();
};

// Each row runs the program once. "read" names how the result is read back: png, jpg, …
// (Qt's image reader on the file), svg, pdf, txt (the half blocks), or empty for a failing run.
// "source" is the output file below the temporary directory, or "-" for standard output.
void TestZolvarTool::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("existing"); // contents of @dir/out.* before the run
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors"); // all of standard error
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("decoded"); // empty: the type's sample
    QTest::addColumn<int>("modulePixels"); // raster: expected pixels per module; 0: unchecked
    QTest::addColumn<double>("moduleMm"); // svg and pdf: expected millimetres per module
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("barHeight"); // linear codes: modules

    // A null array has three meanings in these rows: nothing on standard input, no older file to
    // plant, and "use the sample's own data". run() tells it from an empty array with isNull(), so
    // an empty literal would not do in its place.
    const QByteArray none;
    const QByteArray older = QByteArrayLiteral("an older file that must survive");
    // 25.4 / 96 is about 0.2646 mm. At the default of 4 pixels a module measures about 1.058 mm,
    // which is what the svg rows expect.
    const double pixelMm = 25.4 / 96; // a pixel of the default 96 dpi

    // Every symbology to every output format, with the defaults: 4 pixels per module.
    QStringList rasterFormats {QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("ppm")};
    // These two are tested just where Qt has a writer for them. Without one for gif, the two gif
    // rows among the failures take the place of these.
    for (const char *optional : {"jpg", "gif"}) {
        if (QImageWriter::supportedImageFormats().contains(optional)) {
            rasterFormats.append(QString::fromLatin1(optional));
        }
    }
    for (const TypeInfo &info : TestUtil::symbologySamples()) {
        const QString type = QString::fromLatin1(info.name);
        for (const QString &format : rasterFormats) {
            const QString file = QStringLiteral("out.") + format;
            QTest::addRow("%s to %s", info.name, qPrintable(format))
                << QStringList {QStringLiteral("-t"), type, QStringLiteral("-o"),
                                dirToken + QLatin1Char('/') + file, QString::fromUtf8(info.data)}
                << none << none << 0 << QString() << format << file << type << none << 4 << 0.0 << 0
                << 50;
        }
        // These rows also cover the long option names, a value joined with "=" and the "--" before
        // the text, which the raster rows leave out.
        QTest::addRow("%s to svg", info.name)
            << QStringList {QStringLiteral("--type=") + type, QStringLiteral("--output"),
                            dirToken + QStringLiteral("/out.svg"), QStringLiteral("--"),
                            QString::fromUtf8(info.data)}
            << none << none << 0 << QString() << QStringLiteral("svg") << QStringLiteral("out.svg")
            << type << none << 0 << 4 * pixelMm << 0 << 50;
        // The type is given in upper case here, so these rows also show that type names are taken
        // in either case.
        QTest::addRow("%s to pdf at 0.5 mm", info.name)
            << QStringList {QStringLiteral("-t"),
                            type.toUpper(),
                            QStringLiteral("--module-size"),
                            QStringLiteral("0.5"),
                            QStringLiteral("-o"),
                            dirToken + QStringLiteral("/out.pdf"),
                            QString::fromUtf8(info.data)}
            << none << none << 0 << QString() << QStringLiteral("pdf") << QStringLiteral("out.pdf")
            << type << none << 0 << 0.5 << 0 << 50;
        // Without -o the program writes half blocks to standard output. Linear codes are then 10
        // modules high by default and not 50.
        QTest::addRow("%s to txt", info.name)
            << QStringList {QStringLiteral("-t"), type, QString::fromUtf8(info.data)} << none
            << none << 0 << QString() << QStringLiteral("txt") << QStringLiteral("-") << type
            << none << 0 << 0.0 << 0 << 10;
    }

    // Sizes, margins, resolution and colours.
    QTest::newRow("scale and margin")
        << words("-t datamatrix --scale 3 --margin 2 -o @dir/out.png Zolvar 2026") << none << none
        << 0 << QString() << QStringLiteral("png") << QStringLiteral("out.png")
        << QStringLiteral("datamatrix") << none << 3 << 0.0 << 2 << 0;
    // The symbol is 37 modules square. 100 / 37 and 90 / 37 both leave 2 whole pixels per module,
    // so the image has to be 74 x 74 pixels: the size given is an upper bound and is not filled up
    // with white.
    QTest::newRow("size fits whole modules")
        << words("--size 100x90 -o @dir/out.png https://example.org/zolvar") << none << none << 0
        << QString() << QStringLiteral("png") << QStringLiteral("out.png")
        << QStringLiteral("qrcode") << none << 2 << 0.0 << 0 << 0;
    // The margins above and below the bars grow with the module: the module shrinks until a
    // bar is left between them, rather than the size being refused as too small.
    QTest::newRow("linear size low for the margin at the widest module")
        << words("-t code128 --size 1000x7 --margin 2 -o @dir/out.png Zolvar128") << none << none
        << 0 << QString() << QStringLiteral("png") << QStringLiteral("out.png")
        << QStringLiteral("code128") << QByteArray("Zolvar128") << 1 << 0.0 << 2 << 3;
    // 0.254 mm at 600 dots per inch is 0.254 / 25.4 * 600 = 6 pixels per module.
    QTest::newRow("module size at 600 dpi, raster")
        << words("-t aztec --module-size 0.254 --dpi 600 -o @dir/out.png AZTEC WRITER 7") << none
        << none << 0 << QString() << QStringLiteral("png") << QStringLiteral("out.png")
        << QStringLiteral("aztec") << none << 6 << 0.0 << 0 << 0;
    // The margin is part of the drawing: the height has to come out as (30 + 2 * 10) * 0.3 = 15
    // mm.
    QTest::newRow("linear height and margin in svg")
        << words("-t code128 --height 30 --margin 10 --module-size 0.3 -o @dir/out.svg Zolvar 128")
        << none << none << 0 << QString() << QStringLiteral("svg") << QStringLiteral("out.svg")
        << QStringLiteral("code128") << none << 0 << 0.3 << 10 << 30;
    // The extension in capitals still selects pdf. The page is (70 + 2 * 11) * 0.33 = 30.36 mm
    // high, about 86.06 points, so a page of 87 whole points is expected.
    QTest::newRow("ean13 print size with margin in pdf")
        << words("-t ean13 --module-size=0.33 --margin=11 --height=70 -o @dir/label.PDF "
                 "4006381333931")
        << none << none << 0 << QString() << QStringLiteral("pdf") << QStringLiteral("label.PDF")
        << QStringLiteral("ean13") << none << 0 << 0.33 << 11 << 70;
    // The background's alpha of 0xc0 must survive in the png, which verifyColours() checks on the
    // pixels read back.
    QTest::newRow("colours by name and with alpha")
        << words("--foreground darkblue --background #c0ffffe0 -o @dir/out.png Zolvar colours")
        << none << none << 0 << QString() << QStringLiteral("png") << QStringLiteral("out.png")
        << QStringLiteral("qrcode") << QByteArray("Zolvar colours") << 4 << 0.0 << 0 << 0;
    // The file keeps the name out.png though it holds svg, so "read" and the extension in "source"
    // differ on purpose.
    QTest::newRow("format option over the extension")
        << words("--format svg -o @dir/out.png hello") << none << none << 0 << QString()
        << QStringLiteral("svg") << QStringLiteral("out.png") << QStringLiteral("qrcode")
        << QByteArray("hello") << 0 << 4 * pixelMm << 0 << 0;

    // Where the data comes from, and standard output.
    QTest::newRow("standard input, final newline dropped")
        << words("-t code128 -o @dir/out.png") << QByteArray("piped text\n") << none << 0
        << QString() << QStringLiteral("png") << QStringLiteral("out.png")
        << QStringLiteral("code128") << QByteArray("piped text") << 4 << 0.0 << 0 << 50;
    QTest::newRow("png to standard output")
        << words("-t datamatrix -o - Zolvar 2026") << none << none << 0 << QString()
        << QStringLiteral("png") << QStringLiteral("-") << QStringLiteral("datamatrix") << none << 4
        << 0.0 << 0 << 0;
    QTest::newRow("svg to standard output from standard input")
        << words("-t aztec -f svg -o -") << QByteArray("AZTEC WRITER 7\n") << none << 0 << QString()
        << QStringLiteral("svg") << QStringLiteral("-") << QStringLiteral("aztec") << none << 0
        << 4 * pixelMm << 0 << 0;
    // run() writes data.txt with two newlines at its end. One is dropped and the other stays in
    // the symbol, and so does the newline between the lines.
    QTest::newRow("input file kept whole, lines and all")
        << words("--input @dir/data.txt -o @dir/out.png") << QByteArray() << none << 0 << QString()
        << QStringLiteral("png") << QStringLiteral("out.png") << QStringLiteral("qrcode")
        << QByteArray("first line\nsecond line\n") << 4 << 0.0 << 0 << 0;
    // The length of 5 has to be given because the data holds a zero byte, at which a plain C
    // string would end. With --binary the final newline belongs to the data and is kept, unlike
    // that of piped text.
    QTest::newRow("binary bytes from standard input")
        << words("--binary -t datamatrix -o @dir/out.png") << QByteArray("\x01\xff\x00z\n", 5)
        << none << 0 << QString() << QStringLiteral("png") << QStringLiteral("out.png")
        << QStringLiteral("datamatrix") << QByteArray("\x01\xff\x00z\n", 5) << 4 << 0.0 << 0 << 0;
    QTest::newRow("options after the text, -- before a dash word")
        << words("hello -o @dir/out.png -- -x") << none << none << 0 << QString()
        << QStringLiteral("png") << QStringLiteral("out.png") << QStringLiteral("qrcode")
        << QByteArray("hello -x") << 4 << 0.0 << 0 << 0;
    // The symbol holds exactly the input: where the library would trim, the bytes go to it.
    QTest::newRow("white space kept around piped text")
        << words("-o @dir/out.png") << QByteArray("  hi  \n") << none << 0 << QString()
        << QStringLiteral("png") << QStringLiteral("out.png") << QStringLiteral("qrcode")
        << QByteArray("  hi  ") << 4 << 0.0 << 0 << 0;
    // Built by hand because words() would drop the space at the end of the text.
    QTest::newRow("white space kept around a data matrix word")
        << QStringList {QStringLiteral("-t"), QStringLiteral("datamatrix"), QStringLiteral("-o"),
                        QStringLiteral("@dir/out.png"), QStringLiteral("\thi ")}
        << none << none << 0 << QString() << QStringLiteral("png") << QStringLiteral("out.png")
        << QStringLiteral("datamatrix") << QByteArray("\thi ") << 4 << 0.0 << 0 << 0;
    QTest::newRow("white space alone")
        << QStringList {QStringLiteral("-o"), QStringLiteral("@dir/out.png"), QStringLiteral("  ")}
        << none << none << 0 << QString() << QStringLiteral("png") << QStringLiteral("out.png")
        << QStringLiteral("qrcode") << QByteArray("  ") << 4 << 0.0 << 0 << 0;
    // The expected content also stands in for the data when run() works out the size. That holds
    // because the folded text has as many characters as the text typed.
    QTest::newRow("lossy folds code39")
        << words("-t code39 --lossy -o @dir/out.png Zolvar") << none << none << 0 << QString()
        << QStringLiteral("png") << QStringLiteral("out.png") << QStringLiteral("code39")
        << QByteArray("ZOLVAR") << 4 << 0.0 << 0 << 50;
    // The one kind of row where an older file lies at the output path and the run succeeds: its
    // contents have to be gone, and no second file may be left beside it.
    QTest::newRow("older file replaced on success")
        << words("-o @dir/out.png replaced") << none << older << 0 << QString()
        << QStringLiteral("png") << QStringLiteral("out.png") << QStringLiteral("qrcode")
        << QByteArray("replaced") << 4 << 0.0 << 0 << 0;

    // Failures: one line on standard error, a defined status, the older file untouched.
    const auto failure = [&](const char *name, const QStringList &arguments, int status,
                             const QString &message, const QByteArray &input = QByteArray()) {
        // The whole of standard error is expected, from "zolvar: " to a single newline, so an
        // extra line of Qt's or the library's fails the row. The columns for reading a result stay
        // empty, because run() returns before it uses them.
        QTest::newRow(name) << arguments << input << older << status
                            << QStringLiteral("zolvar: ") + message + QLatin1Char('\n') << QString()
                            << QString() << QString() << none << 0 << 0.0 << 0 << 0;
    };
    // Ends the messages about a command line that cannot be parsed. Messages about a bad value go
    // without it, and a row that expects it there fails.
    const QString seeHelp = QStringLiteral(" (see zolvar --help)");
    failure("unknown option", words("-o @dir/out.png --colour red hi"), 2,
            QStringLiteral("unknown option '--colour'") + seeHelp);
    // Found by fuzz_zolvar_options: an argument's newline made the message two lines.
    failure("unknown option holding a newline",
            {QStringLiteral("-o"), QStringLiteral("@dir/out.png"), QStringLiteral("--col\nour\x1b"),
             QStringLiteral("hi")},
            2, QStringLiteral("unknown option '--col\\nour\\x1b'") + seeHelp);
    failure("dash word without --", words("-o @dir/out.png -x"), 2,
            QStringLiteral("unknown option '-x'") + seeHelp);
    // Data that begins with a dash is no option.
    failure("dash and digits", words("-o @dir/out.png -5"), 2,
            QStringLiteral("unknown option '-5'; put -- before text that begins with -") + seeHelp);
    // No argument here begins with @dir/out, so run() plants no older file. It still checks that
    // data.txt is alone in the directory.
    failure("option without its value", words("hi -o"), 2,
            QStringLiteral("-o needs a value") + seeHelp);
    failure("flag with a value", words("--binary=yes -o @dir/out.png hi"), 2,
            QStringLiteral("--binary takes no value"));
    // A type that is not known is never taken for a similar one: "qr" gets a suggestion and status
    // 2.
    failure("unknown type", words("-t qr -o @dir/out.png hi"), 2,
            QStringLiteral("unknown type 'qr'; did you mean qrcode? --list-types names them all"));
    failure("unknown format", words("--format tiff2 -o @dir/out.png hi"), 2,
            QStringLiteral("unknown format 'tiff2'; choose one of ") + writableFormats());
    if (!QImageWriter::supportedImageFormats().contains("gif")) {
        failure("gif read but not written", words("-o @dir/out.gif hi"), 2,
                QStringLiteral("Qt's image writer cannot write 'gif'; choose one of ")
                    + writableFormats() + QStringLiteral(" by the extension or with --format"));
        // The message quotes the format as it was typed, in capitals, and leaves out the hint
        // about the extension, because the format came from the option.
        failure("gif format read but not written", words("-f GIF -o @dir/out.png hi"), 2,
                QStringLiteral("Qt's image writer cannot write 'GIF'; choose one of ")
                    + writableFormats());
    }
    failure("unknown extension", words("-o @dir/out.xyz hi"), 2,
            QStringLiteral("cannot tell the format of '@dir/out.xyz' from its extension; name it "
                           "*.png, *.svg, *.pdf or the like, or give --format"));
    failure("two sizes", words("--scale 2 --size 50x50 -o @dir/out.png hi"), 2,
            QStringLiteral("--scale, --size and --module-size each set the size; give one"));
    failure("size and height", words("-t code39 --size 200x50 --height 20 -o @dir/out.png AB"), 2,
            QStringLiteral("--size already sets the height; leave out --height"));
    failure("height of a 2-D code", words("--height 20 -o @dir/out.png hi"), 2,
            QStringLiteral("--height is for linear codes; qrcode is two-dimensional"));
    // There is no output option, so the format is txt by default, and --scale clashes with that
    // default just as it would with "-f txt".
    failure("txt with a size", words("--scale 2 hi"), 2,
            QStringLiteral("txt output has one character per module; leave out --scale, --size, "
                           "--module-size and --dpi, or choose another format"));
    failure("txt with colours", words("-f txt --foreground red -o @dir/out.png hi"), 2,
            QStringLiteral("txt output takes the terminal's colours; leave out --foreground and "
                           "--background, or choose another format"));
    // data.txt does exist in the directory, so the error can come only from giving the data twice
    // and not from a file that cannot be read.
    failure("text and input file", words("--input @dir/data.txt -o @dir/out.png hi"), 2,
            QStringLiteral("give the data in one way: as TEXT, with --input or with --batch"));
    // The pattern itself begins with @dir/out. run() therefore plants a file literally named
    // out-%n.png and checks that it is left as it was.
    failure("text and batch", words("--batch @dir/data.txt -o @dir/out-%n.png hi"), 2,
            QStringLiteral("give the data in one way: as TEXT, with --input or with --batch"));
    failure("batch to one file", words("--batch @dir/data.txt -o @dir/out.png"), 2,
            QStringLiteral("--batch writes one file per line; give --output a pattern with %n "
                           "(the line number) or %s (the data), such as 'label-%n.png'"));
    failure(
        "batch pattern unknown", words("--batch @dir/data.txt -o @dir/out-%d.png"), 2,
        QStringLiteral("--output '@dir/out-%d.png': a pattern takes %n (the line number), "
                       "%0Wn (the line number in W digits, 1 to 9), %s (the data) and %% only"));
    // What a user of other barcode writers types by habit is an error, not another barcode.
    failure("-b is no type", words("-b CODE128 -o @dir/out.png hello"), 2,
            QStringLiteral("unknown option '-b'; did you mean --type?") + seeHelp);
    failure("zint's --notext", words("--notext -o @dir/out.png hello"), 2,
            QStringLiteral("unknown option '--notext'; did you mean --no-text?") + seeHelp);
    failure("zint's --fg=", words("--fg=ff0000 -o @dir/out.png hello"), 2,
            QStringLiteral("unknown option '--fg'; did you mean --foreground?") + seeHelp);
    failure("qrencode's -l", words("-l H -o @dir/out.png hello"), 2,
            QStringLiteral("unknown option '-l'; did you mean --ecc?") + seeHelp);
    failure("misspelt option", words("--modul-size 0.5 -o @dir/out.png hello"), 2,
            QStringLiteral("unknown option '--modul-size'; did you mean --module-size?") + seeHelp);
    failure("-d is no data", words("-d hello -o @dir/out.png"), 2,
            QStringLiteral("unknown option '-d'") + seeHelp);
    failure("lossy takes no value", words("--lossy=yes -o @dir/out.png hi"), 2,
            QStringLiteral("--lossy takes no value"));
    failure("scale of zero", words("--scale 0 -o @dir/out.png hi"), 2,
            QStringLiteral("--scale needs a whole number from 1 to 1000, not '0'"));
    failure("size in words", words("--size=big -o @dir/out.png hi"), 2,
            QStringLiteral("--size needs WIDTHxHEIGHT in pixels (or one number for a square), "
                           "each from 1 to 100000, not 'big'"));
    failure("module size not a number", words("--module-size nan -o @dir/out.pdf hi"), 2,
            QStringLiteral("--module-size needs millimetres from 0.01 to 1000, such as 0.5, not "
                           "'nan'"));
    // Found by a hostile-input attack: an SVG 0 mm wide.
    failure("module size of nothing", words("--module-size 1e-308 -o @dir/out.svg hi"), 2,
            QStringLiteral("--module-size needs millimetres from 0.01 to 1000, such as 0.5, not "
                           "'1e-308'"));
    // The -1 is read as the value of --margin although it begins with a dash, so the complaint is
    // about the range and not about an unknown option.
    failure("negative margin", words("--margin -1 -o @dir/out.png hi"), 2,
            QStringLiteral("--margin needs a whole number from 0 to 1000, not '-1'"));
    failure("dpi too large", words("--dpi 1000000 -o @dir/out.png hi"), 2,
            QStringLiteral("--dpi needs a whole number from 1 to 100000, not '1000000'"));
    failure("no colour", words("--background=blurple -o @dir/out.png hi"), 2,
            QStringLiteral("--background: 'blurple' is no colour; give #rrggbb, #aarrggbb or a "
                           "name such as darkblue"));
    // A symbology option that the type lacks names the types that have it, in the library's
    // words, after the option as given.
    failure("check on qrcode", words("--check -o @dir/out.png hi"), 2,
            QStringLiteral("--check: QR Code has no check character option; Code 39 has it"));
    failure("gs1 on pdf417", words("-t pdf417 --gs1 -o @dir/out.png hi"), 2,
            QStringLiteral("--gs1: PDF417 has no GS1 option; QR Code, Data Matrix, Aztec, Code 128 "
                           "have it"));
    failure("no-text on datamatrix", words("-t datamatrix --no-text -o @dir/out.png hi"), 2,
            QStringLiteral("--no-text: Data Matrix has no human-readable text option; Code 39, "
                           "Code 93, Code 128, EAN-13, EAN-8, UPC-A, UPC-E, ITF, ITF-14, Codabar "
                           "have it"));
    failure("ecc on code39", words("-t code39 --ecc=2 -o @dir/out.png HI"), 2,
            QStringLiteral("--ecc: Code 39 has no error correction option; QR Code, Aztec, PDF417 "
                           "have it"));
    failure("columns on code128", words("-t code128 --columns 3 -o @dir/out.png hi"), 2,
            QStringLiteral("--columns: Code 128 has no columns option; PDF417 has it"));
    failure("encodation on aztec", words("-t aztec --encodation best -o @dir/out.png hi"), 2,
            QStringLiteral("--encodation: Aztec has no encodation option; Data Matrix has it"));
    failure("symbol size on code93", words("-t code93 --symbol-size 3 -o @dir/out.png HI"), 2,
            QStringLiteral("--symbol-size: Code 93 has no symbol size option; QR Code, Data "
                           "Matrix, Aztec have it"));
    failure("rectangle on qrcode", words("--rectangle -o @dir/out.png hi"), 2,
            QStringLiteral("--rectangle: QR Code has no rectangle option; Data Matrix has it"));
    failure("full ascii on ean13", words("-t ean13 --full-ascii -o @dir/out.png 400638133393"), 2,
            QStringLiteral("--full-ascii: EAN-13 has no full ASCII option; Code 39 has it"));
    // Of two options that the type lacks, the first in the library's order is named.
    failure("two options pdf417 lacks", words("-t pdf417 --check --eci -o @dir/out.png hi"), 2,
            QStringLiteral("--eci: PDF417 has no ECI option; QR Code, Data Matrix have it"));
    // The type may follow the options: the check is made on the whole line.
    failure("type after the option", words("--text -o @dir/out.png hi -t aztec"), 2,
            QStringLiteral("--text: Aztec has no human-readable text option; Code 39, Code 93, "
                           "Code 128, EAN-13, EAN-8, UPC-A, UPC-E, ITF, ITF-14, Codabar have it"));
    // The program's own parser refuses words and zero with this one message. A number that parses
    // but that the symbology does not take, such as 31, gets the library's reason instead;
    // badOptionValues() covers that.
    failure("columns not a number", words("-t pdf417 --columns six -o @dir/out.png hi"), 2,
            QStringLiteral("--columns needs a whole number of columns, such as 6, not 'six'"));
    failure("columns of zero", words("-t pdf417 --columns=0 -o @dir/out.png hi"), 2,
            QStringLiteral("--columns needs a whole number of columns, such as 6, not '0'"));
    // A value that is empty after "=" counts as missing, so the message is the same as for --ecc
    // at the end of the line in the next row.
    failure("ecc empty", words("--ecc= -o @dir/out.png hi"), 2,
            QStringLiteral("--ecc needs a value") + seeHelp);
    failure("ecc last", words("-o @dir/out.png hi --ecc"), 2,
            QStringLiteral("--ecc needs a value") + seeHelp);
    failure("gs1 takes no value", words("-t code128 --gs1=yes -o @dir/out.png hi"), 2,
            QStringLiteral("--gs1 takes no value"));
    failure("empty standard input", words("-o @dir/out.png"), 1,
            QStringLiteral("no data; give TEXT, --input FILE, or the data on standard input"));
    failure("input file missing", words("--input @dir/nosuch.txt -o @dir/out.png"), 1,
            QStringLiteral("cannot read '@dir/nosuch.txt': No such file or directory"));
    // Positions in the messages count from 1: in "caf" and the byte 0xe9 the fourth byte is the
    // one at fault.
    failure("input not UTF-8", words("-o @dir/out.png"), 1,
            QStringLiteral("the data is not UTF-8 text (byte 4 is 0xe9); give --binary to encode "
                           "its bytes as they are"),
            QByteArray("caf\xe9\n"));
    failure("code39 lower case", words("-t code39 -o @dir/out.png ZOLVAr"), 1,
            QStringLiteral("Code 39 would encode 'r' (character 6) as 'R'; it takes A-Z, 0-9, "
                           "space and - . $ / + %; give --lossy to encode it anyway"));
    failure("code39 drops", words("-t code39 -o @dir/out.png AB#C"), 1,
            QStringLiteral("Code 39 cannot encode '#' (character 3) and would leave it out; it "
                           "takes A-Z, 0-9, space and - . $ / + %; give --lossy to encode it "
                           "anyway"));
    failure("code128 beyond ASCII", words("-t code128 -o @dir/out.png Grüße"), 1,
            QStringLiteral("Code 128 cannot encode 'ü' (character 3) and would leave it out; it "
                           "takes ASCII only; give --lossy to encode it anyway"));
    // With --binary a byte stands for the character of the same number, so 0xff is named as U+00FF
    // in the message.
    failure("code93 binary beyond ASCII", words("-t code93 --binary -o @dir/out.png"), 1,
            QStringLiteral("Code 93 cannot encode 'ÿ' (character 2) and would leave it out; it "
                           "takes ASCII only; give --lossy to encode it anyway"),
            QByteArray("A\xff"));
    failure("ean13 letters", words("-t ean13 -o @dir/out.png 40063813339X"), 1,
            QStringLiteral("EAN-13 cannot encode 'X' (character 12); it takes digits only"));
    // The twelve digits 400638133393 give 20 from the odd places and 3 * 23 = 69 from the even
    // ones. The sum is 89, so the check digit that reaches the next ten is 1, and the 2 typed here
    // is refused.
    failure("ean13 wrong check digit", words("-t ean13 -o @dir/out.png 4006381333932"), 1,
            QStringLiteral("the check digit of the EAN-13 number 4006381333932 should be 1"));
    failure("ean13 too short", words("-t ean13 -o @dir/out.png 12345"), 1,
            QStringLiteral("EAN-13 takes 12 digits, or 13 with the check digit; the data has 5"));
    // For EAN-8 the weights begin with 3: 27 + 6 + 9 + 8 + 15 + 0 + 21 = 86, so the check digit
    // has to be 4.
    failure("ean8 wrong check digit", words("-t ean8 -o @dir/out.png 96385075"), 1,
            QStringLiteral("the check digit of the EAN-8 number 96385075 should be 4"));
    failure("upce number system 2", words("-t upce -o @dir/out.png 2123456"), 1,
            QStringLiteral("UPC-E cannot encode '2' (character 1); it takes digits only, the "
                           "number system 0 or 1"));
    failure("itf odd count", words("-t itf -o @dir/out.png 12345"), 1,
            QStringLiteral("ITF takes an even count of digits, 6 or more; the data has 5"));
    failure("itf14 too short", words("-t itf14 -o @dir/out.png 123"), 1,
            QStringLiteral("ITF-14 takes 13 digits, or 14 with the check digit; the data has 3"));
    failure("codabar letter", words("-t codabar -o @dir/out.png 12E4"), 1,
            QStringLiteral("Codabar cannot encode 'E' (character 3); it takes 0-9 and - $ : / . + "
                           "between start and stop A-D"));
    // 8000 is above the 7089 that the message names, so the library's check already refuses the
    // data and the encoder is never what stops it.
    failure("too long for qrcode",
            {QStringLiteral("-o"), QStringLiteral("@dir/out.png"), QString(8000, QLatin1Char('a'))},
            1,
            QStringLiteral("the data is too long for QR Code: 8000 bytes of UTF-8, and it holds "
                           "at most 7089; shorten it, or choose a type that holds more"));
    // /dev/zero never ends, so the program has to stop reading at a bound of its own. A program
    // that read to the end first would not come back with this message.
    failure("input without end", words("--input /dev/zero -o @dir/out.png"), 1,
            QStringLiteral("the data of '/dev/zero' is too long for qrcode: more than 21269 bytes, "
                           "which no symbol of it holds; shorten it, or choose a type that holds "
                           "more"));
    // Within the bound, beyond the encoder: the library's own warning stays off standard error.
    failure("too long for aztec, one line",
            {QStringLiteral("-t"), QStringLiteral("aztec"), QStringLiteral("-o"),
             QStringLiteral("@dir/out.png"), QString(5000, QLatin1Char('x'))},
            1,
            QStringLiteral("the data is too long for Aztec: 5000 characters, and it holds at "
                           "most 3074; shorten it, or choose a type that holds more"));
    // A Code 128 character is 11 modules wide. 100000 of them, the start and check characters, the
    // stop of 13 and two quiet zones of 10 make 1100000 + 22 + 13 + 20 = 1100055 characters
    // across, and 10000 rows make 5000 lines.
    failure("txt too large",
            {QStringLiteral("-t"), QStringLiteral("code128"), QStringLiteral("--height"),
             QStringLiteral("10000"), QString(100000, QLatin1Char('A'))},
            1,
            QStringLiteral("txt output would be 1100055 × 5000 characters, more than 4000000; "
                           "choose a raster or vector format, or a lower --height"));
    // 37 x 37 is the symbol at one pixel per module. The height of 100 would do, but the width of
    // 30 is too small.
    failure("size too small", words("--size 30x100 -o @dir/out.png https://example.org/zolvar"), 1,
            QStringLiteral("--size 30 × 100 is too small for this symbol; it needs at least "
                           "37 × 37 pixels"));
    // The least width is 77 modules for "AB" with its quiet zones and 2 * 10 of margin, 97 in all.
    // The least height is one module of bar between the margins, 1 + 20 = 21, one more than the 20
    // asked for.
    failure("linear size too low for the margin",
            words("-t code128 --size 500x20 --margin 10 -o @dir/out.png AB"), 1,
            QStringLiteral("--size 500 × 20 is too small for this symbol; it needs at least "
                           "97 × 21 pixels"));
    // "hello" makes a symbol of 29 modules. With a margin of 1 on either side that is 31 modules,
    // at 1000 pixels each.
    failure("image too large", words("--scale 1000 --margin 1 -o @dir/out.png hello"), 1,
            QStringLiteral("the image would be 31000 × 31000 pixels, more than 30000 on a side; "
                           "choose a smaller --scale, --module-size or --dpi"));
    // The limit applies to the image that would be drawn and not to the size typed: 100000 / 29
    // gives 3448 whole pixels per module, and 3448 * 29 = 99992.
    failure("image too large by size", words("--size 100000 -o @dir/out.png hello"), 1,
            QStringLiteral("the image would be 99992 × 99992 pixels, more than 30000 on a "
                           "side; choose a smaller --size"));
    // 29000 pixels on a side pass the limit of 30000, so another bound has to catch this one:
    // 29000 * 29000 * 4 bytes are 3208 MiB.
    failure("ppm too large for its writer", words("-f ppm --scale 1000 -o @dir/out.ppm hello"), 1,
            QStringLiteral("cannot make ppm of 29000 × 29000 pixels: Qt's ppm writer needs a copy "
                           "in 32-bit colour, 3208 MiB, more than the 2048 MiB an image may take; "
                           "choose a smaller --scale, --size or --dpi, or png"));
    // 29 modules of 200 mm make 5800 mm.
    failure("page too large", words("--module-size 200 -o @dir/out.pdf hello"), 1,
            QStringLiteral("the symbol would measure 5800 × 5800 mm, more than 5080 mm on a side; "
                           "choose a smaller size"));
    // The path does not begin with @dir/out, so nothing is planted there. The listing in run()
    // then also shows that the missing directory was not created.
    failure("directory missing", words("-o @dir/missing/out.png hello"), 1,
            QStringLiteral("cannot write '@dir/missing/out.png': No such file or directory"));
    failure("output is a directory", words("-f png -o @dir hello"), 1,
            QStringLiteral("cannot write '@dir': Filename refers to a directory"));
    // /dev/full accepts being opened and fails when data is written, so this reaches an error that
    // shows up only during or after the writing.
    failure("full device", words("-f svg -o /dev/full hello"), 1,
            QStringLiteral("cannot write '/dev/full': No space left on device"));
}

void TestZolvarTool::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, existing);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    QFETCH(QString, read);
    QFETCH(QString, source);
    QFETCH(QString, type);
    QFETCH(QByteArray, decoded);
    QFETCH(int, modulePixels);
    QFETCH(double, moduleMm);
    QFETCH(int, margin);
    QFETCH(int, barHeight);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString dataFile = dir.filePath(QStringLiteral("data.txt"));
    // Present in every row, used or not, so it is part of each directory listing expected below.
    // The two newlines at its end are what the row for a whole input file relies on.
    QVERIFY(TestUtil::writeFile(dataFile, "first line\nsecond line\n\n"));
    // A failing run must leave every output path as it was.
    QStringList before {QStringLiteral("data.txt")};
    // Picks the output paths by their form: an argument that begins with @dir/out. A failing row
    // with another output name gets no older file planted, and so no check that one survives.
    const QStringList outputs = arguments.filter(QRegularExpression(QStringLiteral("^@dir/out")));
    if (!existing.isNull()) {
        for (const QString &output : outputs) {
            const QString path = QString(output).replace(dirToken, dir.path());
            // The token is replaced in a copy, so the path matches the one that the program gets
            // from withDir().
            QVERIFY(TestUtil::writeFile(path, existing));
            before.append(QFileInfo(path).fileName());
        }
    }

    const Run run = runTool(withDir(arguments, dir.path()), input);
    // Comes first because the exit code of a process that crashed means nothing.
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    // The message is compared before the status, so that a failing test shows what the program
    // said.
    QCOMPARE(QString::fromUtf8(run.errors), QString(errors).replace(dirToken, dir.path()));
    QCOMPARE(run.exitCode, exitCode);

    // Hidden files are listed too, so a temporary file whose name begins with a dot would be
    // noticed.
    const QStringList entries =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    if (exitCode != 0) {
        QCOMPARE(run.output, QByteArray());
        // QDir returns its entries by name, so the expected list has to be put into the same
        // order.
        before.sort();
        QCOMPARE(entries, before);
        for (const QString &output : outputs) {
            QByteArray left;
            // The older file has to hold the same bytes as before. Being there is not enough: a
            // program that truncated its output before it failed would leave an empty file.
            QVERIFY(TestUtil::readFile(QString(output).replace(dirToken, dir.path()), &left));
            QCOMPARE(left, existing);
        }
        return;
    }

    // Nothing else is left behind: no temporary files beside the output.
    QByteArray bytes = run.output;
    const QString path = dir.filePath(source);
    if (source != QLatin1String("-")) {
        QCOMPARE(run.output, QByteArray());
        QStringList expected {QStringLiteral("data.txt"), source};
        expected.sort();
        QCOMPARE(entries, expected);
        QVERIFY(TestUtil::readFile(path, &bytes));
    } else {
        // With the symbol on standard output, the input file is all that the directory may hold.
        QCOMPARE(entries, QStringList {QStringLiteral("data.txt")});
    }

    const TypeInfo &info = typeInfo(type);
    const QByteArray content = decoded.isNull() ? QByteArray(info.decoded) : decoded;
    // The data given and the data read back can differ in a sample, for example by a check digit
    // that the symbol adds. A row that names its content uses it for both, so it must lead to a
    // symbol of the same size as what was typed.
    const QByteArray data = decoded.isNull() ? QByteArray(info.data) : decoded;
    const QSize modules =
        symbolModules(info.type, data, margin, barHeight, read == QLatin1String("txt"));

    QImage image;
    if (read == QLatin1String("txt")) {
        // Drawn at 4 pixels per module, and divided by 4 again for the size below. A symbol with
        // an odd number of rows is expected one row higher, as the last line of text covers two.
        image = imageFromHalfBlocks(bytes, 4);
        QVERIFY2(!image.isNull(), bytes.constData());
        // Lines of two module rows, one character per module.
        QCOMPARE(image.size() / 4, QSize(modules.width(), (modules.height() + 1) / 2 * 2));
    } else if (read == QLatin1String("svg")) {
        const QRegularExpressionMatch size =
            QRegularExpression(
                QStringLiteral("<svg [^>]*width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""))
                .match(QString::fromUtf8(bytes));
        QVERIFY2(size.hasMatch(), bytes.left(400).constData());
        // The file holds decimal numbers that may be rounded, so the sizes are compared within
        // 0.002 mm instead of exactly.
        QVERIFY2(std::abs(size.captured(1).toDouble() - modules.width() * moduleMm) < 0.002,
                 qPrintable(size.captured(1)));
        QVERIFY2(std::abs(size.captured(2).toDouble() - modules.height() * moduleMm) < 0.002,
                 qPrintable(size.captured(2)));
        // 3.7 pixels per module puts edges inside pixels, where antialiasing would blend.
        image = renderSvg(bytes, modules * 37 / 10);
        // The image size is rounded to whole pixels: 29 modules come out at 107 pixels, where 3.7
        // each would be 107.3.
        QVERIFY(!image.isNull());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Greys from black and white have equal red and green. A difference means that the
                // magenta beneath shows through a gap between shapes.
                if (qRed(pixel) != qGreen(pixel)) {
                    QFAIL(qPrintable(QStringLiteral("the canvas shows at %1,%2").arg(x).arg(y)));
                }
            }
        }
    } else if (read == QLatin1String("pdf")) {
        QString problem;
        const QSizeF points = TestUtil::pdfPageSizePoints(path, &problem);
        QVERIFY2(points.isValid(), qPrintable(problem));
        // A PDF page is a whole number of points, rounded up to hold the whole symbol; the
        // symbol itself is exact and centred.
        const QSizeF expected = QSizeF(modules) * moduleMm * 72 / 25.4;
        // The page may exceed the symbol by less than one point. 29 modules of 0.5 mm are 14.5 mm,
        // about 41.1 points: 42 passes, while 41 would cut the symbol and 43 would be too much.
        // The 1e-6 allows for rounding when the symbol is a whole number of points.
        const auto holds = [](double page, double symbol) {
            return page >= symbol - 1e-6 && page < symbol + 1;
        };
        QVERIFY2(holds(points.width(), expected.width()),
                 qPrintable(QStringLiteral("%1 pt wide, %2 expected")
                                .arg(points.width())
                                .arg(expected.width())));
        QVERIFY2(holds(points.height(), expected.height()),
                 qPrintable(QStringLiteral("%1 pt high, %2 expected")
                                .arg(points.height())
                                .arg(expected.height())));
        image = TestUtil::renderPdf(path, 400, &problem);
        QVERIFY2(!image.isNull(), qPrintable(problem));
    } else {
        // The format is checked on the file, where there is one, so that a file named .bmp cannot
        // hold a png. Qt reports "jpeg" for what the option calls "jpg".
        if (source != QLatin1String("-")) {
            QCOMPARE(QImageReader::imageFormat(path),
                     read == QLatin1String("jpg") ? QByteArray("jpeg") : read.toLatin1());
        }
        image = QImage::fromData(bytes, read.toLatin1());
        QVERIFY(!image.isNull());
        if (modulePixels > 0) {
            // Exact equality: a border left over from rounding, or a module of uneven width, would
            // show here.
            QCOMPARE(image.size(), modules * modulePixels);
        }
        // Exactly the two colours asked for, alpha included; JPEG is lossy.
        if (read == QLatin1String("jpg")) {
            // The exact colours do not survive the compression, so the check is just that no
            // colour tint has come in. The symbol itself is still decoded below.
            QVERIFY(image.allGray());
        } else {
            verifyColours(image, arguments);
        }
    }

    const TestUtil::Decoded result = TestUtil::decode(image, info.format, 20);
    // The second reader is asked for this one type and only after the first has failed, so all
    // other types still have to pass with ZXing.
    if (!result.valid && info.type == ITF14) {
        // ZXing 1.4 loses ITF-14 in its frame of bearer bars where a module is a fraction of a
        // pixel wider than whole (svg drawn at 3.7 pixels): the reader's limit, which zbar lacks.
        const QString png = dir.filePath(QStringLiteral("read.png"));
        // Saving into the test's directory is harmless at this point, since the listing was taken
        // and compared before.
        QVERIFY(image.save(png));
        const QString zbarimg = TestUtil::zbarimg();
        QVERIFY2(!zbarimg.isEmpty(), TestUtil::ZbarimgMissing);
        const Run zbar = runProgram(zbarimg, {QStringLiteral("-q"), png});
        // zbarimg puts the symbology and a colon before the data and ends the line with a newline,
        // so the prefix is added to the expected text and the newline trimmed off.
        QCOMPARE(QString::fromUtf8(zbar.output).trimmed(),
                 QStringLiteral("I2/5:") + QString::fromUtf8(content));
        return;
    }
    QVERIFY2(result.valid, qPrintable(result.error));
    QCOMPARE(TestUtil::printable(result.bytes), TestUtil::printable(content));
}

void TestZolvarTool::helpVersionAndTypes()
{
    // --help is answered even though an option that does not exist follows: status 0, and nothing
    // on standard error.
    const Run help = runTool({QStringLiteral("--help"), QStringLiteral("--bogus")});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(help.errors, QByteArray());
    const QString text = QString::fromUtf8(help.output);
    QVERIFY(text.startsWith(QStringLiteral("Usage: zolvar [OPTIONS] [--] [TEXT...]\n")));
    for (const char *option :
         {"--type",        "--list-types",  "--output",     "--format",    "--scale",
          "--size",        "--module-size", "--dpi",        "--margin",    "--height",
          "--foreground",  "--background",  "--input",      "--binary",    "--ecc",
          "--symbol-size", "--columns",     "--encodation", "--rectangle", "--eci",
          "--check",       "--full-ascii",  "--gs1",        "--text",      "--no-text",
          "--help",        "--version",     "Examples:"}) {
        QVERIFY2(text.contains(QLatin1String(option)), option);
    }
    QCOMPARE(runTool({QStringLiteral("-h")}).output, help.output);

    const Run version = runTool({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // The version is joined to its neighbours as a string literal, so the build has to define the
    // macro with quotes.
    QCOMPARE(version.output, QByteArray("zolvar " ZOLVAR_EXPECTED_VERSION "\n"));

    const Run types = runTool({QStringLiteral("--list-types")});
    QCOMPARE(types.exitCode, 0);
    // The library's own first, then those of libzint.
    QVERIFY2(types.output.startsWith(
                 QByteArray("qrcode\ndatamatrix\naztec\ncode39\ncode93\ncode128\npdf417\nean13\n"
                            "ean8\nupca\nupce\nitf\nitf14\ncodabar\nmicroqr\n")),
             types.output.constData());
    QVERIFY2(types.output.endsWith("\nmailmark\npharmatwo\n"), types.output.constData());
    // One name per line. documentationAgrees() expects the same count, so a type that is added or
    // removed changes both places.
    QCOMPARE(types.output.count('\n'), 58);
}

// Arguments that QProcess cannot pass as they are: the shell makes them from octal escapes.
void TestZolvarTool::argumentBytes_data()
{
    QTest::addColumn<QString>("script"); // $0 is zolvar, $1 the directory
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QString>("written"); // the file left in the directory, or empty
    QTest::addColumn<QByteArray>("decoded");

    // The octal escapes 377 and 376 are the bytes 0xff and 0xfe. The backslashes are doubled
    // because the script passes through a C++ literal first. "exec" puts the program in the
    // shell's place, so the status and the messages are the program's own.
    QTest::newRow("binary TEXT keeps its bytes")
        << QStringLiteral("exec \"$0\" --binary -t datamatrix -o \"$1/out.png\" "
                          "\"$(printf 'A\\377\\376')\"")
        << 0 << QString() << QStringLiteral("out.png") << QByteArray("A\xff\xfe");
    QTest::newRow("binary TEXT and standard input agree")
        << QStringLiteral("printf 'A\\377\\376' | exec \"$0\" --binary -t datamatrix -o "
                          "\"$1/out.png\"")
        << 0 << QString() << QStringLiteral("out.png") << QByteArray("A\xff\xfe");
    // The shell passes the bytes a, b and 0xff, so the third one is named. The data is at fault
    // and not the command line, hence status 1, while the file name in the next row gives 2.
    QTest::newRow("TEXT not UTF-8")
        << QStringLiteral("exec \"$0\" -o \"$1/out.png\" \"$(printf 'ab\\377')\"") << 1
        << QStringLiteral("zolvar: the data is not UTF-8 text (byte 3 is 0xff); give --binary to "
                          "encode its bytes as they are\n")
        << QString() << QByteArray();
    QTest::newRow("output name not UTF-8")
        << QStringLiteral("exec \"$0\" -o \"$1/$(printf 'out\\377.png')\" hi") << 2
        << QStringLiteral("zolvar: -o: the file name '@dir/out\\xff.png' is not valid UTF-8, and "
                          "would be written as another; rename it, or use standard input or "
                          "output (-)\n")
        << QString() << QByteArray();
    // The library's own messages only where the logging rules ask for them.
    QTest::newRow("library warning when asked for")
        << QStringLiteral("QT_LOGGING_RULES=ovx.zolvar.warning=true ZOLVAR_FONT_FILE=/nonexistent "
                          "exec \"$0\" -t code128 --text -o \"$1/missing/out.png\" ABC")
        << 1
        << QStringLiteral("ovx.zolvar: The font DejaVu Sans Mono is missing: barcodes are drawn "
                          "without their text\n"
                          "zolvar: cannot write '@dir/missing/out.png': No such file or "
                          "directory\n")
        << QString() << QByteArray();
    // As the input never ends, the row can finish only if the program gives up after a fixed
    // number of bytes.
    QTest::newRow("datamatrix tool reads a bounded part of an endless input")
        << QStringLiteral("exec \"$0\" -t datamatrix -o \"$1/out.png\" < /dev/zero") << 1
        << QStringLiteral("zolvar: the data of standard input is too long for datamatrix: more "
                          "than 3602 bytes, which no symbol of it holds; shorten it, or choose a "
                          "type that holds more\n")
        << QString() << QByteArray();
}

void TestZolvarTool::argumentBytes()
{
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    QFETCH(QString, written);
    QFETCH(QByteArray, decoded);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The arguments after the script become its $0 and $1, which are the program and the
    // directory. Neither path is pasted into the script, so quoting them there is enough.
    const Run run =
        runProgram(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), script, QStringLiteral(ZOLVAR_TOOL), dir.path()});
    QCOMPARE(QString::fromUtf8(run.errors), QString(errors).replace(dirToken, dir.path()));
    QCOMPARE(run.exitCode, exitCode);
    const QStringList entries =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // An exact listing: the one file that the row names, or none at all after a failure.
    QCOMPARE(entries, written.isEmpty() ? QStringList() : QStringList {written});
    if (!written.isEmpty()) {
        // The format is fixed, because the rows that write a file all ask for datamatrix.
        const TestUtil::Decoded result =
            TestUtil::decode(QImage(dir.filePath(written)), ZXing::BarcodeFormat::DataMatrix, 20);
        QVERIFY2(result.valid, qPrintable(result.error));
        QCOMPARE(TestUtil::printable(result.bytes), TestUtil::printable(decoded));
    }
}

void TestZolvarTool::batch()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Good lines among bad ones: an empty line, one that code128 cannot encode, one not UTF-8,
    // and one whose name repeats an earlier one.
    QByteArray lines;
    for (int i = 1; i <= 40; ++i) {
        lines += "ITEM-" + QByteArray::number(i) + '\n';
    }
    lines += "\nGr\xc3\xbc\xc3\x9f\r\nab\xff\nITEM-7\nlast line without newline";
    QVERIFY(TestUtil::writeFile(dir.filePath(QStringLiteral("lines.txt")), lines));
    const Run run = runTool({QStringLiteral("-t"), QStringLiteral("code128"),
                             QStringLiteral("--batch"), dir.filePath(QStringLiteral("lines.txt")),
                             QStringLiteral("-o"), dir.filePath(QStringLiteral("%s.png"))});
    QCOMPARE(QString::fromUtf8(run.errors),
             QStringLiteral("zolvar: line 41: no data; give TEXT, --input FILE, or the data on "
                            "standard input\n"
                            "zolvar: line 42: Code 128 cannot encode 'ü' (character 3) and would "
                            "leave it out; it takes ASCII only; give --lossy to encode it anyway\n"
                            "zolvar: line 43: the data is not UTF-8 text (byte 3 is 0xff); give "
                            "--binary to encode its bytes as they are\n"
                            "zolvar: line 44: '%1/ITEM-7.png' is the output of line 7 already; put "
                            "%n in the pattern\n")
                 .arg(dir.path()));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.output, QByteArray());

    // The spaces of the data become underscores in a name made with %s.
    QStringList expected {QStringLiteral("lines.txt"),
                          QStringLiteral("last_line_without_newline.png")};
    for (int i = 1; i <= 40; ++i) {
        expected << QStringLiteral("ITEM-%1.png").arg(i);
    }
    expected.sort();
    // An exact listing again, so that none of the four bad lines has left a file, not even an
    // empty one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (const int i : {1, 17, 40}) {
        const TestUtil::Decoded result =
            TestUtil::decode(QImage(dir.filePath(QStringLiteral("ITEM-%1.png").arg(i))),
                             ZXing::BarcodeFormat::Code128, 20);
        QVERIFY2(result.valid, qPrintable(result.error));
        QCOMPARE(result.bytes, "ITEM-" + QByteArray::number(i));
    }

    // From standard input, named by line number; all good: status 0.
    const Run numbered =
        runTool({QStringLiteral("--batch"), QStringLiteral("-"), QStringLiteral("-o"),
                 dir.filePath(QStringLiteral("n-%n-%%.svg"))},
                "first\nsecond\n");
    QCOMPARE(QString::fromUtf8(numbered.errors), QString());
    QCOMPARE(numbered.exitCode, 0);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("n-1-%.svg"))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("n-2-%.svg"))));
    // The newline at the end of the input closes the second line and does not begin an empty
    // third. "%%" in the pattern stands for a single percent sign in the names above.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("n-3-%.svg"))));
}

void TestZolvarTool::rasterResolution_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("dpi");
    // What svg and pdf assume, rather than Qt's 100 dpi of an image without a screen.
    QTest::newRow("default") << words("-o @dir/out.png hi") << 96;
    // With a module size in millimetres and no --dpi, the program uses 300 dpi in place of 96.
    QTest::newRow("module size") << words("--module-size 0.5 -o @dir/out.png hi") << 300;
    QTest::newRow("given") << words("--dpi 600 -o @dir/out.png hi") << 600;
}

void TestZolvarTool::rasterResolution()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, dpi);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run = runTool(withDir(arguments, dir.path()));
    QCOMPARE(run.exitCode, 0);
    const QImage image(dir.filePath(QStringLiteral("out.png")));
    // An image keeps its resolution as whole dots per metre, so the way back has to be rounded: 96
    // dpi is stored as 3780, and 3780 * 0.0254 is 96.012.
    QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), dpi);
    QCOMPARE(qRound(image.dotsPerMeterY() * 0.0254), dpi);
}

// Each option through the program: the image it writes is the library's for the same options,
// drawn as zolvar draws (paint() at 4 pixels a module, linear codes 50 modules high), and ZXing
// reads back what the option is for.
void TestZolvarTool::symbologyOptions_data()
{
    QTest::addColumn<QByteArray>("sample");
    for (const TestUtil::OptionSample &sample : TestUtil::optionSamples()) {
        // The row carries only the sample's name, and the test looks the sample up again by it.
        QTest::newRow(sample.name) << QByteArray(sample.name);
    }
}

void TestZolvarTool::symbologyOptions()
{
    QFETCH(QByteArray, sample);
    const TestUtil::OptionSample &s = TestUtil::optionSample(sample);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.png"));
    // The data follows "--" as a single argument, so samples may begin with a dash or contain
    // spaces. The sample's own options go through words() and must not.
    const QStringList arguments =
        QStringList {QStringLiteral("-t"), QString::fromLatin1(s.typeName)}
        + words(s.arguments.constData())
        + QStringList {QStringLiteral("-o"), path, QStringLiteral("--"), s.data};
    const Run run = runTool(arguments);
    QCOMPARE(QString::fromUtf8(run.errors), QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList {QStringLiteral("out.png")});
    const QImage written = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!written.isNull());

    std::unique_ptr<AbstractBarcode> barcode(createBarcode(s.type));
    barcode->setData(s.data);
    barcode->setOptions(s.options);
    const QSize natural = barcode->trueMinimumSize().toSize();
    // An empty size means that the library draws nothing for these options. The test then stops
    // with the library's reason instead of comparing two empty images.
    QVERIFY2(!natural.isEmpty(), qPrintable(s.options.check(s.type)));
    const bool linear = barcode->dimensions() == AbstractBarcode::OneDimension;
    // Samples of linear codes are taken to be 50 modules high, zolvar's default. One whose natural
    // height with text is above 50 would be drawn higher by the program and would not match here.
    QImage expected(natural.width() * 4, linear ? 50 * 4 : natural.height() * 4,
                    QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        // The painter lives in a block of its own, so that it has finished with the image before
        // the image is compared.
        QPainter painter(&expected);
        QVERIFY(barcode->paint(&painter, QRectF(expected.rect()), 4));
    }
    QCOMPARE(written.size(), expected.size());
    // Equality with the library shows that the program passed the options on. Whether they do what
    // they are for is left to the sample's own check below, which reads the symbol.
    QVERIFY(written == expected);

    const QString problem = TestUtil::verifyOptionSample(s, written);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// A value that the symbology does not take is a usage error with the library's reason, after
// the option as given, and nothing is written.
void TestZolvarTool::badOptionValues_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("type");
    QTest::addColumn<BarcodeOptions>("options"); // the same values, set on the library
    QTest::addColumn<QString>("option"); // the option the message begins with

    // Gives the same value twice, once as typed and once through the library's setter. The
    // expected reason can then be asked from the library and is not copied into the table.
    const auto row = [](const char *name, const char *line, BarcodeType type,
                        const std::function<void(BarcodeOptions &)> &set, const char *option) {
        BarcodeOptions options;
        set(options);
        QTest::newRow(name) << words(line) << int(type) << options << QString::fromLatin1(option);
    };
    row(
        "qrcode level", "--ecc X", QRCode,
        [](BarcodeOptions &o) { o.setErrorCorrection(QStringLiteral("X")); }, "--ecc");
    row(
        "qrcode version 41", "--symbol-size 41", QRCode,
        [](BarcodeOptions &o) { o.setSymbolSize(QStringLiteral("41")); }, "--symbol-size");
    row(
        "datamatrix size", "-t datamatrix --symbol-size 7x7", DataMatrix,
        [](BarcodeOptions &o) { o.setSymbolSize(QStringLiteral("7x7")); }, "--symbol-size");
    row(
        "datamatrix encodation", "-t datamatrix --encodation fast", DataMatrix,
        [](BarcodeOptions &o) { o.setEncodation(QStringLiteral("fast")); }, "--encodation");
    row(
        "aztec compact-5", "-t aztec --symbol-size compact-5", Aztec,
        [](BarcodeOptions &o) { o.setSymbolSize(QStringLiteral("compact-5")); }, "--symbol-size");
    row(
        "aztec percentage", "-t aztec --ecc 99", Aztec,
        [](BarcodeOptions &o) { o.setErrorCorrection(QStringLiteral("99")); }, "--ecc");
    row(
        "pdf417 level 9", "-t pdf417 --ecc 9", PDF417,
        [](BarcodeOptions &o) { o.setErrorCorrection(QStringLiteral("9")); }, "--ecc");
    // 31 parses as a number of columns, so it passes the program's own check and is refused by the
    // symbology, which has at most 30.
    row(
        "pdf417 columns 31", "-t pdf417 --columns 31", PDF417,
        [](BarcodeOptions &o) { o.setColumns(31); }, "--columns");
}

void TestZolvarTool::badOptionValues()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, type);
    QFETCH(BarcodeOptions, options);
    QFETCH(QString, option);
    const QString reason = options.check(BarcodeType(type));
    // If the library came to accept the value, the test would have no reason to compare with. This
    // says so, rather than letting a comparison with an empty reason fail.
    QVERIFY2(!reason.isEmpty(), "the library takes the value");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run =
        runTool(arguments
                + QStringList {QStringLiteral("-o"), dir.filePath(QStringLiteral("out.png")),
                               QStringLiteral("HELLO")});
    // The option stands before the reason exactly as it was given, and the library supplies the
    // rest of the line.
    QCOMPARE(QString::fromUtf8(run.errors), QStringLiteral("zolvar: %1: %2\n").arg(option, reason));
    // Status 2 is for a command line that is wrong whatever the data. Data that does not fit gives
    // 1, as in the next test.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Data that fits the symbology but not the symbol the options ask for: status 1, with the
// library's reason for the data under those options, as for any data that does not fit.
void TestZolvarTool::optionsMakeDataUnencodable_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("type");
    QTest::addColumn<BarcodeOptions>("options");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("cure"); // what zolvar adds to the reason

    // The value itself is valid, so the options pass their own check. It is the 30 characters of
    // data that do not go into a symbol of this size.
    BarcodeOptions small;
    small.setSymbolSize(QStringLiteral("10x10"));
    QTest::newRow("datamatrix 10x10")
        << words("-t datamatrix --symbol-size 10x10") << int(DataMatrix) << small
        << QStringLiteral("More than a 10x10 symbol holds")
        << QStringLiteral("; shorten it, or choose a type that holds more");
    BarcodeOptions compact;
    compact.setSymbolSize(QStringLiteral("compact-1"));
    QTest::newRow("aztec compact-1") << words("-t aztec --symbol-size compact-1") << int(Aztec)
                                     << compact << QString(60, QLatin1Char('A'))
                                     << QStringLiteral("; shorten it, or choose a type that "
                                                       "holds more");
}

void TestZolvarTool::optionsMakeDataUnencodable()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, type);
    QFETCH(BarcodeOptions, options);
    QFETCH(QString, data);
    QFETCH(QString, cure);
    const EncodeCheck check = checkEncodable(BarcodeType(type), data, options);
    QVERIFY2(!check.isEncodable(), "the library takes the data under the options");
    // The same data without the options has to be accepted. Otherwise the refusal above could come
    // from the data alone, and the test would say nothing about the options.
    QVERIFY(checkEncodable(BarcodeType(type), data).isEncodable());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run = runTool(
        arguments
        + QStringList {QStringLiteral("-o"), dir.filePath(QStringLiteral("out.png")), data});
    // The program repeats the library's reason word for word and adds its advice, which is held in
    // the table because the library does not know it.
    QCOMPARE(QString::fromUtf8(run.errors),
             QStringLiteral("zolvar: ") + check.reason() + cure + QLatin1Char('\n'));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Data within what the check knows of the options, and still more than the symbol they ask
// for holds: the encoder draws nothing, and zolvar says so in the same kind of line.
void TestZolvarTool::optionsLeaveNoRoom()
{
    // QR Code's check counts digits, of which version 40 at H holds more than of letters.
    BarcodeOptions high;
    // 2000 letters lie between the two limits of version 40 at level H, which holds 3057 digits
    // but only 1273 bytes. The check passes them and the encoder cannot place them.
    high.setErrorCorrection(QStringLiteral("H"));
    const QString data(2000, QLatin1Char('a'));
    QVERIFY(checkEncodable(QRCode, data, high).isEncodable());
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
    barcode->setData(data);
    barcode->setOptions(high);
    // Confirms the premise in the library: the check said yes above, and still there is no symbol.
    // If either side changed, the message expected below would no longer be the one that applies.
    QVERIFY(barcode->trueMinimumSize().isEmpty());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run = runTool({QStringLiteral("-t"), QStringLiteral("qrcode"),
                             QStringLiteral("--ecc"), QStringLiteral("H"), QStringLiteral("-o"),
                             dir.filePath(QStringLiteral("out.png")), data});
    QCOMPARE(QString::fromUtf8(run.errors),
             QStringLiteral("zolvar: the data does not fit QR Code with the symbology options "
                            "given; shorten it, or choose other options\n"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(QDir(dir.path()).isEmpty());
}

// A string that is no GS1 element string, or that the GS1 table refuses, is data that does not
// fit: status 1, one line that names the AI at fault, and nothing written; in a batch, that
// line's own error.
void TestZolvarTool::malformedGs1_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("ai"); // as the message names it
    // The check digit for 0950600013435 is 2: the weights 3 and 1 give 78, and 2 more make 80. The
    // 3 at the end is therefore wrong.
    QTest::newRow("GTIN check digit")
        << QStringLiteral("code128") << QStringLiteral("(01)09506000134353")
        << QStringLiteral("(01)");
    QTest::newRow("GTIN too short")
        << QStringLiteral("datamatrix") << QStringLiteral("(01)0950600013435")
        << QStringLiteral("(01)");
    QTest::newRow("SSCC check digit")
        << QStringLiteral("qrcode") << QStringLiteral("(00)095060001343528678")
        << QStringLiteral("(00)");
    // The first element is valid, so the message has to name the second one. An error that always
    // blamed the start of the string would fail this row.
    QTest::newRow("unknown AI") << QStringLiteral("aztec")
                                << QStringLiteral("(01)09506000134352(23)1")
                                << QStringLiteral("(23)");
    QTest::newRow("letters in a date")
        << QStringLiteral("code128") << QStringLiteral("(17)20AB25") << QStringLiteral("(17)");
}

void TestZolvarTool::malformedGs1()
{
    QFETCH(QString, type);
    QFETCH(QString, data);
    QFETCH(QString, ai);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run = runTool({QStringLiteral("-t"), type, QStringLiteral("--gs1"),
                             QStringLiteral("-o"), dir.filePath(QStringLiteral("out.png")), data});
    const QString errors = QString::fromUtf8(run.errors);
    // Exactly one newline, and at the end: the library's own messages must not add lines. The
    // wording is left open, apart from the AI that has to be named.
    QVERIFY2(errors.startsWith(QLatin1String("zolvar: ")) && errors.endsWith(QLatin1Char('\n'))
                 && errors.count(QLatin1Char('\n')) == 1,
             qPrintable(errors));
    QVERIFY2(errors.contains(ai), qPrintable(errors));
    QCOMPARE(run.exitCode, 1);
    // Has to come before lines.txt is written into the same directory for the batch.
    QVERIFY(QDir(dir.path()).isEmpty());

    // The same data among good lines of a batch: its own line, the others written.
    QVERIFY(TestUtil::writeFile(dir.filePath(QStringLiteral("lines.txt")),
                                "(01)09506000134352\n" + data.toUtf8() + '\n'));
    const Run batch = runTool({QStringLiteral("-t"), type, QStringLiteral("--gs1"),
                               QStringLiteral("--batch"), dir.filePath(QStringLiteral("lines.txt")),
                               QStringLiteral("-o"), dir.filePath(QStringLiteral("gs1-%n.png"))});
    // The batch has to give the same message with the line number put in. mid(8) cuts off "zolvar:
    // ", which is 8 characters long.
    QCOMPARE(QString::fromUtf8(batch.errors), QStringLiteral("zolvar: line 2: ") + errors.mid(8));
    QCOMPARE(batch.exitCode, 1);
    // The valid first line has its file, so the bad one has not stopped the run, although the
    // status is 1.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("gs1-1.png"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gs1-2.png"))));
}

// --batch gives every line the options; a line that the options refuse is one error line.
void TestZolvarTool::batchTakesTheOptions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList elements {QStringLiteral("(01)09506000134352(10)A1"),
                                QStringLiteral("(00)095060001343528679"),
                                QStringLiteral("(01)09506000134352(17)201225")};
    QVERIFY(TestUtil::writeFile(dir.filePath(QStringLiteral("lines.txt")),
                                elements.join(QLatin1Char('\n')).toUtf8() + '\n'));
    const Run run =
        runTool({QStringLiteral("-t"), QStringLiteral("code128"), QStringLiteral("--gs1"),
                 QStringLiteral("--batch"), dir.filePath(QStringLiteral("lines.txt")),
                 QStringLiteral("-o"), dir.filePath(QStringLiteral("gs1-%n.png"))});
    QCOMPARE(QString::fromUtf8(run.errors), QString());
    QCOMPARE(run.exitCode, 0);
    // A copy of the sample with its options and expectations. Data and text are replaced for each
    // line below, so all three lines go through the check that a single symbol gets.
    TestUtil::OptionSample sample = TestUtil::optionSample("code128 gs1");
    for (int i = 0; i < elements.size(); ++i) {
        sample.data = elements.at(i);
        // A reader returns the elements without the parentheses: "(01)09506000134352(10)A1"
        // becomes "010950600013435210A1".
        sample.text = QString(elements.at(i)).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        const QImage image(dir.filePath(QStringLiteral("gs1-%1.png").arg(i + 1)));
        const QString problem = TestUtil::verifyOptionSample(sample, image);
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(problem)));
    }

    // An option that the type lacks stops the run before any line.
    const Run refused =
        runTool({QStringLiteral("-t"), QStringLiteral("code93"), QStringLiteral("--gs1"),
                 QStringLiteral("--batch"), dir.filePath(QStringLiteral("lines.txt")),
                 QStringLiteral("-o"), dir.filePath(QStringLiteral("c93-%n.png"))});
    QCOMPARE(QString::fromUtf8(refused.errors),
             QStringLiteral("zolvar: --gs1: Code 93 has no GS1 option; QR Code, Data Matrix, "
                            "Aztec, Code 128 have it\n"));
    QCOMPARE(refused.exitCode, 2);
    // The file lines.txt is the valid one from above, so any line that had been processed would
    // have left a c93 file.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("c93-*")}, QDir::Files), QStringList());
}

// With text under its bars a linear code is as high as its natural image by default where that
// exceeds the usual height; a higher --height gives the bars more. (A lower one shortens the
// bars: tst_zolvarheight.)
void TestZolvarTool::heightLeavesRoomForText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    // 0 is a real case, the natural height given explicitly, so "no --height" needs a value that
    // no row uses as a difference.
    QTest::addColumn<int>("extra"); // modules of --height above the natural height; none: -99
    QTest::newRow("code128 text, default height")
        << words("-t code128 --text") << int(Code128) << QStringLiteral("ZOLVAR") << -99;
    QTest::newRow("code128 text, higher")
        << words("-t code128 --text") << int(Code128) << QStringLiteral("ZOLVAR") << 5;
    QTest::newRow("code128 text, natural height")
        << words("-t code128 --text") << int(Code128) << QStringLiteral("ZOLVAR") << 0;
    QTest::newRow("ean8, its own text")
        << words("-t ean8") << int(EAN8) << QStringLiteral("9638507") << -99;
    QTest::newRow("itf14 with bearer bars")
        << words("-t itf14") << int(ITF14) << QStringLiteral("1540014128876") << -99;
}

void TestZolvarTool::heightLeavesRoomForText()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(int, extra);
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    barcode->setData(data);
    BarcodeOptions options;
    // EAN-8 and ITF-14 show their text by default, so without the option on the command line the
    // library's default is left alone here as well.
    if (arguments.contains(QStringLiteral("--text"))) {
        options.setHumanReadableText(BarcodeOptions::ShowText);
    }
    barcode->setOptions(options);
    const QSize natural = barcode->trueMinimumSize().toSize();
    // Bars alone have a natural height of one module. More than that shows that the symbol has
    // text in it; without it the rest of the test would prove nothing about room for text.
    QVERIFY2(natural.height() > 1, "no band of text under the bars");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.png"));
    const int height = natural.height() + extra;
    if (extra != -99) {
        arguments << QStringLiteral("--height") << QString::number(height);
    }
    // The operator appends to the list itself and not to a copy, so from here on the arguments end
    // with -o, the path and the data. The txt run below counts on those three being last.
    const Run run = runTool(arguments << QStringLiteral("-o") << path << data);
    QCOMPARE(QString::fromUtf8(run.errors), QString());
    QCOMPARE(run.exitCode, 0);
    const QImage image(path);
    // Without --height the taller of 50 and the natural height is expected: EAN-8 with its text is
    // 65 high and stays so, while a Code 128 of 38 grows to 50.
    const int expected = extra == -99 ? std::max(50, natural.height()) : height;
    QCOMPARE(image.size(), QSize(natural.width(), expected) * 4);
    // The library's drawing at that height, as the program draws it.
    QImage drawn(image.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        QVERIFY(barcode->paint(&painter, QRectF(drawn.rect()), 4));
    }
    QVERIFY(image.convertToFormat(QImage::Format_ARGB32) == drawn);
    const TestUtil::Decoded decoded = TestUtil::decode(image, TestUtil::zxingFormat(type), 20);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));

    // In txt output the bars alone, found between bearer bars and text: it still reads.
    const Run txt = runTool(QStringList(arguments.mid(0, arguments.size() - 3)) << data);
    QCOMPARE(txt.exitCode, 0);
    const QImage blocks = imageFromHalfBlocks(txt.output, 4);
    QVERIFY(!blocks.isNull());
    const TestUtil::Decoded fromText = TestUtil::decode(blocks, TestUtil::zxingFormat(type), 20);
    QVERIFY2(fromText.valid, qPrintable(fromText.error));
    // Both outputs have to give the same text, so cutting the text and the bearer bars away has
    // not touched the bars.
    QCOMPARE(fromText.text, decoded.text);
}

namespace {

// Collects what the first group of the pattern captures, so the pattern must have one. As the
// result is a set, order and repetition in a document do not matter.
QSet<QString> matches(const QString &text, const QString &pattern)
{
    QSet<QString> found;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext()) {
        found.insert(it.next().captured(1));
    }
    return found;
}

// The words of @p text among @p words, each a whole word: "itf" is not in "itf14".
QSet<QString> wordsIn(const QString &text, const QStringList &words)
{
    QSet<QString> found;
    for (const QString &word : words) {
        // A hyphen counts as part of a word on both sides, so a name is not found inside a longer
        // one joined to it by a hyphen. The word is escaped because names may hold characters with
        // a meaning in patterns.
        const QRegularExpression whole(
            QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(word)));
        if (whole.match(text).hasMatch()) {
            found.insert(word);
        }
    }
    return found;
}

// The paragraph of @p lines from the first that @p starts is true of up to the next that
// @p ends is true of, joined with spaces.
QString paragraph(const QStringList &lines, const std::function<bool(const QString &)> &starts,
                  const std::function<bool(const QString &)> &ends)
{
    QString text;
    bool in = false;
    for (const QString &line : lines) {
        // The first line is tested for the start alone. An option's own line also looks like the
        // beginning of the next option, so testing it for the end as well would cut the paragraph
        // off at once.
        if (!in && starts(line)) {
            in = true;
        } else if (in && ends(line)) {
            break;
        }
        if (in) {
            text += line + QLatin1Char(' ');
        }
    }
    return text;
}

// The look-behind keeps the pattern from starting in the middle of a word or of a run of dashes.
// Hyphens belong to the name, so "--module-size" is found whole.
const QString longOption = QStringLiteral("(?<![\\w-])(--[a-z][a-z-]*)");
// Matches a dash and one letter with no letter, digit or dash after it: "-o" in "-o, --output" is
// found, and neither "--output" nor "-abc" gives a match.
const QString shortOption = QStringLiteral("(?<![\\w-])(-[a-zA-Z])(?![\\w-])");

} // namespace

// --help, the manual page, the bash completion and the README name the same options, for each
// program; a few options that each must name show that the lists were found at all.
void TestZolvarTool::documentationAgrees_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("sources"); // the directory of its man page and completion
    QTest::addColumn<QStringList>("named");

    // The row's name is more than a label: the test uses it for the file names of the manual page
    // and the completion and for the heading in the README.
    QTest::newRow("zolvar") << QStringLiteral(ZOLVAR_TOOL) << QStringLiteral("src/tools")
                            << QStringList {QStringLiteral("--batch"), QStringLiteral("--lossy"),
                                            QStringLiteral("-o")};
#ifdef ZOLVAR_SCAN_TOOL
    QTest::newRow("zolvar-scan") << QStringLiteral(ZOLVAR_SCAN_TOOL)
                                 << QStringLiteral("src/scan-tool")
                                 << QStringList {QStringLiteral("--max-pixels"),
                                                 QStringLiteral("--ean-addon"),
                                                 QStringLiteral("-j")};
#endif
}

void TestZolvarTool::documentationAgrees()
{
    QFETCH(QString, program);
    QFETCH(QString, sources);
    QFETCH(QStringList, named);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QString source = QStringLiteral(ZOLVAR_SOURCE_DIR "/") + sources + QLatin1Char('/');

    const Run run = runProgram(program, {QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QString helpOptions;
    for (const QString &line : QString::fromUtf8(run.output).split(QLatin1Char('\n'))) {
        // Option lines: indented, the names first.
        if (line.startsWith(QLatin1String("  -")) || line.startsWith(QLatin1String("      --"))) {
            // Only the first 24 columns are kept, where the names stand. An option that is
            // mentioned in the description of another does not count as listed.
            helpOptions += line.left(24) + QLatin1Char('\n');
        }
    }
    const QSet<QString> helpLong = matches(helpOptions, longOption);
    const QSet<QString> helpShort = matches(helpOptions, shortOption);
    for (const QString &option : named) {
        // Without these few names, lists that were all empty would agree with each other and the
        // test would pass on nothing.
        QVERIFY2((option.startsWith(QLatin1String("--")) ? helpLong : helpShort).contains(option),
                 qPrintable(option));
    }
    // Not an option of either program: a word of a description would match like this.
    QVERIFY(!helpShort.contains(QStringLiteral("-b")));

    QByteArray manual;
    QVERIFY(TestUtil::readFile(source + name + QLatin1String(".1"), &manual));
    QString manualOptions;
    const QStringList manualLines = QString::fromUtf8(manual).split(QLatin1Char('\n'));
    // In a manual page the line after .TP is the tag of an entry, so the loop looks back one line
    // and starts at 1. The escaped hyphens become plain ones so that the two patterns can match.
    for (int i = 1; i < manualLines.size(); ++i) {
        if (manualLines.at(i - 1) == QLatin1String(".TP")) {
            manualOptions +=
                QString(manualLines.at(i)).replace(QLatin1String("\\-"), QLatin1String("-"))
                + QLatin1Char('\n');
        }
    }
    // Equality works both ways: an option that the manual lacks fails, and so does one that the
    // manual still has after the program dropped it.
    QCOMPARE(matches(manualOptions, longOption), helpLong);
    QCOMPARE(matches(manualOptions, shortOption), helpShort);

    QByteArray completion;
    QVERIFY(TestUtil::readFile(source + name + QLatin1String(".bash-completion"), &completion));
    const QString script = QString::fromUtf8(completion);
    // The script is split at the line that begins the completion of option names. The cases for
    // the values of options come before it, the list of all long options after it.
    const int words = script.indexOf(QLatin1String("if [[ $cur == -* ]]"));
    QVERIFY(words > 0);
    QCOMPARE(matches(script.mid(words), longOption), helpLong);
    // Every option of a value that the completion knows is an option.
    QString patterns;
    for (const QString &line : script.left(words).split(QLatin1Char('\n'))) {
        // Picks out the case labels, lines that begin with a dash and end with a closing
        // parenthesis.
        if (line.trimmed().startsWith(QLatin1Char('-')) && line.endsWith(QLatin1Char(')'))) {
            patterns += line + QLatin1Char('\n');
        }
    }
    const QSet<QString> completedShort = matches(patterns, shortOption);
    QVERIFY(!completedShort.isEmpty());
    // A subset is enough here, since an option without a value needs no case of its own.
    QVERIFY2(helpShort.contains(completedShort),
             qPrintable(QStringList(completedShort.values()).join(QLatin1Char(' '))));

    QByteArray readme;
    QVERIFY(TestUtil::readFile(QStringLiteral(ZOLVAR_SOURCE_DIR "/README.md"), &readme));
    const QString text = QString::fromUtf8(readme);
    // The program's section runs from its heading to the next one of the same level. Deeper
    // headings have a third # where the space is expected, so they do not end it. The section must
    // not be the last one, or the end is not found.
    const int start = text.indexOf(QLatin1String("\n## ") + name + QLatin1Char('\n'));
    const int end = text.indexOf(QLatin1String("\n## "), start + 1);
    QVERIFY(start > 0 && end > start);
    QString table;
    for (const QString &line : text.mid(start, end - start).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("| `"))) {
            // Takes the first cell of a table row, the one with the option names, so that options
            // in the description are left out.
            table += line.section(QLatin1Char('|'), 1, 1) + QLatin1Char('\n');
        }
    }
    QCOMPARE(matches(table, longOption), helpLong);
    QCOMPARE(matches(table, shortOption), helpShort);

    // zolvar's type names are in --help, the manual's --type paragraph and the README's -t row;
    // the completion asks --list-types itself.
    if (name != QLatin1String("zolvar")) {
        return;
    }
    const QString help = QString::fromUtf8(run.output);
    const QString readmeTypes = text.mid(start, end - start)
                                    .section(QLatin1String("--type NAME"), 1)
                                    .section(QLatin1Char('\n'), 0, 0);
    const QString manualText = QString::fromUtf8(manual);
    // The list of types has to lie within 1600 characters of the first mention of the option. A
    // list that outgrows this window makes names at its end count as missing.
    const QString manualTypes =
        manualText.mid(manualText.indexOf(QLatin1String("\\-\\-type")), 1600);
    QVERIFY(script.contains(QLatin1String("zolvar --list-types")));
    const QStringList types =
        QString::fromUtf8(runProgram(program, {QStringLiteral("--list-types")}).output)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(types.size(), 58);
    for (const QString &type : types) {
        QVERIFY2(help.contains(QLatin1String("  ") + type + QLatin1Char(' ')), qPrintable(type));
        // The backquotes on both sides keep "itf" from being satisfied by "itf14".
        QVERIFY2(readmeTypes.contains(QLatin1Char('`') + type + QLatin1Char('`')),
                 qPrintable(type));
        // A space is needed on both sides, so in the manual's source a type name must not stand at
        // the beginning or the end of a line.
        QVERIFY2(manualTypes.contains(QLatin1Char(' ') + type + QLatin1Char(' ')),
                 qPrintable(type));
    }

    // Each symbology option names, in --help and the manual by their keys and in the README by
    // their names, exactly the types whose descriptors have it; the text's default likewise.
    QStringList keys;
    QStringList names;
    for (auto it = Zolvar::symbologies().begin; it != Zolvar::symbologies().end; ++it) {
        keys << QString::fromLatin1((*it)->key);
        names << QString::fromLatin1((*it)->name);
    }
    // The order is compared too: --list-types has to follow the library's table.
    QCOMPARE(QStringList(types), keys);
    // Goes through the library's table and collects the types for which a test holds, by key for
    // the help and the manual or by name for the README.
    const auto typesWith = [](bool (*has)(const Zolvar::SymbologyDescriptor &), bool byKey) {
        QSet<QString> with;
        for (auto it = Zolvar::symbologies().begin; it != Zolvar::symbologies().end; ++it) {
            if (has(**it)) {
                with.insert(QString::fromLatin1(byKey ? (*it)->key : (*it)->name));
            }
        }
        return with;
    };
    const QStringList helpLines = help.split(QLatin1Char('\n'));
    const QStringList readmeLines = text.mid(start, end - start).split(QLatin1Char('\n'));
    const QString troff = QString(manualText).replace(QLatin1String("\\-"), QLatin1String("-"));
    const QStringList manualParagraphs = troff.split(QLatin1String("\n.TP\n"));
    // Ends an option's paragraph in the help: the next option line, or a line that is not
    // indented. An empty line has no leading space and so ends it too.
    const auto isOptionLine = [](const QString &line) {
        return line.startsWith(QLatin1String("  -")) || line.startsWith(QLatin1String("      --"))
            || !line.startsWith(QLatin1Char(' '));
    };
    struct Flag
    {
        const char *name;
        Zolvar::BarcodeOptions::Option option;
    };
    const Flag flags[] = {
        {"--ecc", Zolvar::BarcodeOptions::ErrorCorrection},
        {"--symbol-size", Zolvar::BarcodeOptions::SymbolSize},
        {"--columns", Zolvar::BarcodeOptions::Columns},
        {"--encodation", Zolvar::BarcodeOptions::Encodation},
        {"--rectangle", Zolvar::BarcodeOptions::Rectangle},
        {"--eci", Zolvar::BarcodeOptions::Eci},
        {"--check", Zolvar::BarcodeOptions::CheckCharacter},
        {"--full-ascii", Zolvar::BarcodeOptions::FullAscii},
        {"--gs1", Zolvar::BarcodeOptions::Gs1},
        {"--text", Zolvar::BarcodeOptions::HumanReadableText},
    };
    for (const Flag &flag : flags) {
        const QString option = QString::fromLatin1(flag.name);
        QSet<QString> withKey;
        QSet<QString> withName;
        for (auto it = Zolvar::symbologies().begin; it != Zolvar::symbologies().end; ++it) {
            if ((*it)->options & flag.option) {
                withKey.insert(QString::fromLatin1((*it)->key));
                withName.insert(QString::fromLatin1((*it)->name));
            }
        }
        // An option that no type has would give an empty set, which a paragraph that names no type
        // would match.
        QVERIFY2(!withKey.isEmpty(), flag.name);
        const QString helpText = paragraph(
            helpLines,
            [&option](const QString &line) {
                return line.startsWith(QLatin1String("      ") + option + QLatin1Char(' '));
            },
            isOptionLine);
        QVERIFY2(!helpText.isEmpty(), flag.name);
        // The text after the six spaces of indentation and the option's own name. Each type has to
        // be named, and no type without the option may be mentioned in the paragraph at all.
        QCOMPARE(wordsIn(helpText.mid(option.size() + 6), keys), withKey);
        QString manualText;
        for (const QString &part : manualParagraphs) {
            // The option has to be followed by a space or end the tag line, so an option whose
            // name merely begins the same way does not match.
            if (part.section(QLatin1Char('\n'), 0, 0).contains(option + QLatin1Char(' '))
                || part.section(QLatin1Char('\n'), 0, 0).endsWith(option)) {
                // The last entry of a section runs on into the next one, since the split is made
                // at .TP alone. Cutting at the next line that begins with .S keeps the types named
                // there out.
                manualText = part.section(QLatin1String("\n.S"), 0, 0);
            }
        }
        QVERIFY2(!manualText.isEmpty(), flag.name);
        QCOMPARE(wordsIn(manualText.section(QLatin1Char('\n'), 1), keys), withKey);
        QString row;
        for (const QString &line : readmeLines) {
            if (line.startsWith(QLatin1String("| `") + option + QLatin1Char('`'))
                || line.startsWith(QLatin1String("| `") + option + QLatin1Char(' '))) {
                // All cells after the one with the option, so that the types may be named in any
                // of them.
                row = line.section(QLatin1Char('|'), 2);
            }
        }
        QVERIFY2(!row.isEmpty(), flag.name);
        QCOMPARE(wordsIn(row, names), withName);
    }
    // Each value that the completion offers is one that a type with the option takes: the
    // --ecc values of a type by that type, those offered without a known type by some type.
    const QRegularExpression offered(
        QStringLiteral("\\n    --encodation\\)\\n *COMPREPLY=\\(\\$\\(compgen -W \"([^\"]*)\"|"
                       "\\n        ([a-z0-9]+|\\*)\\) levels=\"?([^\"; ]*( [^\"; ]+)*)\"? ;;"));
    // The pattern has two alternatives. The first captures the values of --encodation; the second
    // captures a type, or * for any other, and the error correction levels offered for it.
    QRegularExpressionMatchIterator valueLists = offered.globalMatch(script);
    int listed = 0;
    while (valueLists.hasNext()) {
        const QRegularExpressionMatch match = valueLists.next();
        ++listed;
        // The first group is filled by the --encodation alternative alone, so an empty one means a
        // line of levels.
        const bool ecc = match.captured(1).isEmpty();
        const QString typeKey = match.captured(2);
        const QString values = ecc ? match.captured(3) : match.captured(1);
        for (const QString &value : values.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            Zolvar::BarcodeOptions options;
            if (ecc) {
                options.setErrorCorrection(value);
            } else {
                options.setEncodation(value);
            }
            bool taken = false;
            for (auto it = Zolvar::symbologies().begin; it != Zolvar::symbologies().end; ++it) {
                // A level listed under a type has to be valid for that very type. For * and for
                // --encodation it is enough that one type takes the value.
                if (!ecc || typeKey == QLatin1String("*") || typeKey == QLatin1String((*it)->key)) {
                    taken = taken || options.problems((*it)->type).isEmpty();
                }
            }
            QVERIFY2(taken, qPrintable(typeKey + QLatin1Char(' ') + value));
        }
    }
    // Guards the pattern: if the script were laid out in another way, fewer lists would match and
    // their values would go unchecked.
    QCOMPARE(listed, 5); // --encodation; --ecc of QR Code, PDF417, Aztec and any other type

    const auto shown = [](const Zolvar::SymbologyDescriptor &descriptor) {
        return descriptor.text == Zolvar::TextDefault::Shown;
    };
    const QString byDefault = QStringLiteral("shown by default for");
    // The list stands between two fixed phrases of the help. The manual and the README end theirs
    // in other ways, so each of the three has its own cut below.
    const QString textHelp = help.section(byDefault, 1).section(QLatin1String("--no-text"), 0, 0);
    QCOMPARE(wordsIn(textHelp, keys), typesWith(shown, true));
    QCOMPARE(wordsIn(troff.section(byDefault, 1).section(QLatin1String("The last"), 0, 0), keys),
             typesWith(shown, true));
    QCOMPARE(
        wordsIn(text.mid(start, end - start).section(byDefault, 1).section(QLatin1Char(';'), 0, 0),
                names),
        typesWith(shown, false));

    // The figures of the margin and the height, as the library draws the symbols: EAN-13's
    // quiet zones, the natural heights with text, the width of the example's EAN-13.
    const auto natural = [](BarcodeType type, const QString &data, bool withText) {
        std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
        barcode->setData(data);
        BarcodeOptions options;
        options.setHumanReadableText(withText ? BarcodeOptions::ShowText
                                              : BarcodeOptions::HideText);
        barcode->setOptions(options);
        // Drawn at its smallest size, one pixel per module, so that widths, heights and quiet
        // zones can be counted in pixels. The format without alpha lets white be compared as one
        // value.
        return barcode->toImage(barcode->trueMinimumSize()).convertToFormat(QImage::Format_RGB32);
    };
    // Returns the white modules on the left as x and on the right as y. In a row 20 pixels wide
    // whose bars run from 3 to 14, x is 3 and y is 20 - 1 - 14 = 5.
    const auto quietZones = [](const QImage &image) {
        // Along the top row: the bars begin there, the text lies below them.
        int first = 0;
        while (first < image.width() && image.pixel(first, 0) == qRgb(255, 255, 255)) {
            ++first;
        }
        int last = image.width() - 1;
        while (last > first && image.pixel(last, 0) == qRgb(255, 255, 255)) {
            --last;
        }
        return QPoint(first, image.width() - 1 - last);
    };
    const QString ean13 = QStringLiteral("400638133393");
    const QPoint bare = quietZones(natural(EAN13, ean13, false));
    const QImage withText = natural(EAN13, ean13, true);
    const QPoint texted = quietZones(withText);
    const int retailHeight = withText.height();
    // The documents give one figure for EAN-13, UPC-A and UPC-E together, which is right only as
    // long as all three have the same height.
    QCOMPARE(natural(UPCA, QStringLiteral("03600029145"), true).height(), retailHeight);
    QCOMPARE(natural(UPCE, QStringLiteral("0123456"), true).height(), retailHeight);
    // The sentence is built from measured values and then looked for in the documents. A change in
    // the drawing or in the wording fails here until both agree again.
    const QString quiet =
        QStringLiteral("EAN-13's image has %1 modules on the left and %2 on the right, %3 and %4 "
                       "with its text")
            .arg(bare.x())
            .arg(bare.y())
            .arg(texted.x())
            .arg(texted.y());
    const QString heights =
        QStringLiteral("(%1 for EAN-13, UPC-A and UPC-E, %2 for EAN-8, %3 for ITF-14)")
            .arg(retailHeight)
            .arg(natural(EAN8, QStringLiteral("9638507"), true).height())
            .arg(natural(ITF14, QStringLiteral("1540014128876"), true).height());
    // Runs of white space, line breaks included, become single spaces, so the sentences may be
    // wrapped anywhere in the two documents.
    const QString readmeSection = text.mid(start, end - start).simplified();
    const QString manualPlain = QString(troff).simplified();
    for (const QString &figure : {quiet, heights}) {
        QVERIFY2(readmeSection.contains(figure), qPrintable(figure));
        QVERIFY2(manualPlain.contains(figure), qPrintable(figure));
    }
    QVERIFY(help.contains(QStringLiteral("(%1 for ean13)").arg(retailHeight)));
    // The example in the README states the width in modules and in millimetres at 0.33 mm per
    // module, with two decimals. Both come from the image drawn above, so they follow the library.
    QVERIFY(readmeSection.contains(QStringLiteral("-o ean.pdf %1 # %2 modules, %3 mm")
                                       .arg(ean13)
                                       .arg(withText.width())
                                       .arg(withText.width() * 0.33, 0, 'f', 2)));
}

// The guiless form starts a QCoreApplication, so the test needs no display. The include after it
// holds the meta-object code, which has to be compiled in here because the class is declared in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestZolvarTool)
#include "tst_zolvartool.moc"
