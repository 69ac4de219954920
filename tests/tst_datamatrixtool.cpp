/*
 * Runs the Data Matrix command-line tool as a separate process and judges it from outside: by exit
 * code, standard output, standard error and the files left behind. Most cases are rows of one
 * table, run in a fresh directory each; the remaining tests compare piped with typed text and
 * write to a pipe, to a full device and from an input that does not end. Images are checked
 * against the grid of a symbol drawn by the library and then decoded.
 */
#include "testutil.h"
#include "zolvar.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

// Stands for the output path in the table rows, which are built before the temporary directory of
// a run exists.
const QString outToken = QStringLiteral("@out");

using Run = TestUtil::ProgramRun;

Run runTool(const QStringList &arguments, const QByteArray &input, bool closeInput = true)
{
    return TestUtil::runProgram(QStringLiteral(ZOLVAR_DATAMATRIX_TOOL), arguments, input,
                                closeInput);
}

QStringList withOutput(QStringList arguments, const QString &path)
{
    // The list is a by-value copy, so the row stays untouched. The token is replaced anywhere
    // inside an argument, so test text must not contain it.
    arguments.replaceInStrings(outToken, path);
    return arguments;
}

// What Qt's image writer says when it is handed the null image of an undrawable barcode.
QString nullImageWriterError()
{
    QBuffer buffer;
    // Writing a null image fails, and the text is taken from the Qt in use rather than spelled
    // out, so the expected message follows its wording.
    QImageWriter writer(&buffer, "png");
    writer.write(QImage());
    return writer.errorString();
}

// Checks an image written by the tool: square, at most size pixels, the symbol's grid scaled by
// the largest whole factor that fits, and readable as the expected content.
void verifySymbol(const QImage &image, int size, const QByteArray &content)
{
    // A failed check returns from this helper only; the calling test goes on with its next
    // statement, with the failure already recorded.
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), image.height());
    QVERIFY2(image.width() <= size, qPrintable(QString::number(image.width())));

    std::unique_ptr<AbstractBarcode> reference(createBarcode(DataMatrix));
    reference->setData(QString::fromUtf8(content));
    const int grid = int(reference->trueMinimumSize().width());
    QVERIFY(grid > 0);
    QCOMPARE(image.width() % grid, 0);
    // Whole division gives the largest factor: a grid of 20 in a size of 150 is scaled by 7 to 140
    // pixels. Together with the remainder check above, a smaller or a fractional factor fails.
    QCOMPARE(image.width() / grid, size / grid);

    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::DataMatrix, 8);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.format, ZXing::BarcodeFormat::DataMatrix);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(content));
}

} // namespace

class TestDataMatrixTool : public QObject
{
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void pipedTextMatchesArguments_data();
    void pipedTextMatchesArguments();
    void writesToPipe();
    void fullDeviceFails();
    void endlessInput();
};

// An empty message marks a run that must write an image; for the others size, format and content
// are fillers that run() fetches but does not check.
void TestDataMatrixTool::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("closeInput");
    QTest::addColumn<QByteArray>("existing"); // contents of the output file before the run
    QTest::addColumn<QString>("message"); // the whole of standard output
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("content");

    // Null rather than just empty: as existing it tells run() to create no file beforehand, as
    // input it is no bytes at all.
    const QByteArray none;
    const QByteArray previous = QByteArrayLiteral("an older image that must survive");
    const QString writingFailed =
        QStringLiteral("writing failed: ") + nullImageWriterError() + QLatin1Char('\n');
    // Splits at every space without quoting, so a data text with spaces reaches the tool as
    // several arguments.
    const auto args = [](const char *line) {
        return QString::fromUtf8(line).split(QLatin1Char(' '));
    };

    // Runs that write an image.
    QTest::newRow("words joined, older file replaced")
        << args("-s 100 -o @out hello world") << none << true << previous << QString() << 0 << 100
        << QByteArray("png") << QByteArray("hello world");
    // The input is left open here: a tool that read it although a word was given would wait for an
    // end that does not come.
    QTest::newRow("lone word, standard input not read")
        << args("-s 100 -o @out hello") << none << false << none << QString() << 0 << 100
        << QByteArray("png") << QByteArray("hello");
    QTest::newRow("dash word after --")
        << args("-s 100 -o @out -- -x") << none << true << none << QString() << 0 << 100
        << QByteArray("png") << QByteArray("-x");
    // Once a data word is seen, -s 50 is text: the size stays 100 and the symbol holds all three
    // words.
    QTest::newRow("options end at the first data word")
        << args("-s 100 -o @out hello -s 50") << none << true << none << QString() << 0 << 100
        << QByteArray("png") << QByteArray("hello -s 50");
    // A size of 9 alone is refused in a row below, so the size is judged only after the whole
    // command line is read.
    QTest::newRow("long options, last value wins")
        << args("--size 9 --size 120 --outputfile @out --output-format bmp Zolvar 2026") << none
        << true << none << QString() << 0 << 120 << QByteArray("bmp") << QByteArray("Zolvar 2026");
    QTest::newRow("--output-file and -f")
        << args("--output-file @out -f png -s 64 ABC") << none << true << none << QString() << 0
        << 64 << QByteArray("png") << QByteArray("ABC");
    // The newline that ends the input is not part of the content, or the decoded bytes would have
    // one more.
    QTest::newRow("piped text with a final newline")
        << args("-s 100 -o @out") << QByteArray("hello world\n") << true << none << QString() << 0
        << 100 << QByteArray("png") << QByteArray("hello world");
    QTest::newRow("text after -- from standard input")
        << args("-s 100 -o @out --") << QByteArray("-x\n") << true << none << QString() << 0 << 100
        << QByteArray("png") << QByteArray("-x");
    QTest::newRow("non-ASCII words")
        << args("-s 200 -o @out grüße 東京") << none << true << none << QString() << 0 << 200
        << QByteArray("png") << QByteArray("grüße 東京");
    QTest::newRow("non-ASCII on standard input")
        << args("-s 200 -o @out") << QByteArray("Straße\n") << true << none << QString() << 0 << 200
        << QByteArray("png") << QByteArray("Straße");

    // Runs that end with a message and leave the output path as it was.
    QTest::newRow("unknown argument")
        << args("-s 100 -o @out -x") << none << true << previous
        << QStringLiteral("unknown argument: -x\n") << 1 << 0 << none << none;
    QTest::newRow("lone dash") << args("-s 100 -o @out - hello") << none << true << none
                               << QStringLiteral("unknown argument: -\n") << 1 << 0 << none << none;
    QTest::newRow("option names are case-sensitive")
        << args("-S 100 -o @out hello") << none << true << none
        << QStringLiteral("unknown argument: -S\n") << 1 << 0 << none << none;
    // 9 fails the check of the option itself; 10, in a row below, passes it and fails only when
    // the symbol does not fit.
    QTest::newRow("size 9") << args("-s 9 -o @out hello") << none << true << none
                            << QStringLiteral("needs a larger output size: 9\n") << 1 << 0 << none
                            << none;
    QTest::newRow("size in letters")
        << args("-s ten -o @out hello") << none << true << none
        << QStringLiteral("size not a int: ten\n") << 1 << 0 << none << none;
    QTest::newRow("size missing") << args("-o @out hello") << none << true << none
                                  << QStringLiteral("size not a int: \n") << 1 << 0 << none << none;
    QTest::newRow("outputfile missing")
        << args("-s 100 hello") << none << true << none
        << QStringLiteral("outputfile is missing: \n") << 1 << 0 << none << none;
    // The output file is missing as well, so the message shows which of the two checks comes
    // first.
    QTest::newRow("format checked before the output file")
        << args("-f nosuch -s 100 hello") << none << true << none
        << QStringLiteral("unsupported output format: nosuch\n") << 1 << 0 << none << none;
    QTest::newRow("format names are exact")
        << args("-f PNG -s 100 -o @out hello") << none << true << previous
        << QStringLiteral("unsupported output format: PNG\n") << 1 << 0 << none << none;
    QTest::newRow("empty standard input")
        << args("-s 100 -o @out") << none << true << none
        << QStringLiteral("No data, neither on commandline nor on stdin: \n") << 1 << 0 << none
        << none;
    // Even the smallest Data Matrix, 10 x 10, takes 14 pixels with its margins, so no image
    // results and the file on disk must survive.
    QTest::newRow("size smaller than the symbol")
        << args("-s 10 -o @out hello") << none << true << previous << writingFailed << 1 << 0
        << none << none;
    // One character past the 1200 that a text may have. The size of 1000 leaves ample room, so
    // only the length can be the cause.
    QTest::newRow("text too long for the symbol")
        << QStringList {QStringLiteral("-s"), QStringLiteral("1000"), QStringLiteral("-o"),
                        outToken, QString(1201, QLatin1Char('a'))}
        << none << true << previous << writingFailed << 1 << 0 << none << none;
    QTest::newRow("size without value")
        << args("-o @out -s") << none << true << previous << QStringLiteral("missing value: -s\n")
        << 1 << 0 << none << none;
    QTest::newRow("output file without value")
        << args("-s 100 -o") << none << true << none << QStringLiteral("missing value: -o\n") << 1
        << 0 << none << none;
    QTest::newRow("format without value")
        << args("-s 100 -o @out --output-format") << none << true << previous
        << QStringLiteral("missing value: --output-format\n") << 1 << 0 << none << none;
}

void TestDataMatrixTool::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(bool, closeInput);
    QFETCH(QByteArray, existing);
    QFETCH(QString, message);
    QFETCH(int, exitCode);
    QFETCH(int, size);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No suffix: the format must come from the option, not from the file name.
    const QString path = dir.filePath(QStringLiteral("out"));
    // An existing file lets the failing rows prove that it survives and a successful one that it
    // is replaced.
    if (!existing.isNull()) {
        QVERIFY(TestUtil::writeFile(path, existing));
    }

    const Run run = runTool(withOutput(arguments, path), input, closeInput);
    // The exit code has a meaning only after a normal exit, so a crash is ruled out first.
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.output), message);
    // Even the error messages go to standard output, so this stays empty in every row.
    QCOMPARE(QString::fromUtf8(run.errors), QString());
    QCOMPARE(run.exitCode, exitCode);

    // Nothing but the output file may be left behind (no half-written temporary files).
    const QStringList entries =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (message.isEmpty()) {
        QCOMPARE(entries, QStringList {QStringLiteral("out")});
        QCOMPARE(QImageReader::imageFormat(path), format);
        verifySymbol(QImage(path), size, content);
    } else if (existing.isNull()) {
        QCOMPARE(entries, QStringList());
    } else {
        QCOMPARE(entries, QStringList {QStringLiteral("out")});
        QByteArray left;
        QVERIFY(TestUtil::readFile(path, &left));
        // Compared byte for byte, so that a truncated or rewritten file is noticed.
        QCOMPARE(left, existing);
    }
}

void TestDataMatrixTool::pipedTextMatchesArguments_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("two words") << QStringLiteral("hello world");
    QTest::newRow("digits and letters") << QStringLiteral("Order 4711 of 2026");
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße aus Köln");
}

void TestDataMatrixTool::pipedTextMatchesArguments()
{
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fromArguments = dir.filePath(QStringLiteral("arguments.png"));
    const QString fromInput = dir.filePath(QStringLiteral("input.png"));

    const QStringList words = text.split(QLatin1Char(' '));
    const Run first = runTool(QStringList {QStringLiteral("-s"), QStringLiteral("150"),
                                           QStringLiteral("-o"), fromArguments}
                                  + words,
                              QByteArray());
    QCOMPARE(QString::fromUtf8(first.output), QString());
    QCOMPARE(first.exitCode, 0);
    // The same text on standard input, with the newline that the tool takes off.
    const Run second = runTool(
        QStringList {QStringLiteral("-s"), QStringLiteral("150"), QStringLiteral("-o"), fromInput},
        text.toUtf8() + '\n');
    QCOMPARE(QString::fromUtf8(second.output), QString());
    QCOMPARE(second.exitCode, 0);

    const QImage argumentsImage(fromArguments);
    // One image is decoded; the comparison of pixels below then vouches for the other.
    verifySymbol(argumentsImage, 150, text.toUtf8());
    QCOMPARE(QImage(fromInput), argumentsImage);
}

void TestDataMatrixTool::writesToPipe()
{
    // Standard output of a QProcess is a pipe: nothing to keep, so it is written directly.
    const Run run =
        runTool(QStringList {QStringLiteral("-s"), QStringLiteral("100"), QStringLiteral("-o"),
                             QStringLiteral("/dev/stdout"), QStringLiteral("piped")},
                QByteArray());
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.errors), QString());
    QCOMPARE(run.exitCode, 0);
    // Standard output carries the image itself here, so the PNG is loaded straight from the
    // captured bytes.
    verifySymbol(QImage::fromData(run.output, "png"), 100, QByteArray("piped"));
}

void TestDataMatrixTool::fullDeviceFails()
{
    // A device that takes no bytes must not pass for a written image.
    const Run run =
        runTool(QStringList {QStringLiteral("-s"), QStringLiteral("100"), QStringLiteral("-o"),
                             QStringLiteral("/dev/full"), QStringLiteral("lost")},
                QByteArray());
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    // /dev/full can be opened, but each write to it fails with ENOSPC; the system's text for that
    // ends the message.
    QCOMPARE(QString::fromUtf8(run.output),
             QStringLiteral("writing failed: No space left on device\n"));
    QCOMPARE(QString::fromUtf8(run.errors), QString());
    QCOMPARE(run.exitCode, 1);
}

void TestDataMatrixTool::endlessInput()
{
    // No more is read than one character past what a Data Matrix holds: the text is too long,
    // quickly and in bounded memory, however much more would follow.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // After -c and its script, sh takes the tool's path as $0 and the directory as $1, so neither
    // has to be pasted into the script. exec puts the tool in place of the shell, so the exit
    // status checked below is the tool's own.
    const Run run = TestUtil::runProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec \"$0\" -s 100 -o \"$1/out\" < /dev/zero"),
         QStringLiteral(ZOLVAR_DATAMATRIX_TOOL), dir.path()});
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.output),
             QStringLiteral("writing failed: ") + nullImageWriterError() + QLatin1Char('\n'));
    QCOMPARE(QString::fromUtf8(run.errors), QString());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(TestDataMatrixTool)
#include "tst_datamatrixtool.moc"
