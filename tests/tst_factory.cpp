#include "aztecbarcode_p.h"
#include "code128barcode_p.h"
#include "code39barcode_p.h"
#include "code93barcode_p.h"
#include "datamatrixbarcode_p.h"
#include "pdf417barcode_p.h"
#include "qrcodebarcode_p.h"
#include "zolvar.h"
#include "zxingonedbarcode_p.h"

#include <QtTest>

#include <memory>
#include <typeinfo>

using namespace Zolvar;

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
    QTest::addColumn<QByteArray>("className");

    const int one = AbstractBarcode::OneDimension;
    const int two = AbstractBarcode::TwoDimensions;
    QTest::newRow("QRCode") << uint(QRCode) << two << QByteArray(typeid(QRCodeBarcode).name());
    QTest::newRow("DataMatrix") << uint(DataMatrix) << two
                                << QByteArray(typeid(DataMatrixBarcode).name());
    QTest::newRow("Aztec") << uint(Aztec) << two << QByteArray(typeid(AztecBarcode).name());
    QTest::newRow("Code39") << uint(Code39) << one << QByteArray(typeid(Code39Barcode).name());
    QTest::newRow("Code93") << uint(Code93) << one << QByteArray(typeid(Code93Barcode).name());
    QTest::newRow("Code128") << uint(Code128) << one << QByteArray(typeid(Code128Barcode).name());
    QTest::newRow("PDF417") << uint(PDF417) << two << QByteArray(typeid(Pdf417Barcode).name());
    QTest::newRow("EAN13") << uint(
        EAN13) << one << QByteArray(typeid(ZXingOneDBarcode<ZXing::BarcodeFormat::EAN13>).name());
}

void TestFactory::createsEachType()
{
    QFETCH(uint, type);
    QFETCH(int, dimension);
    QFETCH(QByteArray, className);

    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    QVERIFY(barcode);
    QCOMPARE(QByteArray(typeid(*barcode).name()), className);
    QCOMPARE(int(barcode->dimensions()), dimension);
    QVERIFY(barcode->data().isNull());
    QVERIFY(barcode->byteArrayData().isNull());
    QCOMPARE(barcode->foregroundColor(), QColor(Qt::black));
    QCOMPARE(barcode->backgroundColor(), QColor(Qt::white));
    QCOMPARE(barcode->minimumSize(), QSizeF(-1, -1));
    QVERIFY(!barcode->minimumSize().isValid());
    QCOMPARE(barcode->trueMinimumSize(), QSizeF(0, 0));
    QVERIFY(barcode->toImage(QSizeF(500, 500)).isNull());
}

void TestFactory::independentObjects_data()
{
    QTest::addColumn<uint>("type");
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
    QVERIFY(first != second);

    first->setData(QStringLiteral("first"));
    first->setForegroundColor(Qt::red);
    QVERIFY(second->data().isNull());
    QCOMPARE(second->foregroundColor(), QColor(Qt::black));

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
    QVERIFY(!before.isNull());
    first.reset();
    QCOMPARE(second->toImage(QSizeF(2000, 2000)), before);
}

void TestFactory::noObject_data()
{
    QTest::addColumn<uint>("type");

    QTest::newRow("Null") << uint(Null);
    QTest::newRow("9") << 9u;
    QTest::newRow("10") << 10u;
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
    QCOMPARE(pdf417->preferredSize(1), natural * 2);
    QCOMPARE(pdf417->preferredSize(2), natural);
}

QTEST_GUILESS_MAIN(TestFactory)
#include "tst_factory.moc"
