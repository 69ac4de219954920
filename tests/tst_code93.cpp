/*
 * Checks Code 93 images against rows built from symbol values and through a ZXing round trip.
 * expectedRow() turns a list of values into modules with the table kept here; the lists in
 * values_data() end with the two check values, so the encoder's check arithmetic is tested too.
 * literalRow() spells one row out without the table, and dropped() covers characters outside
 * ASCII. A symbol without data is 57 modules wide, and each data symbol adds nine.
 */
#include "code93barcode_p.h"
#include "zolvar.h"

#include "linear.h"
#include "testutil.h"

#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

using TestUtil::blackOnWhiteRow;

template<typename Data>
QImage naturalImage(const Data &data)
{
    return TestUtil::naturalImage<Code93Barcode>(data);
}

// The test's own copy of the symbol patterns by value, to build expected rows from value lists.
// clang-format off
const char *const symbolModules[48] = {
    "100010100", "101001000", "101000100", "101000010", "100101000", "100100100", "100100010",
    "101010000", "100010010", "100001010", "110101000", "110100100", "110100010", "110010100",
    "110010010", "110001010", "101101000", "101100100", "101100010", "100110100", "100011010",
    "101011000", "101001100", "101000110", "100101100", "100010110", "110110100", "110110010",
    "110101100", "110100110", "110010110", "110011010", "101101100", "101100110", "100110110",
    "100111010", "100101110", "111010100", "111010010", "111001010", "101101110", "101110110",
    "110101110", "100100110", "111011010", "111010110", "100110010", "101011110",
};
// clang-format on

const QString quiet = QStringLiteral("0000000000");
// Start and stop share this pattern, which is also entry 47 of the table.
const QString startStop = QStringLiteral("101011110");

// Quiet zone, start, the values (data, C, K), stop, termination bar, quiet zone.
QString expectedRow(const QList<int> &values)
{
    QString row = quiet + startStop;
    for (const int value : values) {
        // The values index the table unchecked, so they have to lie between 0 and 47.
        row += QLatin1String(symbolModules[value]);
    }
    // The stop pattern ends in a space, which the termination bar closes off.
    return row + startStop + QLatin1Char('1') + quiet;
}

QString allAscii()
{
    QString text;
    // Starts at NUL, which a QString can hold because it stores its length.
    for (int c = 0; c < 0x80; ++c) {
        text += QChar(c);
    }
    return text;
}

} // namespace

class TestCode93 : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void literalRow();
    void dropped_data();
    void dropped();
    void roundTrip_data();
    void roundTrip();
};

void TestCode93::values_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("values"); // data symbols, then C and K

    QTest::newRow("HELLO93") << QStringLiteral("HELLO93")
                             << QList<int> {17, 14, 21, 21, 24, 9, 3, 15, 45};
    QTest::newRow("CODE 93") << QStringLiteral("CODE 93")
                             << QList<int> {12, 24, 13, 14, 38, 9, 3, 14, 0};
    // A lower-case letter takes two symbols, 46 and the letter. C weights the values 1, 2, 3 and
    // so on from the right: 12 + 92 + 33 + 184 + 50 + 276 = 647, and 647 % 47 = 36. K does the
    // same with C included: 854 % 47 = 8.
    QTest::newRow("lower case") << QStringLiteral("abc")
                                << QList<int> {46, 10, 46, 11, 46, 12, 36, 8};
    QTest::newRow("euro dropped") << QStringLiteral("\u20ACA") << QList<int> {10, 10, 30};
    QTest::newRow("NUL") << QString(QChar(0)) << QList<int> {44, 30, 24, 28};
    // The weights start over at 1 after 20 for C and after 15 for K; 24 characters are enough to
    // pass both limits.
    QTest::newRow("weights wrap") << QStringLiteral("THE QUICK BROWN FOX 1234")
                                  << QList<int> {29, 17, 14, 38, 26, 30, 18, 12, 20,
                                                 38, 11, 27, 24, 32, 23, 38, 15, 24,
                                                 33, 38, 1,  2,  3,  4,  31, 37};
    // The characters $ / + % have the values 39 to 42 and need no shift; the shift symbols are 43
    // to 46.
    QTest::newRow("single symbols")
        << QStringLiteral("ZOLVAR-93.TEST/ABC+D%E$F")
        << QList<int> {35, 24, 21, 31, 10, 27, 36, 9,  3,  37, 29, 14, 28,
                       29, 40, 10, 11, 12, 41, 13, 42, 14, 39, 15, 33, 19};
    // One row per shift: ($) 0x01 … 0x1A, (%) 0x1B … 0x1F and more, (/) punctuation, (+) a … z.
    QTest::newRow("shifts") << QString::fromLatin1("\x01\x1A\x1B@[`{\x7F!,:;a", 13)
                            << QList<int> {43, 10, 43, 35, 44, 10, 44, 31, 44, 20, 44, 32, 44, 25,
                                           44, 29, 45, 10, 45, 21, 45, 35, 44, 15, 46, 10, 34, 36};
}

void TestCode93::values()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, values);

    const QImage image = naturalImage(text);
    // values counts C and K, which are already part of the 57: 10 + 9 + 2 * 9 + 9 + 1 + 10.
    QCOMPARE(image.size(), QSize(9 * (values.size() - 2) + 57, 1));
    QCOMPARE(blackOnWhiteRow(image), expectedRow(values));
}

void TestCode93::literalRow()
{
    // A alone: A, C = A, K = U.
    const QString expected = quiet + QStringLiteral("101011110") + QStringLiteral("110101000")
        + QStringLiteral("110101000") + QStringLiteral("110010110") + QStringLiteral("101011110")
        + QStringLiteral("1") + quiet;
    // K is 1 * 10 for C plus 2 * 10 for the data symbol, which makes 30, the value of U.
    QCOMPARE(blackOnWhiteRow(naturalImage(QStringLiteral("A"))), expected);
}

void TestCode93::dropped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("equivalent");

    QTest::newRow("Latin-1 letters") << QStringLiteral("\u00E9\u00DF\u00FF") << QString();
    // The emoji is two QChar units, and neither may leave a symbol behind.
    QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600z") << QStringLiteral("z");
    QTest::newRow("mixed") << QStringLiteral("Gr\u00FC\u00DFe \u20AC5") << QStringLiteral("Gre 5");
}

void TestCode93::dropped()
{
    QFETCH(QString, text);
    QFETCH(QString, equivalent);

    const QImage image = naturalImage(text);
    if (equivalent.isEmpty()) {
        // Start, C = 0, K = 0, stop, termination bar.
        QCOMPARE(image.size(), QSize(57, 1));
        QCOMPARE(blackOnWhiteRow(image), expectedRow({0, 0}));
    } else {
        // Equal images show that dropped characters count neither as data nor in the weights of C
        // and K.
        QCOMPARE(image, naturalImage(equivalent));
    }
}

void TestCode93::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("HELLO93") << QStringLiteral("HELLO93") << QStringLiteral("HELLO93");
    QTest::newRow("lower case") << QStringLiteral("zolvar barcodes")
                                << QStringLiteral("zolvar barcodes");
    // The literal begins with NUL, so without the length of 8 the string would be empty.
    QTest::newRow("control characters") << QString::fromLatin1("\x00\x01\t\r\n\x1B\x1F\x7F", 8)
                                        << QString::fromLatin1("\x00\x01\t\r\n\x1B\x1F\x7F", 8);
    QTest::newRow("punctuation") << QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")
                                 << QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    QTest::newRow("all ASCII") << allAscii() << allAscii();
    QTest::newRow("dropped") << QStringLiteral("Gr\u00FC\u00DFe \u20AC5")
                             << QStringLiteral("Gre 5");
}

void TestCode93::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    TestUtil::Decoded decoded;
    const QSizeF natural = TestUtil::verifyLinearRoundTrip<Code93Barcode>(
        Code93, ZXing::BarcodeFormat::Code93, text, expected, &decoded);
    // A failure recorded in the helper does not end this function, and decoded may not be usable
    // then.
    if (QTest::currentTestFailed()) {
        return;
    }
    // The width depends on how many characters need a shift, so just the lower bound is checked
    // here.
    QVERIFY(natural.width() >= 57);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(expected.toLatin1()));
}

QTEST_GUILESS_MAIN(TestCode93)
#include "tst_code93.moc"
