// zolvar-scan as users run it: the built program over a table of files made here (codes of every
// symbology drawn by the library, in PNG, grey, colour and JPEG, turned, light on dark, several
// at once, a video clip) and of bad input, checking standard output (also --json parsed back),
// standard error and the exit status. Its argument parser, called in-process, has a table too.
#include "scanarguments.h"
#include "testutil.h"
#include "videoclip.h"

#include <zolvar.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>
#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

// How a row's expected output lines are compared with the program's.
enum Match {
    Exactly = -1, // the same lines, in any order
    Contains = -2, // every expected line is there
    // N >= 0: N lines, each one of the expected lines
};

// The program with @p inputFile (or nothing) on its standard input.
TestUtil::ProgramRun runTool(const QStringList &arguments, const QString &inputFile)
{
    QByteArray input;
    if (!inputFile.isEmpty()) {
        QFile file(inputFile);
        if (file.open(QIODevice::ReadOnly)) {
            input = file.readAll();
        }
    }
    return TestUtil::runProgram(QStringLiteral(ZOLVAR_SCAN_TOOL), arguments, input);
}

QStringList lines(const QByteArray &bytes)
{
    QStringList result = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty()) {
        result.removeLast();
    }
    return result;
}

// "FILE@{LOW-HIGH}: REST" in an expected line matches a video line whose time lies in
// [LOW, HIGH) seconds: when the code was shown, give or take the frames dropped while decoding.
bool lineMatches(const QString &expected, const QString &actual)
{
    const int open = expected.indexOf(QLatin1String("@{"));
    if (open < 0) {
        return expected == actual;
    }
    const int close = expected.indexOf(QLatin1Char('}'), open);
    const QStringList range = expected.mid(open + 2, close - open - 2).split(QLatin1Char('-'));
    const QString prefix = expected.left(open + 1);
    const QString suffix = expected.mid(close + 1);
    if (!actual.startsWith(prefix) || !actual.endsWith(suffix)) {
        return false;
    }
    bool ok = false;
    const double time =
        actual.mid(prefix.size(), actual.size() - prefix.size() - suffix.size()).toDouble(&ok);
    return ok && time >= range.value(0).toDouble() && time < range.value(1).toDouble();
}

// A --json line in the plain line form, after checking its fields.
QString fromJson(const QString &line, QString *problem)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(line.toUtf8(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        *problem = error.errorString() + QLatin1String(": ") + line;
        return QString();
    }
    const QJsonObject rect = object.value(QLatin1String("rect")).toObject();
    if (rect.value(QLatin1String("width")).toInt() <= 0
        || rect.value(QLatin1String("height")).toInt() <= 0
        || rect.value(QLatin1String("x")).toInt(-1) < 0
        || rect.value(QLatin1String("y")).toInt(-1) < 0) {
        *problem = QStringLiteral("no rectangle: ") + line;
    }
    if (object.contains(QLatin1String("text")) == object.contains(QLatin1String("bytes"))) {
        *problem = QStringLiteral("not exactly one of text and bytes: ") + line;
    }
    const QString content = object.contains(QLatin1String("text"))
        ? object.value(QLatin1String("text")).toString()
        : QString::fromLatin1(
            QByteArray::fromBase64(object.value(QLatin1String("bytes")).toString().toLatin1()));
    QString file = object.value(QLatin1String("file")).toString();
    if (object.contains(QLatin1String("time"))) {
        file += QLatin1Char('@')
            + QString::number(object.value(QLatin1String("time")).toDouble(), 'f', 3);
    }
    return file + QLatin1String(": ") + object.value(QLatin1String("format")).toString()
        + QLatin1String(": ") + content;
}

QImage code(BarcodeType type, const QString &text, int scale = 3)
{
    return VideoClip::code(type, text, scale);
}

// @p codes on white with room around each, side by side.
QImage onWhite(const QList<QImage> &codes, QImage::Format format = QImage::Format_RGB32)
{
    int width = 40, height = 0;
    for (const QImage &image : codes) {
        width += image.width() + 60;
        height = std::max(height, image.height());
    }
    QImage picture(width, height + 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int x = 40;
    for (const QImage &image : codes) {
        painter.drawImage(x, 40, image);
        x += image.width() + 60;
    }
    painter.end();
    return picture.convertToFormat(format);
}

QImage coloured(BarcodeType type, const QString &text, const QColor &foreground,
                const QColor &background, int scale)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    barcode->setData(text);
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    const QImage image = barcode->toImage(barcode->trueMinimumSize() * scale);
    QImage picture(image.size() + QSize(80, 80), QImage::Format_RGB32);
    picture.fill(background);
    QPainter(&picture).drawImage(40, 40, image);
    return picture;
}

} // namespace

class TestScanTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void run_data();
    void run();
    void errorLines_data();
    void errorLines();
    void arguments_data();
    void arguments();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void save(const QString &name, const QImage &image, const char *format = nullptr,
              int quality = -1);

    QTemporaryDir m_dir;
};

void TestScanTool::save(const QString &name, const QImage &image, const char *format, int quality)
{
    QVERIFY2(image.save(path(name), format, quality), qPrintable(name));
}

void TestScanTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    save(QStringLiteral("qrcode.png"), onWhite({code(QRCode, QStringLiteral("QR TEXT"))}));
    save(QStringLiteral("datamatrix.png"), onWhite({code(DataMatrix, QStringLiteral("DM TEXT"))}));
    save(QStringLiteral("aztec.png"), onWhite({code(Aztec, QStringLiteral("AZTEC TEXT"))}));
    save(QStringLiteral("code39.png"), onWhite({code(Code39, QStringLiteral("CODE39"))}));
    save(QStringLiteral("code93.png"), onWhite({code(Code93, QStringLiteral("CODE93"))}));
    save(QStringLiteral("code128.png"), onWhite({code(Code128, QStringLiteral("Code 128"))}));
    save(QStringLiteral("pdf417.png"), onWhite({code(PDF417, QStringLiteral("PDF TEXT"))}));
    save(QStringLiteral("ean13.png"), onWhite({code(EAN13, QStringLiteral("4006381333931"))}));
    // Red on dark blue, as the gallery draws it.
    save(QStringLiteral("dark.png"),
         coloured(QRCode, QStringLiteral("LIGHT ON DARK"), Qt::red, Qt::darkBlue, 4));
    save(QStringLiteral("colour.png"),
         coloured(Aztec, QStringLiteral("DARK BLUE ON YELLOW"), Qt::darkBlue, Qt::yellow, 3));
    save(QStringLiteral("rotated.png"),
         onWhite({code(Code128, QStringLiteral("TURNED"))}).transformed(QTransform().rotate(90)));
    save(QStringLiteral("grey.png"),
         onWhite({code(DataMatrix, QStringLiteral("GREY"))}, QImage::Format_Grayscale8));
    save(QStringLiteral("photo.jpg"), onWhite({code(QRCode, QStringLiteral("JPEG"), 4)}), "JPG",
         75);
    save(QStringLiteral("several.png"),
         onWhite({code(QRCode, QStringLiteral("FIRST")), code(PDF417, QStringLiteral("SECOND")),
                  code(Code128, QStringLiteral("THIRD"))}));
    // ZXing 1.4 once ended the program on the same linear code twice (its results compared).
    save(QStringLiteral("twice.png"),
         onWhite({code(Code128, QStringLiteral("TWICE")), code(Code128, QStringLiteral("TWICE"))}));
    std::unique_ptr<AbstractBarcode> binary(createBarcode(QRCode));
    binary->setData(QByteArray("\x00\x01\x80\xff\xfe binary", 12));
    save(QStringLiteral("binary.png"), onWhite({binary->toImage(binary->trueMinimumSize() * 3)}));
    QImage blank(320, 240, QImage::Format_RGB32);
    blank.fill(Qt::white);
    save(QStringLiteral("blank.png"), blank);

    // Bad input.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("directory")));
    QFile text(path(QStringLiteral("text.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("This is text, whatever the name says.\n");
    text.close();
    QFile empty(path(QStringLiteral("empty.png")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile png(path(QStringLiteral("qrcode.png")));
    QVERIFY(png.open(QIODevice::ReadOnly));
    QFile truncated(path(QStringLiteral("truncated.png")));
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    truncated.write(png.read(png.size() / 2));
    truncated.close();

    // Ten frames a second: blank for 1 s, a QR code for 2 s (moving), blank for 1 s, a Code 128
    // for 2 s, blank for 0.5 s.
    const QImage qr = code(QRCode, QStringLiteral("VIDEO ONE"), 5);
    const QImage linear = code(Code128, QStringLiteral("VIDEO TWO"), 3);
    const QString failure = VideoClip::write(path(QStringLiteral("clip.webm")),
                                             {{10, {}, {}},
                                              {10, qr, {60, 60}},
                                              {10, qr, {360, 140}},
                                              {10, {}, {}},
                                              {20, linear, {60, 120}},
                                              {5, {}, {}}});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QFile whole(path(QStringLiteral("clip.webm")));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // Red on dark blue filling the picture, after half a second of white: found on every frame,
    // so reported once.
    QImage darkFrame(640, 360, QImage::Format_RGB32);
    darkFrame.fill(Qt::darkBlue);
    QPainter(&darkFrame)
        .drawImage(200, 60,
                   coloured(QRCode, QStringLiteral("DARK VIDEO"), Qt::red, Qt::darkBlue, 5));
    const QString darkFailure =
        VideoClip::write(path(QStringLiteral("dark.webm")), {{5, {}, {}}, {20, darkFrame, {0, 0}}});
    QVERIFY2(darkFailure.isEmpty(), qPrintable(darkFailure));

    // A clip cut short within its header.
    QFile cut(path(QStringLiteral("cut.webm")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(300));
    cut.close();
}

void TestScanTool::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input"); // a file name for standard input, or none
    QTest::addColumn<bool>("json");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<int>("match");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<int>("exitCode");

    const QString d = m_dir.path() + QLatin1Char('/');
    const auto found = [&](const QString &file, const char *format, const QString &text) {
        return d + file + QLatin1String(": ") + QLatin1String(format) + QLatin1String(": ") + text;
    };
    const auto error = [&](const QString &file, const QString &reason) {
        return QStringLiteral("zolvar-scan: ") + file + QLatin1String(": ") + reason;
    };
    const QString tryHelp = QStringLiteral("Try 'zolvar-scan --help' for more information.");
    const QStringList none;

    struct Symbol
    {
        const char *file;
        const char *format;
        const char *text;
    };
    const Symbol symbols[] = {
        {"qrcode.png", "QRCode", "QR TEXT"},     {"datamatrix.png", "DataMatrix", "DM TEXT"},
        {"aztec.png", "Aztec", "AZTEC TEXT"},    {"code39.png", "Code39", "CODE39"},
        {"code93.png", "Code93", "CODE93"},      {"code128.png", "Code128", "Code 128"},
        {"pdf417.png", "PDF417", "PDF TEXT"},    {"ean13.png", "EAN13", "4006381333931"},
        {"dark.png", "QRCode", "LIGHT ON DARK"}, {"colour.png", "Aztec", "DARK BLUE ON YELLOW"},
        {"rotated.png", "Code128", "TURNED"},    {"grey.png", "DataMatrix", "GREY"},
        {"photo.jpg", "QRCode", "JPEG"},
    };
    for (const Symbol &symbol : symbols) {
        const QString file = QLatin1String(symbol.file);
        QTest::newRow(symbol.file)
            << QStringList {d + file} << QString() << false
            << QStringList {found(file, symbol.format, QLatin1String(symbol.text))} << int(Exactly)
            << none << 0;
    }

    const QString several = d + QLatin1String("several.png");
    const QStringList all = {
        found(QStringLiteral("several.png"), "QRCode", QStringLiteral("FIRST")),
        found(QStringLiteral("several.png"), "PDF417", QStringLiteral("SECOND")),
        found(QStringLiteral("several.png"), "Code128", QStringLiteral("THIRD"))};
    QTest::newRow("several codes")
        << QStringList {several} << QString() << false << all << int(Exactly) << none << 0;
    QTest::newRow("the same code twice")
        << QStringList {d + QLatin1String("twice.png")} << QString() << false
        << QStringList(
               QVector<QString>(
                   2, found(QStringLiteral("twice.png"), "Code128", QStringLiteral("TWICE")))
                   .toList())
        << int(Exactly) << none << 0;
    QTest::newRow("several codes, json") << QStringList {QStringLiteral("--json"), several}
                                         << QString() << true << all << int(Exactly) << none << 0;
    // Binary content travels as base64 bytes (turned back into Latin-1 text here to compare).
    QTest::newRow("binary content, json")
        << QStringList {QStringLiteral("--json"), d + QLatin1String("binary.png")} << QString()
        << true
        << QStringList {found(QStringLiteral("binary.png"), "QRCode",
                              QString::fromLatin1(QByteArray("\x00\x01\x80\xff\xfe binary", 12)))}
        << int(Exactly) << none << 0;
    QTest::newRow("--first") << QStringList {QStringLiteral("--first"), several} << QString()
                             << false << all << 1 << none << 0;
    QTest::newRow("--formats=LIST, any case")
        << QStringList {QStringLiteral("--formats=qrcode,CODE128"), several} << QString() << false
        << QStringList {all[0], all[2]} << int(Exactly) << none << 0;
    QTest::newRow("--formats LIST, none there")
        << QStringList {QStringLiteral("--formats"), QStringLiteral("Aztec,ean13"), several}
        << QString() << false << none << int(Exactly) << none << 1;
    QTest::newRow("--raw") << QStringList {QStringLiteral("--raw"), several} << QString() << false
                           << QStringList {QStringLiteral("FIRST"), QStringLiteral("SECOND"),
                                           QStringLiteral("THIRD")}
                           << int(Exactly) << none << 0;
    QTest::newRow("standard input")
        << QStringList {QStringLiteral("-")} << d + QLatin1String("qrcode.png") << false
        << QStringList {QStringLiteral("-: QRCode: QR TEXT")} << int(Exactly) << none << 0;
    QTest::newRow("no code") << QStringList {d + QLatin1String("blank.png")} << QString() << false
                             << none << int(Exactly) << none << 1;
    QTest::newRow("one file without a code")
        << QStringList {d + QLatin1String("qrcode.png"), d + QLatin1String("blank.png")}
        << QString() << false
        << QStringList {found(QStringLiteral("qrcode.png"), "QRCode", QStringLiteral("QR TEXT"))}
        << int(Exactly) << none << 1;

    // The clip: each code once, at a time while it was shown.
    const QString clip = d + QLatin1String("clip.webm");
    const QStringList video = {clip + QLatin1String("@{1-3}: QRCode: VIDEO ONE"),
                               clip + QLatin1String("@{4-6}: Code128: VIDEO TWO")};
    QTest::newRow("video") << QStringList {clip} << QString() << false << video << int(Exactly)
                           << none << 0;
    QTest::newRow("video, json") << QStringList {QStringLiteral("--json"), clip} << QString()
                                 << true << video << int(Exactly) << none << 0;
    QTest::newRow("video, light on dark")
        << QStringList {d + QLatin1String("dark.webm")} << QString() << false
        << QStringList {d + QLatin1String("dark.webm@{0.5-2.5}: QRCode: DARK VIDEO")}
        << int(Exactly) << none << 0;
    QTest::newRow("video, --first") << QStringList {QStringLiteral("--first"), clip} << QString()
                                    << false << QStringList {video[0]} << int(Exactly) << none << 0;
    QTest::newRow("video, --formats")
        << QStringList {QStringLiteral("--formats=code128"), clip} << QString() << false
        << QStringList {video[1]} << int(Exactly) << none << 0;

    // Bad input: a line naming the file and the reason, status 2, the other files still read.
    const QString missing = d + QLatin1String("missing.png");
    QTest::newRow("missing file") << QStringList {missing} << QString() << false << none
                                  << int(Exactly)
                                  << QStringList {error(missing, QStringLiteral("no such file"))}
                                  << 2;
    QTest::newRow("missing file among good ones")
        << QStringList {missing, d + QLatin1String("qrcode.png")} << QString() << false
        << QStringList {found(QStringLiteral("qrcode.png"), "QRCode", QStringLiteral("QR TEXT"))}
        << int(Exactly) << QStringList {error(missing, QStringLiteral("no such file"))} << 2;
    QTest::newRow("text file") << QStringList {d + QLatin1String("text.png")} << QString() << false
                               << none << int(Exactly)
                               << QStringList {error(d + QLatin1String("text.png"),
                                                     QStringLiteral("not an image or a video"))}
                               << 2;
    QTest::newRow("truncated PNG")
        << QStringList {d + QLatin1String("truncated.png")} << QString() << false << none
        << int(Exactly)
        << QStringList {error(d + QLatin1String("truncated.png"),
                              QStringLiteral("cannot read the image: Unable to read image data"))}
        << 2;
    QTest::newRow("video cut short")
        << QStringList {d + QLatin1String("cut.webm")} << QString() << false << none << int(Exactly)
        << QStringList {error(d + QLatin1String("cut.webm"),
                              QStringLiteral("cannot play the video: not a playable video"))}
        << 2;
    QTest::newRow("empty file") << QStringList {d + QLatin1String("empty.png")} << QString()
                                << false << none << int(Exactly)
                                << QStringList {error(d + QLatin1String("empty.png"),
                                                      QStringLiteral("empty file"))}
                                << 2;
    QTest::newRow("empty standard input")
        << QStringList {QStringLiteral("-")} << QString() << false << none << int(Exactly)
        << QStringList {error(QStringLiteral("-"), QStringLiteral("empty input"))} << 2;
    QTest::newRow("text on standard input")
        << QStringList {QStringLiteral("-")} << d + QLatin1String("text.png") << false << none
        << int(Exactly)
        << QStringList {error(QStringLiteral("-"),
                              QStringLiteral("cannot read the image: Unsupported image format"))}
        << 2;
    QTest::newRow("directory") << QStringList {d + QLatin1String("directory")} << QString() << false
                               << none << int(Exactly)
                               << QStringList {error(d + QLatin1String("directory"),
                                                     QStringLiteral("is a directory"))}
                               << 2;

    // The command line.
    QTest::newRow("--help") << QStringList {QStringLiteral("--help")} << QString() << false
                            << QStringList {QStringLiteral("Usage: zolvar-scan [OPTIONS] FILE...")}
                            << int(Contains) << none << 0;
    QTest::newRow("-h") << QStringList {QStringLiteral("-h"), missing} << QString() << false
                        << QStringList {QStringLiteral("Usage: zolvar-scan [OPTIONS] FILE...")}
                        << int(Contains) << none << 0;
    QTest::newRow("--version") << QStringList {QStringLiteral("--version")} << QString() << false
                               << QStringList {QStringLiteral("zolvar-scan " ZOLVAR_VERSION_STRING)}
                               << int(Exactly) << none << 0;
    QTest::newRow("no file") << QStringList() << QString() << false << none << int(Exactly)
                             << QStringList {QStringLiteral("zolvar-scan: no FILE given"), tryHelp}
                             << 2;
    QTest::newRow("unknown option")
        << QStringList {QStringLiteral("--bogus"), several} << QString() << false << none
        << int(Exactly)
        << QStringList {QStringLiteral("zolvar-scan: Unknown option 'bogus'."), tryHelp} << 2;
    QTest::newRow("unknown format")
        << QStringList {QStringLiteral("--formats=qrcode,nope"), several} << QString() << false
        << none << int(Exactly)
        << QStringList {QStringLiteral("zolvar-scan: unknown format 'nope'"), tryHelp} << 2;
    QTest::newRow("--formats without a value")
        << QStringList {several, QStringLiteral("--formats")} << QString() << false << none
        << int(Exactly)
        << QStringList {QStringLiteral("zolvar-scan: Missing value after '--formats'."), tryHelp}
        << 2;
    QTest::newRow("--raw with --json")
        << QStringList {QStringLiteral("--raw"), QStringLiteral("--json"), several} << QString()
        << false << none << int(Exactly)
        << QStringList {QStringLiteral("zolvar-scan: --raw and --json cannot be used together"),
                        tryHelp}
        << 2;
}

void TestScanTool::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(bool, json);
    QFETCH(QStringList, output);
    QFETCH(int, match);
    QFETCH(QStringList, errors);
    QFETCH(int, exitCode);

    const TestUtil::ProgramRun run = runTool(arguments, input);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QStringList actual = lines(run.output);
    if (json) {
        for (QString &line : actual) {
            QString problem;
            line = fromJson(line, &problem);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }
    const QString shown = actual.join(QLatin1Char('\n'));
    const auto expected = [&](const QString &line) {
        return std::any_of(output.begin(), output.end(),
                           [&](const QString &want) { return lineMatches(want, line); });
    };
    const auto present = [&](const QString &want) {
        return std::any_of(actual.begin(), actual.end(),
                           [&](const QString &line) { return lineMatches(want, line); });
    };
    if (match == Contains) {
        QVERIFY2(std::all_of(output.begin(), output.end(), present), qPrintable(shown));
    } else {
        QVERIFY2(std::all_of(actual.begin(), actual.end(), expected), qPrintable(shown));
        QCOMPARE(actual.size(), match == Exactly ? output.size() : match);
        if (match == Exactly) {
            QVERIFY2(std::all_of(output.begin(), output.end(), present), qPrintable(shown));
        }
    }
    QCOMPARE(lines(run.errors), errors);
    QCOMPARE(run.exitCode, exitCode);
}

// The parser as a fuzz target calls it: never exiting, every outcome a defined value.
void TestScanTool::arguments_data()
{
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("formats");
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("output");

    using A = ScanTool::Arguments;
    const QString p = QStringLiteral("zolvar-scan");
    QTest::newRow("empty") << QStringList() << int(A::UsageError) << QStringList() << 0 << false
                           << int(A::Lines);
    QTest::newRow("files") << QStringList {p, QStringLiteral("a.png"), QStringLiteral("-")}
                           << int(A::Scan)
                           << QStringList {QStringLiteral("a.png"), QStringLiteral("-")} << 0
                           << false << int(A::Lines);
    QTest::newRow("--formats=") << QStringList {p, QStringLiteral("--formats=QRCODE, ean13"),
                                                QStringLiteral("a")}
                                << int(A::Scan) << QStringList {QStringLiteral("a")}
                                << int(Format::QRCode | Format::EAN13) << false << int(A::Lines);
    QTest::newRow("--formats twice")
        << QStringList {p, QStringLiteral("--formats"), QStringLiteral("aztec"),
                        QStringLiteral("--formats=upce"), QStringLiteral("a")}
        << int(A::Scan) << QStringList {QStringLiteral("a")} << int(Format::Aztec | Format::UPCE)
        << false << int(A::Lines);
    QTest::newRow("NoFormat is no symbology")
        << QStringList {p, QStringLiteral("--formats=NoFormat"), QStringLiteral("a")}
        << int(A::UsageError) << QStringList() << 0 << false << int(A::Lines);
    QTest::newRow("empty name") << QStringList {p, QStringLiteral("--formats=qrcode,"),
                                                QStringLiteral("a")}
                                << int(A::UsageError) << QStringList() << 0 << false
                                << int(A::Lines);
    QTest::newRow("--first --json")
        << QStringList {p, QStringLiteral("--first"), QStringLiteral("--json"), QStringLiteral("a")}
        << int(A::Scan) << QStringList {QStringLiteral("a")} << 0 << true << int(A::Json);
    QTest::newRow("-- ends the options")
        << QStringList {p, QStringLiteral("--raw"), QStringLiteral("--"), QStringLiteral("--json")}
        << int(A::Scan) << QStringList {QStringLiteral("--json")} << 0 << false << int(A::Raw);
    QTest::newRow("--version") << QStringList {p, QStringLiteral("--version"),
                                               QStringLiteral("--bogus-later")}
                               << int(A::UsageError) << QStringList() << 0 << false
                               << int(A::Lines);
    QTest::newRow("--help first") << QStringList {p, QStringLiteral("--version"),
                                                  QStringLiteral("--help")}
                                  << int(A::Help) << QStringList() << 0 << false << int(A::Lines);
    QTest::newRow("value on a flag")
        << QStringList {p, QStringLiteral("--first=yes"), QStringLiteral("a")} << int(A::UsageError)
        << QStringList() << 0 << false << int(A::Lines);
}

void TestScanTool::arguments()
{
    QFETCH(QStringList, line);
    QFETCH(int, action);
    QFETCH(QStringList, files);
    QFETCH(int, formats);
    QFETCH(bool, first);
    QFETCH(int, output);

    const ScanTool::Arguments arguments = ScanTool::parseArguments(line);
    QCOMPARE(int(arguments.action), action);
    QCOMPARE(arguments.error.isEmpty(), action != ScanTool::Arguments::UsageError);
    if (action == ScanTool::Arguments::Scan) {
        QCOMPARE(arguments.files, files);
        QCOMPARE(int(arguments.formats), formats);
        QCOMPARE(arguments.first, first);
        QCOMPARE(int(arguments.output), output);
    }
}

// Found by fuzz_scantool_arguments: errors quote what was given, and a newline in it made the
// usage error two lines. Control characters are shown as escapes.
void TestScanTool::errorLines_data()
{
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<QString>("error");
    const QString p = QStringLiteral("zolvar-scan");
    QTest::newRow("unknown format")
        << QStringList {p, QStringLiteral("--formats=qr\ncode"), QStringLiteral("a")}
        << QStringLiteral("unknown format 'qr\\ncode'");
    QTest::newRow("unknown option")
        << QStringList {p, QStringLiteral("--j\tx\x1b"), QStringLiteral("a")}
        << QStringLiteral("Unknown option 'j\\tx\\x1b'.");
}

void TestScanTool::errorLines()
{
    QFETCH(QStringList, line);
    QFETCH(QString, error);
    const ScanTool::Arguments arguments = ScanTool::parseArguments(line);
    QCOMPARE(int(arguments.action), int(ScanTool::Arguments::UsageError));
    QCOMPARE(arguments.error, error);
}

QTEST_GUILESS_MAIN(TestScanTool)

#include "tst_scantool.moc"
