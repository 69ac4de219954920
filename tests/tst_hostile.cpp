// Large and hostile data for every symbology: at its capacity the symbol is drawn (and reads
// back where ZXing's reader covers it), one past it and far beyond it the result is a null image,
// and each case ends quickly. The time bound is the test's CTest TIMEOUT; nothing here measures.
#include "testutil.h"
#include "zolvar.h"
#include "zxingcompat_p.h"

#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

QByteArray repeated(const QByteArray &unit, int count)
{
    QByteArray data;
    data.reserve(unit.size() * count);
    for (int i = 0; i < count; ++i) {
        data += unit;
    }
    return data;
}

QByteArray digits(int count)
{
    QByteArray data(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        data[i] = char('0' + (i * 7) % 10);
    }
    return data;
}

// Bytes from 0x80 up only, which every encoder takes as binary.
QByteArray highBytes(int count)
{
    QByteArray data(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        data[i] = char(0x80 + (i * 37) % 128);
    }
    return data;
}

QByteArray allBytes(int count)
{
    QByteArray data(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        data[i] = char((i * 131 + 7) % 256);
    }
    return data;
}

const int MiB = 1 << 20;

} // namespace

Q_DECLARE_METATYPE(Zolvar::BarcodeType)

class TestHostile : public QObject
{
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
};

void TestHostile::limits_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<bool>("asText");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("drawn");
    // Read back through ZXing: only for symbols whose reading its 1.4 reader gets right.
    QTest::addColumn<bool>("readBack");

    // QR Code, version 40 at level L: 7089 digits, 4296 upper-case alphanumerics, 2953 bytes.
    QTest::newRow("QR 7089 digits") << QRCode << true << digits(7089) << true << true;
    QTest::newRow("QR 7090 digits") << QRCode << true << digits(7090) << false << false;
    QTest::newRow("QR 4296 letters") << QRCode << true << repeated("AB", 2148) << true << true;
    QTest::newRow("QR 4297 letters")
        << QRCode << true << repeated("AB", 2148) + 'C' << false << false;
    QTest::newRow("QR 2953 bytes")
        << QRCode << false << repeated("\x01\xfe", 1476) + 'x' << true << true;
    QTest::newRow("QR 2954 bytes")
        << QRCode << false << repeated("\x01\xfe", 1477) << false << false;
    QTest::newRow("QR 4 MiB bytes") << QRCode << false << allBytes(4 * MiB) << false << false;
    QTest::newRow("QR 4 MiB text") << QRCode << true << repeated("a", 4 * MiB) << false << false;

    // Data Matrix: texts of more than 1200 code units are refused before encoding; the largest
    // symbol (144 × 144) holds 1558 code words, and libdmtx's ASCII encoding spends two on each
    // byte from 0x80 up: 779 of them.
    QTest::newRow("Data Matrix 1200 digits") << DataMatrix << true << digits(1200) << true << true;
    QTest::newRow("Data Matrix 1201 digits")
        << DataMatrix << true << digits(1201) << false << false;
    QTest::newRow("Data Matrix 4 MiB text")
        << DataMatrix << true << repeated("A", 4 * MiB) << false << false;
    QTest::newRow("Data Matrix 500 bytes") << DataMatrix << false << highBytes(500) << true << true;
    // ZXing 1.4 does not read the largest symbols; drawn is what is checked there. ZXing 2 reads
    // them back.
    const bool readByZxing2 = ZXING_VERSION_MAJOR >= 2;
    QTest::newRow("Data Matrix 779 bytes")
        << DataMatrix << false << highBytes(779) << true << readByZxing2;
    QTest::newRow("Data Matrix 780 bytes")
        << DataMatrix << false << highBytes(780) << false << false;
    QTest::newRow("Data Matrix 4 MiB bytes")
        << DataMatrix << false << allBytes(4 * MiB) << false << false;

    // Aztec: the largest symbol holds 19968 bits, of which the encoder keeps 23 % for error
    // correction (up to 15375 message bits).
    // A binary shift costs 8 bits a byte (ZXing 1.4 misreads the padding of some of these; ZXing 2
    // reads them).
    QTest::newRow("Aztec 1500 bytes") << Aztec << false << highBytes(1500) << true << readByZxing2;
    QTest::newRow("Aztec 2000 bytes") << Aztec << false << highBytes(2000) << false << false;
    QTest::newRow("Aztec 3000 digits") << Aztec << true << digits(3000) << true << true;
    QTest::newRow("Aztec 4 MiB digits") << Aztec << true << digits(4 * MiB) << false << false;
    QTest::newRow("Aztec 4 MiB bytes") << Aztec << false << allBytes(4 * MiB) << false << false;

    // PDF417 (ZXing's writer): 900 letters fit, far more do not.
    QTest::newRow("PDF417 900 letters") << PDF417 << true << repeated("Pdf", 300) << true << true;
    QTest::newRow("PDF417 20000 letters")
        << PDF417 << true << repeated("Pdf", 6667) << false << false;
    QTest::newRow("PDF417 4 MiB bytes") << PDF417 << false << allBytes(4 * MiB) << false << false;

    // EAN-13: 12 digits (the check digit added) or 13; anything longer is refused.
    QTest::newRow("EAN-13 12 digits")
        << EAN13 << true << QByteArray("400638133393") << true << false;
    QTest::newRow("EAN-13 14 digits")
        << EAN13 << true << QByteArray("40063813339310") << false << false;
    QTest::newRow("EAN-13 4 MiB digits") << EAN13 << true << digits(4 * MiB) << false << false;

    // The linear codes have no symbol limit of their own; long data gives a long row.
    QTest::newRow("Code 39 200000 letters")
        << Code39 << true << repeated("A", 200000) << true << false;
    // Characters it cannot encode are left out: start and stop alone remain.
    QTest::newRow("Code 39 4 MiB of nothing it encodes")
        << Code39 << false << repeated("\x80", 4 * MiB) << true << false;
    QTest::newRow("Code 93 200000 letters")
        << Code93 << true << repeated("a", 200000) << true << false;
    QTest::newRow("Code 128 200000 letters")
        << Code128 << true << repeated("Ab", 100000) << true << false;
    QTest::newRow("Code 128 20000 digits") << Code128 << true << digits(20000) << true << false;
    QTest::newRow("Code 128 1 MiB NUL bytes")
        << Code128 << false << QByteArray(MiB, '\0') << true << false;
}

void TestHostile::limits()
{
    QFETCH(BarcodeType, type);
    QFETCH(bool, asText);
    QFETCH(QByteArray, data);
    QFETCH(bool, drawn);
    QFETCH(bool, readBack);

    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    QVERIFY(barcode);
    if (asText) {
        barcode->setData(QString::fromLatin1(data));
    } else {
        barcode->setData(data);
    }
    const QSizeF natural = barcode->trueMinimumSize();
    const QImage image = barcode->toImage(natural);
    if (!drawn) {
        QCOMPARE(natural, QSizeF(0, 0));
        QCOMPARE(barcode->minimumSize(), QSizeF(-1, -1));
        QVERIFY(image.isNull());
        QVERIFY(barcode->toImage(QSizeF(1e6, 1e6)).isNull());
        return;
    }
    QVERIFY(!image.isNull());
    QCOMPARE(QSizeF(image.size()), natural);
    if (readBack) {
        const int scale = image.width() > 100 ? 3 : 4;
        const TestUtil::Decoded decoded = TestUtil::decode(image.scaled(image.size() * scale),
                                                           TestUtil::zxingFormat(type), 8 * scale);
        QVERIFY2(decoded.valid, qPrintable(decoded.error));
        QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(data));
    }
}

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
