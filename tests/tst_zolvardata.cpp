// The data that zolvar is given reaches the symbol whole: every byte of standard input or of
// --input, read back from the written image by ZXing.
#include "testutil.h"

#include <imagescan.h>
#include <zolvar.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

using namespace Zolvar;

class TestZolvarData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void nulIsData_data();
    void nulIsData();
    void textIntoAFile_data();
    void textIntoAFile();
    void fifo_data();
    void fifo();
    void batchNames_data();
    void batchNames();
    void messagesShowNoReordering_data();
    void messagesShowNoReordering();
    void byteOrderMarkInOutputName_data();
    void byteOrderMarkInOutputName();
    void pdfPageHoldsTheSymbol_data();
    void pdfPageHoldsTheSymbol();
    void moduleSizeNote_data();
    void moduleSizeNote();
    void batchMemoryBound();
    void fontFileBounds_data();
    void fontFileBounds();

private:
    QTemporaryDir m_dir;
};

void TestZolvarData::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestZolvarData::nulIsData_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("scanOptions");
    for (const char *type : {"qrcode", "datamatrix", "aztec", "pdf417", "code128", "code93"}) {
        QTest::newRow(type) << QString::fromLatin1(type) << QStringList() << 0;
    }
    QTest::newRow("code39 full ASCII")
        << QStringLiteral("code39") << QStringList {QStringLiteral("--full-ascii")}
        << int(ImageScanOption::Code39Extended);
}

// A NUL in the middle of text is data, from standard input and from a file alike; a Code 39
// without full ASCII cannot hold it and says so.
void TestZolvarData::nulIsData()
{
    QFETCH(QString, type);
    QFETCH(QStringList, options);
    QFETCH(int, scanOptions);
    const QByteArray data("AB\0CD\0", 6);
    const QString input = m_dir.filePath(type + QStringLiteral(".txt"));
    {
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), qint64(data.size()));
    }
    for (const bool fromFile : {false, true}) {
        const QString output = m_dir.filePath(
            type + (fromFile ? QStringLiteral("-file.png") : QStringLiteral(".png")));
        QStringList arguments {QStringLiteral("-t"), type, QStringLiteral("-o"), output};
        arguments += options;
        if (fromFile) {
            arguments << QStringLiteral("-i") << input;
        }
        const TestUtil::ProgramRun run = TestUtil::runProgram(
            QStringLiteral(ZOLVAR_TOOL), arguments, fromFile ? QByteArray() : data);
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        const QVector<ScanResult> results =
            scanImage(QImage(output), {}, ImageScanOptions(scanOptions));
        QCOMPARE(results.size(), 1);
        const ScanResult &result = results.first();
        QCOMPARE(result.hasBinaryData() ? result.binaryData() : result.text().toUtf8(), data);
    }
    if (type == QLatin1String("code39")) {
        const TestUtil::ProgramRun plain =
            TestUtil::runProgram(QStringLiteral(ZOLVAR_TOOL),
                                 {QStringLiteral("-t"), type, QStringLiteral("-o"),
                                  m_dir.filePath(QStringLiteral("x.png"))},
                                 data);
        QCOMPARE(plain.exitCode, 1);
        QVERIFY2(plain.errors.contains("'\\x00' (character 3)"), plain.errors.constData());
    }
}

void TestZolvarData::textIntoAFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("note");
    // "$0" is the program, "$1" the file.
    QTest::newRow("redirected into a file") << QStringLiteral("\"$0\" hello > \"$1\"") << true;
    QTest::newRow("txt asked for") << QStringLiteral("\"$0\" -f txt hello > \"$1\"") << false;
    QTest::newRow("a pipe") << QStringLiteral("\"$0\" hello | cat > \"$1\"") << false;
    QTest::newRow("an image asked for") << QStringLiteral("\"$0\" -f png hello > \"$1\"") << false;
}

// Terminal text written into a file without --format or --output is what the program was told,
// and it says so: the name after > is the shell's, not the program's.
void TestZolvarData::textIntoAFile()
{
    QFETCH(QString, command);
    QFETCH(bool, note);
    const QString file = m_dir.filePath(QStringLiteral("code.png"));
    QFile::remove(file);
    const TestUtil::ProgramRun run =
        TestUtil::runProgram(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), command, QStringLiteral(ZOLVAR_TOOL), file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors,
             note ? QByteArray("zolvar: wrote txt, terminal text, to standard output; give "
                               "--format png (or svg, pdf, ...) for an image, or --output FILE\n")
                  : QByteArray());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Terminal text starts with its colours, a PNG with its signature.
    QCOMPARE(written.read(1) == "\x1b", !command.contains(QLatin1String("png")));
}

void TestZolvarData::fifo_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // the FIFO's path follows
    QTest::addColumn<QByteArray>("noReader");
    QTest::newRow("zolvar") << QStringLiteral(ZOLVAR_TOOL)
                            << QStringList {QStringLiteral("-f"), QStringLiteral("png"),
                                            QStringLiteral("-o")}
                            << QByteArray("no process reads from the FIFO\n");
    QTest::newRow("zolvar-datamatrix")
        << QStringLiteral(ZOLVAR_DATAMATRIX_TOOL)
        << QStringList {QStringLiteral("-s"), QStringLiteral("100"), QStringLiteral("-o")}
        << QByteArray("writing failed: no process reads from the FIFO\n");
}

// A FIFO that no process reads fails at once instead of waiting for a reader; one that a process
// reads gets the image.
void TestZolvarData::fifo()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, noReader);
    const QString path = m_dir.filePath(QStringLiteral("fifo-") + QFileInfo(program).fileName());
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    arguments << path << QStringLiteral("hello");

    const TestUtil::ProgramRun alone = TestUtil::runProgram(program, arguments);
    QCOMPARE(alone.exitCode, 1);
    // zolvar-datamatrix reports on standard output.
    const QByteArray report = alone.errors + alone.output;
    QVERIFY2(report.endsWith(noReader), report.constData());

    QProcess reader;
    reader.start(QStringLiteral("cat"), {path});
    QVERIFY(reader.waitForStarted());
    const TestUtil::ProgramRun read = TestUtil::runProgram(program, arguments);
    QVERIFY(reader.waitForFinished());
    QCOMPARE(read.exitCode, 0);
    QVERIFY(reader.readAllStandardOutput().startsWith("\x89PNG"));
}

void TestZolvarData::batchNames_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("names"); // empty: the pattern is refused
    const QByteArray twelve = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n";
    QTest::newRow("padded to four")
        << QStringLiteral("label-%04n.png") << QByteArray("a\nb\n")
        << QStringList {QStringLiteral("label-0001.png"), QStringLiteral("label-0002.png")};
    QTest::newRow("padded to one, numbers longer")
        << QStringLiteral("%01n.png") << twelve
        << QStringList {
               QStringLiteral("1.png"),  QStringLiteral("10.png"), QStringLiteral("11.png"),
               QStringLiteral("12.png"), QStringLiteral("2.png"),  QStringLiteral("3.png"),
               QStringLiteral("4.png"),  QStringLiteral("5.png"),  QStringLiteral("6.png"),
               QStringLiteral("7.png"),  QStringLiteral("8.png"),  QStringLiteral("9.png")};
    QTest::newRow("a percent sign before n") << QStringLiteral("%%n-%n.png") << QByteArray("a\n")
                                             << QStringList {QStringLiteral("%n-1.png")};
    // A name that begins with '-' would be an option to the next command handed it.
    QTest::newRow("data beginning with a dash")
        << QStringLiteral("%s.png") << QByteArray("-rf\n--help\n")
        << QStringList {QStringLiteral("_-help.png"), QStringLiteral("_rf.png")};
    QTest::newRow("width of two digits")
        << QStringLiteral("%010n.png") << QByteArray("a\n") << QStringList();
    QTest::newRow("width 0") << QStringLiteral("%00n.png") << QByteArray("a\n") << QStringList();
    QTest::newRow("padded data") << QStringLiteral("%04s.png") << QByteArray("a\n")
                                 << QStringList();
}

// The output names of --batch: padded line numbers, and data that cannot make a name taken for
// an option.
void TestZolvarData::batchNames()
{
    QFETCH(QString, pattern);
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TestUtil::ProgramRun run = TestUtil::runProgram(
        QStringLiteral(ZOLVAR_TOOL),
        {QStringLiteral("-t"), QStringLiteral("code128"), QStringLiteral("--batch"),
         QStringLiteral("-"), QStringLiteral("-o"), dir.filePath(pattern)},
        lines);
    const QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.contains("a pattern takes %n (the line number), %0Wn"),
                 run.errors.constData());
        QCOMPARE(written, QStringList());
        return;
    }
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(written, names);
}

void TestZolvarData::messagesShowNoReordering_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line separator") << QStringLiteral("\u2028") << QStringLiteral("\\u2028");
    QTest::newRow("right-to-left override")
        << QStringLiteral("\u202e") << QStringLiteral("\\u202e");
    QTest::newRow("isolate") << QStringLiteral("\u2067") << QStringLiteral("\\u2067");
    QTest::newRow("byte order mark") << QStringLiteral("\ufeff") << QStringLiteral("\\ufeff");
    QTest::newRow("escape") << QStringLiteral("\x1b") << QStringLiteral("\\x1b");
}

// A message that names a character of the data shows those that would move, reorder or hide
// the text after them on a terminal as escapes.
void TestZolvarData::messagesShowNoReordering()
{
    QFETCH(QString, character);
    QFETCH(QString, shown);
    const TestUtil::ProgramRun run = TestUtil::runProgram(
        QStringLiteral(ZOLVAR_TOOL),
        {QStringLiteral("-t"), QStringLiteral("ean13"), QStringLiteral("12") + character});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(
        QString::fromUtf8(run.errors),
        QStringLiteral("zolvar: EAN-13 cannot encode '%1' (character 3); it takes digits only\n")
            .arg(shown));
}

void TestZolvarData::byteOrderMarkInOutputName_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // the output name follows
    QTest::newRow("zolvar") << QStringLiteral(ZOLVAR_TOOL)
                            << QStringList {QStringLiteral("-f"), QStringLiteral("png"),
                                            QStringLiteral("-o")};
    QTest::newRow("zolvar-datamatrix")
        << QStringLiteral(ZOLVAR_DATAMATRIX_TOOL)
        << QStringList {QStringLiteral("-s"), QStringLiteral("100"), QStringLiteral("-o")};
}

// A name is its bytes: one that begins with U+FEFF (which Qt's decoding of a name drops) is
// written under that name.
void TestZolvarData::byteOrderMarkInOutputName()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("\ufeffcode.png");
    arguments << dir.filePath(name) << QStringLiteral("hello");
    const TestUtil::ProgramRun run = TestUtil::runProgram(program, arguments);
    QVERIFY2(run.exitCode == 0, (run.errors + run.output).constData());
    // The names as bytes: Qt 6.8's decoding of a directory's names drops the U+FEFF too.
    QList<QByteArray> written;
    if (DIR *listing = ::opendir(QFile::encodeName(dir.path()).constData())) {
        while (const dirent *entry = ::readdir(listing)) {
            if (entry->d_name[0] != '.') {
                written << QByteArray(entry->d_name);
            }
        }
        ::closedir(listing);
    }
    QCOMPARE(written,
             QList<QByteArray> {QByteArray("\xef\xbb\xbf"
                                           "code.png")});
}

void TestZolvarData::pdfPageHoldsTheSymbol_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<double>("moduleSize");
    QTest::addColumn<int>("edgeModules"); // the dark run at the left edge, in modules
    QTest::addColumn<int>("quietZone"); // modules of the natural image around the dark ones
    // Its bearer bars are the symbol's edge: 54.45 mm wide, each bar 1.65 mm.
    QTest::newRow("ITF-14 at 0.33 mm")
        << QStringLiteral("itf14") << QStringLiteral("1234567890123") << 0.33 << 5 << 0;
    QTest::newRow("Data Matrix at 0.7 mm")
        << QStringLiteral("datamatrix") << QStringLiteral("page") << 0.7 << 1 << 2;
}

// A PDF page is a whole number of points: it is rounded up, so that it holds the whole symbol at
// its exact size, which pdftoppm measures.
void TestZolvarData::pdfPageHoldsTheSymbol()
{
    QFETCH(QString, type);
    QFETCH(QString, data);
    QFETCH(double, moduleSize);
    QFETCH(int, edgeModules);
    QFETCH(int, quietZone);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        QSKIP("pdftoppm (poppler-utils) is needed: scripts/setup installs it");
    }
    const QString pdf = m_dir.filePath(type + QStringLiteral(".pdf"));
    const TestUtil::ProgramRun run =
        TestUtil::runProgram(QStringLiteral(ZOLVAR_TOOL),
                             {QStringLiteral("-t"), type, QStringLiteral("--module-size"),
                              QString::number(moduleSize), QStringLiteral("-o"), pdf, data});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    enum { Dpi = 1200 };
    const QString prefix = m_dir.filePath(type + QStringLiteral("-page"));
    const TestUtil::ProgramRun rendered =
        TestUtil::runProgram(pdftoppm,
                             {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"),
                              QStringLiteral("-singlefile"), pdf, prefix});
    QVERIFY2(rendered.exitCode == 0, rendered.errors.constData());
    const QImage page =
        QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    QVERIFY(!page.isNull());

    QRect dark;
    for (int y = 0; y < page.height(); ++y) {
        const uchar *line = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            if (line[x] < 128) {
                dark |= QRect(x, y, 1, 1);
            }
        }
    }
    // Nothing cut off at the page's edges.
    QVERIFY(dark.left() > 0 && dark.top() > 0);
    QVERIFY(dark.right() < page.width() - 1 && dark.bottom() < page.height() - 1);
    const auto millimetres = [](int pixels) { return pixels * 25.4 / Dpi; };
    const double pixel = millimetres(1);
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(
        type == QLatin1String("itf14") ? BarcodeType::ITF14 : BarcodeType::DataMatrix));
    barcode->setData(data);
    const double symbolWidth = (barcode->trueMinimumSize().width() - 2 * quietZone) * moduleSize;
    QVERIFY2(
        std::abs(millimetres(dark.width()) - symbolWidth) <= 2 * pixel,
        qPrintable(
            QStringLiteral("%1 mm against %2").arg(millimetres(dark.width())).arg(symbolWidth)));
    int edge = 0;
    const uchar *middle = page.constScanLine(dark.top() + dark.height() / 3);
    while (dark.left() + edge < page.width() && middle[dark.left() + edge] < 128) {
        ++edge;
    }
    QVERIFY2(std::abs(millimetres(edge) - edgeModules * moduleSize) <= 2 * pixel,
             qPrintable(QStringLiteral("edge %1 mm").arg(millimetres(edge))));
}

void TestZolvarData::moduleSizeNote_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("note"); // empty: none
    const auto arguments = [](const char *size, const char *dpi, const char *file) {
        return QStringList {QStringLiteral("--module-size"),
                            QLatin1String(size),
                            QStringLiteral("--dpi"),
                            QLatin1String(dpi),
                            QStringLiteral("-o"),
                            QLatin1String(file)};
    };
    QTest::newRow("0.33 mm at 203 dpi") << arguments("0.33", "203", "m.png")
                                        << QByteArray("zolvar: a module of 0.33 mm at 203 dpi is "
                                                      "drawn as 3 pixels: 0.375 mm (+14 %); --dpi "
                                                      "231 makes 3 pixels 0.330 mm, and svg or pdf "
                                                      "output is exact\n");
    QTest::newRow("0.33 mm at 96 dpi")
        << arguments("0.33", "96", "m.png")
        << QByteArray("zolvar: a module of 0.33 mm at 96 dpi is drawn "
                      "as 1 pixel: 0.265 mm (-20 %); --dpi 77 makes 1 "
                      "pixel 0.330 mm, and svg or pdf output is "
                      "exact\n");
    // 0.339 mm: within three per cent.
    QTest::newRow("0.33 mm at 300 dpi") << arguments("0.33", "300", "m.png") << QByteArray();
    QTest::newRow("vector output") << arguments("0.33", "203", "m.svg") << QByteArray();
}

// A module size that whole pixels at the resolution cannot draw is said, with the way to it.
void TestZolvarData::moduleSizeNote()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, note);
    arguments.last() = m_dir.filePath(arguments.last());
    arguments << QStringLiteral("-t") << QStringLiteral("ean13") << QStringLiteral("400638133393");
    const TestUtil::ProgramRun run = TestUtil::runProgram(QStringLiteral(ZOLVAR_TOOL), arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, note);
}

// A batch of large images on every core takes the memory of a few at a time: four images of
// 12000 × 12000 pixels (580 MB each) are made within an address space of 1.8 GB, where all at
// once would need more than 2.3 GB.
void TestZolvarData::batchMemoryBound()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer reserves more address space than the limit allows");
#endif
    if (QThread::idealThreadCount() < 2) {
        QSKIP("one processor makes one image at a time anyway");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TestUtil::ProgramRun run =
        TestUtil::runProgram(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"),
                              QStringLiteral("ulimit -v 1800000 && exec \"$0\" --batch - --size "
                                             "12000x12000 -o \"$1/big-%n.png\""),
                              QStringLiteral(ZOLVAR_TOOL), dir.path()},
                             "one\ntwo\nthree\nfour\n");
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

void TestZolvarData::fontFileBounds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
    QTest::newRow("a font of 16 units per em") << QStringLiteral("small em");
}

// A font file that is no regular file is not opened (FreeType would wait on a FIFO for ever),
// and glyphs many times their em are left out (a font of 16 units per em made an EAN-13's text
// take 2.1 GB): the symbol is drawn within an address space of 1.5 GB.
void TestZolvarData::fontFileBounds()
{
    QFETCH(QString, kind);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer reserves more address space than the limit allows");
#endif
    const QString font = m_dir.filePath(
        QStringLiteral("font-") + QString(kind).replace(QLatin1Char(' '), QLatin1Char('-')));
    if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(font).constData(), 0600) == 0);
    } else {
        QFile dejavu(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
        if (!dejavu.open(QIODevice::ReadOnly)) {
            QSKIP("DejaVu Sans Mono (fonts-dejavu-core) is needed: scripts/setup installs it");
        }
        QByteArray bytes = dejavu.readAll();
        // The table directory: its 'head' table holds unitsPerEm 18 bytes in.
        const auto word = [&bytes](int at) {
            return quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16
                | quint32(uchar(bytes[at + 2])) << 8 | uchar(bytes[at + 3]);
        };
        const int tables = int(word(4) >> 16);
        int head = -1;
        for (int i = 0; i < tables; ++i) {
            if (bytes.mid(12 + 16 * i, 4) == "head") {
                head = int(word(12 + 16 * i + 8));
            }
        }
        QVERIFY(head > 0 && head + 20 < bytes.size());
        bytes[head + 18] = 0;
        bytes[head + 19] = 16;
        QVERIFY(TestUtil::writeFile(font, bytes));
    }
    const QString output = m_dir.filePath(QStringLiteral("font.png"));
    const TestUtil::ProgramRun run = TestUtil::runProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("ulimit -v 1500000 && ZOLVAR_FONT_FILE=\"$1\" exec \"$0\" -t ean13 --text "
                        "--scale 30 -o \"$2\" 400638133393"),
         QStringLiteral(ZOLVAR_TOOL), font, output});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QVERIFY(!QImage(output).isNull());
}

QTEST_MAIN(TestZolvarData)
#include "tst_zolvardata.moc"
