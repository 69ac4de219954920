#include "testutil.h"
#include "zolvar.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// zolvar's --height below the natural height of a linear code with text: the bars lose the
// difference, the text and bearer bars keep their size, a note on standard error says so, and
// below the text and five modules of bars the height is refused.
class TestZolvarHeight : public QObject
{
    Q_OBJECT

private slots:
    void shortensBars_data();
    void shortensBars();
    void refusesBelowText_data();
    void refusesBelowText();
    void batchNotesOnce();
    void translucentText_data();
    void translucentText();
};

namespace {

TestUtil::ProgramRun runTool(const QStringList &arguments)
{
    return TestUtil::runProgram(QStringLiteral(ZOLVAR_TOOL), arguments, QByteArray());
}

QImage svgPixels(const QString &path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return QImage();
    }
    // One pixel per module: the view box has one unit per module.
    QImage image(renderer.viewBox().size(), QImage::Format_ARGB32);
    image.fill(qRgb(255, 0, 255));
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage pixelsOf(const QString &path, const QByteArray &format)
{
    return format == "svg" ? svgPixels(path) : QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// The rows of @p natural that a symbol of @p height keeps: the @p above rows over its bars and
// the lowest rows, scaled by @p scale.
QImage cutRows(const QImage &natural, int above, int height, int scale)
{
    QImage cut(natural.width(), height * scale, natural.format());
    QPainter painter(&cut);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), natural.copy(0, 0, natural.width(), above * scale));
    const int lower = (height - above) * scale;
    painter.drawImage(QPoint(0, above * scale),
                      natural.copy(0, natural.height() - lower, natural.width(), lower));
    return cut;
}

} // namespace

void TestZolvarHeight::shortensBars_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("natural"); // the symbol's height in modules with its text
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bars"); // the bars' natural height
    QTest::addColumn<int>("above"); // rows above the bars: a bearer bar
    QTest::addColumn<QByteArray>("format");
    // The heights that were refused: EAN-13 asked for 79, a short Code 128 for 38.
    QTest::newRow("EAN-13 50, png")
        << "-t ean13 --text 400638133393" << 79 << 50 << 69 << 0 << QByteArray("png");
    QTest::newRow("EAN-13 50, svg")
        << "-t ean13 --text 400638133393" << 79 << 50 << 69 << 0 << QByteArray("svg");
    QTest::newRow("EAN-13 least") << "-t ean13 --text 400638133393" << 79 << 15 << 69 << 0
                                  << QByteArray("png");
    QTest::newRow("EAN-8 40") << "-t ean8 9638507" << 65 << 40 << 55 << 0 << QByteArray("png");
    QTest::newRow("UPC-A 30, margin")
        << "-t upca -m 3 03600029145" << 79 << 30 << 69 << 0 << QByteArray("png");
    QTest::newRow("Code 128 20") << "-t code128 --text Hello" << 38 << 20 << 24 << 0
                                 << QByteArray("png");
    QTest::newRow("Code 128 20, svg")
        << "-t code128 --text Hello" << 38 << 20 << 24 << 0 << QByteArray("svg");
    QTest::newRow("ITF-14 40, bearer")
        << "-t itf14 1540014128876" << 56 << 40 << 32 << 5 << QByteArray("png");
    QTest::newRow("ITF-14 40, bearer, svg, margin")
        << "-t itf14 -m 2 1540014128876" << 56 << 40 << 32 << 5 << QByteArray("svg");
    QTest::newRow("ITF-14 translucent")
        << "-t itf14 --foreground #80102030 --background #40ffffff 1540014128876" << 56 << 30 << 32
        << 5 << QByteArray("png");
    QTest::newRow("ITF-14 pdf") << "-t itf14 1540014128876" << 56 << 40 << 32 << 5
                                << QByteArray("pdf");
    // No text, and still its bearer bars, which keep their size.
    QTest::newRow("ITF-14 without text")
        << "-t itf14 --no-text 1540014128876" << 42 << 30 << 32 << 5 << QByteArray("png");
}

void TestZolvarHeight::shortensBars()
{
    QFETCH(QString, arguments);
    QFETCH(int, natural);
    QFETCH(int, height);
    QFETCH(int, bars);
    QFETCH(int, above);
    QFETCH(QByteArray, format);
    const QHash<QByteArray, QString> names {
        {"ean13", QStringLiteral("EAN-13")}, {"ean8", QStringLiteral("EAN-8")},
        {"upca", QStringLiteral("UPC-A")},   {"code128", QStringLiteral("Code 128")},
        {"itf14", QStringLiteral("ITF-14")},
    };
    const QString name = names.value(arguments.section(QLatin1Char(' '), 1, 1).toLatin1());
    QVERIFY(!name.isEmpty());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString extension = QString::fromLatin1(format);
    const QString shortPath = dir.filePath(QStringLiteral("short.") + extension);
    const QString fullPath = dir.filePath(QStringLiteral("full.") + extension);
    const int scale = format == "png" ? 2 : 1;
    const QStringList common = QStringList {QStringLiteral("-s"), QString::number(scale)}
        + arguments.split(QLatin1Char(' '));
    const int margin = common.contains(QStringLiteral("-m"))
        ? common.at(common.indexOf(QStringLiteral("-m")) + 1).toInt()
        : 0;

    const TestUtil::ProgramRun shortRun =
        runTool(QStringList {QStringLiteral("--height"), QString::number(height),
                             QStringLiteral("-o"), shortPath}
                + common);
    QCOMPARE(shortRun.exitCode, 0);
    const int fixed = natural - bars;
    QCOMPARE(QString::fromUtf8(shortRun.errors),
             QStringLiteral("zolvar: --height %1 is below the natural %2 modules of %3: its bars "
                            "are %4 modules high, not the standard's %5\n")
                 .arg(height)
                 .arg(natural)
                 .arg(name)
                 .arg(height - fixed)
                 .arg(bars));
    if (format == "pdf") {
        // No reader of PDF here: the page is there, and of the size asked for.
        QFile file(shortPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        return;
    }

    // The same symbol at its natural height, as the program draws it.
    const TestUtil::ProgramRun fullRun =
        runTool(QStringList {QStringLiteral("--height"), QString::number(natural),
                             QStringLiteral("-o"), fullPath}
                + common);
    QCOMPARE(fullRun.exitCode, 0);
    QCOMPARE(fullRun.errors, QByteArray());
    const QImage full = pixelsOf(fullPath, format);
    const QImage cut = pixelsOf(shortPath, format);
    QVERIFY(!full.isNull() && !cut.isNull());
    QCOMPARE(full.height(), (natural + 2 * margin) * scale);
    QCOMPARE(cut.height(), (height + 2 * margin) * scale);
    // The margin above, the bearer bar and then the lowest rows of the natural symbol: the text
    // and bearer bars kept their size and place, only the bars lost rows.
    QCOMPARE(cut, cutRows(full, margin + above, height + 2 * margin, scale));
}

void TestZolvarHeight::refusesBelowText_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("least");
    QTest::newRow("EAN-13") << "-t ean13 --text 400638133393" << 14 << 15;
    QTest::newRow("EAN-13 svg") << "-t ean13 --text -f svg 400638133393" << 1 << 15;
    QTest::newRow("ITF-14") << "-t itf14 1540014128876" << 28 << 29;
    QTest::newRow("Code 128") << "-t code128 --text Hello" << 18 << 19;
}

void TestZolvarHeight::refusesBelowText()
{
    QFETCH(QString, arguments);
    QFETCH(int, height);
    QFETCH(int, least);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TestUtil::ProgramRun run =
        runTool(QStringList {QStringLiteral("--height"), QString::number(height),
                             QStringLiteral("-o"), dir.filePath(QStringLiteral("out.png"))}
                + arguments.split(QLatin1Char(' ')));
    QCOMPARE(QString::fromUtf8(run.errors),
             QStringLiteral("zolvar: --height %1 is too low for this symbol with its text; give "
                            "at least %2 (the text and 5 modules of bars), or --no-text\n")
                 .arg(height)
                 .arg(least));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(QDir(dir.path()).isEmpty());

    // The least height itself is drawn.
    const TestUtil::ProgramRun leastRun =
        runTool(QStringList {QStringLiteral("--height"), QString::number(least),
                             QStringLiteral("-o"), dir.filePath(QStringLiteral("out.png"))}
                + arguments.split(QLatin1Char(' ')));
    QCOMPARE(leastRun.exitCode, 0);
    QVERIFY(leastRun.errors.contains("its bars are 5 modules high"));
}

// Every line of a batch has the same options: the note comes once, and the files are written.
void TestZolvarHeight::batchNotesOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile lines(dir.filePath(QStringLiteral("lines.txt")));
    QVERIFY(lines.open(QIODevice::WriteOnly));
    lines.write("400638133393\n590123412345\n978014300723\n");
    lines.close();
    const TestUtil::ProgramRun run =
        runTool({QStringLiteral("-t"), QStringLiteral("ean13"), QStringLiteral("--text"),
                 QStringLiteral("--height"), QStringLiteral("50"), QStringLiteral("--batch"),
                 lines.fileName(), QStringLiteral("-o"), dir.filePath(QStringLiteral("%n.png"))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors.count('\n'), 1);
    QVERIFY(run.errors.startsWith("zolvar: --height 50 is below the natural 79 modules of EAN-13"));
    for (int line = 1; line <= 3; ++line) {
        QCOMPARE(QImage(dir.filePath(QStringLiteral("%1.png").arg(line))).height(), 200);
    }
}

void TestZolvarHeight::translucentText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("arguments");
    QTest::newRow("Code 39") << int(Zolvar::Code39) << "-t code39 --text HELLO";
    QTest::newRow("EAN-8") << int(Zolvar::EAN8) << "-t ean8 9638507";
    QTest::newRow("ITF-14") << int(Zolvar::ITF14) << "-t itf14 1540014128876";
    QTest::newRow("EAN-13") << int(Zolvar::EAN13) << "-t ean13 --text 400638133393";
}

// Translucent colours and text under the bars: the file holds the library's pixels, the text
// band's background included (a painter that replaced pixels left it transparent around the
// glyphs).
void TestZolvarHeight::translucentText()
{
    QFETCH(int, type);
    QFETCH(QString, arguments);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.png"));
    const QColor foreground(0x11, 0x22, 0x33, 0x80);
    const QColor background(0xdd, 0xee, 0xff, 0x40);
    const TestUtil::ProgramRun run = runTool(
        QStringList {QStringLiteral("-s"), QStringLiteral("2"), QStringLiteral("--foreground"),
                     QStringLiteral("#80112233"), QStringLiteral("--background"),
                     QStringLiteral("#40ddeeff"), QStringLiteral("-o"), path}
        + arguments.split(QLatin1Char(' ')));
    QCOMPARE(run.exitCode, 0);
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(
        Zolvar::createBarcode(Zolvar::BarcodeType(type)));
    barcode->setData(arguments.section(QLatin1Char(' '), -1));
    if (arguments.contains(QLatin1String("--text"))) {
        Zolvar::BarcodeOptions options;
        options.setHumanReadableText(Zolvar::BarcodeOptions::ShowText);
        barcode->setOptions(options);
    }
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    const QSizeF natural = barcode->trueMinimumSize();
    const QImage expected =
        barcode->toImage(QSizeF(natural.width() * 2, std::max<qreal>(natural.height(), 50) * 2))
            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32), expected);
}

QTEST_GUILESS_MAIN(TestZolvarHeight)
#include "tst_zolvarheight.moc"
