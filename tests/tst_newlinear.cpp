/*
 * Checks the EAN-8, UPC-A, UPC-E, ITF, ITF-14 and Codabar encoders in three ways: their modules
 * against rows written out by hand, their images against the ZXing and zbar readers, and their
 * verdicts against checkEncodable(). Qt Test runs initTestCase() first and then feeds each slot
 * the rows of the function with the same name and the suffix _data. The expected module strings
 * use one character per pixel of the natural image, 1 for black and 0 for white, so a module test
 * compares plain strings. The pseudo-random comparison and the capacity test cover the rules
 * between the hand-picked rows.
 */
#include "encodability.h"
#include "zolvar.h"

#include "testutil.h"

#ifdef ZOLVAR_TEST_SCANNER
#include "imagescan.h"
#endif

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

// Hands the new barcode to the caller, who owns it, with the data set as text and the options left
// at their defaults. The pointer is null when createBarcode() gives nothing for the type.
std::unique_ptr<AbstractBarcode> barcodeFor(BarcodeType type, const QString &data)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    if (barcode) {
        barcode->setData(data);
    }
    return barcode;
}

// The modules alone: without the text that the retail codes and ITF-14 show by default.
QImage naturalOf(BarcodeType type, const QString &data)
{
    // A null image has two possible causes here: no barcode for the type, or data that the barcode
    // refuses. Tests that expect a null image therefore need another assertion to tell the two
    // apart, as checks() has with the problem it compares.
    auto barcode = barcodeFor(type, data);
    if (barcode) {
        BarcodeOptions options;
        options.setHumanReadableText(BarcodeOptions::HideText);
        barcode->setOptions(options);
    }
    // At the true minimum size one module is one pixel wide, which is what lets rowOf() be
    // compared with a module string character by character.
    return barcode ? barcode->toImage(barcode->trueMinimumSize()) : QImage();
}

// Light modules in the notation of rowOf(). quiet(7) is "0000000", the margin that EAN-8 gets on
// either side.
QString quiet(int modules)
{
    return QString(modules, QLatin1Char('0'));
}

// Row @p y of @p image as 1 for black and 0 for white.
QString rowOf(const QImage &image, int y)
{
    return TestUtil::blackOnWhiteRow(image.copy(0, y, image.width(), 1));
}

} // namespace

// The temporary directory lives as long as the test object and is removed with it, so files
// written by roundTrip() need no cleaning up.
class TestNewLinear : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void modules_data();
    void modules();
    void itf14();
    void checks_data();
    void checks();
    void roundTrip_data();
    void roundTrip();
    void ruleAndEncoderAgree();
    void capacities_data();
    void capacities();

private:
    QString m_zbarimg;
    QTemporaryDir m_dir;
};

void TestNewLinear::initTestCase()
{
    // A failure in this function makes Qt Test skip all the other slots, so a missing zbarimg
    // stops the whole run instead of failing only the rows that need it.
    QVERIFY(m_dir.isValid());
    m_zbarimg = TestUtil::zbarimg();
    QVERIFY2(!m_zbarimg.isEmpty(), TestUtil::ZbarimgMissing);
}

void TestNewLinear::modules_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("expected"); // the natural image's row, quiet zones included

    // Each number is the example commonly printed for its symbology; the modules are written out
    // from the standards' own tables (EAN sets A, B, C; the ITF and Codabar element tables, wide
    // elements three modules), not by this library.
    const QString ean8 = QStringLiteral("1010001011010111101111010110111010101001110111001010001001"
                                        "011100101");
    // Weights 3 and 1 alternate from the left: 27+6+9+8+15+0+21 = 86, and 4 more reach the next
    // multiple of ten. The row has 3+28+5+28+3 = 67 modules between the quiet zones. The next row
    // gives the check digit itself and must draw the same.
    QTest::newRow("EAN-8 9638507, check 4 computed")
        << int(EAN8) << QStringLiteral("9638507") << quiet(7) + ean8 + quiet(7);
    QTest::newRow("EAN-8 96385074, verified")
        << int(EAN8) << QStringLiteral("96385074") << quiet(7) + ean8 + quiet(7);
    const QString upca =
        QStringLiteral("101000110101111010101111000110100011010001101010101101100111010011001101"
                       "01110010011101101100101");
    // The digits in odd places sum to 14, counted three times 42, and those in even places to 16.
    // That makes 58, so the check digit is 2.
    QTest::newRow("UPC-A 03600029145, check 2 computed")
        << int(UPCA) << QStringLiteral("03600029145") << quiet(9) + upca + quiet(9);
    QTest::newRow("UPC-A 036000291452")
        << int(UPCA) << QStringLiteral("036000291452") << quiet(9) + upca + quiet(9);
    // 0 123456 5 stands for the UPC-A number 012345000065; check 5 takes parities EOOEEO.
    const QString upce = QStringLiteral("101011001100100110111101001110101110010101111010101");
    // This row and the next two are one symbol: six digits imply number system 0, seven name it,
    // and eight bring the check digit as well. For 01234500006 the sum is 3 x 12 + 9 = 45, which
    // gives the check digit 5.
    QTest::newRow("UPC-E 123456") << int(UPCE) << QStringLiteral("123456")
                                  << quiet(9) + upce + quiet(9);
    QTest::newRow("UPC-E 0123456")
        << int(UPCE) << QStringLiteral("0123456") << quiet(9) + upce + quiet(9);
    QTest::newRow("UPC-E 01234565")
        << int(UPCE) << QStringLiteral("01234565") << quiet(9) + upce + quiet(9);
    // The check digit is not drawn as a digit of its own but shows in the choice of sets. Here it
    // is 2, from 3 x 13 + 9 = 48, and with number system 1 the digits 1, 2 and 5 come from set A,
    // while 3, 4 and 6 come from set B.
    QTest::newRow("UPC-E 1123456, number system 1") << int(UPCE) << QStringLiteral("1123456")
                                                    << quiet(9)
            + QStringLiteral("101001100100100110100001001110101100010000101010101") + quiet(9);
    // Digits are interleaved in pairs, the first of a pair in the bars and the second in the
    // spaces. Each digit has two wide and three narrow elements, 2 x 3 + 3 = 9 modules, so six
    // digits with 4 of start and 5 of stop make 63.
    QTest::newRow("ITF 123456") << int(ITF) << QStringLiteral("123456")
                                << quiet(10)
            + QStringLiteral("101011101000101011100011101110100010100011101000111000101011101")
            + quiet(10);
    // A digit has two wide elements among seven, so 11 modules; A and B have three, so 13. One
    // light module separates neighbouring characters, which gives 13 + 5 x 12 + 1 + 13 = 87
    // between the quiet zones.
    QTest::newRow("Codabar A40156B") << int(Codabar) << QStringLiteral("A40156B")
                                     << quiet(10)
            + QStringLiteral("1011100010001010111010001010101000111010101110001011101010001010"
                             "00101011101000100010111")
            + quiet(10);
    // Without start and stop, A is both: the same modules as A4B4A... spelt out.
    QTest::newRow("Codabar 44 framed by A")
        << int(Codabar) << QStringLiteral("44")
        << quiet(10) + QStringLiteral("1011100010001") + QStringLiteral("0")
            + QStringLiteral("10111010001") + QStringLiteral("0") + QStringLiteral("10111010001")
            + QStringLiteral("0") + QStringLiteral("1011100010001") + quiet(10);
}

void TestNewLinear::modules()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(QString, expected);

    // The string comparison also fixes the total width, since a missing or extra quiet module
    // changes the length. isExact() is asked for too, so adding a check digit or the framing A
    // must not count as altering the data.
    const QImage image = naturalOf(BarcodeType(type), data);
    QVERIFY(!image.isNull());
    QCOMPARE(image.height(), 1);
    QCOMPARE(rowOf(image, 0), expected);
    QVERIFY(checkEncodable(BarcodeType(type), data).isExact());
}

void TestNewLinear::itf14()
{
    // The example GTIN-14 1540014128876 with its check digit 3, as ITF.
    const QString bars = QStringLiteral(
        "101011100010100010111010101110001000111010001011101110100010001011101011100010001110101"
        "000111011101010111000100010001110001110101011101");
    // The check digit comes from 3 x 25 + 22 = 97, so 3 is added. The 13-digit and the 14-digit
    // data must give identical images, frame included.
    const QImage computed = naturalOf(ITF14, QStringLiteral("1540014128876"));
    QVERIFY(!computed.isNull());
    QCOMPARE(computed, naturalOf(ITF14, QStringLiteral("15400141288763")));
    const QImage itf = naturalOf(ITF, QStringLiteral("15400141288763"));
    QCOMPARE(rowOf(itf, 0), quiet(10) + bars + quiet(10));
    // The same bars inside a frame of bearer bars five modules thick, the bars 32 high.
    const QString bearer(5, QLatin1Char('1'));
    // ITF-14 is the one code here whose natural image has more than one row, because the bearer
    // bars need height. Rows 0 to 4 are the upper bar, 5 to 36 the symbol, 37 to 41 the lower bar.
    QCOMPARE(computed.height(), 5 + 32 + 5);
    QCOMPARE(rowOf(computed, 0), QString(computed.width(), QLatin1Char('1')));
    // Row 5 is the first below the upper bearer bar. The side bars stand outside the quiet zones,
    // so the row is the whole ITF row, 9 x 14 + 29 = 155 pixels, with five black ones added at
    // each end: 165.
    QCOMPARE(rowOf(computed, 5), bearer + rowOf(itf, 0) + bearer);
    QCOMPARE(rowOf(computed, 5 + 32), QString(computed.width(), QLatin1Char('1')));
}

void TestNewLinear::checks_data()
{
    // The position counts from 0 and is -1 when the length is wrong, as no single character is to
    // blame. The reason text counts from 1, so position 4 reads "character 5". Only a part of the
    // reason is given in many rows, because checks() searches for it.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("reason");

    // The columns are declared as int, and Qt Test insists that each streamed value has exactly
    // the type of its column, so the enum values are converted first.
    const int bad = EncodeCheck::WrongCheckDigit;
    const int length = EncodeCheck::WrongLength;
    const int character = EncodeCheck::Unencodable;
    QTest::newRow("EAN-8 check") << int(EAN8) << QStringLiteral("96385075") << bad << 7
                                 << QStringLiteral("the check digit of the EAN-8 number 96385075 "
                                                   "should be 4");
    QTest::newRow("EAN-8 6 digits") << int(EAN8) << QStringLiteral("963850") << length << -1
                                    << QStringLiteral("EAN-8 takes 7 digits, or 8 with the check "
                                                      "digit; the data has 6");
    QTest::newRow("EAN-8 9 digits") << int(EAN8) << QStringLiteral("963850745") << length << -1
                                    << QStringLiteral("the data has 9");
    // Seven characters are a valid length, which leaves the letter as the only thing wrong.
    QTest::newRow("EAN-8 letter") << int(EAN8) << QStringLiteral("9638x07") << character << 4
                                  << QStringLiteral("EAN-8 cannot encode 'x' (character 5)");
    QTest::newRow("UPC-A check") << int(UPCA) << QStringLiteral("036000291450") << bad << 11
                                 << QStringLiteral("should be 2");
    QTest::newRow("UPC-A 10 digits") << int(UPCA) << QStringLiteral("0360002914") << length << -1
                                     << QStringLiteral("UPC-A takes 11 digits");
    QTest::newRow("UPC-E check") << int(UPCE) << QStringLiteral("01234564") << bad << 7
                                 << QStringLiteral("the check digit of the UPC-E number 01234564 "
                                                   "should be 5");
    // The digit 2 is an ordinary digit but no number system that UPC-E can carry, so it is
    // reported as an unencodable character at position 0 and not as a length or check digit
    // problem.
    QTest::newRow("UPC-E number system 2") << int(UPCE) << QStringLiteral("2123456") << character
                                           << 0 << QStringLiteral("number system 0 or 1");
    QTest::newRow("UPC-E 5 digits")
        << int(UPCE) << QStringLiteral("12345") << length << -1 << QStringLiteral("the data has 5");
    QTest::newRow("UPC-E 9 digits") << int(UPCE) << QStringLiteral("012345650") << length << -1
                                    << QStringLiteral("the data has 9");
    QTest::newRow("ITF odd") << int(ITF) << QStringLiteral("12345") << length << -1
                             << QStringLiteral(
                                    "ITF takes an even count of digits, 6 or more; the data has 5");
    // Four characters are also too few for ITF. The row expects the letter to be reported, so the
    // characters have to be checked before the length.
    QTest::newRow("ITF letter") << int(ITF) << QStringLiteral("12a4") << character << 2
                                << QStringLiteral("'a' (character 3)");
    QTest::newRow("ITF-14 check") << int(ITF14) << QStringLiteral("15400141288760") << bad << 13
                                  << QStringLiteral("should be 3");
    QTest::newRow("ITF-14 12 digits") << int(ITF14) << QStringLiteral("154001412887") << length
                                      << -1 << QStringLiteral("ITF-14 takes 13 digits");
    QTest::newRow("Codabar letter") << int(Codabar) << QStringLiteral("12E4") << character << 2
                                    << QStringLiteral("Codabar cannot encode 'E' (character 3)");
    // Start and stop come as a pair or not at all. With a start alone, the A is reported as a
    // character out of place.
    QTest::newRow("Codabar start only") << int(Codabar) << QStringLiteral("A123") << character << 0
                                        << QStringLiteral("'A' (character 1)");
    // A and C frame this data properly; the B between them is what is refused, since start and
    // stop characters may not stand inside.
    QTest::newRow("Codabar stop inside") << int(Codabar) << QStringLiteral("A1B2C") << character
                                         << 2 << QStringLiteral("'B' (character 3)");
    // Codabar does not fold lower case: a small a is not taken as a start character.
    QTest::newRow("Codabar lower case") << int(Codabar) << QStringLiteral("a12a") << character << 0
                                        << QStringLiteral("(character 1)");
    QTest::newRow("Codabar control") << int(Codabar) << QStringLiteral("1\u00012") << character << 1
                                     << QStringLiteral("(character 2)");
    // An octal escape ends after three digits, so \000 is a NUL followed by the digit 2. The
    // length 3 is passed because fromUtf16() would otherwise stop at the NUL and leave only "1",
    // which is encodable.
    QTest::newRow("Codabar NUL") << int(Codabar) << QString::fromUtf16(u"1\0002", 3) << character
                                 << 1 << QStringLiteral("(character 2)");
}

void TestNewLinear::checks()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(int, problem);
    QFETCH(int, position);
    QFETCH(QString, reason);

    const EncodeCheck check = checkEncodable(BarcodeType(type), data);
    QCOMPARE(int(check.problem()), problem);
    QVERIFY(!check.isEncodable());
    QCOMPARE(check.position(), position);
    QVERIFY2(check.reason().contains(reason), qPrintable(check.reason()));
    // Refused data draws nothing; the same data as bytes is refused alike.
    QVERIFY(naturalOf(BarcodeType(type), data).isNull());
    // The barcode starts with empty text, and setData() with bytes then replaces it, which takes
    // the byte path through the encoder.
    const auto bytes = barcodeFor(BarcodeType(type), QString());
    bytes->setData(data.toLatin1());
    // The size is a fixed one, wide enough for any of these short symbols, so a null image means
    // refusal and not lack of room.
    QVERIFY(bytes->toImage(QSizeF(400, 100)).isNull());
    QCOMPARE(int(checkEncodable(BarcodeType(type), data.toLatin1()).problem()), problem);
}

void TestNewLinear::roundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("zxingText"); // ZXing leaves out Codabar's start and stop
    // zbarimg's "SYMBOLOGY:data"; empty where zbar is the limit: it reads no UPC-E of number
    // system 1, whose modules modules() shows exact instead.
    QTest::addColumn<QString>("zbarLine");

    // Kept as int for the column; roundTrip() turns it back into a BarcodeFormat to restrict the
    // reader to that one format.
    const int ean8 = int(ZXing::BarcodeFormat::EAN8);
    const int upca = int(ZXing::BarcodeFormat::UPCA);
    const int upce = int(ZXing::BarcodeFormat::UPCE);
    const int itf = int(ZXing::BarcodeFormat::ITF);
    const int codabar = int(ZXing::BarcodeFormat::Codabar);
    QTest::newRow("EAN-8 computed")
        << int(EAN8) << QStringLiteral("9638507") << ean8 << QStringLiteral("96385074")
        << QStringLiteral("EAN-8:96385074");
    QTest::newRow("EAN-8 zeros") << int(EAN8) << QStringLiteral("00000000") << ean8
                                 << QStringLiteral("00000000") << QStringLiteral("EAN-8:00000000");
    // Seven nines weigh 9 x (4 x 3 + 3) = 135, so the check digit is 5.
    QTest::newRow("EAN-8 nines") << int(EAN8) << QStringLiteral("9999999") << ean8
                                 << QStringLiteral("99999995") << QStringLiteral("EAN-8:99999995");
    // zbar reads UPC-A as the EAN-13 number it is, with its leading 0.
    QTest::newRow("UPC-A computed")
        << int(UPCA) << QStringLiteral("03600029145") << upca << QStringLiteral("036000291452")
        << QStringLiteral("UPC-A:036000291452");
    QTest::newRow("UPC-A verified")
        << int(UPCA) << QStringLiteral("725272730706") << upca << QStringLiteral("725272730706")
        << QStringLiteral("UPC-A:725272730706");
    // One row for each way of leaving zeros out (the last digit 0-2, 3, 4, 5-9), both number
    // systems.
    QTest::newRow("UPC-E 6 digits")
        << int(UPCE) << QStringLiteral("123456") << upce << QStringLiteral("01234565")
        << QStringLiteral("UPC-E:01234565");
    // The check digit belongs to the full number, so a wrong expansion shows up in it. A last
    // digit 0 turns 425260 into 42000 00526, whose sum 3 x 13 + 6 = 45 gives 5.
    QTest::newRow("UPC-E last 0") << int(UPCE) << QStringLiteral("0425260") << upce
                                  << QStringLiteral("04252605") << QStringLiteral("UPC-E:04252605");
    // A last digit 3 expands 123453 to 12300 00045: 3 x 7 + 8 = 29 gives the check digit 1.
    QTest::newRow("UPC-E last 3") << int(UPCE) << QStringLiteral("0123453") << upce
                                  << QStringLiteral("01234531") << QStringLiteral("UPC-E:01234531");
    // A last digit 4 expands 123454 to 12340 00005: 3 x 11 + 4 = 37 gives the check digit 3.
    QTest::newRow("UPC-E last 4") << int(UPCE) << QStringLiteral("0123454") << upce
                                  << QStringLiteral("01234543") << QStringLiteral("UPC-E:01234543");
    QTest::newRow("UPC-E system 1") << int(UPCE) << QStringLiteral("1123456") << upce
                                    << QStringLiteral("11234562") << QString();
    QTest::newRow("UPC-E verified")
        << int(UPCE) << QStringLiteral("01234565") << upce << QStringLiteral("01234565")
        << QStringLiteral("UPC-E:01234565");
    QTest::newRow("ITF 6") << int(ITF) << QStringLiteral("123456") << itf
                           << QStringLiteral("123456") << QStringLiteral("I2/5:123456");
    // Leading zeros are data in ITF and must come back from both readers.
    QTest::newRow("ITF 20") << int(ITF) << QStringLiteral("00998877665544332211") << itf
                            << QStringLiteral("00998877665544332211")
                            << QStringLiteral("I2/5:00998877665544332211");
    QTest::newRow("ITF-14 computed")
        << int(ITF14) << QStringLiteral("1540014128876") << itf << QStringLiteral("15400141288763")
        << QStringLiteral("I2/5:15400141288763");
    QTest::newRow("ITF-14 verified")
        << int(ITF14) << QStringLiteral("00012345600012") << itf << QStringLiteral("00012345600012")
        << QStringLiteral("I2/5:00012345600012");
    QTest::newRow("Codabar framed") << int(Codabar) << QStringLiteral("A40156B") << codabar
                                    << QStringLiteral("40156") << QStringLiteral("Codabar:A40156B");
    // zbar reports the start and stop characters, so its line shows the A that the encoder puts at
    // both ends of unframed data.
    QTest::newRow("Codabar unframed")
        << int(Codabar) << QStringLiteral("31117013206375") << codabar
        << QStringLiteral("31117013206375") << QStringLiteral("Codabar:A31117013206375A");
    // All the punctuation that Codabar has besides its digits, with C and D as the other pair of
    // start and stop.
    QTest::newRow("Codabar punctuation")
        << int(Codabar) << QStringLiteral("C-$:/.+D") << codabar << QStringLiteral("-$:/.+")
        << QStringLiteral("Codabar:C-$:/.+D");
}

void TestNewLinear::roundTrip()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(int, format);
    QFETCH(QString, zxingText);
    QFETCH(QString, zbarLine);

    // The options stay at their defaults here, unlike in naturalOf(), so the readers see what a
    // user gets without setting anything.
    const auto barcode = barcodeFor(BarcodeType(type), data);
    QVERIFY(barcode);
    QCOMPARE(barcode->dimensions(), AbstractBarcode::OneDimension);
    const QSizeF natural = barcode->trueMinimumSize();
    // Three pixels to a module: EAN-8, 81 modules wide with its quiet zones, becomes 243 pixels.
    // The width is then compared exactly, as a whole multiple keeps all modules equally wide for
    // the readers.
    const QImage image = barcode->toImage(QSizeF(natural.width() * 3, 80));
    QCOMPARE(image.width(), int(natural.width()) * 3);

    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat(format), 20);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, zxingText);

#ifdef ZOLVAR_TEST_SCANNER
    // scanImage() reports the symbology and the same text, the format flags being ZXing's.
    QImage framed(image.width() + 40, image.height() + 40, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the page has to be filled before the symbol is drawn
    // 20 pixels in from each edge.
    framed.fill(Qt::white);
    {
        // The inner scope ends the painter before scanImage() gets the image; a painter still
        // active on it could force a copy or leave drawing unfinished.
        QPainter painter(&framed);
        painter.drawImage(20, 20, image);
    }
    const QVector<ScanResult> scanned = scanImage(framed);
    // Exactly one result is required, and a failed comparison leaves the function, so first()
    // below is never called on an empty vector.
    QCOMPARE(scanned.size(), 1);
    QCOMPARE(int(scanned.first().format()), format);
    QCOMPARE(scanned.first().text(), zxingText);
#endif

    // ZXing has already confirmed the symbol by this point; only the second reader is left out for
    // rows without a zbar line.
    if (zbarLine.isEmpty()) {
        return;
    }
    // zbar on a PNG with white around it.
    const TestUtil::ProgramRun run =
        TestUtil::zbarOnPaper(m_zbarimg, image, m_dir.filePath(QStringLiteral("symbol.png")));
    QCOMPARE(QString::fromUtf8(run.output).trimmed(), zbarLine);
    QCOMPARE(run.exitCode, 0);
}

// The encoders check the data again on their own: over many mixed inputs, checkEncodable() and
// the image agree, so an accepted text never comes out as a null image without a reason.
void TestNewLinear::ruleAndEncoderAgree()
{
    // The alphabet has 19 characters: ten digits, then start and stop letters, a lower-case a,
    // punctuation, an x and one letter beyond ASCII, so both valid and invalid input arises for
    // Codabar.
    const QString alphabet = QStringLiteral("0123456789AaBD-:+x\u00e9");
    // A fixed seed gives the same inputs on every run, so a failure can be repeated. The unsigned
    // state wraps at 32 bits, and next() uses the upper bits because the low ones of such a
    // generator repeat after short periods.
    quint32 state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    int encodable = 0;
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 16, so empty data and data longer than the 14 digits of ITF-14 are
        // both covered.
        const int length = int(next() % 17);
        QString data;
        // Mostly digits, so that the digit codes' lengths and check digits are reached.
        for (int j = 0; j < length; ++j) {
            // Picks 0 to 29 are digits, three in four. Picks 30 to 39 map to the indexes 10 to 19,
            // and 19 is cut back to 18, the last valid one, so the accented letter comes up twice
            // as often as any other non-digit.
            const int pick = int(next() % 40);
            data += pick < 30
                ? alphabet.at(pick % 10)
                : alphabet.at(pick - 30 + 10 > alphabet.size() - 1 ? alphabet.size() - 1
                                                                   : pick - 30 + 10);
        }
        for (const BarcodeType type : {EAN8, UPCA, UPCE, ITF, ITF14, Codabar}) {
            const EncodeCheck check = checkEncodable(type, data);
            const QImage image = naturalOf(type, data);
            // Equality is asked for in both directions: data accepted but not drawn fails just as
            // data refused but drawn does.
            QVERIFY2(check.isEncodable() == !image.isNull(),
                     qPrintable(QStringLiteral("%1 '%2': %3")
                                    .arg(barcodeTypeName(type), data, check.reason())));
            encodable += check.isEncodable() ? 1 : 0;
        }
    }
    // The inputs reach both sides of every rule.
    QVERIFY(encodable > 300);
    // 3000 inputs for six types make 18000 checks, so this bound demands that more than 3000 of
    // them are refusals.
    QVERIFY(encodable < 15000);
}

void TestNewLinear::capacities_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<int>("step"); // the next length the symbology takes

    // The widest natural image is 2^26 - 1 pixels: ITF takes 9 modules a digit beside 29 of
    // start, stop and quiet zones, Codabar 12 a digit beside 47.
    QTest::newRow("ITF") << int(ITF) << qint64(7456536) << 2;
    QTest::newRow("Codabar") << int(Codabar) << qint64(5592401) << 1;
    QTest::newRow("EAN-8") << int(EAN8) << qint64(8) << 1;
    QTest::newRow("UPC-A") << int(UPCA) << qint64(12) << 1;
    QTest::newRow("UPC-E") << int(UPCE) << qint64(8) << 1;
    QTest::newRow("ITF-14") << int(ITF14) << qint64(14) << 1;
}

void TestNewLinear::capacities()
{
    QFETCH(int, type);
    QFETCH(qint64, capacity);
    QFETCH(int, step);

    // Zeros suit every type: the check digit of an all-zero number is 0, so the fixed-length codes
    // accept the full length, and UPC-E reads a leading 0 as its number system.
    const QString most(int(capacity), QLatin1Char('0'));
    const EncodeCheck fits = checkEncodable(BarcodeType(type), most);
    QCOMPARE(fits.capacity(), capacity);
    QVERIFY2(fits.isEncodable(), qPrintable(fits.reason()));
    // Only the check is asked here and no image is drawn, which spares the test images of some 67
    // million pixels.
    const EncodeCheck over =
        checkEncodable(BarcodeType(type), QString(int(capacity) + step, QLatin1Char('0')));
    QVERIFY(!over.isEncodable());
    // This picks out ITF and Codabar, which are limited by the image width. Codes of a fixed
    // length may refuse another digit differently: checks_data() expects WrongLength for nine
    // digits of EAN-8.
    if (capacity > 100) {
        QCOMPARE(int(over.problem()), int(EncodeCheck::TooLong));
    }
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included after it.
QTEST_GUILESS_MAIN(TestNewLinear)
#include "tst_newlinear.moc"
