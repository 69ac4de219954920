/*
 * Checks createBarcode() through the objects it hands out: their state before any data is set,
 * what they draw, and whether two of one type affect each other. Types travel through the test
 * tables as plain numbers and are cast back to BarcodeType just before the call, so values that
 * name no type can be tried too. Drawn images are judged by decoding them with ZXing or by
 * comparing them with another object's image. Each test owns its objects through std::unique_ptr,
 * which also lets it destroy one early while the other lives on.
 */
#include "pdf417barcode_p.h"
#include "tables.h"
#include "testutil.h"
#include "zolvar.h"

#include <QtTest>

#include <algorithm>

#include <memory>

using namespace Zolvar;

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot it is named after. The names and types in QFETCH must match the columns added there.
class TestFactory : public QObject
{
    Q_OBJECT

private slots:
    void createsEachType_data();
    void createsEachType();
    void independentObjects_data();
    void independentObjects();
    void survivorStillDraws_data();
    void survivorStillDraws();
    void noObject_data();
    void noObject();
    void preferredSizeRecognisesPdf417();
};

void TestFactory::createsEachType_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("dimension");
    QTest::addColumn<int>("format"); // ZXing's BarcodeFormat for the type
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("decoded");

    for (const TestUtil::SymbologySample &sample : TestUtil::symbologySamples()) {
        // The comparison covers EAN13 and every type numbered above it; the three linear types
        // before it have to be named. A new two-dimensional type numbered after EAN13 would be
        // expected to be linear here.
        const bool linear = sample.type == Code39 || sample.type == Code93 || sample.type == Code128
            || sample.type >= EAN13;
        QTest::newRow(sample.name)
            << uint(sample.type)
            << int(linear ? AbstractBarcode::OneDimension : AbstractBarcode::TwoDimensions)
            << int(sample.format) << QString::fromLatin1(sample.data)
            << QString::fromLatin1(sample.decoded);
    }
}

// The object made for a type is that type's symbology: what it draws, ZXing reads as that
// format and no other.
void TestFactory::createsEachType()
{
    QFETCH(uint, type);
    QFETCH(int, dimension);
    QFETCH(int, format);
    QFETCH(QString, data);
    QFETCH(QString, decoded);

    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    QVERIFY(barcode);
    QCOMPARE(int(barcode->dimensions()), dimension);
    QVERIFY(barcode->data().isNull());
    QVERIFY(barcode->byteArrayData().isNull());
    QCOMPARE(barcode->foregroundColor(), QColor(Qt::black));
    QCOMPARE(barcode->backgroundColor(), QColor(Qt::white));
    QCOMPARE(barcode->minimumSize(), QSizeF(-1, -1));
    QVERIFY(!barcode->minimumSize().isValid());
    QCOMPARE(barcode->trueMinimumSize(), QSizeF(0, 0));
    // Without data there is nothing to draw, so even a generous size gives a null image.
    QVERIFY(barcode->toImage(QSizeF(500, 500)).isNull());

    barcode->setData(data);
    // Read only after setData(), since the size is 0 by 0 until then. Two-dimensional codes grow
    // fourfold both ways and keep their proportions; a linear code 50 high is drawn at 60, one 75
    // high stays at 75.
    const QSizeF natural = barcode->trueMinimumSize();
    // A linear code with text or bearer bars is higher than one line of bars.
    const qreal height = dimension == AbstractBarcode::OneDimension
        ? std::max<qreal>(60, natural.height())
        : natural.height() * 4;
    const QImage image = barcode->toImage(QSizeF(natural.width() * 4, height));
    QVERIFY(!image.isNull());
    const TestUtil::Decoded read = TestUtil::decode(image, ZXing::BarcodeFormat(format), 20);
    QVERIFY2(read.valid, qPrintable(read.error));
    QCOMPARE(read.text, decoded);
    // Read as any format, it is still this one.
    const TestUtil::Decoded any = TestUtil::decode(image, ZXing::BarcodeFormat::Any, 20);
    QVERIFY2(any.valid, qPrintable(any.error));
    QCOMPARE(int(any.format), format);
}

void TestFactory::independentObjects_data()
{
    QTest::addColumn<uint>("type");
    // Relies on the numbers from QRCode to EAN13 having no gaps, as every row must yield an
    // object.
    for (uint type = QRCode; type <= EAN13; ++type) {
        QTest::addRow("type %u", type) << type;
    }
}

void TestFactory::independentObjects()
{
    QFETCH(uint, type);

    std::unique_ptr<AbstractBarcode> first(createBarcode(BarcodeType(type)));
    std::unique_ptr<AbstractBarcode> second(createBarcode(BarcodeType(type)));
    QVERIFY(first && second);

    // Not valid content for every type, EAN13 for one, but this test only stores it and never
    // draws.
    first->setData(QStringLiteral("first"));
    first->setForegroundColor(Qt::red);
    QVERIFY(second->data().isNull());
    QCOMPARE(second->foregroundColor(), QColor(Qt::black));

    // From here on, anything the second object shared with the first would be gone.
    first.reset();
    second->setData(QByteArray("second"));
    second->setBackgroundColor(Qt::yellow);
    QCOMPARE(second->byteArrayData(), QByteArray("second"));
    QVERIFY(second->data().isNull());
    QCOMPARE(second->backgroundColor(), QColor(Qt::yellow));
}

void TestFactory::survivorStillDraws_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("PDF417") << uint(PDF417) << QStringLiteral("survivor");
    QTest::newRow("EAN13") << uint(EAN13) << QStringLiteral("590123412345");
}

void TestFactory::survivorStillDraws()
{
    QFETCH(uint, type);
    QFETCH(QString, text);

    std::unique_ptr<AbstractBarcode> first(createBarcode(BarcodeType(type)));
    std::unique_ptr<AbstractBarcode> second(createBarcode(BarcodeType(type)));
    first->setData(text);
    second->setData(text);
    const QImage before = first->toImage(QSizeF(2000, 2000));
    // Two null images compare equal, so without this check the last comparison could pass with
    // nothing drawn.
    QVERIFY(!before.isNull());
    first.reset();
    QCOMPARE(second->toImage(QSizeF(2000, 2000)), before);
}

void TestFactory::noObject_data()
{
    QTest::addColumn<uint>("type");

    QTest::newRow("Null") << uint(Null);
    // One past the last only while barcodeTypes() ends with its highest number.
    QTest::newRow("one past the last") << uint(barcodeTypes().last()) + 1;
    QTest::newRow("two past the last") << uint(barcodeTypes().last()) + 2;
    QTest::newRow("255") << 255u;
    QTest::newRow("largest") << 0xFFFFFFFFu;
}

void TestFactory::noObject()
{
    QFETCH(uint, type);

    QCOMPARE(createBarcode(BarcodeType(type)), nullptr);
}

void TestFactory::preferredSizeRecognisesPdf417()
{
    const std::unique_ptr<AbstractBarcode> pdf417(createBarcode(PDF417));
    const std::unique_ptr<AbstractBarcode> aztec(createBarcode(Aztec));
    // Both are two-dimensional; only the first gets the smaller display factor.
    QCOMPARE(pdf417->dimensions(), AbstractBarcode::TwoDimensions);
    QCOMPARE(aztec->dimensions(), AbstractBarcode::TwoDimensions);
    QVERIFY(dynamic_cast<Pdf417Barcode *>(pdf417.get()));
    QVERIFY(!dynamic_cast<Pdf417Barcode *>(aztec.get()));
    QCOMPARE(aztec->preferredSize(1), QSizeF(0, 0));

    pdf417->setData(QStringLiteral("factor"));
    const QSizeF natural = pdf417->trueMinimumSize();
    // A natural size of 100 by 30 is expected as 200 by 60 for 1 and as 100 by 30 for 2.
    QCOMPARE(pdf417->preferredSize(1), natural * 2);
    QCOMPARE(pdf417->preferredSize(2), natural);
}

// Runs under QCoreApplication, so the drawing here has to work without a QGuiApplication.
QTEST_GUILESS_MAIN(TestFactory)
#include "tst_factory.moc"
