/*
 * Draws text and raw bytes as PDF417 and numbers as EAN-13, then has ZXing read the images back.
 * Rows come from the _data slots; a round-trip test builds its symbol with makeBarcode(), enlarges
 * it and compares what the reader returns with what went in. readsEci() does a second read of its
 * own, to see whether a PDF417 symbol announces its encoding. Margins and widths are counted in
 * modules, which works because the natural size, trueMinimumSize(), gives a module one pixel.
 */
#include "pdf417barcode_p.h"
#include "tables.h"
#include "testutil.h"
#include "zolvar.h"

#include <QPainter>
#include <QtTest>

#include "zxingcompat_p.h"
#include <ZXing/ReadBarcode.h>

#include <limits>
#include <memory>

using namespace Zolvar;

namespace {

// The type has to be one that createBarcode() makes an object for, as the result is dereferenced
// at once. The caller owns the barcode.
std::unique_ptr<AbstractBarcode> makeBarcode(BarcodeType type, const QVariant &data)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    TestUtil::setData(*barcode, data);
    return barcode;
}

// The symbol enlarged so that the reader sees modules of several pixels.
QImage enlarged(AbstractBarcode &barcode)
{
    const QSizeF natural = barcode.trueMinimumSize();
    // A linear symbol is one pixel high at its natural size, so tripling would leave the reader
    // three rows; it gets 60 instead.
    const qreal height =
        barcode.dimensions() == AbstractBarcode::OneDimension ? 60 : natural.height() * 3;
    return barcode.toImage(QSizeF(natural.width() * 3, height));
}

// Whether the reader sees an ECI in the symbol, which the writer emits for raw bytes and for
// UTF-8 but not for text it encodes in its default character set.
bool readsEci(const QImage &image)
{
    QImage canvas(image.width() + 20, image.height() + 20, QImage::Format_Grayscale8);
    canvas.fill(Qt::white);
    {
        // The painter has a block of its own, so that painting has ended before the reader gets
        // the canvas memory.
        QPainter painter(&canvas);
        painter.drawImage(10, 10, image);
    }
    // The view borrows the canvas memory, so the canvas must outlive the read. The stride is
    // passed because QImage pads its rows to four bytes: a width of 101 takes 104 bytes a row.
    const ZXing::ImageView view(canvas.constBits(), canvas.width(), canvas.height(),
                                ZXing::ImageFormat::Lum, canvas.bytesPerLine());
    ZXingCompat::ReaderOptions hints = ZXingCompat::readerOptions();
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    hints.setTryHarder(true);
    const ZXingCompat::Barcode result = ZXing::ReadBarcode(view, hints);
    // An unreadable symbol gives false too, so false means "no ECI" only once decoding has
    // succeeded; the callers check that first.
    return result.isValid() && result.hasECI();
}

QString repeatedText(int length)
{
    return TestUtil::repeatedText("Pack my box with five dozen liquor jugs, 1234567890! ", length);
}

} // namespace

class TestPdf417Ean13 : public QObject
{
    Q_OBJECT

private slots:
    void pdf417Text_data();
    void pdf417Text();
    void pdf417Bytes_data();
    void pdf417Bytes();
    void pdf417Margin();
    void ean13_data();
    void ean13();
    void pdf417PreferredSize_data();
    void pdf417PreferredSize();
};

void TestPdf417Ean13::pdf417Text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("eci");

    QTest::newRow("short") << QStringLiteral("Hello, World!") << false;
    QTest::newRow("digits, letters and punctuation")
        << QStringLiteral("0123456789 abcXYZ ~!@#$%^&*()_+{}|:\"<>? 98765432109876543210") << false;
    QTest::newRow("leading and trailing spaces kept") << QStringLiteral("  padded  ") << false;
    // The literal is split before the e, a hexadecimal digit that would otherwise be drawn into
    // the escape before it.
    QTest::newRow("Latin-1") << QString::fromUtf8("Caf\xc3\xa9 Gr\xc3\xbc\xc3\x9f"
                                                  "e \xc2\xb1\xc3\xbf")
                             << false;
    // Three of the six characters need a surrogate pair, so the QString holds nine code units.
    QTest::newRow("outside the BMP")
        << QString::fromUcs4(U"a\U0001F600b\U0001D11E\U00020000c") << true;
    QTest::newRow("BMP beyond Latin-1") << QString::fromUcs4(U"\u4E2D\u6587 \u03A9\u20AC") << true;
    QTest::newRow("long text near capacity") << repeatedText(1600) << false;
}

void TestPdf417Ean13::pdf417Text()
{
    QFETCH(QString, text);
    QFETCH(bool, eci);

    auto barcode = makeBarcode(PDF417, text);
    const QImage image = enlarged(*barcode);
    QVERIFY(!image.isNull());
    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::PDF417, 10);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.format, ZXing::BarcodeFormat::PDF417);
    QCOMPARE(decoded.text, text);
    QCOMPARE(readsEci(image), eci);
}

void TestPdf417Ean13::pdf417Bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The length is given because the data starts with a NUL, where a C string would already end.
    QTest::newRow("control bytes") << QByteArray("\x00\x01\x02\x1b\r\n\t\x7f\x00", 9);
    QByteArray high;
    // The counter is an int: an unsigned char could not exceed 0xFF, and the loop would not end.
    for (int b = 0x80; b <= 0xFF; ++b) {
        high.append(char(b));
    }
    QTest::newRow("0x80 to 0xFF") << high;
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(char(b));
    }
    QTest::newRow("every byte value") << all;
    // Invalid in three ways: 0xC3 without a continuation byte, 0xFF and 0xFE, which UTF-8 does not
    // use, and an encoded surrogate.
    QTest::newRow("invalid UTF-8") << QByteArray("\xc3\x28\xff\xfe\xed\xa0\x80");
    QTest::newRow("plain ASCII bytes") << QByteArray("ASCII as bytes 123");
    QTest::newRow("long scrambled bytes") << TestUtil::scrambledBytes(1000);
}

void TestPdf417Ean13::pdf417Bytes()
{
    QFETCH(QByteArray, bytes);

    auto barcode = makeBarcode(PDF417, bytes);
    const QImage image = enlarged(*barcode);
    QVERIFY(!image.isNull());
    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::PDF417, 10);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QVERIFY2(decoded.bytes == bytes, TestUtil::printable(decoded.bytes).constData());
    // Raw bytes are announced as binary; text of the same bytes is not.
    QVERIFY(readsEci(image));
}

void TestPdf417Ean13::pdf417Margin()
{
    auto barcode = makeBarcode(PDF417, QStringLiteral("margin"));
    const QImage image = barcode->toImage(barcode->trueMinimumSize());
    // Below five pixels the two margins would meet, and the checks of the third row and column
    // would prove nothing.
    QVERIFY(image.width() > 4 && image.height() > 4);
    const QRgb light = 0xFFFFFFFFu;
    auto rowIsLight = [&](int y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != light) {
                return false;
            }
        }
        return true;
    };
    auto columnIsLight = [&](int x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != light) {
                return false;
            }
        }
        return true;
    };
    // Exactly two modules of quiet zone on every side.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(rowIsLight(i));
        QVERIFY(rowIsLight(image.height() - 1 - i));
        QVERIFY(columnIsLight(i));
        QVERIFY(columnIsLight(image.width() - 1 - i));
    }
    // The third line from each edge must hold something dark; with the loop above, this makes the
    // margin two modules and no more.
    QVERIFY(!rowIsLight(2));
    QVERIFY(!rowIsLight(image.height() - 3));
    QVERIFY(!columnIsLight(2));
    QVERIFY(!columnIsLight(image.width() - 3));
}

void TestPdf417Ean13::ean13_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QString>("expected");

    QTest::newRow("12 digits") << QVariant(QStringLiteral("590123412345"))
                               << QStringLiteral("5901234123457");
    // The weighted sum is 20 + 3 * 20 = 80, already a multiple of ten, so the check digit must
    // come out as 0 and not as 10.
    QTest::newRow("12 digits, check digit 0")
        << QVariant(QStringLiteral("400638133390")) << QStringLiteral("4006381333900");
    QTest::newRow("ISBN prefix") << QVariant(QStringLiteral("978030640615"))
                                 << QStringLiteral("9780306406157");
    QTest::newRow("all zeros") << QVariant(QStringLiteral("000000000000"))
                               << QStringLiteral("0000000000000");
    // A thirteenth digit is taken as the check digit: 20 + 3 * 23 = 89, and 1 is missing to 90.
    QTest::newRow("13 digits, correct check digit")
        << QVariant(QStringLiteral("4006381333931")) << QStringLiteral("4006381333931");
    QTest::newRow("12 digits as bytes")
        << QVariant(QByteArray("590123412345")) << QStringLiteral("5901234123457");
}

void TestPdf417Ean13::ean13()
{
    QFETCH(QVariant, data);
    QFETCH(QString, expected);

    auto barcode = makeBarcode(EAN13, data);
    QCOMPARE(barcode->dimensions(), AbstractBarcode::OneDimension);
    const QSizeF natural = barcode->trueMinimumSize();
    // One pixel high; 95 modules of symbol plus the writer's quiet zone.
    QCOMPARE(natural.height(), 1.0);
    QVERIFY(natural.width() > 95);
    const QImage image = enlarged(*barcode);
    // Light pixels at both ends show that the quiet zone lies on either side and not on one alone.
    QCOMPARE(image.pixel(0, 0), 0xFFFFFFFFu);
    QCOMPARE(image.pixel(image.width() - 1, 0), 0xFFFFFFFFu);
    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::EAN13, 0);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.format, ZXing::BarcodeFormat::EAN13);
    QCOMPARE(decoded.text, expected);
}

void TestPdf417Ean13::pdf417PreferredSize_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("factor");

    QTest::newRow("1") << qreal(1) << 2;
    QTest::newRow("1.5") << qreal(1.5) << 2;
    QTest::newRow("2") << qreal(2) << 1;
    QTest::newRow("3") << qreal(3) << 1;
    // NaN compares false with any number; the row expects the same factor as for the ratios from 2
    // up.
    QTest::newRow("NaN") << std::numeric_limits<qreal>::quiet_NaN() << 1;
}

void TestPdf417Ean13::pdf417PreferredSize()
{
    QFETCH(qreal, ratio);
    QFETCH(int, factor);

    auto barcode = makeBarcode(PDF417, QStringLiteral("preferred size"));
    QVERIFY(dynamic_cast<Pdf417Barcode *>(barcode.get()) != nullptr);
    const QSizeF natural = barcode->trueMinimumSize();
    // An empty natural size would make the comparisons below hold trivially, as zero times any
    // factor is zero.
    QVERIFY(natural.width() > 0 && natural.height() > 0);
    QCOMPARE(barcode->preferredSize(ratio), natural * factor);
    QCOMPARE(barcode->minimumSize(), natural * 4);
}

QTEST_GUILESS_MAIN(TestPdf417Ean13)
#include "tst_pdf417_ean13.moc"
