// The scanner's formats: the one table of flags, names and the writer's type names; what the
// linked ZXing reads (readableFormats()); Micro QR (and rMQR on ZXing 2.3) written by libzint and
// read back through scanImage(), the video scanner and zolvar-scan; the pictures on which ZXing
// 1.4's Micro QR detector asserts, which must come back empty, not end the process.
#include "codepictures.h"
#include "filterrun.h"
#include "testframes.h"
#include "testutil.h"

#include <format.h>
#include <imagescan.h>
#include <videoscanner.h>
#include <zolvar.h>

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>
#include <QtTest>

#include <ZXing/BarcodeFormat.h>
#include <zxingcompat_p.h>

#include <zint.h>

#include <memory>

using namespace Zolvar;

namespace {

// A symbol of libzint's @p symbology holding @p text, each module @p scale pixels, with
// @p quiet modules of white around it; null when libzint refuses the text. @p version, when
// not 0, is libzint's option_2 (M1 to M4 as 1 to 4 for Micro QR).
QImage zintSymbol(int symbology, const QByteArray &text, int scale, int quiet, int version = 0)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(),
                                                                 ZBarcode_Delete);
    symbol->symbology = symbology;
    symbol->option_2 = version;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(text.constData()),
                        text.size())
        >= ZINT_ERROR) {
        return QImage();
    }
    QImage image((symbol->width + 2 * quiet) * scale, (symbol->rows + 2 * quiet) * scale,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int row = 0; row < symbol->rows; ++row) {
        for (int column = 0; column < symbol->width; ++column) {
            // The modules, a bit each, lowest bit first.
            if (symbol->encoded_data[row][column / 8] >> (column % 8) & 1) {
                painter.fillRect((column + quiet) * scale, (row + quiet) * scale, scale, scale,
                                 Qt::black);
            }
        }
    }
    return image;
}

// A symbol of the writer's @p type holding @p text, three pixels a module (linear codes at
// least 60 high, their text included), on white with 40 pixels around it.
QImage writerPicture(int type, const QString &text)
{
    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    barcode->setData(text);
    QSizeF size = barcode->trueMinimumSize() * 3;
    if (barcode->dimensions() == AbstractBarcode::OneDimension) {
        size.setHeight(qMax(size.height(), 60.0));
    }
    const QImage code = barcode->toImage(size);
    if (code.isNull()) {
        return code;
    }
    return VideoFrames::picture(code.size() + QSize(80, 80), code, {40, 40});
}

QImage microQRSymbol(const QByteArray &text, int scale, int version = 0)
{
    return zintSymbol(BARCODE_MICROQR, text, scale, 2, version);
}

QStringList found(const QVector<ScanResult> &results)
{
    QStringList texts;
    for (const ScanResult &result : results) {
        texts.append(Format::formatName(result.format()) + QLatin1Char(' ') + result.text());
    }
    texts.sort();
    return texts;
}

// ZXing 1.4 reads Micro QR with its pure detector only (the symbol alone on its ground): its
// other detector asserts on some pictures (src/scanner/zxingreader.cpp).
constexpr bool MicroQRPureOnly = ZXING_VERSION_MAJOR < 2;

QString fixtures()
{
    return QStringLiteral(ZOLVAR_SOURCE_DIR "/fuzz/corpus/fuzz_microqr");
}

// A picture of fuzz_microqr's input (its first bytes say how it is laid out), as that target
// makes it: grey bytes, or a grid of modules with two modules of white around it.
QImage fuzzPicture(const QByteArray &input)
{
    if (input.size() < 4) {
        return QImage();
    }
    const int columns = uchar(input.at(0)) + 1;
    const bool grid = uchar(input.at(1)) & 4;
    const QByteArray rest = input.mid(3);
    if (!grid) {
        const int rows = rest.size() / columns;
        QImage image(columns, rows, QImage::Format_Grayscale8);
        for (int y = 0; y < rows; ++y) {
            memcpy(image.scanLine(y), rest.constData() + y * columns, size_t(columns));
        }
        return image;
    }
    const int scale = ((uchar(input.at(1)) >> 4) & 7) + 1;
    const int rowBytes = (columns + 7) / 8;
    const int rows = rest.size() / rowBytes;
    QImage image((columns + 4) * scale, (rows + 4) * scale, QImage::Format_Grayscale8);
    image.fill(255);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (uchar(rest.at(row * rowBytes + column / 8)) >> (column % 8) & 1) {
                for (int y = 0; y < scale; ++y) {
                    memset(image.scanLine((row + 2) * scale + y) + (column + 2) * scale, 0,
                           size_t(scale));
                }
            }
        }
    }
    return image;
}

} // namespace

class TestFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table();
    void readable();
    void writerTypes_data();
    void writerTypes();
    void microQR_data();
    void microQR();
    void microQRBesideOthers();
    void microQRVideo();
    void assertingPictures_data();
    void assertingPictures();
    void unreadableFormats();
    void rectangularMicroQR();
    void program_data();
    void program();
    void documentation();
};

// Every enumerator is a flag of the table under its own name, ZXing's value and ZXing's name;
// the names are taken in any case; no other name or value is a flag.
void TestFormats::table()
{
    const QMetaEnum flags = QMetaEnum::fromType<Format::BarcodeFormat>();
    Format::BarcodeFormats every;
    for (int i = 0; i < flags.keyCount(); ++i) {
        const auto flag = Format::BarcodeFormat(flags.value(i));
        const QString key = QLatin1String(flags.key(i));
        QCOMPARE(Format::formatName(flag), key);
        if (flag == Format::NoFormat) {
            continue;
        }
        every |= flag;
        QCOMPARE(Format::formatNames(flag).first(), key);
        QCOMPARE(Format::formatFromName(key), flag);
        QCOMPARE(Format::formatFromName(key.toLower()), flag);
        QCOMPARE(Format::formatFromName(key.toUpper()), flag);
        // ZXing's own name of the same value (on 1.4 for the flags it has).
        if (Format::readableFormats().testFlag(flag)) {
            QCOMPARE(int(ZXing::BarcodeFormatFromString(key.toStdString())), int(flag));
        }
    }
    QCOMPARE(Format::allFormats(), every);
    QCOMPARE(flags.keyCount(), 21);
    QCOMPARE(Format::formatName(Format::BarcodeFormat(3)), QString());
    QCOMPARE(Format::formatName(Format::BarcodeFormat(1 << 20)), QString());
    QVERIFY(Format::formatNames(Format::NoFormat).isEmpty());
    for (const char *name : {"NoFormat", "", "qr", "QRCode,EAN13", " qrcode", "itf-14", "rMQR"}) {
        QCOMPARE(Format::formatFromName(QLatin1String(name)), Format::NoFormat);
    }
}

// What this build reads: everything on ZXing 2.3; on 1.4 neither rMQR, DX film edge nor DataBar
// Limited, which it does not have.
void TestFormats::readable()
{
    const Format::BarcodeFormats newer =
        Format::RMQRCode | Format::DXFilmEdge | Format::DataBarLimited;
#if ZXING_VERSION_MAJOR > 2 || (ZXING_VERSION_MAJOR == 2 && ZXING_VERSION_MINOR >= 3)
    QCOMPARE(Format::readableFormats(), Format::allFormats());
    QCOMPARE(Format::readableFormats() & newer, newer);
#else
    QCOMPARE(Format::readableFormats(), Format::allFormats() & ~newer);
#endif
    QVERIFY(Format::readableFormats().testFlag(Format::MicroQRCode));
    QVERIFY(Format::readableFormats().testFlag(Format::QRCode));
}

// Each of the writer's types (zolvar --type), drawn by the library and read back looking only
// for the format its name stands for.
void TestFormats::writerTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    struct Row
    {
        const char *name;
        BarcodeType type;
        const char *text;
        Format::BarcodeFormat format;
    };
    // clang-format off
    const Row rows[] = {
        {"qrcode",     QRCode,     "ZOLVAR",        Format::QRCode},
        {"datamatrix", DataMatrix, "ZOLVAR",        Format::DataMatrix},
        {"aztec",      Aztec,      "ZOLVAR",        Format::Aztec},
        {"code39",     Code39,     "ZOLVAR",        Format::Code39},
        {"code93",     Code93,     "ZOLVAR",        Format::Code93},
        {"code128",    Code128,    "ZOLVAR",        Format::Code128},
        {"gs1-128",    Code128,    "ZOLVAR",        Format::Code128},
        {"pdf417",     PDF417,     "ZOLVAR",        Format::PDF417},
        {"ean13",      EAN13,      "4006381333931", Format::EAN13},
        {"ean8",       EAN8,       "96385074",      Format::EAN8},
        {"upca",       UPCA,       "036000291452",  Format::UPCA},
        {"upce",       UPCE,       "012345",        Format::UPCE},
        {"itf",        ITF,        "12345678",      Format::ITF},
        {"itf14",      ITF14,      "10012345678902", Format::ITF},
        {"codabar",    Codabar,    "A40156B",       Format::Codabar},
    };
    // clang-format on
    for (const Row &row : rows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << int(row.type)
                                << QString::fromLatin1(row.text) << int(row.format);
    }
}

void TestFormats::writerTypes()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, format);
    QCOMPARE(int(Format::formatFromName(name)), format);
    QCOMPARE(int(Format::formatFromName(name.toUpper())), format);
    QVERIFY(Format::formatNames(Format::BarcodeFormat(format)).contains(name));
    const QImage picture = writerPicture(type, text);
    QVERIFY(!picture.isNull());
    const QVector<ScanResult> results = scanImage(picture, Format::formatFromName(name));
    QCOMPARE(results.size(), 1);
    QCOMPARE(int(results.first().format()), format);
}

// Micro QR of every version, at several sizes and turned by quarter turns. The symbols stand
// alone on their ground, which ZXing 1.4's pure detector reads as well as 2.x's.
void TestFormats::microQR_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("formats");
    const struct
    {
        const char *text;
        int version;
    } symbols[] = {{"12345", 1}, {"AB12", 2}, {"Micro QR", 3}, {"Zolvar 2027", 4}};
    for (const auto &symbol : symbols) {
        for (const int scale : {2, 5, 9}) {
            for (const int turn : {0, 90, 180, 270}) {
                QTest::addRow("M%d x%d %d°", symbol.version, scale, turn)
                    << QByteArray(symbol.text) << symbol.version << scale << turn << 0;
            }
        }
        QTest::addRow("M%d asked for", symbol.version)
            << QByteArray(symbol.text) << symbol.version << 4 << 0 << int(Format::MicroQRCode);
        QTest::addRow("M%d with QR Code", symbol.version)
            << QByteArray(symbol.text) << symbol.version << 4 << 90
            << int(Format::MicroQRCode | Format::QRCode);
    }
}

void TestFormats::microQR()
{
    QFETCH(QByteArray, text);
    QFETCH(int, version);
    QFETCH(int, scale);
    QFETCH(int, turn);
    QFETCH(int, formats);
    const QImage symbol = microQRSymbol(text, scale, version);
    QVERIFY(!symbol.isNull());
    const QImage picture = symbol.transformed(QTransform().rotate(turn));
    QCOMPARE(found(scanImage(picture, Format::BarcodeFormats(formats))),
             QStringList {QStringLiteral("MicroQRCode ") + QString::fromLatin1(text)});
    // Asked for something else, it is not reported.
    QVERIFY(scanImage(picture, Format::QRCode | Format::DataMatrix).isEmpty());
}

// A Micro QR among other things in a picture: ZXing 2.x finds it; ZXing 1.4's pure detector
// cannot (the other detector, which could, is the one that asserts), while the QR Code beside
// it is read as before.
void TestFormats::microQRBesideOthers()
{
    const QImage micro = microQRSymbol("BESIDE", 4);
    const QImage qr = VideoFrames::code(QRCode, QStringLiteral("NEIGHBOUR"), 4);
    QImage picture(micro.width() + qr.width() + 120, qMax(micro.height(), qr.height()) + 80,
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(40, 40, micro);
    painter.drawImage(micro.width() + 80, 40, qr);
    painter.end();
    const QStringList results = found(scanImage(picture));
    if (MicroQRPureOnly) {
        QCOMPARE(results, QStringList {QStringLiteral("QRCode NEIGHBOUR")});
    } else {
        QCOMPARE(results,
                 (QStringList {QStringLiteral("MicroQRCode BESIDE"),
                               QStringLiteral("QRCode NEIGHBOUR")}));
    }
}

// The video scanner's worker reads Micro QR in a frame, its set of formats empty or naming it.
void TestFormats::microQRVideo()
{
    const QImage symbol = microQRSymbol("VIDEO 7", 6);
    const QImage picture = symbol.transformed(QTransform().rotate(180));
    for (const Format::BarcodeFormats formats :
         {Format::BarcodeFormats(), Format::BarcodeFormats(Format::MicroQRCode),
          Format::BarcodeFormats(Format::QRCode)}) {
        VideoScanner scanner;
        scanner.setFormats(formats);
        VideoFrames::FilterRun run(scanner);
        run.run(VideoFrames::Common::frame(picture.convertToFormat(QImage::Format_RGB32),
                                           VideoFrames::Common::Y8));
        QVERIFY(run.waitForResults(1));
        const ScanResult result = run.results().first();
        if (formats == Format::QRCode) {
            QVERIFY(result.text().isEmpty());
        } else {
            QCOMPARE(result.format(), Format::MicroQRCode);
            QCOMPARE(result.text(), QStringLiteral("VIDEO 7"));
        }
    }
}

// The pictures on which ZXing 1.4's Micro QR detector asserts (found by fuzz/fuzz_microqr, kept
// in its seeds): every way of scanning them comes back, with no code. Without the scanner's
// guard the process ends here, in SIGABRT.
void TestFormats::assertingPictures_data()
{
    QTest::addColumn<QImage>("picture");
    const QDir seeds(fixtures());
    const QStringList names = seeds.entryList({QStringLiteral("asserts-*")}, QDir::Files);
    QVERIFY2(names.size() >= 3, qPrintable(fixtures()));
    for (const QString &name : names) {
        QByteArray input;
        QVERIFY(TestUtil::readFile(seeds.filePath(name), &input));
        const QImage picture = fuzzPicture(input);
        QVERIFY2(!picture.isNull(), qPrintable(name));
        QTest::newRow(qPrintable(name)) << picture;
    }
}

void TestFormats::assertingPictures()
{
    QFETCH(QImage, picture);
    for (const Format::BarcodeFormats formats :
         {Format::BarcodeFormats(), Format::BarcodeFormats(Format::MicroQRCode),
          Format::MicroQRCode | Format::QRCode}) {
        for (const ImageScanOptions options :
             {ImageScanOptions(), ImageScanOptions(ImageScanOption::FirstOnly),
              ImageScanOptions(ImageScanOption::SecondReader)}) {
            // Some hold a damaged QR Code that may or may not be read; no Micro QR is there.
            for (const ScanResult &result : scanImage(picture, formats, options)) {
                QVERIFY(result.format() != Format::MicroQRCode);
            }
        }
    }
    VideoScanner scanner;
    VideoFrames::FilterRun run(scanner);
    run.run(VideoFrames::Common::frame(picture.convertToFormat(QImage::Format_RGB32),
                                       VideoFrames::Common::Y8));
    QVERIFY(run.waitForResults(1));
    QVERIFY(run.results().first().format() != Format::MicroQRCode);
}

// Asking for formats this build does not read finds nothing (ZXing's empty set would be every
// format); beside a readable one, that one is read.
void TestFormats::unreadableFormats()
{
    const Format::BarcodeFormats unread = Format::allFormats() & ~Format::readableFormats();
    if (!unread) {
        QSKIP("this build reads every format (ZXing 2.3 or later)");
    }
    const QImage code = VideoFrames::code(QRCode, QStringLiteral("ASKED"));
    const QImage picture = VideoFrames::picture(code.size() + QSize(80, 80), code, {40, 40});
    QCOMPARE(found(scanImage(picture)), QStringList {QStringLiteral("QRCode ASKED")});
    QVERIFY(scanImage(picture, unread).isEmpty());
    QVERIFY(scanImage(picture, unread, ImageScanOption::SecondReader).isEmpty());
    QCOMPARE(found(scanImage(picture, unread | Format::QRCode)),
             QStringList {QStringLiteral("QRCode ASKED")});
    VideoScanner scanner;
    scanner.setFormats(unread);
    VideoFrames::FilterRun run(scanner);
    run.run(VideoFrames::Common::frame(picture.convertToFormat(QImage::Format_RGB32),
                                       VideoFrames::Common::Y8));
    QVERIFY(run.waitForResults(1));
    QVERIFY(run.results().first().text().isEmpty());
}

// rMQR of libzint, read where the linked ZXing reads it.
void TestFormats::rectangularMicroQR()
{
    if (!Format::readableFormats().testFlag(Format::RMQRCode)) {
        QSKIP("ZXing 1.4 has no rMQR reader (ZXing 2.3 has)");
    }
    const QImage symbol = zintSymbol(BARCODE_RMQR, "RECTANGLE 42", 4, 2);
    QVERIFY(!symbol.isNull());
    for (const int turn : {0, 90}) {
        const QImage picture = symbol.transformed(QTransform().rotate(turn));
        QCOMPARE(found(scanImage(picture)), QStringList {QStringLiteral("RMQRCode RECTANGLE 42")});
        QCOMPARE(found(scanImage(picture, Format::RMQRCode)),
                 QStringList {QStringLiteral("RMQRCode RECTANGLE 42")});
        QVERIFY(scanImage(picture, Format::MicroQRCode | Format::QRCode).isEmpty());
    }
}

// zolvar-scan: Micro QR read and printed under its name; --formats by flag and by the writer's
// type names; an unknown name is a usage error that lists the valid ones.
void TestFormats::program_data()
{
    QTest::addColumn<QStringList>("arguments"); // %1 is the Micro QR file, %2 the ITF-14 file
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<int>("exitCode");
    const QString micro = QStringLiteral("%1: MicroQRCode: ZOLVAR 5");
    const QString itf = QStringLiteral("%2: ITF: 10012345678902");
    QTest::newRow("every format") << QStringList {QStringLiteral("%1"), QStringLiteral("%2")}
                                  << QStringList {micro, itf} << QString() << 0;
    QTest::newRow("--formats microqrcode")
        << QStringList {QStringLiteral("--formats=microqrcode"), QStringLiteral("%1"),
                        QStringLiteral("%2")}
        << QStringList {micro} << QString() << 1;
    QTest::newRow("--formats itf14,qrcode")
        << QStringList {QStringLiteral("--formats"), QStringLiteral("itf14,qrcode"),
                        QStringLiteral("%1"), QStringLiteral("%2")}
        << QStringList {itf} << QString() << 1;
    QTest::newRow("--formats MicroQRCode --json")
        << QStringList {QStringLiteral("--json"), QStringLiteral("--formats=MicroQRCode"),
                        QStringLiteral("--first"), QStringLiteral("%1")}
        << QStringList {QStringLiteral("{\"file\":\"%1\",\"format\":\"MicroQRCode\"")} << QString()
        << 0;
    QTest::newRow("unknown name")
        << QStringList {QStringLiteral("--formats=qrcod"), QStringLiteral("%1")} << QStringList {}
        << QStringLiteral("zolvar-scan: unknown format 'qrcod' (valid: Aztec, Codabar, Code39, "
                          "Code93, Code128, gs1-128, DataBar, DataBarExpanded, DataMatrix, EAN8, "
                          "EAN13, ITF, itf14, MaxiCode, PDF417, QRCode, UPCA, UPCE, MicroQRCode, "
                          "RMQRCode, DXFilmEdge, DataBarLimited)\n"
                          "Try 'zolvar-scan --help' for more information.\n")
        << 2;
}

void TestFormats::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, output);
    QFETCH(QString, errors);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString microFile = dir.filePath(QStringLiteral("micro.png"));
    const QString itfFile = dir.filePath(QStringLiteral("itf14.png"));
    QVERIFY(microQRSymbol("ZOLVAR 5", 5).transformed(QTransform().rotate(90)).save(microFile));
    QVERIFY(writerPicture(ITF14, QStringLiteral("10012345678902")).save(itfFile));
    for (QString &argument : arguments) {
        argument =
            argument.replace(QLatin1String("%1"), microFile).replace(QLatin1String("%2"), itfFile);
    }
    const TestUtil::ProgramRun run =
        TestUtil::runProgram(QStringLiteral(ZOLVAR_SCAN_TOOL), arguments);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.errors), errors);
    QStringList lines = QString::fromUtf8(run.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), output.size());
    for (int i = 0; i < lines.size(); ++i) {
        QString expected = output.at(i);
        expected.replace(QLatin1String("%1"), microFile).replace(QLatin1String("%2"), itfFile);
        QVERIFY2(lines.at(i).startsWith(expected), qPrintable(lines.at(i)));
    }
    QCOMPARE(run.exitCode, exitCode);
}

// --help lists every name --formats takes and says which flags this build does not read; the
// completion offers the names; the README and the manual name every flag.
void TestFormats::documentation()
{
    const TestUtil::ProgramRun run =
        TestUtil::runProgram(QStringLiteral(ZOLVAR_SCAN_TOOL), {QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    const QString help = QString::fromUtf8(run.output);
    const int start = help.indexOf(QLatin1String("case:"));
    const int end = help.indexOf(QLatin1String("  --first"));
    QVERIFY(start > 0 && end > start);
    const QString listed = help.mid(start + 5, end - start - 5);
    const int note = listed.indexOf(QLatin1Char('('));
    QStringList names = (note < 0 ? listed : listed.left(note))
                            .simplified()
                            .split(QStringLiteral(", "), Qt::SkipEmptyParts);
    QStringList expected;
    for (int bit = 0; bit < 20; ++bit) {
        for (const QString &name : Format::formatNames(Format::BarcodeFormat(1 << bit))) {
            if (!expected.contains(name, Qt::CaseInsensitive)) {
                expected.append(name);
            }
        }
    }
    QCOMPARE(names, expected);
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        QVERIFY2(line.size() <= 80, qPrintable(line));
    }
    const Format::BarcodeFormats unread = Format::allFormats() & ~Format::readableFormats();
    QCOMPARE(note >= 0, bool(unread));
    if (note >= 0) {
        const QStringList noted = listed.mid(note)
                                      .remove(QRegularExpression(QStringLiteral("^.*:|\\)")))
                                      .simplified()
                                      .split(QStringLiteral(", "));
        for (int bit = 0; bit < 20; ++bit) {
            const auto flag = Format::BarcodeFormat(1 << bit);
            QCOMPARE(noted.contains(Format::formatName(flag)), unread.testFlag(flag));
        }
    }

    QByteArray readme, manual, completion;
    QVERIFY(TestUtil::readFile(QStringLiteral(ZOLVAR_SOURCE_DIR "/README.md"), &readme));
    QVERIFY(TestUtil::readFile(QStringLiteral(ZOLVAR_SOURCE_DIR "/src/scan-tool/zolvar-scan.1"),
                               &manual));
    QVERIFY(TestUtil::readFile(
        QStringLiteral(ZOLVAR_SOURCE_DIR "/src/scan-tool/zolvar-scan.bash-completion"),
        &completion));
    // The completion takes the names from --help, up to the note.
    QVERIFY(completion.contains("zolvar-scan --help"));
    QVERIFY(completion.contains("-e '/(/,$d'"));
    for (int bit = 0; bit < 20; ++bit) {
        const QByteArray name = Format::formatName(Format::BarcodeFormat(1 << bit)).toLatin1();
        QVERIFY2(readme.contains('`' + name + '`'), name.constData());
        QVERIFY2(manual.contains(name), name.constData());
    }
    for (const char *alias : {"itf14", "gs1-128"}) {
        QVERIFY2(readme.contains(alias), alias);
        QVERIFY2(manual.contains(QByteArray(alias).replace('-', "\\-")), alias);
    }
}

QTEST_MAIN(TestFormats)

#include "tst_formats.moc"
