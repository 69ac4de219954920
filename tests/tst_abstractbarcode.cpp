/*
 * Checks the rules for size, caching, colour and painting that the barcode base class gives to its
 * symbologies. A fake symbology with a settable natural image and a draw counter shows when the
 * base class draws again and when it reuses its cached image. Real symbologies from
 * createBarcode() are watched through the encoder-run counter of their private object. Nothing is
 * drawn or encoded until the first query after data is set, so the order of setters and queries
 * decides the expected counts. Sizes, replicated pixels and blended colours are compared exactly,
 * so even a changed rounding fails here.
 */
#include "abstractbarcode.h"
#include "abstractbarcode_p.h"
#include "symbolrenderer_p.h"
#include "tables.h"
#include "zolvar.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Zolvar;

namespace {

// A symbology whose natural image is whatever the test sets, counting how often it is drawn.
class FakeBarcode : public AbstractBarcode
{
public:
    // The default is the shape of a linear symbol, 154 modules wide and one row high, which the
    // base class stretches in height. Tests of matrix sizing pass their own natural size.
    explicit FakeBarcode(Dimensions dim, QSize natural = QSize(154, 1))
        : AbstractBarcode(dim)
        , m_natural(natural)
    { }

    // Failed drawings count too, since paintImage() increments this before it looks at drawable.
    int paintCount = 0;
    bool drawable = true;
    // Starts as a valid size, so that linearSizes() can tell the invalid QSizeF() passed by the
    // base class from a value that was never written.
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
        // Even columns of row 0 get the foreground and the rest stays background. At factor 1,
        // pixel (0, 0) therefore shows the foreground and pixel (1, 0) the background, which
        // cache() relies on.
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

// Fills an ARGB32 image first, where setPixel() takes a full colour value, and converts at the
// end. Formats with fewer bits lose precision in that conversion, before the image serves as the
// reference. The global generator gives other pixels in each run, so a failure need not repeat
// with the same values.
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

// Qt Test runs the private slots in the order of their declaration and calls a test once per row
// of the function with the same name and the suffix _data. Renaming one of a pair without the
// other cuts the test off from its rows.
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
    void colourChangeKeepsSymbol_data();
    void colourChangeKeepsSymbol();
    void undrawableSymbolIsNotRemembered();
    void blendMatchesRasterEngine_data();
    void blendMatchesRasterEngine();
    void paintWithoutSymbol_data();
    void paintWithoutSymbol();
};

// No data, null data and empty data have to give the same result, whether text or bytes. The
// preferred size differs by dimension: a linear code keeps its height of 50 even without a width,
// a matrix code gives 0 by 0.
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
    // The two minimum sizes report an absent symbol differently: minimumSize() gives the invalid
    // (-1, -1), while trueMinimumSize() gives (0, 0), which QSizeF counts as valid. A caller that
    // tests isValid() on the second would take it for a symbol.
    QCOMPARE(barcode.minimumSize(), QSizeF(-1, -1));
    QVERIFY(!barcode.minimumSize().isValid());
    QCOMPARE(barcode.trueMinimumSize(), QSizeF(0, 0));
    QCOMPARE(barcode.preferredSize(1), preferred);
    QVERIFY(barcode.toImage(QSizeF(1000, 1000)).isNull());
    QVERIFY(barcode.toImage(QSizeF(1, 1)).isNull());
    // Empty data is recognised before drawing, so none of the queries above reached paintImage().
    QCOMPARE(barcode.paintCount, 0);
}

void TestAbstractBarcode::linearSizes()
{
    FakeBarcode barcode(AbstractBarcode::OneDimension, QSize(154, 1));
    barcode.setData(QStringLiteral("HELLO ABC"));
    QCOMPARE(barcode.trueMinimumSize(), QSizeF(154, 1));
    QCOMPARE(barcode.minimumSize(), QSizeF(154, 10));
    // For arguments below 2 the width is doubled, 2 * 154 = 308; from 2 on it stays at one pixel
    // per module. NaN has to end up in the second case.
    QCOMPARE(barcode.preferredSize(1), QSizeF(308, 50));
    QCOMPARE(barcode.preferredSize(1.5), QSizeF(308, 50));
    QCOMPARE(barcode.preferredSize(2), QSizeF(154, 50));
    QCOMPARE(barcode.preferredSize(3), QSizeF(154, 50));
    QCOMPARE(barcode.preferredSize(std::numeric_limits<qreal>::quiet_NaN()), QSizeF(154, 50));
    // The paint contract: always the invalid size.
    QCOMPARE(barcode.lastSize, QSizeF());

    // The heights 10 and 50 are floors, not fixed values: a natural height of 60 exceeds both and
    // is kept, while the width still doubles from 20 to 40.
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
    // Matrix codes take four pixels per module as their minimum, 4 * 15 = 60. The preferred size
    // uses factor 4 below an argument of 2 and factor 2 from there on, as 1.99 and 2 show; NaN
    // again takes the lower factor.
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
    // Both directions are rounded down on their own for a linear code: 400 / 154 gives factor 2
    // and 308 pixels, and 30.5 gives 30 rows.
    QTest::newRow("linear fractional")
        << linear << QSize(154, 1) << QSizeF(400, 30.5) << QSize(308, 30);
    // toImage() goes down to the natural height of one row. The floor of 10 belongs to
    // minimumSize() and is no reason to refuse a request.
    QTest::newRow("linear below height floor")
        << linear << QSize(154, 1) << QSizeF(154, 3) << QSize(154, 3);
    QTest::newRow("linear one pixel high")
        << linear << QSize(154, 1) << QSizeF(154, 1) << QSize(154, 1);
    QTest::newRow("linear too narrow") << linear << QSize(154, 1) << QSizeF(153, 100) << QSize();
    QTest::newRow("linear too small") << linear << QSize(154, 1) << QSizeF(1, 1) << QSize();
    QTest::newRow("linear no height") << linear << QSize(154, 1) << QSizeF(500, 0.5) << QSize();
    // A matrix code takes the smaller of its two factors for both directions, which keeps the
    // modules square: 100 / 15 gives 6 and 40 / 15 gives 2, so the image is 30 by 30.
    QTest::newRow("matrix smaller factor")
        << matrix << QSize(15, 15) << QSizeF(100, 40) << QSize(30, 30);
    QTest::newRow("matrix exact") << matrix << QSize(15, 15) << QSizeF(15, 15) << QSize(15, 15);
    QTest::newRow("matrix too low") << matrix << QSize(15, 15) << QSizeF(100, 14.9) << QSize();
    // The factors here are 100 / 30 = 3 and 100 / 10 = 10. The smaller one gives 90 by 30, so a
    // symbol that is not square keeps its proportions and gets no margin.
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
    // Factors are rounded down, so the image must fit into the request even where that has a
    // fraction.
    QVERIFY(image.width() <= requested.width() && image.height() <= requested.height());
}

// Data that paintImage() cannot draw must look to callers like empty data, with the same sizes as
// in emptyBarcode(). The four queries on the first barcode cost four attempts, one each.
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
        // 1e12 / 15 is about 6.7e10, more than a 32-bit int holds. The factor has to be bounded
        // while it is still a floating-point number, because converting an out-of-range value to
        // int is undefined in C++.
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
    // The refusal must not harm the barcode: its natural size is still reported afterwards.
    QCOMPARE(barcode.trueMinimumSize(), QSizeF(15, 15));
}

void TestAbstractBarcode::cache()
{
    FakeBarcode barcode(AbstractBarcode::OneDimension);
    barcode.setData(QStringLiteral("HELLO"));
    QCOMPARE(barcode.paintCount, 0); // nothing is drawn when data is set
    // Size queries and images at different factors share one natural image, since scaling works
    // from the cached one.
    barcode.minimumSize();
    barcode.trueMinimumSize();
    barcode.preferredSize(1);
    barcode.toImage(QSizeF(400, 40));
    barcode.toImage(QSizeF(800, 40));
    QCOMPARE(barcode.paintCount, 1);

    // Black and white are already in force, so these calls must keep the cache. The setters have
    // to compare values for that, and QColor(255, 255, 255) equals the default white.
    barcode.setForegroundColor(Qt::black);
    barcode.setBackgroundColor(QColor(255, 255, 255));
    barcode.toImage(QSizeF(400, 40));
    QCOMPARE(barcode.paintCount, 1);

    // setData() drops the cached image without comparing: the same text costs a second drawing,
    // and the same content as bytes a third.
    barcode.setData(QStringLiteral("HELLO"));
    barcode.toImage(QSizeF(400, 40));
    QCOMPARE(barcode.paintCount, 2);

    barcode.setData(QByteArray("HELLO"));
    barcode.trueMinimumSize();
    QCOMPARE(barcode.paintCount, 3);

    // This symbology has nothing but its image, so a new colour means a new drawing, unlike in
    // colourChangeKeepsSymbol(). The alpha of 128 must survive into the image, hence the
    // comparison with the full rgba() value. At 154 by 1 one pixel is one module.
    const QColor red(255, 0, 0, 128);
    barcode.setForegroundColor(red);
    QCOMPARE(barcode.foregroundColor(), red);
    QCOMPARE(barcode.toImage(QSizeF(154, 1)).pixel(0, 0), red.rgba());
    QCOMPARE(barcode.paintCount, 4);

    barcode.setBackgroundColor(Qt::blue);
    QCOMPARE(barcode.toImage(QSizeF(154, 1)).pixel(1, 0), QColor(Qt::blue).rgba());
    QCOMPARE(barcode.paintCount, 5);
}

// Text and bytes exclude each other: setting one kind makes the getter of the other return null,
// so the getters tell which kind the barcode holds.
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

    // The explicit length keeps the leading NUL; read as a plain C string, the array would be
    // empty.
    barcode.setData(QByteArray("\x00\xff", 2));
    QVERIFY(barcode.data().isNull());
    QCOMPARE(barcode.byteArrayData(), QByteArray("\x00\xff", 2));

    // A null string has to clear the earlier bytes as well, or the barcode would go on drawing
    // them.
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
    // 68 is the largest whole factor that fits 29 modules into 2000 pixels: 68 * 29 = 1972.
    QTest::newRow("29 into 2000") << QSize(29, 29) << 68 << 68 << int(QImage::Format_ARGB32);
    QTest::newRow("linear stretch") << QSize(154, 1) << 7 << 300 << int(QImage::Format_ARGB32);
    QTest::newRow("rgb32 large") << QSize(151, 151) << 52 << 52 << int(QImage::Format_RGB32);
    // A scaled row holds 21 * 9 * 3 = 567 bytes, no multiple of four, so QImage pads its scan
    // lines. Code that steps by width instead of bytesPerLine() goes wrong here.
    QTest::newRow("rgb888") << QSize(21, 13) << 9 << 5 << int(QImage::Format_RGB888);
    QTest::newRow("grayscale") << QSize(33, 17) << 55 << 4 << int(QImage::Format_Grayscale8);
    QTest::newRow("rgb16") << QSize(10, 10) << 6 << 2 << int(QImage::Format_RGB16);
    // Pixels are single bits in this format, and 19 * 5 = 95 of them leave the last byte of a row
    // partly used.
    QTest::newRow("mono") << QSize(19, 7) << 5 << 3 << int(QImage::Format_Mono);
}

// Target pixel (x, y) must equal source pixel (x / scaleX, y / scaleY) in integer division: with
// factor 9, columns 0 to 8 come from column 0. pixel() returns resolved colours, so for the mono
// format the colour table has to be carried over too.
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
    // Takes the last entry of the list to be the highest value. If a type with a higher value is
    // ever placed earlier in the list, last + 1 may be a known type and this check has to change.
    QCOMPARE(createBarcode(BarcodeType(barcodeTypes().last() + 1)), nullptr);
    QCOMPARE(createBarcode(BarcodeType(0xFFFFFFFFu)), nullptr);
}

void TestAbstractBarcode::colourChangeKeepsSymbol_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    for (const TestUtil::SymbologySample &sample : TestUtil::symbologySamples()) {
        QTest::newRow(sample.name) << int(sample.type) << QByteArray(sample.data);
    }
}

// m_encoderRuns separates encoding from drawing. Sizes, images, colour changes and paint() must
// all get by with the one run that the first query starts, until setData() is called again.
void TestAbstractBarcode::colourChangeKeepsSymbol()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);

    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    const AbstractBarcodePrivate *d = AbstractBarcodePrivate::get(barcode.get());
    barcode->setData(QString::fromLatin1(data));
    QCOMPARE(d->m_encoderRuns, 0);
    const QImage black = barcode->toImage(barcode->trueMinimumSize());
    QVERIFY(!black.isNull());
    QCOMPARE(d->m_encoderRuns, 1);

    // New colours draw the cached symbol again, exactly as a barcode made in them draws.
    const QColor foreground(0x20, 0x40, 0xA0);
    const QColor background(0xF0, 0xE0, 0x10);
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    const QImage coloured = barcode->toImage(barcode->trueMinimumSize());
    QCOMPARE(d->m_encoderRuns, 1);
    QVERIFY(coloured != black);
    // The comparison barcode gets its colours before its data, the reverse of the order above, so
    // the result may not depend on when the colours were set.
    const std::unique_ptr<AbstractBarcode> fresh(createBarcode(BarcodeType(type)));
    fresh->setForegroundColor(foreground);
    fresh->setBackgroundColor(background);
    fresh->setData(QString::fromLatin1(data));
    QCOMPARE(coloured, fresh->toImage(fresh->trueMinimumSize()));

    // paint() draws from the same symbol, in the same colours.
    QImage painted(coloured.size(), QImage::Format_ARGB32);
    // Starts transparent, so a pixel that paint() leaves out differs from the opaque colours
    // expected there.
    painted.fill(0);
    {
        QPainter painter(&painted);
        QVERIFY(barcode->paint(&painter, QRectF(QPointF(0, 0), QSizeF(coloured.size())), 1));
    }
    // QImage treats images of different formats as unequal, and a symbology may draw in a format
    // other than ARGB32, so the expected image is converted first.
    QCOMPARE(painted, coloured.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(d->m_encoderRuns, 1);

    // New data is encoded again, the same data too.
    barcode->setData(QString::fromLatin1(data));
    barcode->trueMinimumSize();
    QCOMPARE(d->m_encoderRuns, 2);
}

void TestAbstractBarcode::undrawableSymbolIsNotRemembered()
{
    // Letters are no EAN-13: every query gives nothing, without reaching the encoder, and a
    // colour change brings nothing back.
    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(EAN13));
    const AbstractBarcodePrivate *d = AbstractBarcodePrivate::get(barcode.get());
    barcode->setData(QStringLiteral("letters"));
    QVERIFY(barcode->toImage(QSizeF(500, 100)).isNull());
    QCOMPARE(barcode->trueMinimumSize(), QSizeF(0, 0));
    barcode->setForegroundColor(Qt::red);
    QCOMPARE(barcode->minimumSize(), QSizeF(-1, -1));
    QCOMPARE(d->m_encoderRuns, 0);
    // Nothing of the refused data is kept: drawable data is encoded and drawn.
    barcode->setData(QStringLiteral("400638133393"));
    // Twelve digits are enough, as the thirteenth of an EAN-13 is its check digit. With weights 1
    // and 3 these digits sum to 89, so it is 1, which completes 90.
    QVERIFY(!barcode->toImage(QSizeF(500, 100)).isNull());
    QCOMPARE(d->m_encoderRuns, 1);
}

void TestAbstractBarcode::blendMatchesRasterEngine_data()
{
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");

    QTest::newRow("grey on white") << QColor(0x80, 0x80, 0x80) << QColor(Qt::white);
    QTest::newRow("green on yellow") << QColor(0, 128, 0) << QColor(255, 255, 0);
    // Channels that differ from each other reveal swapped channels and rounding that happens to be
    // right for greys.
    QTest::newRow("odd channels") << QColor(0x13, 0xC7, 0x6E) << QColor(0xF1, 0x02, 0x9B);
    QTest::newRow("black on black") << QColor(Qt::black) << QColor(Qt::black);
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black);
    // The background's own alpha plays no part: the image it is blended into has none.
    QTest::newRow("over translucent") << QColor(0xA0, 0x30, 0x50) << QColor(0x40, 0x90, 0xE0, 0x20);
}

// blendOver() has to round as the raster engine does, channel by channel. Alpha 0 must leave the
// background and 255 the plain foreground; in between, a difference of one step in one channel
// fails.
void TestAbstractBarcode::blendMatchesRasterEngine()
{
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);

    // Every alpha of the foreground, against what a painter leaves in an RGB32 pixel.
    for (int alpha = 0; alpha <= 255; ++alpha) {
        QColor colour = foreground;
        colour.setAlpha(alpha);
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(background);
        {
            QPainter painter(&pixel);
            painter.setPen(colour);
            painter.drawPoint(0, 0);
        }
        // Compared as hexadecimal text, so that a failure shows the channels and not one long
        // decimal number.
        QCOMPARE(QString::number(blendOver(colour, background), 16),
                 QString::number(pixel.pixel(0, 0), 16));
    }
}

void TestAbstractBarcode::paintWithoutSymbol_data()
{
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<qreal>("module");
    QTest::addColumn<QSizeF>("target");

    // The targets are whole multiples of the natural width, 31 * 2 = 62 and 9 * 3 = 27, so the
    // symbol fills them without a margin. The linear height of 17 needs no relation to the module,
    // since a single row stretches to any whole height.
    QTest::newRow("linear") << int(AbstractBarcode::OneDimension) << QSize(31, 1) << 2.0
                            << QSizeF(62, 17);
    QTest::newRow("matrix") << int(AbstractBarcode::TwoDimensions) << QSize(9, 9) << 3.0
                            << QSizeF(27, 27);
}

void TestAbstractBarcode::paintWithoutSymbol()
{
    QFETCH(int, dimension);
    QFETCH(QSize, natural);
    QFETCH(qreal, module);
    QFETCH(QSizeF, target);

    // A symbology outside the library has only its image: paint() draws that.
    FakeBarcode barcode(static_cast<AbstractBarcode::Dimensions>(dimension), natural);
    barcode.setForegroundColor(Qt::darkGreen);
    barcode.setData(QStringLiteral("x"));
    QImage painted(target.toSize(), QImage::Format_ARGB32);
    // Magenta is neither of the barcode's colours, so a pixel that paint() does not cover shows up
    // in the comparison.
    painted.fill(qRgb(255, 0, 255));
    {
        QPainter painter(&painted);
        QVERIFY(barcode.paint(&painter, QRectF(QPointF(0, 0), target), module));
    }
    QCOMPARE(painted, barcode.toImage(target));
    // paint() and toImage() have to share the cached image, so one drawing serves both.
    QCOMPARE(barcode.paintCount, 1);
}

// Runs with a QCoreApplication and no GUI application. Painting onto a QImage as done here works
// with that; a test that needs fonts or windows would not.
QTEST_GUILESS_MAIN(TestAbstractBarcode)
#include "tst_abstractbarcode.moc"
