#include "abstractbarcode_p.h"
#include "encodability.h"
#include "zolvar.h"

#include "testutil.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "zxingcompat_p.h"
#include <ZXing/ReadBarcode.h>

#include <cstring>
#include <iterator>
#include <memory>

using namespace Zolvar;

namespace {

struct Options
{
    QString errorCorrection;
    QString symbolSize;
    QString encodation;
    bool rectangle = false;
    bool eci = false;
    bool checkCharacter = false;
    bool fullAscii = false;

    BarcodeOptions value() const
    {
        BarcodeOptions options;
        options.setErrorCorrection(errorCorrection);
        options.setSymbolSize(symbolSize);
        options.setEncodation(encodation);
        options.setRectangle(rectangle);
        options.setEci(eci);
        options.setCheckCharacter(checkCharacter);
        options.setFullAscii(fullAscii);
        return options;
    }
};

Options level(const QString &errorCorrection, const QString &symbolSize = QString())
{
    Options options;
    options.errorCorrection = errorCorrection;
    options.symbolSize = symbolSize;
    return options;
}

Options dmOptions(const QString &symbolSize, const QString &encodation = QString(),
                  bool rectangle = false)
{
    Options options;
    options.symbolSize = symbolSize;
    options.encodation = encodation;
    options.rectangle = rectangle;
    return options;
}

Options c39Options(bool check, bool fullAscii)
{
    Options options;
    options.checkCharacter = check;
    options.fullAscii = fullAscii;
    return options;
}

Options eci()
{
    Options options;
    options.eci = true;
    return options;
}

std::unique_ptr<AbstractBarcode> barcodeFor(BarcodeType type, const QVariant &data,
                                            const BarcodeOptions &options)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    if (data.userType() == QMetaType::QByteArray) {
        barcode->setData(data.toByteArray());
    } else {
        barcode->setData(data.toString());
    }
    barcode->setOptions(options);
    return barcode;
}

QImage naturalOf(BarcodeType type, const QVariant &data, const BarcodeOptions &options)
{
    const auto barcode = barcodeFor(type, data, options);
    return barcode->toImage(barcode->trueMinimumSize());
}

// The image scaled by @p scale on white with a margin, as a reader would see it on paper.
QImage onPaper(const QImage &natural, int scale, int height = 0)
{
    const QImage scaled =
        natural.scaled(natural.width() * scale, height > 0 ? height : natural.height() * scale);
    QImage page(scaled.width() + 40, scaled.height() + 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(20, 20, scaled);
    return page;
}

using TestUtil::Code39CheckSum;
using TestUtil::Code39Extended;
using TestUtil::Latin1Default;
using TestUtil::NoHint;

// ZXing's reader on @p page, for @p format alone.
TestUtil::Decoded readWith(const QImage &page, ZXing::BarcodeFormat format, int hints = NoHint)
{
    return TestUtil::decode(page, format, 0, hints);
}

QString digits(int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QLatin1Char(char('0' + (i * 7 + 3) % 10));
    }
    return text;
}

// A QR natural image's version: 17 modules and 4 a version, inside a 4-module quiet zone.
int qrVersion(const QImage &natural)
{
    return (natural.width() - 8 - 17) / 4;
}

// A Data Matrix natural image's symbol as "RxC", inside its 2-module margin.
QString dataMatrixSize(const QImage &natural)
{
    return QStringLiteral("%1x%2").arg(natural.height() - 4).arg(natural.width() - 4);
}

QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += char(i);
    }
    return bytes;
}

QString allAscii()
{
    QString text;
    for (int i = 0; i < 128; ++i) {
        text += QChar(i);
    }
    return text;
}

} // namespace

Q_DECLARE_METATYPE(Options)

class TestOptions2D : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void qrCode_data();
    void qrCode();
    void qrCapacity_data();
    void qrCapacity();
    void qrEci_data();
    void qrEci();
    void dataMatrix_data();
    void dataMatrix();
    void dataMatrixTooSmall_data();
    void dataMatrixTooSmall();
    void dataMatrixCheckAgrees();
    void dataMatrixBest();
    void code39_data();
    void code39();
    void code39Capacity();
    void problems_data();
    void problems();
    void defaultsDrawTheSame_data();
    void defaultsDrawTheSame();

private:
    QString m_zbarimg;
    QTemporaryDir m_dir;
};

void TestOptions2D::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_zbarimg = TestUtil::zbarimg();
    QVERIFY2(!m_zbarimg.isEmpty(), TestUtil::ZbarimgMissing);
}

void TestOptions2D::qrCode_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("level"); // as ZXing reads it
    QTest::addColumn<int>("version");

    // Eleven alphanumeric characters: version 1 holds them at L, M and Q, not at H.
    const QVariant hello = QStringLiteral("HELLO WORLD");
    // Without a level the text takes Q, the first of Q, M and L that fits.
    QTest::newRow("no level") << hello << Options() << QStringLiteral("Q") << 1;
    QTest::newRow("L") << hello << level(QStringLiteral("L")) << QStringLiteral("L") << 1;
    QTest::newRow("M") << hello << level(QStringLiteral("M")) << QStringLiteral("M") << 1;
    QTest::newRow("Q") << hello << level(QStringLiteral("Q")) << QStringLiteral("Q") << 1;
    QTest::newRow("H") << hello << level(QStringLiteral("H")) << QStringLiteral("H") << 2;
    QTest::newRow("lower-case h") << hello << level(QStringLiteral("h")) << QStringLiteral("H")
                                  << 2;
    QTest::newRow("version 1") << hello << level(QString(), QStringLiteral("1"))
                               << QStringLiteral("Q") << 1;
    QTest::newRow("version 7") << hello << level(QString(), QStringLiteral("7"))
                               << QStringLiteral("Q") << 7;
    QTest::newRow("version 40 at H")
        << hello << level(QStringLiteral("H"), QStringLiteral("40")) << QStringLiteral("H") << 40;
    // The version is the smallest: data that needs more takes more.
    QTest::newRow("version 2, data for 10 at M")
        << QVariant(digits(500)) << level(QStringLiteral("M"), QStringLiteral("2"))
        << QStringLiteral("M") << 10;
    QTest::newRow("version 12, data for 10 at M")
        << QVariant(digits(500)) << level(QStringLiteral("M"), QStringLiteral("12"))
        << QStringLiteral("M") << 12;
    // Without a level, a text too long for version 40 at Q falls back as before.
    QTest::newRow("version 40, falls back to M")
        << QVariant(digits(4000)) << level(QString(), QStringLiteral("40")) << QStringLiteral("M")
        << 40;
    // Binary data keeps level L unless a level is chosen.
    const QVariant binary = QByteArray("abc\0\x01\x02xyz", 9);
    QTest::newRow("binary, no level") << binary << Options() << QStringLiteral("L") << 1;
    // Nine bytes are more than the 7 of version 1 at H.
    QTest::newRow("binary at H") << binary << level(QStringLiteral("H")) << QStringLiteral("H")
                                 << 2;
    QTest::newRow("binary at Q, version 3")
        << binary << level(QStringLiteral("Q"), QStringLiteral("3")) << QStringLiteral("Q") << 3;
    QTest::newRow("bytes without control bytes at M")
        << QVariant(QByteArray("plain bytes")) << level(QStringLiteral("M")) << QStringLiteral("M")
        << 1;
}

void TestOptions2D::qrCode()
{
    QFETCH(QVariant, data);
    QFETCH(Options, options);
    QFETCH(QString, level);
    QFETCH(int, version);

    const QImage natural = naturalOf(QRCode, data, options.value());
    QVERIFY(!natural.isNull());
    QCOMPARE(qrVersion(natural), version);
    QVERIFY(checkEncodable(QRCode, data, options.value()).isEncodable());
    const TestUtil::Decoded read = readWith(onPaper(natural, 4), ZXing::BarcodeFormat::QRCode);
    QVERIFY2(read.valid, qPrintable(read.error));
    QCOMPARE(read.ecLevel, level);
    if (data.userType() == QMetaType::QByteArray) {
        QCOMPARE(read.bytes, data.toByteArray());
    } else {
        QCOMPARE(read.text, data.toString());
    }
}

void TestOptions2D::qrCapacity_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<Options>("options");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qint64>("capacity");

    // Version 40 holds 7089, 5596, 3993 and 3057 digits at L, M, Q and H.
    const struct
    {
        const char *level;
        int digits;
    } levels[] = {{"L", 7089}, {"M", 5596}, {"Q", 3993}, {"H", 3057}};
    for (const auto &row : levels) {
        const Options options = level(QLatin1String(row.level));
        QTest::addRow("%s at the limit", row.level)
            << digits(row.digits) << options << true << qint64(row.digits);
        QTest::addRow("%s one past", row.level)
            << digits(row.digits + 1) << options << false << qint64(row.digits);
    }
    // A text beyond ASCII with ECI is one 8-bit segment: version 40 holds 2952, 2330, 1662 and
    // 1272 bytes after the ECI header at L, M, Q and H. Each é is two bytes of UTF-8.
    const QChar e(0xe9);
    const struct
    {
        const char *level;
        int bytes;
    } eciLevels[] = {{"L", 2952}, {"M", 2330}, {"Q", 1662}, {"H", 1272}};
    for (const auto &row : eciLevels) {
        Options options = level(QLatin1String(row.level));
        options.eci = true;
        QTest::addRow("ECI at %s at the limit", row.level)
            << QString(row.bytes / 2, e) << options << true << qint64(row.bytes);
        QTest::addRow("ECI at %s one past", row.level) << QString(row.bytes / 2, e)
                + QLatin1Char('a') << options << false << qint64(row.bytes);
    }
    QTest::newRow("ECI, any level, at the limit")
        << QString(1476, e) << eci() << true << qint64(2952);
    QTest::newRow("ECI, any level, one past")
        << QString(1476, e) + QLatin1Char('a') << eci() << false << qint64(2952);
    // A smallest version does not shrink what the largest holds.
    QTest::newRow("version 40 at H")
        << digits(3057) << level(QStringLiteral("H"), QStringLiteral("40")) << true << qint64(3057);
}

void TestOptions2D::qrCapacity()
{
    QFETCH(QString, data);
    QFETCH(Options, options);
    QFETCH(bool, fits);
    QFETCH(qint64, capacity);

    const EncodeCheck check = checkEncodable(QRCode, data, options.value());
    QCOMPARE(check.capacity(), capacity);
    QCOMPARE(check.isEncodable(), fits);
    QCOMPARE(check.problem() == EncodeCheck::TooLong, !fits);
    // At the limit the encoder draws, one past it draws nothing: the barcode asks the same check
    // with its options first, and the encoder never runs.
    const auto barcode = barcodeFor(QRCode, data, options.value());
    const QImage natural = barcode->toImage(barcode->trueMinimumSize());
    QCOMPARE(natural.isNull(), !fits);
    QCOMPARE(AbstractBarcodePrivate::get(barcode.get())->m_encoderRuns, fits ? 1 : 0);
    if (fits) {
        QCOMPARE(qrVersion(natural), 40);
    }
}

void TestOptions2D::qrEci_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("Latin-1") << QStringLiteral("Grüße aus Köln");
    QTest::newRow("Chinese") << QStringLiteral("中文测试");
    QTest::newRow("Cyrillic and digits") << QStringLiteral("Привет 2026");
    QTest::newRow("beyond the BMP") << QStringLiteral("emoji \U0001F600 end");
    QTest::newRow("NUL inside") << QString::fromUtf16(u"a\u00e9\0b", 4);
}

void TestOptions2D::qrEci()
{
    QFETCH(QString, text);

    const QImage declared = naturalOf(QRCode, text, eci().value());
    QVERIFY(!declared.isNull());
    const TestUtil::Decoded withEci =
        readWith(onPaper(declared, 4), ZXing::BarcodeFormat::QRCode, Latin1Default);
    QVERIFY2(withEci.valid, qPrintable(withEci.error));
    QVERIFY(withEci.hasEci);
    // A reader that takes text without an ECI as Latin-1 reads it right all the same.
    QCOMPARE(withEci.text, text);
    QCOMPARE(withEci.bytes, text.toUtf8());

    // Without the option the same reader reads the UTF-8 bytes as Latin-1 characters.
    const QImage plain = naturalOf(QRCode, text, BarcodeOptions());
    const TestUtil::Decoded withoutEci =
        readWith(onPaper(plain, 4), ZXing::BarcodeFormat::QRCode, Latin1Default);
    QVERIFY2(withoutEci.valid, qPrintable(withoutEci.error));
    QVERIFY(!withoutEci.hasEci);
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(withoutEci.text, QString::fromLatin1(utf8.constData(), utf8.size()));

    // The option keeps the level policy of text.
    QCOMPARE(withEci.ecLevel, QStringLiteral("Q"));
    Options atL = eci();
    atL.errorCorrection = QStringLiteral("L");
    const TestUtil::Decoded low = readWith(onPaper(naturalOf(QRCode, text, atL.value()), 4),
                                           ZXing::BarcodeFormat::QRCode, Latin1Default);
    QCOMPARE(low.ecLevel, QStringLiteral("L"));
    QCOMPARE(low.text, text);
    QVERIFY(low.hasEci);
}

void TestOptions2D::dataMatrix_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("size"); // rows x columns of the symbol

    // Every size of the standard's list, chosen for a text that the smallest holds.
    static const char *const sizes[] = {
        "10x10", "12x12", "14x14", "16x16", "18x18",   "20x20",   "22x22",   "24x24",
        "26x26", "32x32", "36x36", "40x40", "44x44",   "48x48",   "52x52",   "64x64",
        "72x72", "80x80", "88x88", "96x96", "104x104", "120x120", "132x132", "144x144",
        "8x18",  "8x32",  "12x26", "12x36", "16x36",   "16x48"};
    for (const char *size : sizes) {
        QTest::addRow("size %s", size)
            << QVariant(QStringLiteral("A12")) << dmOptions(QLatin1String(size))
            << QString::fromLatin1(size);
    }
    QTest::newRow("size with a capital X")
        << QVariant(QStringLiteral("A12")) << dmOptions(QStringLiteral("12X36"))
        << QStringLiteral("12x36");
    QTest::newRow("rectangular size and the rectangle option")
        << QVariant(QStringLiteral("A12")) << dmOptions(QStringLiteral("16x36"), QString(), true)
        << QStringLiteral("16x36");
    // The rectangle option alone: the smallest rectangle that holds the data.
    QTest::newRow("rectangle, short")
        << QVariant(QStringLiteral("A12")) << dmOptions(QString(), QString(), true)
        << QStringLiteral("8x18");
    QTest::newRow("rectangle, 30 letters")
        << QVariant(QString(30, QLatin1Char('a'))) << dmOptions(QString(), QString(), true)
        << QStringLiteral("16x36");
    // Text encodation: three lower-case letters to two code words, 21 with the latch.
    QTest::newRow("rectangle, best")
        << QVariant(QString(30, QLatin1Char('a')))
        << dmOptions(QString(), QStringLiteral("best"), true) << QStringLiteral("12x36");
    // "ascii" is the default encodation, said out loud.
    QTest::newRow("ascii, 256 bytes")
        << QVariant(allBytes()) << dmOptions(QString(), QStringLiteral("ascii"))
        << QStringLiteral("80x80");
    // Bytes beyond ASCII cost two code words each in ASCII, one in base 256.
    QTest::newRow("best, 256 bytes")
        << QVariant(allBytes()) << dmOptions(QString(), QStringLiteral("best"))
        << QStringLiteral("64x64");
    const QString chinese = QStringLiteral("中文测试条码");
    QTest::newRow("ascii, Chinese") << QVariant(chinese) << Options() << QStringLiteral("24x24");
    // 19 bytes: 37 code words in ASCII, 21 in base 256.
    const QString chineseAndDigit = QStringLiteral("中文测试条码1");
    QTest::newRow("ascii, Chinese and a digit")
        << QVariant(chineseAndDigit) << Options() << QStringLiteral("26x26");
    QTest::newRow("best, Chinese and a digit")
        << QVariant(chineseAndDigit) << dmOptions(QString(), QStringLiteral("best"))
        << QStringLiteral("20x20");
    QTest::newRow("ascii, 中文测试")
        << QVariant(QStringLiteral("中文测试")) << Options() << QStringLiteral("22x22");
    QTest::newRow("best, 中文测试")
        << QVariant(QStringLiteral("中文测试")) << dmOptions(QString(), QStringLiteral("best"))
        << QStringLiteral("18x18");
    QTest::newRow("best, Chinese")
        << QVariant(chinese) << dmOptions(QString(), QStringLiteral("best"))
        << QStringLiteral("20x20");
    // C40: three upper-case letters, digits or spaces to two code words.
    QTest::newRow("best, upper-case text")
        << QVariant(QStringLiteral("DATA MATRIX BEST MODE 2026"))
        << dmOptions(QString(), QStringLiteral("best")) << QStringLiteral("18x18");
    QTest::newRow("ascii, upper-case text")
        << QVariant(QStringLiteral("DATA MATRIX BEST MODE 2026")) << Options()
        << QStringLiteral("22x22");
    QTest::newRow("best in a fixed size")
        << QVariant(allBytes()) << dmOptions(QStringLiteral("72x72"), QStringLiteral("best"))
        << QStringLiteral("72x72");
}

void TestOptions2D::dataMatrix()
{
    QFETCH(QVariant, data);
    QFETCH(Options, options);
    QFETCH(QString, size);

    const QImage natural = naturalOf(DataMatrix, data, options.value());
    QVERIFY(!natural.isNull());
    QCOMPARE(dataMatrixSize(natural), size);
    QVERIFY(checkEncodable(DataMatrix, data, options.value()).isEncodable());
    if (size == QLatin1String("144x144")) {
        // ZXing 1.4 reads no 144 x 144 symbol of libdmtx (tst_datamatrix); the fixed size is shown
        // instead to give the very symbol that libdmtx chooses itself for data that needs it.
        const QByteArray needs144 = QByteArray(1400, 'a');
        QCOMPARE(naturalOf(DataMatrix, needs144, options.value()),
                 naturalOf(DataMatrix, needs144, BarcodeOptions()));
        return;
    }
    const TestUtil::Decoded read = readWith(onPaper(natural, 4), ZXing::BarcodeFormat::DataMatrix);
    QVERIFY2(read.valid, qPrintable(read.error));
    if (data.userType() == QMetaType::QByteArray) {
        QCOMPARE(read.bytes, data.toByteArray());
    } else {
        QCOMPARE(read.text, data.toString());
    }
}

void TestOptions2D::dataMatrixTooSmall_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<Options>("options");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<bool>("inWords"); // the check counts code words and refuses

    // With ASCII encodation the check counts code words: 10 × 10 has 3, 8 × 18 5, 16 × 48 49.
    QTest::newRow("10x10, 7 digits") << QVariant(digits(7)) << dmOptions(QStringLiteral("10x10"))
                                     << qint64(4) << qint64(3) << true;
    QTest::newRow("10x10, 4 letters")
        << QVariant(QStringLiteral("abcd")) << dmOptions(QStringLiteral("10x10")) << qint64(4)
        << qint64(3) << true;
    QTest::newRow("10x10, 2 accents")
        << QVariant(QStringLiteral("\u00e9\u00e8")) << dmOptions(QStringLiteral("10x10"))
        << qint64(8) << qint64(3) << true;
    QTest::newRow("8x18, 6 bytes")
        << QVariant(QByteArray(6, 'z')) << dmOptions(QStringLiteral("8x18")) << qint64(6)
        << qint64(5) << true;
    QTest::newRow("8x18, 3 bytes beyond ASCII")
        << QVariant(QByteArray(3, '\xfe')) << dmOptions(QStringLiteral("8x18")) << qint64(6)
        << qint64(5) << true;
    QTest::newRow("rectangle, 99 digits")
        << QVariant(digits(99)) << dmOptions(QString(), QString(), true) << qint64(50) << qint64(49)
        << true;
    QTest::newRow("rectangle, 50 letters")
        << QVariant(QString(50, QLatin1Char('q'))) << dmOptions(QString(), QString(), true)
        << qint64(50) << qint64(49) << true;
    // Best encodation packs in ways only libdmtx knows: the check takes two digits to a code word,
    // the most that any encodation holds, and the encoder has the last word.
    QTest::newRow("best, 72x72, 400 bytes")
        << QVariant(QByteArray(400, '\xAB'))
        << dmOptions(QStringLiteral("72x72"), QStringLiteral("best")) << qint64(400) << qint64(736)
        << false;
}

void TestOptions2D::dataMatrixTooSmall()
{
    QFETCH(QVariant, data);
    QFETCH(Options, options);
    QFETCH(qint64, length);
    QFETCH(qint64, capacity);
    QFETCH(bool, inWords);

    // Data that does not fit the chosen size draws nothing rather than a larger symbol.
    QVERIFY(naturalOf(DataMatrix, data, options.value()).isNull());
    const EncodeCheck check = checkEncodable(DataMatrix, data, options.value());
    QCOMPARE(check.length(), length);
    QCOMPARE(check.capacity(), capacity);
    QCOMPARE(check.problem() == EncodeCheck::TooLong, inWords);
    if (inWords) {
        QCOMPARE(check.reason(),
                 QStringLiteral("the data is too long for Data Matrix: %1 code words of ASCII "
                                "encodation, and it holds at most %2")
                     .arg(length)
                     .arg(capacity));
    }
    // Without the options the same data is drawn.
    QVERIFY(!naturalOf(DataMatrix, data, BarcodeOptions()).isNull());
}

// With a fixed size or shape in ASCII encodation the check is exact: over many mixed inputs and
// every size, it calls data encodable exactly when the encoder draws it.
void TestOptions2D::dataMatrixCheckAgrees()
{
    static const char *const sizes[] = {
        "10x10", "12x12", "14x14", "16x16", "18x18", "20x20", "22x22", "24x24", "26x26", "32x32",
        "36x36", "40x40", "44x44", "8x18",  "8x32",  "12x26", "12x36", "16x36", "16x48", ""};
    const QString alphabet = QStringLiteral("0123456789aZ \u00e9\u4e2d");
    quint32 state = 77;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    int drawn = 0;
    int refused = 0;
    for (int i = 0; i < 1500; ++i) {
        const char *size = sizes[next() % std::size(sizes)];
        const Options options = dmOptions(QLatin1String(size), QString(), size[0] == 0);
        const int length = 1 + int(next() % (i % 2 == 0 ? 24 : 120));
        QString text;
        for (int j = 0; j < length; ++j) {
            // Mostly digits, so that pairs and lone digits both come.
            const int pick = int(next() % 24);
            text += alphabet.at(pick < 10 ? pick : 10 + (pick - 10) % (alphabet.size() - 10));
        }
        QVariant data = text;
        if (next() % 3 == 0) {
            data = text.toUtf8();
        }
        const EncodeCheck check = checkEncodable(DataMatrix, data, options.value());
        const bool image = !naturalOf(DataMatrix, data, options.value()).isNull();
        QVERIFY2(check.isEncodable() == image,
                 qPrintable(
                     QStringLiteral("%1 '%2': %3").arg(QLatin1String(size), text, check.reason())));
        drawn += image ? 1 : 0;
        refused += image ? 0 : 1;
    }
    // Both sides of the limit are reached often.
    QVERIFY(drawn > 300);
    QVERIFY(refused > 300);
}

void TestOptions2D::code39_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("text"); // ZXing, reading in the mode that the options ask for
    // The Code 39 characters between start and stop, as zbarimg reads them without full ASCII
    // and without checking, spelt out from the standard's tables; empty where zbar reads nothing.
    QTest::addColumn<QString>("characters");

    // The check character: the sum of the values (0-9, A-Z 10-35, - . space $ / + % 36-42) mod 43.
    QTest::newRow("check, CODE 39") << QStringLiteral("CODE 39") << c39Options(true, false)
                                    << QStringLiteral("CODE 39") << QStringLiteral("CODE 39R");
    QTest::newRow("check, ABC") << QStringLiteral("ABC") << c39Options(true, false)
                                << QStringLiteral("ABC") << QStringLiteral("ABCX");
    QTest::newRow("check, folded") << QStringLiteral("abc") << c39Options(true, false)
                                   << QStringLiteral("ABC") << QStringLiteral("ABCX");
    QTest::newRow("check is %") << QStringLiteral("Z7") << c39Options(true, false) // 35 + 7 = 42
                                << QStringLiteral("Z7") << QStringLiteral("Z7%");
    QTest::newRow("check is 0") << QStringLiteral("Z8") << c39Options(true, false) // 35 + 8 = 43
                                << QStringLiteral("Z8") << QStringLiteral("Z80");
    QTest::newRow("check of punctuation") // 42 + 42 + 39 = 123, 37 mod 43
        << QStringLiteral("%%$") << c39Options(true, false) << QStringLiteral("%%$")
        << QStringLiteral("%%$.");
    QTest::newRow("full ASCII, Hello") << QStringLiteral("Hello!") << c39Options(false, true)
                                       << QStringLiteral("Hello!") << QStringLiteral("H+E+L+L+O/A");
    QTest::newRow("full ASCII, shifts")
        << QStringLiteral("a$b%c+d/e*") << c39Options(false, true) << QStringLiteral("a$b%c+d/e*")
        << QStringLiteral("+A/D+B/E+C/K+D/O+E/J");
    // In this order no character happens to be the check character of those before it, which
    // ZXing 2 would take for one ("$I%A%T%V%W%P" ends in its own check character, P).
    QTest::newRow("full ASCII, controls")
        << QStringLiteral("{\t\x1b\x7f@`") << c39Options(false, true)
        << QStringLiteral("{\t\x1b\x7f@`") << QStringLiteral("%P$I%A%T%V%W");
    QTest::newRow("full ASCII and check")
        << QStringLiteral("ab") << c39Options(true, true) << QStringLiteral("ab")
        << QStringLiteral("+A+BH"); // 41+10+41+11 = 103
    QTest::newRow("full ASCII, all 128")
        << allAscii() << c39Options(false, true) << allAscii() << QString();
    QTest::newRow("full ASCII, all 128, check")
        << allAscii() << c39Options(true, true) << allAscii() << QString();
}

void TestOptions2D::code39()
{
    QFETCH(QString, data);
    QFETCH(Options, options);
    QFETCH(QString, text);
    QFETCH(QString, characters);

    const QImage natural = naturalOf(Code39, data, options.value());
    QVERIFY(!natural.isNull());
    const EncodeCheck check = checkEncodable(Code39, data, options.value());
    QVERIFY2(check.isEncodable(), qPrintable(check.reason()));
    const QImage page = onPaper(natural, 2, 60);

    int hints = NoHint;
    hints |= options.fullAscii ? Code39Extended : NoHint;
    hints |= options.checkCharacter ? Code39CheckSum : NoHint;
    TestUtil::Decoded read = readWith(page, ZXing::BarcodeFormat::Code39, hints);
    QVERIFY2(read.valid, qPrintable(read.error));
#if ZXING_VERSION_MAJOR >= 2
    // 2.x checks a check character of its own accord and keeps it in the text, as the
    // identifier's modifier says: 1 checked and sent, 5 the same in full ASCII.
    if (options.checkCharacter) {
        QCOMPARE(read.symbologyIdentifier,
                 options.fullAscii ? QStringLiteral("]A5") : QStringLiteral("]A1"));
        read.text.chop(1);
    }
#endif
    QCOMPARE(read.text, text);
    if (options.checkCharacter) {
        // Read without checking, the check character is the last one.
        const TestUtil::Decoded unchecked = readWith(page, ZXing::BarcodeFormat::Code39,
                                                     options.fullAscii ? Code39Extended : NoHint);
        QVERIFY(unchecked.valid);
        QCOMPARE(unchecked.text.left(unchecked.text.size() - 1), text);
    }

    if (characters.isEmpty()) {
        return;
    }
    const QString path = m_dir.filePath(QStringLiteral("code39.png"));
    QVERIFY(page.save(path));
    const TestUtil::ProgramRun run = TestUtil::runProgram(m_zbarimg, {QStringLiteral("-q"), path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.output).trimmed(), QStringLiteral("CODE-39:") + characters);
}

void TestOptions2D::code39Capacity()
{
    // The widest natural image holds 5162216 characters; the check character takes one of them.
    QCOMPARE(checkEncodable(Code39, QStringLiteral("A")).capacity(), qint64(5162216));
    QCOMPARE(
        checkEncodable(Code39, QStringLiteral("A"), c39Options(true, false).value()).capacity(),
        qint64(5162215));
    // In full ASCII a shifted character counts two, and what is beyond ASCII is left out.
    const EncodeCheck ascii =
        checkEncodable(Code39, QStringLiteral("aB\u00e9c"), c39Options(false, true).value());
    QCOMPARE(ascii.length(), qint64(5));
    QCOMPARE(ascii.problem(), EncodeCheck::Dropped);
    QCOMPARE(ascii.position(), 2);
    QVERIFY2(ascii.reason().contains(QStringLiteral("in full ASCII it takes ASCII only")),
             qPrintable(ascii.reason()));
    const EncodeCheck exact =
        checkEncodable(Code39, QStringLiteral("lower case!"), c39Options(false, true).value());
    QVERIFY(exact.isExact());
    // Without full ASCII, lower case is folded as before.
    QCOMPARE(
        checkEncodable(Code39, QStringLiteral("lower"), c39Options(true, false).value()).problem(),
        EncodeCheck::Folded);
    // The image agrees: the shifted characters are two each, the check one more.
    const int character = 13;
    const QImage plain = naturalOf(Code39, QStringLiteral("AB"), BarcodeOptions());
    QCOMPARE(naturalOf(Code39, QStringLiteral("ab"), c39Options(false, true).value()).width(),
             plain.width() + 2 * character);
    QCOMPARE(naturalOf(Code39, QStringLiteral("ab"), c39Options(true, true).value()).width(),
             plain.width() + 3 * character);
}

void TestOptions2D::problems_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("problem");

    QTest::newRow("QR level X") << int(QRCode) << level(QStringLiteral("X"))
                                << QStringLiteral("QR Code error correction 'X' is not a level; "
                                                  "it takes L, M, Q or H");
    QTest::newRow("QR level LL") << int(QRCode) << level(QStringLiteral("LL"))
                                 << QStringLiteral("QR Code error correction 'LL' is not a level; "
                                                   "it takes L, M, Q or H");
    const QString version = QStringLiteral("it takes 1 to 40, the smallest version to use");
    for (const char *size : {"0", "41", "07", "-1", "+5", "1.5", " 5", "ten"}) {
        QTest::addRow("QR version '%s'", size)
            << int(QRCode) << level(QString(), QLatin1String(size))
            << QStringLiteral("QR Code symbol size '%1' is not a version; ")
                    .arg(QLatin1String(size))
                + version;
    }
    // A value is shown with its control characters escaped and cut short, never raw.
    QTest::newRow("QR level with an escape sequence")
        << int(QRCode) << level(QStringLiteral("\x1b[2J\n"))
        << QStringLiteral("QR Code error correction '\\x1b[2J\\x0a' is not a level; it takes L, M, "
                          "Q or H");
    QTest::newRow("QR version, long")
        << int(QRCode) << level(QString(), QString(1000, QLatin1Char('9')))
        << QStringLiteral("QR Code symbol size '%1...' is not a version; ")
                .arg(QString(32, QLatin1Char('9')))
            + version;
    QTest::newRow("Data Matrix encodation")
        << int(DataMatrix) << dmOptions(QString(), QStringLiteral("c40"))
        << QStringLiteral("Data Matrix encodation 'c40' is "
                          "unknown; it takes ascii or best");
    QTest::newRow("Data Matrix encodation in capitals")
        << int(DataMatrix) << dmOptions(QString(), QStringLiteral("BEST"))
        << QStringLiteral("Data Matrix encodation 'BEST' is unknown; it takes ascii or best");
    const QString sizes = QStringLiteral(
        "it takes rows by columns, square 10x10, 12x12, 14x14, 16x16, 18x18, 20x20, 22x22, 24x24, "
        "26x26, 32x32, 36x36, 40x40, 44x44, 48x48, 52x52, 64x64, 72x72, 80x80, 88x88, 96x96, "
        "104x104, 120x120, 132x132, 144x144, or rectangular 8x18, 8x32, 12x26, 12x36, 16x36, "
        "16x48");
    for (const char *size : {"15x15", "18x8", "10x", "x10", "10x10x", "24", "010x010", "1000x10"}) {
        QTest::addRow("Data Matrix size '%s'", size)
            << int(DataMatrix) << dmOptions(QLatin1String(size))
            << QStringLiteral("Data Matrix symbol size '%1' is not a size of Data Matrix; ")
                    .arg(QLatin1String(size))
                + sizes;
    }
    QTest::newRow("Data Matrix square size, rectangle")
        << int(DataMatrix) << dmOptions(QStringLiteral("16x16"), QString(), true)
        << QStringLiteral(
               "Data Matrix symbol size '16x16' is square, and the rectangle option asks "
               "for one of 8x18, 8x32, 12x26, 12x36, 16x36, 16x48");
    // libdmtx 0.7.7 has no way to write the ECI code word.
    Options dataMatrixEci = eci();
    QTest::newRow("Data Matrix ECI")
        << int(DataMatrix) << dataMatrixEci
        << QStringLiteral("Data Matrix cannot take the ECI option: libdmtx writes no ECI; QR Code "
                          "has it");
    // Options of other symbologies name the ones that have them.
    QTest::newRow("QR check character")
        << int(QRCode) << c39Options(true, false)
        << QStringLiteral("QR Code has no check character option; Code 39 has it");
    QTest::newRow("Data Matrix error correction")
        << int(DataMatrix) << level(QStringLiteral("H"))
        << QStringLiteral("Data Matrix has no error correction option; QR Code, Aztec, PDF417 have "
                          "it");
    QTest::newRow("Code 39 symbol size")
        << int(Code39) << level(QString(), QStringLiteral("5"))
        << QStringLiteral("Code 39 has no symbol size option; QR Code, Data Matrix, Aztec have it");
    QTest::newRow("Code 93 full ASCII") << int(Code93) << c39Options(false, true)
                                        << QStringLiteral("Code 93 has no full ASCII option; Code "
                                                          "39 has it");
    QTest::newRow("QR rectangle") << int(QRCode) << dmOptions(QString(), QString(), true)
                                  << QStringLiteral("QR Code has no rectangle option; Data Matrix "
                                                    "has it");
    QTest::newRow("QR encodation") << int(QRCode) << dmOptions(QString(), QStringLiteral("best"))
                                   << QStringLiteral("QR Code has no encodation option; Data "
                                                     "Matrix has it");
    QTest::newRow("Code 128 ECI") << int(Code128) << eci()
                                  << QStringLiteral("Code 128 has no ECI option; QR Code, Data "
                                                    "Matrix have it");
}

void TestOptions2D::problems()
{
    QFETCH(int, type);
    QFETCH(Options, options);
    QFETCH(QString, problem);

    const BarcodeOptions value = options.value();
    QCOMPARE(value.check(BarcodeType(type)), problem);
    // One line, and the barcode draws nothing.
    QVERIFY(!problem.contains(QLatin1Char('\n')));
    QVERIFY(naturalOf(BarcodeType(type), QStringLiteral("DATA42"), value).isNull());
    QVERIFY(!naturalOf(BarcodeType(type), QStringLiteral("DATA42"), BarcodeOptions()).isNull());
}

// libdmtx's best encodation over mixed data: never a larger symbol than ASCII, always read back
// exactly, whatever the mix of digits, upper and lower case, punctuation and bytes beyond ASCII.
void TestOptions2D::dataMatrixBest()
{
    quint32 state = 2026;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    static const char *const pieces[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
                                         "abcdefghijklmnopqrstuvwxyz ", "!\"#&'()*+,-./:;<>?@[]_",
                                         "\xc0\xe9\xff\x80\x01\x1d"};
    int smaller = 0;
    for (int i = 0; i < 120; ++i) {
        QByteArray data;
        const int length = 1 + int(next() % 400);
        int piece = int(next() % 5);
        for (int j = 0; j < length; ++j) {
            if (next() % 8 == 0) {
                piece = int(next() % 5);
            }
            const char *alphabet = pieces[piece];
            data += alphabet[next() % std::strlen(alphabet)];
        }
        const QImage ascii = naturalOf(DataMatrix, data, BarcodeOptions());
        const QImage best =
            naturalOf(DataMatrix, data, dmOptions(QString(), QStringLiteral("best")).value());
        QVERIFY(!ascii.isNull());
        QVERIFY2(!best.isNull(), TestUtil::printable(data).constData());
        QVERIFY2(best.width() <= ascii.width(), TestUtil::printable(data).constData());
        smaller += best.width() < ascii.width() ? 1 : 0;
        const TestUtil::Decoded read = readWith(onPaper(best, 3), ZXing::BarcodeFormat::DataMatrix);
        QVERIFY2(read.valid, TestUtil::printable(data).constData());
        QCOMPARE(read.bytes, data);
    }
    // The mixes reach the other encodations.
    QVERIFY(smaller > 30);
}

void TestOptions2D::defaultsDrawTheSame_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<Options>("options");

    // Options that say what the default does, or that the data does not call on.
    QTest::newRow("QR ECI, ASCII text")
        << int(QRCode) << QVariant(QStringLiteral("plain ASCII")) << eci();
    // Bytes that are UTF-8 go after ECI 26 too (tst_writerfixes); others as they are.
    QTest::newRow("QR ECI, bytes that are no UTF-8")
        << int(QRCode) << QVariant(QByteArray("\xE9t\xE9")) << eci();
    QTest::newRow("QR Q, short text")
        << int(QRCode) << QVariant(QStringLiteral("HELLO:1234")) << level(QStringLiteral("Q"));
    QTest::newRow("QR version 1") << int(QRCode) << QVariant(QStringLiteral("HELLO:1234"))
                                  << level(QString(), QStringLiteral("1"));
    QTest::newRow("QR L, binary") << int(QRCode) << QVariant(QByteArray("a\0b", 3))
                                  << level(QStringLiteral("L"));
    QTest::newRow("Data Matrix ascii") << int(DataMatrix) << QVariant(QStringLiteral("Zolvar 1.0"))
                                       << dmOptions(QString(), QStringLiteral("ascii"));
    QTest::newRow("Data Matrix 16x16") << int(DataMatrix) << QVariant(QStringLiteral("Zolvar 1.0"))
                                       << dmOptions(QStringLiteral("16x16"));
}

void TestOptions2D::defaultsDrawTheSame()
{
    QFETCH(int, type);
    QFETCH(QVariant, data);
    QFETCH(Options, options);

    const QImage plain = naturalOf(BarcodeType(type), data, BarcodeOptions());
    QVERIFY(!plain.isNull());
    QCOMPARE(naturalOf(BarcodeType(type), data, options.value()), plain);
}

QTEST_MAIN(TestOptions2D)
#include "tst_options2d.moc"
