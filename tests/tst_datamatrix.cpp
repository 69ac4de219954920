/*
 * Checks Data Matrix drawing in three ways: the size of the image, the border and edge modules of
 * one known symbol, and the content that ZXing reads back. The table-driven tests carry their
 * input in a QVariant, so that texts and byte arrays share one table. The size test drives the
 * barcode class itself, the others the object that createBarcode returns.
 */
#include "datamatrixbarcode_p.h"
#include "tables.h"
#include "testutil.h"
#include "zolvar.h"

#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

std::unique_ptr<AbstractBarcode> dataMatrix()
{
    // The pointer from createBarcode belongs to the caller; wrapping it here frees it however a
    // test ends.
    return std::unique_ptr<AbstractBarcode>(createBarcode(Zolvar::DataMatrix));
}

// A varied text of printable ASCII, so that the encoder cannot pack it tighter than one
// codeword per character.
QString asciiText(int length)
{
    static const char words[] = "Zolvar draws barcodes; every module is a block of pixels! ";
    QString text;
    for (int i = 0; i < length; ++i) {
        // sizeof counts the closing NUL, so 1 is taken off to keep it out of the text: the 58
        // characters repeat from 'Z' at i = 58.
        text += QLatin1Char(words[i % (sizeof(words) - 1)]);
    }
    return text;
}

} // namespace

class TestDataMatrix : public QObject
{
    Q_OBJECT

private slots:
    void naturalSize_data();
    void naturalSize();
    void layout();
    void roundTrip_data();
    void roundTrip();
};

void TestDataMatrix::naturalSize_data()
{
    QTest::addColumn<QVariant>("data");
    // Side in modules with the 2-module margin on both sides: the 16 x 16 symbol of the first row
    // gives 20, a 144 x 144 one 148.
    QTest::addColumn<int>("side");

    QTest::newRow("11 ASCII characters") << QVariant(QStringLiteral("Zolvar:1:DM")) << 20;
    // 16 bytes that need an 18 x 18 symbol.
    QTest::newRow("16 bytes with control bytes") << QVariant(TestUtil::controlBytes()) << 22;
    QTest::newRow("1200 units") << QVariant(asciiText(1200)) << 136;
    // Passed as bytes, since a text of this length is past the limit of 1200 that holds for texts.
    QTest::newRow("largest symbol") << QVariant(asciiText(1556).toLatin1()) << 148;
}

void TestDataMatrix::naturalSize()
{
    QFETCH(QVariant, data);
    QFETCH(int, side);

    DataMatrixBarcode barcode;
    TestUtil::setData(barcode, data);
    QCOMPARE(barcode.trueMinimumSize(), QSizeF(side, side));
    const QSizeF preferred = barcode.preferredSize(1);
    // Scale 1 stands for 4 pixels a module, so a side of 20 modules becomes 80 pixels.
    QCOMPARE(preferred, QSizeF(4 * side, 4 * side));
    QCOMPARE(barcode.toImage(preferred).size(), QSize(4 * side, 4 * side));
}

void TestDataMatrix::layout()
{
    auto barcode = dataMatrix();
    QVERIFY(barcode);
    barcode->setData(QStringLiteral("Zolvar:1:DM"));
    const QImage image = barcode->toImage(barcode->preferredSize(1));
    QCOMPARE(image.size(), QSize(80, 80));
    const QRgb white = 0xFFFFFFFF;
    const QRgb black = 0xFF000000;

    // An 8-pixel light border: the 2-module margin at 4 pixels per module.
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            if (x < 8 || y < 8 || x >= 72 || y >= 72) {
                QVERIFY2(image.pixel(x, y) == white,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }
    // Solid edges on the left and at the bottom, clock patterns along the top and the right.
    for (int module = 0; module < 16; ++module) {
        // The second pixel of the module, counted from the border: module 15 covers 68 to 71 and
        // is probed at 69.
        const int at = 8 + 4 * module + 1;
        QCOMPARE(image.pixel(9, at), black);
        QCOMPARE(image.pixel(at, 70), black);
        QCOMPARE(image.pixel(at, 9), module % 2 == 0 ? black : white);
        // The right clock runs opposite to the top one: the top right corner is light and the
        // lowest module dark, where it meets the solid bottom edge.
        QCOMPARE(image.pixel(70, at), module % 2 == 0 ? white : black);
    }
}

void TestDataMatrix::roundTrip_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QByteArray>("expected");

    const QString nonAscii = QStringLiteral("Grüße aus Köln – 東京 ½ €");
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes += char(b);
    }
    QString innerNul = QStringLiteral("abc");
    innerNul += QChar(0);
    innerNul += QStringLiteral("def");

    QTest::newRow("short text") << QVariant(QStringLiteral("Zolvar:1:DM"))
                                << QByteArray("Zolvar:1:DM");
    QTest::newRow("control bytes")
        << QVariant(TestUtil::controlBytes()) << TestUtil::controlBytes();
    QTest::newRow("every byte value") << QVariant(allBytes) << allBytes;
    QTest::newRow("non-ASCII text") << QVariant(nonAscii) << nonAscii.toUtf8();
    // The explicit length 7 keeps the bytes after the NUL, where the constructor would otherwise
    // stop.
    QTest::newRow("text with inner NUL") << QVariant(innerNul) << QByteArray("abc\0def", 7);
    QTest::newRow("1200 units") << QVariant(asciiText(1200)) << asciiText(1200).toLatin1();
    // The largest size that ZXing reads back (132 x 132); see naturalSize for 144 x 144.
    QTest::newRow("1300 bytes") << QVariant(asciiText(1300).toLatin1())
                                << asciiText(1300).toLatin1();
}

void TestDataMatrix::roundTrip()
{
    QFETCH(QVariant, data);
    QFETCH(QByteArray, expected);

    auto barcode = dataMatrix();
    TestUtil::setData(*barcode, data);
    const QImage image = barcode->toImage(barcode->minimumSize());
    QVERIFY(!image.isNull());
    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::DataMatrix, 8);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.format, ZXing::BarcodeFormat::DataMatrix);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(expected));
}

QTEST_GUILESS_MAIN(TestDataMatrix)
#include "tst_datamatrix.moc"
