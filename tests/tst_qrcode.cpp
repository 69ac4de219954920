/*
 * Checks the QR symbols that the library draws: their size, their error-correction level and what
 * ZXing reads from them. levelAndSize() renders one pixel per module, and formatLevel() takes the
 * level from the format bits of that image without help from the reader. preferredImage() looks at
 * the pixels of the preferred size, and roundTrip() decodes the symbol at its minimum size.
 */
#include "qrcodebarcode_p.h"
#include "tables.h"
#include "testutil.h"
#include "zolvar.h"

#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

enum {
    QuietZone = 4,
};

// Twelve characters with the NUL at index 6, so code that treats the text as a C string would stop
// after "before".
QString innerNulText()
{
    QString text = QStringLiteral("before");
    text += QChar(0);
    text += QStringLiteral("after");
    return text;
}

// A varied lower-case text, so that it is encoded byte by byte; it ends in a letter, so
// trimming leaves it alone.
QString longText(int length)
{
    static const char words[] = "zolvar draws barcodes; every module is a block of pixels, ";
    QString text;
    // The modulus is sizeof(words) - 1, which leaves out the terminating NUL. With the final
    // letter the text has exactly the wanted length; a length below 1 still gives "z".
    for (int i = 0; i < length - 1; ++i) {
        text += QLatin1Char(words[i % (sizeof(words) - 1)]);
    }
    return text + QLatin1Char('z');
}

QImage naturalImage(AbstractBarcode &barcode)
{
    return barcode.toImage(barcode.trueMinimumSize());
}

/**
 * The error-correction level ('L', 'M', 'Q', 'H') written in the format information of a
 * natural image in the default colours, or '?' when its two copies disagree or are no valid
 * format word.
 */
char formatLevel(const QImage &image)
{
    // The symbol's width in modules, which needs an image of one pixel per module: 29 pixels less
    // 2 * 4 leave 21.
    const int w = image.width() - 2 * QuietZone;
    const auto dark = [&](int x, int y) {
        return image.pixel(x + QuietZone, y + QuietZone) == 0xFF000000 ? 1u : 0u;
    };
    unsigned first = 0;
    unsigned second = 0;
    const auto push = [](unsigned &word, unsigned bit) { word = (word << 1) | bit; };
    // Beside the top-left finder: along row 8, then up column 8.
    for (int x = 0; x <= 5; ++x) {
        push(first, dark(x, 8));
    }
    // Column 6, and row 6 below, belong to the timing patterns and are stepped over. The bits come
    // to 6 + 3 + 6 = 15.
    push(first, dark(7, 8));
    push(first, dark(8, 8));
    push(first, dark(8, 7));
    for (int y = 5; y >= 0; --y) {
        push(first, dark(8, y));
    }
    // Split between the bottom-left and the top-right finders.
    for (int y = w - 1; y >= w - 7; --y) {
        // Seven bits here and eight in the next loop make up the second copy. The walk stops at w
        // - 7, because the module above that is fixed dark and carries no format bit.
        push(second, dark(8, y));
    }
    for (int x = w - 8; x < w; ++x) {
        push(second, dark(x, 8));
    }
    if (first != second) {
        return '?';
    }
    // The XOR takes off the fixed mask of the QR standard. What remains is five data bits followed
    // by ten check bits, tested by dividing the data by the generator 0x537. Level L with mask
    // pattern 0 is stored as 0x77C4: unmasked 0x23D6, payload 8, remainder 0x3D6, which matches.
    const unsigned word = first ^ 0x5412;
    const unsigned payload = word >> 10;
    unsigned remainder = payload << 10;
    for (int bit = 14; bit >= 10; --bit) {
        if (remainder & (1u << bit)) {
            remainder ^= 0x537u << (bit - 10);
        }
    }
    if (((payload << 10) | remainder) != word) {
        return '?';
    }
    static const char levels[] = {'M', 'L', 'H', 'Q'};
    // The upper two payload bits are the level, in the standard's order and not by strength:
    // payload 8 gives index 1, 'L'.
    return levels[payload >> 3];
}

} // namespace

class TestQRCode : public QObject
{
    Q_OBJECT

private slots:
    void levelAndSize_data();
    void levelAndSize();
    void preferredImage_data();
    void preferredImage();
    void roundTrip_data();
    void roundTrip();
};

void TestQRCode::levelAndSize_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<char>("level");
    QTest::addColumn<int>("side");

    QByteArray high;
    for (int b = 0x80; b < 0x8B; ++b) {
        high += char(b);
    }

    // Eleven bytes are just what version 1 holds at level Q. The side is 21 modules plus two quiet
    // zones of 4, which makes 29.
    QTest::newRow("11-character text") << QVariant(QStringLiteral("Vamo:Zol:42")) << 'Q' << 29;
    // 16 bytes, version 1 at level L.
    QTest::newRow("control bytes") << QVariant(TestUtil::controlBytes()) << 'L' << 29;
    QTest::newRow("ASCII bytes") << QVariant(QByteArray("Vamo:Zol:42")) << 'Q' << 29;
    QTest::newRow("bytes with tab and line feed")
        << QVariant(QByteArray("Vamo\tZol\n42")) << 'Q' << 29;
    QTest::newRow("bytes 0x80 and up") << QVariant(high) << 'Q' << 29;
    QTest::newRow("text with inner NUL") << QVariant(innerNulText()) << 'L' << 29;
    // Version 40 has 177 modules, 185 with the quiet zones. It takes 1663 bytes at Q, 2331 at M
    // and 2953 at L, so 2300 falls to M and 2900 to L.
    QTest::newRow("text too long for Q") << QVariant(longText(2300)) << 'M' << 185;
    QTest::newRow("text too long for M") << QVariant(longText(2900)) << 'L' << 185;
}

void TestQRCode::levelAndSize()
{
    QFETCH(QVariant, data);
    QFETCH(char, level);
    QFETCH(int, side);

    QRCodeBarcode barcode;
    TestUtil::setData(barcode, data);
    const QImage image = naturalImage(barcode);
    // The size is compared first because formatLevel() derives its pixel positions from it.
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(formatLevel(image), level);
}

void TestQRCode::preferredImage_data()
{
    QTest::addColumn<QVariant>("data");

    QTest::newRow("text") << QVariant(QStringLiteral("Vamo:Zol:42"));
    QTest::newRow("control bytes") << QVariant(TestUtil::controlBytes());
}

void TestQRCode::preferredImage()
{
    QFETCH(QVariant, data);

    std::unique_ptr<AbstractBarcode> barcode(createBarcode(Zolvar::QRCode));
    QVERIFY(barcode);
    TestUtil::setData(*barcode, data);
    const QSizeF preferred = barcode->preferredSize(1);
    QCOMPARE(preferred, QSizeF(116, 116));
    const QImage image = barcode->toImage(preferred);
    QCOMPARE(image.size(), QSize(116, 116));
    int dark = 0;
    for (int y = 0; y < 116; ++y) {
        for (int x = 0; x < 116; ++x) {
            // Four pixels per module: 29 * 4 = 116, and the quiet zone is 4 * 4 = 16 pixels wide,
            // so the symbol spans 16 to 99.
            const bool border = x < 16 || y < 16 || x >= 100 || y >= 100;
            if (border) {
                QVERIFY2(image.pixel(x, y) == 0xFFFFFFFF,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            } else if (image.pixel(x, y) == 0xFF000000) {
                ++dark;
            }
        }
    }
    // The top-left finder's outer ring starts right inside the quiet zone.
    QCOMPARE(image.pixel(16, 16), 0xFF000000);
    QVERIFY(dark > 0);
}

void TestQRCode::roundTrip_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QByteArray>("expected");

    QByteArray allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes += char(b);
    }
    const QString nonAscii = QStringLiteral("Grüße aus Köln – 東京 ½ €");
    // The most bytes a QR code can hold. The two control bytes replace letters, so the length
    // stays at the limit.
    QByteArray longBinary = longText(2953).toLatin1();
    longBinary[1000] = '\0';
    longBinary[2000] = '\x1B';

    QTest::newRow("short text") << QVariant(QStringLiteral("Vamo:Zol:42"))
                                << QByteArray("Vamo:Zol:42");
    QTest::newRow("trimmed text") << QVariant(QStringLiteral("  Vamo:Zol:42\t"))
                                  << QByteArray("Vamo:Zol:42");
    QTest::newRow("control bytes")
        << QVariant(TestUtil::controlBytes()) << TestUtil::controlBytes();
    QTest::newRow("every byte value") << QVariant(allBytes) << allBytes;
    QTest::newRow("non-ASCII text") << QVariant(nonAscii) << nonAscii.toUtf8();
    QTest::newRow("text with inner NUL") << QVariant(innerNulText()) << innerNulText().toUtf8();
    QTest::newRow("2953 characters at L") << QVariant(longText(2953)) << longText(2953).toLatin1();
    QTest::newRow("2953 bytes with control bytes") << QVariant(longBinary) << longBinary;
}

void TestQRCode::roundTrip()
{
    QFETCH(QVariant, data);
    QFETCH(QByteArray, expected);

    std::unique_ptr<AbstractBarcode> barcode(createBarcode(Zolvar::QRCode));
    TestUtil::setData(*barcode, data);
    const QImage image = barcode->toImage(barcode->minimumSize());
    QVERIFY(!image.isNull());
    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::QRCode, 8);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.format, ZXing::BarcodeFormat::QRCode);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(expected));
    // Bytes need not be text, so the decoded text is compared for strings alone. The explicit size
    // keeps an inner NUL from cutting the expected text short.
    if (data.userType() == QMetaType::QString) {
        QCOMPARE(decoded.text, QString::fromUtf8(expected.constData(), expected.size()));
    }
}

QTEST_GUILESS_MAIN(TestQRCode)
#include "tst_qrcode.moc"
