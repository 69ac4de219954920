#include "abstractbarcode.h"
#include "abstractbarcode_p.h"
#include "tables.h"
#include "zolvar.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Zolvar;

namespace {

// A symbology whose natural image is whatever the test sets, counting how often it is drawn.
class FakeBarcode : public AbstractBarcode
{
public:
    explicit FakeBarcode(Dimensions dim, QSize natural = QSize(154, 1))
        : AbstractBarcode(dim)
        , m_natural(natural)
    { }

    int paintCount = 0;
    bool drawable = true;
    QSizeF lastSize = QSizeF(3, 3);

protected:
    QImage paintImage(const QSizeF &size) override
    {
        ++paintCount;
        lastSize = size;
        if (!drawable) {
            return QImage();
        }
        QImage image(m_natural, QImage::Format_ARGB32);
        image.fill(backgroundColor().rgba());
        for (int x = 0; x < m_natural.width(); x += 2) {
            image.setPixel(x, 0, foregroundColor().rgba());
        }
        return image;
    }

private:
    QSize m_natural;
};

// The public default constructor gives no sizing rules; no symbology of the library uses it.
class UndimensionedBarcode : public AbstractBarcode
{
protected:
    QImage paintImage(const QSizeF &) override
    {
        QImage image(7, 3, QImage::Format_ARGB32);
        image.fill(Qt::black);
        return image;
    }
};

QImage randomImage(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, random->generate());
        }
    }
    return image.convertToFormat(format);
}

} // namespace

class TestAbstractBarcode : public QObject
{
    Q_OBJECT

private slots:
    void emptyBarcode_data();
    void emptyBarcode();
    void linearSizes();
    void matrixSizes();
    void toImageSize_data();
    void toImageSize();
    void undrawableData();
    void unusualRequestedSizes_data();
    void unusualRequestedSizes();
    void cache();
    void dataKinds();
    void noDimensions();
    void replicationIsExact_data();
    void replicationIsExact();
    void factoryRejectsUnknownTypes();
};

void TestAbstractBarcode::emptyBarcode_data()
{
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QSizeF>("preferred");

    const QSizeF linear(0, 50);
    const QSizeF matrix(0, 0);
    QTest::newRow("linear, never set")
        << int(AbstractBarcode::OneDimension) << QVariant() << linear;
    QTest::newRow("linear, null string")
        << int(AbstractBarcode::OneDimension) << QVariant(QString()) << linear;
    QTest::newRow("linear, empty string")
        << int(AbstractBarcode::OneDimension) << QVariant(QStringLiteral("")) << linear;
    QTest::newRow("linear, empty bytes")
        << int(AbstractBarcode::OneDimension) << QVariant(QByteArray("")) << linear;
    QTest::newRow("matrix, never set")
        << int(AbstractBarcode::TwoDimensions) << QVariant() << matrix;
    QTest::newRow("matrix, empty string")
        << int(AbstractBarcode::TwoDimensions) << QVariant(QStringLiteral("")) << matrix;
    QTest::newRow("matrix, null bytes")
        << int(AbstractBarcode::TwoDimensions) << QVariant(QByteArray()) << matrix;
}

void TestAbstractBarcode::emptyBarcode()
{
    QFETCH(int, dimension);
    QFETCH(QVariant, data);
    QFETCH(QSizeF, preferred);

    FakeBarcode barcode(static_cast<AbstractBarcode::Dimensions>(dimension));
    TestUtil::setData(barcode, data);
    QCOMPARE(barcode.minimumSize(), QSizeF(-1, -1));
    QVERIFY(!barcode.minimumSize().isValid());
    QCOMPARE(barcode.trueMinimumSize(), QSizeF(0, 0));
    QCOMPARE(barcode.preferredSize(1), preferred);
    QVERIFY(barcode.toImage(QSizeF(1000, 1000)).isNull());
    QVERIFY(barcode.toImage(QSizeF(1, 1)).isNull());
    QCOMPARE(barcode.paintCount, 0);
}

void TestAbstractBarcode::linearSizes()
{
    FakeBarcode barcode(AbstractBarcode::OneDimension, QSize(154, 1));
    barcode.setData(QStringLiteral("HELLO ABC"));
    QCOMPARE(barcode.trueMinimumSize(), QSizeF(154, 1));
    QCOMPARE(barcode.minimumSize(), QSizeF(154, 10));
    QCOMPARE(barcode.preferredSize(1), QSizeF(308, 50));
    QCOMPARE(barcode.preferredSize(1.5), QSizeF(308, 50));
    QCOMPARE(barcode.preferredSize(2), QSizeF(154, 50));
    QCOMPARE(barcode.preferredSize(3), QSizeF(154, 50));
    QCOMPARE(barcode.preferredSize(std::numeric_limits<qreal>::quiet_NaN()), QSizeF(154, 50));
    // The paint contract: always the invalid size.
    QCOMPARE(barcode.lastSize, QSizeF());

    FakeBarcode tall(AbstractBarcode::OneDimension, QSize(20, 60));
    tall.setData(QStringLiteral("x"));
    QCOMPARE(tall.minimumSize(), QSizeF(20, 60));
    QCOMPARE(tall.preferredSize(1), QSizeF(40, 60));
}

void TestAbstractBarcode::matrixSizes()
{
    FakeBarcode barcode(AbstractBarcode::TwoDimensions, QSize(15, 15));
    barcode.setData(QStringLiteral("HELLO ABC"));
    QCOMPARE(barcode.trueMinimumSize(), QSizeF(15, 15));
    QCOMPARE(barcode.minimumSize(), QSizeF(60, 60));
    QCOMPARE(barcode.preferredSize(1), QSizeF(60, 60));
    QCOMPARE(barcode.preferredSize(1.99), QSizeF(60, 60));
    QCOMPARE(barcode.preferredSize(2), QSizeF(30, 30));
    QCOMPARE(barcode.preferredSize(std::numeric_limits<qreal>::quiet_NaN()), QSizeF(30, 30));
}

void TestAbstractBarcode::toImageSize_data()
{
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QSizeF>("requested");
    QTest::addColumn<QSize>("expected"); // invalid size: a null image

    const int linear = AbstractBarcode::OneDimension;
    const int matrix = AbstractBarcode::TwoDimensions;
    QTest::newRow("linear at minimum")
        << linear << QSize(154, 1) << QSizeF(154, 10) << QSize(154, 10);
    QTest::newRow("linear at preferred")
        << linear << QSize(154, 1) << QSizeF(308, 50) << QSize(308, 50);
    QTest::newRow("linear fractional")
        << linear << QSize(154, 1) << QSizeF(400, 30.5) << QSize(308, 30);
    QTest::newRow("linear below height floor")
        << linear << QSize(154, 1) << QSizeF(154, 3) << QSize(154, 3);
    QTest::newRow("linear one pixel high")
        << linear << QSize(154, 1) << QSizeF(154, 1) << QSize(154, 1);
    QTest::newRow("linear too narrow") << linear << QSize(154, 1) << QSizeF(153, 100) << QSize();
    QTest::newRow("linear too small") << linear << QSize(154, 1) << QSizeF(1, 1) << QSize();
    QTest::newRow("linear no height") << linear << QSize(154, 1) << QSizeF(500, 0.5) << QSize();
    QTest::newRow("matrix smaller factor")
        << matrix << QSize(15, 15) << QSizeF(100, 40) << QSize(30, 30);
    QTest::newRow("matrix exact") << matrix << QSize(15, 15) << QSizeF(15, 15) << QSize(15, 15);
    QTest::newRow("matrix too low") << matrix << QSize(15, 15) << QSizeF(100, 14.9) << QSize();
    QTest::newRow("matrix wide natural")
        << matrix << QSize(30, 10) << QSizeF(100, 100) << QSize(90, 30);
}

void TestAbstractBarcode::toImageSize()
{
    QFETCH(int, dimension);
    QFETCH(QSize, natural);
    QFETCH(QSizeF, requested);
    QFETCH(QSize, expected);

    FakeBarcode barcode(static_cast<AbstractBarcode::Dimensions>(dimension), natural);
    barcode.setData(QByteArray("data"));
    const QImage image = barcode.toImage(requested);
    if (!expected.isValid()) {
        QVERIFY(image.isNull());
        // A refused size leaves the cache in place.
        QCOMPARE(barcode.trueMinimumSize(), QSizeF(natural));
        QCOMPARE(barcode.paintCount, 1);
        return;
    }
    QCOMPARE(image.size(), expected);
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QVERIFY(image.width() <= requested.width() && image.height() <= requested.height());
}

void TestAbstractBarcode::undrawableData()
{
    FakeBarcode barcode(AbstractBarcode::TwoDimensions, QSize(15, 15));
    barcode.drawable = false;
    barcode.setData(QStringLiteral("cannot be drawn"));
    QVERIFY(barcode.toImage(QSizeF(100, 100)).isNull());
    QCOMPARE(barcode.minimumSize(), QSizeF(-1, -1));
    QCOMPARE(barcode.trueMinimumSize(), QSizeF(0, 0));
    QCOMPARE(barcode.preferredSize(1), QSizeF(0, 0));
    // A null result is not remembered: every query tries again.
    QCOMPARE(barcode.paintCount, 4);

    FakeBarcode linear(AbstractBarcode::OneDimension);
    linear.drawable = false;
    linear.setData(QStringLiteral("x"));
    QCOMPARE(linear.preferredSize(1), QSizeF(0, 50));
}

void TestAbstractBarcode::unusualRequestedSizes_data()
{
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QSizeF>("requested");
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    for (int dimension :
         {int(AbstractBarcode::OneDimension), int(AbstractBarcode::TwoDimensions)}) {
        const QByteArray prefix =
            dimension == AbstractBarcode::OneDimension ? "linear " : "matrix ";
        QTest::newRow(prefix + "invalid") << dimension << QSizeF();
        QTest::newRow(prefix + "negative") << dimension << QSizeF(-500, -500);
        QTest::newRow(prefix + "nan width") << dimension << QSizeF(nan, 500);
        QTest::newRow(prefix + "nan height") << dimension << QSizeF(500, nan);
        QTest::newRow(prefix + "infinite") << dimension << QSizeF(inf, inf);
        QTest::newRow(prefix + "huge") << dimension << QSizeF(1e12, 1e12);
    }
}

void TestAbstractBarcode::unusualRequestedSizes()
{
    // None of these may crash or allocate without bound; all give a null image.
    QFETCH(int, dimension);
    QFETCH(QSizeF, requested);
    FakeBarcode barcode(static_cast<AbstractBarcode::Dimensions>(dimension), QSize(15, 15));
    barcode.setData(QStringLiteral("x"));
    QVERIFY(barcode.toImage(requested).isNull());
    QCOMPARE(barcode.trueMinimumSize(), QSizeF(15, 15));
}

void TestAbstractBarcode::cache()
{
    FakeBarcode barcode(AbstractBarcode::OneDimension);
    barcode.setData(QStringLiteral("HELLO"));
    QCOMPARE(barcode.paintCount, 0); // nothing is drawn when data is set
    barcode.minimumSize();
    barcode.trueMinimumSize();
    barcode.preferredSize(1);
    barcode.toImage(QSizeF(400, 40));
    barcode.toImage(QSizeF(800, 40));
    QCOMPARE(barcode.paintCount, 1);

    barcode.setForegroundColor(Qt::black);
    barcode.setBackgroundColor(QColor(255, 255, 255));
    barcode.toImage(QSizeF(400, 40));
    QCOMPARE(barcode.paintCount, 1);

    barcode.setData(QStringLiteral("HELLO"));
    barcode.toImage(QSizeF(400, 40));
    QCOMPARE(barcode.paintCount, 2);

    barcode.setData(QByteArray("HELLO"));
    barcode.trueMinimumSize();
    QCOMPARE(barcode.paintCount, 3);

    const QColor red(255, 0, 0, 128);
    barcode.setForegroundColor(red);
    QCOMPARE(barcode.foregroundColor(), red);
    QCOMPARE(barcode.toImage(QSizeF(154, 1)).pixel(0, 0), red.rgba());
    QCOMPARE(barcode.paintCount, 4);

    barcode.setBackgroundColor(Qt::blue);
    QCOMPARE(barcode.toImage(QSizeF(154, 1)).pixel(1, 0), QColor(Qt::blue).rgba());
    QCOMPARE(barcode.paintCount, 5);
}

void TestAbstractBarcode::dataKinds()
{
    FakeBarcode barcode(AbstractBarcode::OneDimension);
    QVERIFY(barcode.data().isNull());
    QVERIFY(barcode.byteArrayData().isNull());
    QCOMPARE(barcode.foregroundColor(), QColor(Qt::black));
    QCOMPARE(barcode.backgroundColor(), QColor(Qt::white));
    QCOMPARE(barcode.dimensions(), AbstractBarcode::OneDimension);

    barcode.setData(QStringLiteral("text"));
    QCOMPARE(barcode.data(), QStringLiteral("text"));
    QVERIFY(barcode.byteArrayData().isNull());

    barcode.setData(QByteArray("\x00\xff", 2));
    QVERIFY(barcode.data().isNull());
    QCOMPARE(barcode.byteArrayData(), QByteArray("\x00\xff", 2));

    barcode.setData(QString());
    QVERIFY(barcode.byteArrayData().isNull());
    QVERIFY(barcode.toImage(QSizeF(500, 50)).isNull());
}

void TestAbstractBarcode::noDimensions()
{
    UndimensionedBarcode barcode;
    QCOMPARE(barcode.dimensions(), AbstractBarcode::NoDimensions);
    barcode.setData(QStringLiteral("x"));
    QCOMPARE(barcode.trueMinimumSize(), QSizeF(7, 3));
    QCOMPARE(barcode.minimumSize(), QSizeF(-1, -1));
    QCOMPARE(barcode.preferredSize(1), QSizeF(-1, -1));
    // Without sizing rules the factors stay independent.
    QCOMPARE(barcode.toImage(QSizeF(14, 9)).size(), QSize(14, 9));
}

void TestAbstractBarcode::replicationIsExact_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<int>("scaleX");
    QTest::addColumn<int>("scaleY");
    QTest::addColumn<int>("format");

    QTest::newRow("identity") << QSize(29, 29) << 1 << 1 << int(QImage::Format_ARGB32);
    QTest::newRow("small factor") << QSize(29, 29) << 3 << 3 << int(QImage::Format_ARGB32);
    QTest::newRow("29 into 2000") << QSize(29, 29) << 68 << 68 << int(QImage::Format_ARGB32);
    QTest::newRow("linear stretch") << QSize(154, 1) << 7 << 300 << int(QImage::Format_ARGB32);
    QTest::newRow("rgb32 large") << QSize(151, 151) << 52 << 52 << int(QImage::Format_RGB32);
    QTest::newRow("rgb888") << QSize(21, 13) << 9 << 5 << int(QImage::Format_RGB888);
    QTest::newRow("grayscale") << QSize(33, 17) << 55 << 4 << int(QImage::Format_Grayscale8);
    QTest::newRow("rgb16") << QSize(10, 10) << 6 << 2 << int(QImage::Format_RGB16);
    QTest::newRow("mono") << QSize(19, 7) << 5 << 3 << int(QImage::Format_Mono);
}

void TestAbstractBarcode::replicationIsExact()
{
    QFETCH(QSize, natural);
    QFETCH(int, scaleX);
    QFETCH(int, scaleY);
    QFETCH(int, format);

    const QImage source = randomImage(natural.width(), natural.height(), QImage::Format(format));
    const QImage scaled = replicatePixels(source, scaleX, scaleY);
    QCOMPARE(scaled.format(), source.format());
    QCOMPARE(scaled.size(), QSize(natural.width() * scaleX, natural.height() * scaleY));
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            if (scaled.pixel(x, y) != source.pixel(x / scaleX, y / scaleY)) {
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1,%2 differs from its natural pixel").arg(x).arg(y)));
            }
        }
    }
}

void TestAbstractBarcode::factoryRejectsUnknownTypes()
{
    QCOMPARE(createBarcode(Null), nullptr);
    QCOMPARE(createBarcode(BarcodeType(9)), nullptr);
    QCOMPARE(createBarcode(BarcodeType(0xFFFFFFFFu)), nullptr);
}

QTEST_GUILESS_MAIN(TestAbstractBarcode)
#include "tst_abstractbarcode.moc"
