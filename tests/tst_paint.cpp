/*
 * Paints sample barcodes with AbstractBarcode::paint() onto images, SVG and PDF, and checks what
 * arrives on the device. Test rows come from TestUtil::symbologySamples() or are written out here;
 * makeBarcode() turns a row into a configured barcode, and toImage() of the same barcode serves as
 * the reference for pixels, rectangles and extents. The tests for fractional modules, SVG and PDF
 * also hand their raster to TestUtil::decode() and compare the bytes read with those the sample
 * expects. Painters live in inner blocks wherever their output is read afterwards, because it is
 * complete only once the painter has ended.
 */
#include "tables.h"
#include "testutil.h"
#include "zolvar.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace Zolvar;

namespace {

using Sample = TestUtil::SymbologySample;

// The caller owns the barcode. Callers compare colours exactly, so the defaults of black on white
// are part of what the tests rely on.
std::unique_ptr<AbstractBarcode> makeBarcode(BarcodeType type, const QByteArray &data,
                                             const QColor &foreground = Qt::black,
                                             const QColor &background = Qt::white)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    barcode->setData(QString::fromUtf8(data));
    // The modules alone: the text that some linear codes show by default has its own test.
    BarcodeOptions options;
    options.setHumanReadableText(BarcodeOptions::HideText);
    // The options are set only if check() reports nothing for this type; otherwise the barcode
    // keeps the options it was created with.
    if (options.check(type).isEmpty()) {
        barcode->setOptions(options);
    }
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    return barcode;
}

// The horizontal runs of non-background modules of the natural image, counted pixel by pixel,
// and the dark modules themselves (of every line, also those a linear code repeats).
int countDarkRuns(AbstractBarcode &barcode, int *modules)
{
    *modules = 0;
    // At trueMinimumSize() one pixel is one module, so counting pixels counts modules. The fixed
    // format makes the QRgb comparisons below exact.
    const QImage natural =
        barcode.toImage(barcode.trueMinimumSize()).convertToFormat(QImage::Format_ARGB32);
    // An opaque background is stored as it is; ITF-14's frame makes the corner a bar.
    const QRgb light = barcode.backgroundColor().alpha() == 255 ? barcode.backgroundColor().rgba()
                                                                : natural.pixel(0, 0);
    int runs = 0;
    const bool linear = barcode.dimensions() == AbstractBarcode::OneDimension;
    for (int y = 0; y < natural.height(); ++y) {
        // The bars of a linear code and its bearer bars are one rectangle however high.
        if (linear && y > 0
            && natural.copy(0, y, natural.width(), 1)
                == natural.copy(0, y - 1, natural.width(), 1)) {
            // A repeated row adds to neither count. The module count is therefore compared with
            // the rectangles only for two-dimensional codes.
            continue;
        }
        for (int x = 0; x < natural.width(); ++x) {
            const QRgb pixel = natural.pixel(x, y);
            *modules += pixel != light;
            // A run starts at a dark pixel that has no equal pixel to its left. The row light,
            // dark, dark, light, dark gives 2 runs and 3 modules.
            if (pixel != light && (x == 0 || natural.pixel(x - 1, y) != pixel)) {
                ++runs;
            }
        }
    }
    return runs;
}

QImage canvas(const QSize &size, QRgb fill)
{
    // A new QImage holds uninitialised memory, so it must be filled before a test can tell painted
    // pixels from untouched ones.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

void addSampleRows()
{
    // The enums travel as int, which needs no metatype registration; fetchSampleRow() casts them
    // back. Names and types of the columns must match its QFETCH lines, or the fetch fails at run
    // time.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("decoded");
    for (const Sample &sample : TestUtil::symbologySamples()) {
        QTest::newRow(sample.name) << int(sample.type) << QByteArray(sample.data)
                                   << int(sample.format) << QByteArray(sample.decoded);
    }
}

// The current row of addSampleRows(): its barcode in @p foreground on white, the natural size,
// whether the code is linear, and what a reader must find.
struct SampleRow
{
    // The tests unpack this struct with structured bindings, which go by position: a field added,
    // removed or moved here means changing each of them. The pointer is const there but the
    // barcode is not, so it can still be painted.
    std::unique_ptr<AbstractBarcode> barcode;
    QSizeF natural;
    bool linear;
    ZXing::BarcodeFormat format;
    QByteArray decoded;
};

// QFETCH reads the row that Qt Test is running at the moment, so this works only when called from
// a test whose data function used addSampleRows().
SampleRow fetchSampleRow(const QColor &foreground = Qt::black)
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(int, format);
    QFETCH(QByteArray, decoded);
    SampleRow row;
    row.barcode = makeBarcode(BarcodeType(type), data, foreground);
    row.natural = row.barcode->trueMinimumSize();
    row.linear = row.barcode->dimensions() == AbstractBarcode::OneDimension;
    row.format = ZXing::BarcodeFormat(format);
    row.decoded = decoded;
    return row;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table first, and its
// partner is then called once per row; centredInTarget() has no table and runs once.
class TestPaint : public QObject
{
    Q_OBJECT

private slots:
    void matchesToImage_data();
    void matchesToImage();
    void fractionalModulesLeaveNoSeams_data();
    void fractionalModulesLeaveNoSeams();
    void paintsNothing_data();
    void paintsNothing();
    void centredInTarget();
    void svgRectanglesAndRendering_data();
    void svgRectanglesAndRendering();
    void pdfPageAndModulesTrueToSize_data();
    void pdfPageAndModulesTrueToSize();
};

void TestPaint::matchesToImage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    for (const Sample &sample : TestUtil::symbologySamples()) {
        // With the two colour rows below, each sample yields five rows, or four for Aztec, which
        // has no transparent one.
        for (const int factor : {1, 3, 8}) {
            QTest::addRow("%s x%d black on white", sample.name, factor)
                << int(sample.type) << QByteArray(sample.data) << factor << QColor(Qt::black)
                << QColor(Qt::white);
        }
        QTest::addRow("%s x2 dark blue on yellow", sample.name)
            << int(sample.type) << QByteArray(sample.data) << 2 << QColor(0x10, 0x20, 0x80)
            << QColor(Qt::yellow);
        if (sample.type != Aztec) { // Aztec's images have no alpha channel
            QTest::addRow("%s x2 on transparent", sample.name)
                << int(sample.type) << QByteArray(sample.data) << 2 << QColor(Qt::darkRed)
                << QColor(Qt::transparent);
        }
    }
}

void TestPaint::matchesToImage()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(int, factor);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);

    const auto barcode = makeBarcode(BarcodeType(type), data, foreground, background);
    const QSizeF natural = barcode->trueMinimumSize();
    QVERIFY(!natural.isEmpty());
    // Linear codes stretch to any height; 7 is no multiple of anything. One with text or bearer
    // bars keeps them at the module size and its bars that much higher than their natural height.
    const qreal linearHeight = natural.height() > 1 ? natural.height() * factor + 7 : 7;
    // A linear code with a natural height of 1 becomes 7 pixels high at any factor, and one of 60
    // at factor 3 becomes 187. A two-dimensional code of 29 by 29 modules at factor 3 becomes 87
    // by 87.
    const QSizeF size(natural.width() * factor,
                      barcode->dimensions() == AbstractBarcode::OneDimension
                          ? linearHeight
                          : natural.height() * factor);
    const QImage expected = barcode->toImage(size).convertToFormat(QImage::Format_ARGB32);
    // Equal sizes also keep the pixel loop below inside both images.
    QCOMPARE(expected.size(), size.toSize());

    // Transparent to start with, as toImage's own canvas; where nothing is painted it shows.
    QImage painted = canvas(expected.size(), 0);
    {
        QPainter painter(&painted);
        QVERIFY(barcode->paint(&painter, QRectF(QPointF(0, 0), size), factor));
    }
    // Compared by hand instead of as whole images, so that a failure names the first differing
    // pixel and both colours.
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (painted.pixel(x, y) != expected.pixel(x, y)) {
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, toImage has %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(painted.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))));
            }
        }
    }
}

void TestPaint::fractionalModulesLeaveNoSeams_data()
{
    addSampleRows();
}

void TestPaint::fractionalModulesLeaveNoSeams()
{
    const auto [barcode, natural, linear, format, decoded] = fetchSampleRow(Qt::darkBlue);

    // 2.6 pixels per module puts most module edges inside a pixel.
    const qreal module = 2.6;
    // The 3 extra pixels leave a margin around the symbol. For 29 modules the symbol is 75.4
    // pixels wide and the image 76 + 3 = 79, so the symbol starts at 1.8, off the pixel grid.
    const QSize size(int(std::ceil(natural.width() * module)) + 3,
                     linear ? 60 : int(std::ceil(natural.height() * module)) + 3);
    // Near white, so that the reader sees paper around the symbol, yet unlike the background.
    const QRgb unpainted = qRgb(254, 255, 255);
    QImage painted = canvas(size, unpainted);
    {
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing); // the barcode turns it off for itself
        QVERIFY(barcode->paint(&painter, QRectF(QPointF(0, 0), QSizeF(size)), module));
    }
    // Only the two colours inside the symbol: no blended seam between rows, no gap.
    const QRectF symbolArea((size.width() - natural.width() * module) / 2,
                            linear ? 0 : (size.height() - natural.height() * module) / 2,
                            natural.width() * module,
                            linear ? size.height() : natural.height() * module);
    // Leaves out the edge pixels that the symbol covers only in part. An area from 1.8 to 77.2
    // aligns to pixels 1 to 77, and the adjustment keeps 2 to 76, which lie wholly inside.
    const QRect inner = symbolArea.toAlignedRect().adjusted(1, 1, -1, -1);
    int dark = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb pixel = painted.pixel(x, y);
            QVERIFY2(pixel == QColor(Qt::darkBlue).rgba() || pixel == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("pixel %1,%2 is %3")
                                    .arg(x)
                                    .arg(y)
                                    .arg(pixel, 8, 16, QLatin1Char('0'))));
            dark += pixel != qRgb(255, 255, 255);
        }
    }
    // An area painted in the background colour alone would pass the loop above.
    QVERIFY(dark > 0);

    // The colours may be right while modules are misplaced; reading the symbol back catches that.
    const TestUtil::Decoded read = TestUtil::decode(painted, format, 10);
    QVERIFY2(read.valid, qPrintable(read.error));
    QCOMPARE(read.bytes, decoded);
}

void TestPaint::paintsNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSizeF>("target");
    QTest::addColumn<qreal>("moduleSize");
    QTest::addColumn<bool>("activePainter");

    QTest::newRow("no data") << int(QRCode) << QByteArray() << QSizeF(200, 200) << 4.0 << true;
    // EAN-13 needs twelve digits and a check digit, so five digits make no symbol.
    QTest::newRow("undrawable data")
        << int(EAN13) << QByteArray("12345") << QSizeF(400, 100) << 2.0 << true;
    // The symbol has 21 modules and a quiet zone of 4 on either side: 29 modules at 2 pixels need
    // 58, and the target offers 57.
    QTest::newRow("one pixel too narrow")
        << int(QRCode) << QByteArray("hello") << QSizeF(21 * 2 + 16 - 1, 200) << 2.0 << true;
    // This text takes 154 modules with its quiet zones, one more than the target has pixels.
    QTest::newRow("linear code wider than the target")
        << int(Code128) << QByteArray("HELLO ABC") << QSizeF(153, 50) << 1.0 << true;
    QTest::newRow("linear code of no height")
        << int(Code128) << QByteArray("HELLO ABC") << QSizeF(200, 0) << 1.0 << true;
    QTest::newRow("zero module") << int(QRCode) << QByteArray("hello") << QSizeF(200, 200) << 0.0
                                 << true;
    QTest::newRow("negative module")
        << int(Aztec) << QByteArray("hello") << QSizeF(200, 200) << -2.0 << true;
    // Every ordered comparison with NaN is false, so a check such as "module <= 0" would not catch
    // this row.
    QTest::newRow("module not a number")
        << int(Aztec) << QByteArray("hello") << QSizeF(200, 200) << qreal(std::nan("")) << true;
    QTest::newRow("infinite module")
        << int(Code39) << QByteArray("HELLO") << QSizeF(200, 200) << qreal(INFINITY) << true;
    // Bars as high as an endless target, or a symbol centred in one, have nowhere to stand.
    QTest::newRow("linear code into an endless height")
        << int(UPCA) << QByteArray("03600029145") << QSizeF(200, qreal(INFINITY)) << 1.0 << true;
    QTest::newRow("linear code into an endless width")
        << int(Code128) << QByteArray("HELLO ABC") << QSizeF(qreal(INFINITY), 50) << 1.0 << true;
    QTest::newRow("two-dimensional code into a width not a number")
        << int(QRCode) << QByteArray("hello") << QSizeF(qreal(std::nan("")), 200) << 2.0 << true;
    QTest::newRow("inactive painter")
        << int(QRCode) << QByteArray("hello") << QSizeF(200, 200) << 4.0 << false;
}

void TestPaint::paintsNothing()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(QSizeF, target);
    QFETCH(qreal, moduleSize);
    QFETCH(bool, activePainter);

    const auto barcode = makeBarcode(BarcodeType(type), data);
    // Magenta is neither the foreground nor the background, so painting either of them would show
    // in the comparison.
    const QRgb unpainted = qRgb(255, 0, 255);
    QImage image = canvas(QSize(400, 400), unpainted);
    QPainter painter;
    if (activePainter) {
        QVERIFY(painter.begin(&image));
    }
    QVERIFY(!barcode->paint(&painter, QRectF(QPointF(0, 0), target), moduleSize));
    // Ending a painter that was never begun prints a warning, hence the check for the inactive
    // row.
    if (painter.isActive()) {
        painter.end();
    }
    QCOMPARE(image, canvas(QSize(400, 400), unpainted));
    // A null painter must be refused too, here with a finite target and a valid module size.
    QVERIFY(!barcode->paint(nullptr, QRectF(0, 0, 400, 400), 1));
}

void TestPaint::centredInTarget()
{
    // 2-D symbols keep square modules in the middle; linear bars fill the height.
    const auto qr = makeBarcode(QRCode, "centre");
    const int modules = int(qr->trueMinimumSize().width());
    // The spare 10 by 40 pixels must be split evenly, which puts the symbol's corner at 5,20.
    QImage image = canvas(QSize(modules * 2 + 10, modules * 2 + 40), 0);
    {
        QPainter painter(&image);
        QVERIFY(qr->paint(&painter, QRectF(0, 0, image.width(), image.height()), 2));
    }
    const QImage expected = qr->toImage(QSizeF(modules * 2, modules * 2));
    QCOMPARE(image.copy(5, 20, modules * 2, modules * 2), expected);
    // The pixels just left of and just above the symbol stay transparent, so the background does
    // not spill into the rest of the target.
    QCOMPARE(image.pixel(4, 20), 0u);
    QCOMPARE(image.pixel(5, 19), 0u);

    const auto code128 = makeBarcode(Code128, "HELLO ABC");
    // Nine characters, start and check take 11 modules each and the stop 13, which makes 134; two
    // quiet zones of 10 bring it to 154. At 3 pixels per module that is 462, leaving one spare
    // pixel on either side.
    QImage linear = canvas(QSize(154 * 3 + 2, 30), 0);
    {
        QPainter painter(&linear);
        QVERIFY(code128->paint(&painter, QRectF(0, 5, linear.width(), 20), 3));
    }
    QCOMPARE(linear.copy(1, 5, 154 * 3, 20), code128->toImage(QSizeF(154 * 3, 20)));
    // The target covers rows 5 to 24, so the five rows above and the five below must be untouched.
    QCOMPARE(linear.copy(0, 0, linear.width(), 5), canvas(QSize(linear.width(), 5), 0));
    QCOMPARE(linear.copy(0, 25, linear.width(), 5), canvas(QSize(linear.width(), 5), 0));
}

void TestPaint::svgRectanglesAndRendering_data()
{
    addSampleRows();
}

void TestPaint::svgRectanglesAndRendering()
{
    const auto [barcode, natural, linear, format, decoded] = fetchSampleRow();
    // The view box counts modules: one unit per module, 40 modules of bar height.
    const QSizeF box(natural.width(), linear ? 40 : natural.height());
    QBuffer svg;
    QVERIFY(svg.open(QIODevice::WriteOnly));
    {
        // Declared before the painter so that it is destroyed after it: the document is finished
        // when the painter ends, and only then may the buffer be read.
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setViewBox(QRectF(QPointF(0, 0), box));
        // The size is ten times the view box, which affects only how large the drawing is shown;
        // coordinates remain in modules.
        generator.setSize((box * 10).toSize());
        QPainter painter(&generator);
        QVERIFY(barcode->paint(&painter, QRectF(QPointF(0, 0), box), 1));
    }

    // One background rectangle and one per dark run, far fewer than the dark modules.
    const QString document = QString::fromUtf8(svg.data());
    const int rects = document.count(QRegularExpression(QStringLiteral("<rect ")));
    int darkModules = 0;
    // Equality catches both a run split into several rectangles and runs left out or merged across
    // rows.
    QCOMPARE(rects, 1 + countDarkRuns(*barcode, &darkModules));
    // Anything drawn as another kind of element would escape the count of rectangles.
    QCOMPARE(document.count(QRegularExpression(QStringLiteral("<(path|polygon|image) "))), 0);
    if (!linear) {
        // There must be fewer rectangles than two thirds of the dark modules: for 150 modules 99
        // pass and 100 fail. Linear codes are exempt, since their repeated rows count once and
        // many bars are a single module wide.
        QVERIFY2(
            rects * 3 < darkModules * 2,
            qPrintable(QStringLiteral("%1 rectangles for %2 modules").arg(rects).arg(darkModules)));
    }

    QSvgRenderer renderer(svg.data());
    QVERIFY(renderer.isValid());
    // Four pixels per module, on white so that the surroundings read as paper.
    QImage raster = canvas((box * 4).toSize(), qRgb(255, 255, 255));
    {
        QPainter painter(&raster);
        renderer.render(&painter);
    }
    const TestUtil::Decoded read = TestUtil::decode(raster, format, 10);
    QVERIFY2(read.valid, qPrintable(read.error));
    QCOMPARE(read.bytes, decoded);
}

void TestPaint::pdfPageAndModulesTrueToSize_data()
{
    addSampleRows();
}

void TestPaint::pdfPageAndModulesTrueToSize()
{
    // 0.5 mm modules on a page of the symbol's size plus 5 mm on every side; linear bars 20 mm.
    const auto [barcode, natural, linear, format, decoded] = fetchSampleRow();
    const qreal module = 0.5;
    // A symbol of 29 modules measures 14.5 mm, and its page 24.5 mm.
    const QSizeF symbolMm(natural.width() * module, linear ? 20 : natural.height() * module);
    const QSizeF pageMm = symbolMm + QSizeF(10, 10);
    // The directory and the PDF in it are removed when this goes out of scope, so it must outlive
    // every read of the file below.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("symbol.pdf"));
    {
        QPdfWriter writer(path);
        // Must agree with the 1200 in the unit below, which turns millimetres into painter
        // coordinates: about 47.24 per millimetre, or 23.62 per module.
        writer.setResolution(1200);
        // Without ExactMatch Qt may replace the size by a standard one that is nearly equal.
        QVERIFY(writer.setPageSize(
            QPageSize(pageMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch)));
        // Without margins the writer's width and height span the whole page, so the symbol is
        // centred on the page itself.
        QVERIFY(writer.setPageMargins(QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        const qreal unit = 1200 / 25.4; // painter units per millimetre
        QVERIFY(barcode->paint(&painter,
                               QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())),
                               module * unit));
    }

    // PDF pages are whole points; Qt rounds the size to the nearest.
    QString problem;
    const QSizeF points = TestUtil::pdfPageSizePoints(path, &problem);
    QVERIFY2(points.isValid(), qPrintable(problem));
    // A page 24.5 mm wide is 69.45 points; rounded to 69 it is off by 0.45, within the half point
    // allowed.
    QVERIFY(std::abs(points.width() - pageMm.width() * 72 / 25.4) <= 0.5);
    QVERIFY(std::abs(points.height() - pageMm.height() * 72 / 25.4) <= 0.5);

    // At 254 dpi a millimetre is 10 pixels: the dark extent of the symbol measures true.
    QImage page = TestUtil::renderPdf(path, 254, &problem);
    QVERIFY2(!page.isNull(), qPrintable(problem));
    page = page.convertToFormat(QImage::Format_Grayscale8);
    // The starting values are out of range on purpose: if no pixel is dark, the extent comes out
    // as minus the page width and the check below fails.
    int left = page.width();
    int right = -1;
    for (int y = 0; y < page.height(); ++y) {
        const uchar *row = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            // The middle of the grey scale decides for edge pixels that a module covers only in
            // part.
            if (row[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // One pixel per module again, so the columns found here are module numbers. They leave out the
    // quiet zone, which the page measurement cannot see either.
    const QImage naturalImage = barcode->toImage(natural).convertToFormat(QImage::Format_ARGB32);
    int firstDark = naturalImage.width();
    int lastDark = -1;
    for (int y = 0; y < naturalImage.height(); ++y) {
        for (int x = 0; x < naturalImage.width(); ++x) {
            if (naturalImage.pixel(x, y) == qRgb(0, 0, 0)) {
                firstDark = std::min(firstDark, x);
                lastDark = std::max(lastDark, x);
            }
        }
    }
    // With 21 modules from the first dark column to the last, this is 21 * 0.5 mm * 10 = 105
    // pixels. The tolerance of 2 allows one pixel at each edge.
    const qreal expectedPixels = (lastDark - firstDark + 1) * module * 10;
    QVERIFY2(std::abs((right - left + 1) - expectedPixels) <= 2,
             qPrintable(QStringLiteral("%1 pixels of dark extent, %2 expected")
                            .arg(right - left + 1)
                            .arg(expectedPixels)));

    // The extent says nothing about the modules in between, so the page is read as well.
    const TestUtil::Decoded read = TestUtil::decode(page, format, 10);
    QVERIFY2(read.valid, qPrintable(read.error));
    QCOMPARE(read.bytes, decoded);
}

// Supplies main(), which runs the slots of TestPaint. As the class is defined in a source file,
// its moc output has to be included here too.
QTEST_MAIN(TestPaint)
#include "tst_paint.moc"
