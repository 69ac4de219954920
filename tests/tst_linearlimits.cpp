// The widest natural images of the own linear codes, and data one character beyond them: an
// image wider than QImage allows is a null image, never a write through a null line or an
// allocation failure thrown out of a size query.
#include "zolvar.h"

#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

// The widest 32-bit QImage: its bit count per line must fit into an int.
constexpr int WidestImage = INT_MAX / 32;

} // namespace

class TestLinearLimits : public QObject
{
    Q_OBJECT

private slots:
    void widest_data();
    void widest();
};

void TestLinearLimits::widest_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("asText");
    QTest::addColumn<int>("width"); // 0: no image

    // Code 39: 45 + 13 modules per character.
    QTest::newRow("Code 39, widest") << int(Code39) << QByteArray(5162216, 'A') << true << 67108853;
    QTest::newRow("Code 39, one character more")
        << int(Code39) << QByteArray(5162217, 'A') << true << 0;
    QTest::newRow("Code 39, 30 million") << int(Code39) << QByteArray(30000000, 'A') << true << 0;
    QTest::newRow("Code 39, 30 million bytes")
        << int(Code39) << QByteArray(30000000, 'A') << false << 0;
    // Code 93: 57 + 9 modules per symbol, two symbols for a lower-case letter.
    QTest::newRow("Code 93, exactly the widest")
        << int(Code93) << QByteArray(3728267, 'a') << true << WidestImage;
    QTest::newRow("Code 93, one character more")
        << int(Code93) << QByteArray(3728268, 'a') << true << 0;
    QTest::newRow("Code 93, 30 million") << int(Code93) << QByteArray(30000000, 'A') << true << 0;
    // Code 128: 11 modules per symbol, start and check symbol, 13 of the stop, the quiet zones.
    QTest::newRow("Code 128, widest")
        << int(Code128) << QByteArray(6100800, 'A') << false << 67108855;
    QTest::newRow("Code 128, one character more")
        << int(Code128) << QByteArray(6100801, 'A') << false << 0;
    QTest::newRow("Code 128, 30 million") << int(Code128) << QByteArray(30000000, 'A') << true << 0;
    // Two digits to a symbol: the widest image holds twice as many.
    QTest::newRow("Code 128, digits, widest")
        << int(Code128) << QByteArray(12201600, '7') << false << 67108855;
    QTest::newRow("Code 128, digits, two more")
        << int(Code128) << QByteArray(12201602, '7') << false << 0;
    // Left-out bytes make no modules, however many there are.
    QTest::newRow("Code 128, 30 million high bytes")
        << int(Code128) << QByteArray(30000000, '\xE9') << false << 55;
}

void TestLinearLimits::widest()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(bool, asText);
    QFETCH(int, width);

    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    QVERIFY(barcode);
    if (asText) {
        barcode->setData(QString::fromLatin1(data));
    } else {
        barcode->setData(data);
    }
    data.clear();

    if (width == 0) {
        QCOMPARE(barcode->trueMinimumSize(), QSizeF(0, 0));
        QCOMPARE(barcode->minimumSize(), QSizeF(-1, -1));
        QVERIFY(barcode->toImage(QSizeF(1e9, 10)).isNull());
        return;
    }
    QCOMPARE(barcode->trueMinimumSize(), QSizeF(width, 1));
    QCOMPARE(barcode->minimumSize(), QSizeF(width, 10));
    // One pixel too narrow gives no image; the natural size gives the image, framed by its
    // quiet zones and ending in a bar.
    QVERIFY(barcode->toImage(QSizeF(width - 1, 1)).isNull());
    const QImage image = barcode->toImage(QSizeF(width, 1));
    QCOMPARE(image.size(), QSize(width, 1));
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    for (int x = 0; x < 10; ++x) {
        QCOMPARE(image.pixel(x, 0), white);
        QCOMPARE(image.pixel(width - 1 - x, 0), white);
    }
    QCOMPARE(image.pixel(10, 0), black);
    QCOMPARE(image.pixel(width - 11, 0), black);
}

QTEST_GUILESS_MAIN(TestLinearLimits)
#include "tst_linearlimits.moc"
