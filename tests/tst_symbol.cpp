// The symbol model under every natural image, on hand-made symbols: the bit store across word
// boundaries, the quiet zone found in an encoder's cells, and the two renderers (pixels and
// painter rectangles) drawing the same modules.
#include "barcodeutil_p.h"
#include "modulepainter_p.h"
#include "symbol_p.h"
#include "symbolrenderer_p.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <vector>

using namespace Zolvar;

namespace {

const QRgb bar = qRgb(0x20, 0x30, 0x90);
const QRgb space = qRgb(0xF8, 0xF0, 0xE0);
const SymbolColours colours = {bar, space, QImage::Format_ARGB32};

// A matrix of @p width × @p height random modules, the same for the same seed.
Symbol randomMatrix(int width, int height, int quietZone, quint32 seed)
{
    QRandomGenerator random(seed);
    Symbol symbol = Symbol::matrix(width, height, quietZone);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            symbol.setModule(x, y, random.bounded(3) == 0);
        }
    }
    return symbol;
}

// The modules of the natural image, quiet zone included, as 0 and 1 rows read from its pixels.
QByteArray modulesOf(const QImage &image)
{
    QByteArray rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            rows += pixel == bar ? '1' : pixel == space ? '0' : '?';
        }
        rows += '\n';
    }
    return rows;
}

// The same from the symbol's bits, with its quiet zone added.
QByteArray modulesOf(const Symbol &symbol)
{
    const int quiet = symbol.quietZone();
    const bool row = symbol.kind() == Symbol::Row;
    QByteArray rows;
    for (int y = 0; y < symbol.naturalHeight(); ++y) {
        const int sy = row ? 0 : y - quiet;
        for (int x = 0; x < symbol.naturalWidth(); ++x) {
            const int sx = x - quiet;
            const bool inside = sx >= 0 && sx < symbol.width() && sy >= 0 && sy < symbol.height();
            rows += inside && symbol.isDark(sx, sy) ? '1' : '0';
        }
        rows += '\n';
    }
    return rows;
}

} // namespace

class TestSymbol : public QObject
{
    Q_OBJECT

private slots:
    void renderedModules_data();
    void renderedModules();
    void rowFromModuleRow_data();
    void rowFromModuleRow();
    void quietZoneFromCells_data();
    void quietZoneFromCells();
    void refusedSizes_data();
    void refusedSizes();
    void decoratedRow_data();
    void decoratedRow();
};

void TestSymbol::renderedModules_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("quietZone");

    // Widths at and around the 64-module words of a row, and around the four-module steps in
    // which the renderer expands them.
    for (const int width : {1, 3, 4, 5, 63, 64, 65, 127, 128, 129, 200}) {
        QTest::addRow("%d wide", width) << width << 7 << 2;
    }
    QTest::newRow("no quiet zone") << 15 << 15 << 0;
    QTest::newRow("one row") << 70 << 1 << 4;
}

void TestSymbol::renderedModules()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, quietZone);

    const Symbol symbol = randomMatrix(width, height, quietZone, quint32(width * 31 + height));
    QVERIFY(!symbol.isNull());
    const QImage image = renderSymbol(symbol, colours);
    QCOMPARE(image.size(), QSize(width + 2 * quietZone, height + 2 * quietZone));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    const QByteArray expected = modulesOf(symbol);
    QCOMPARE(modulesOf(image), expected);

    // The painter's rectangles cover exactly the dark modules, at 3 units a module.
    const int scale = 3;
    QImage painted(image.size() * scale, QImage::Format_ARGB32);
    painted.fill(qRgb(255, 0, 255));
    {
        QPainter painter(&painted);
        drawSymbol(&painter, symbol, colours, QPointF(0, 0), scale, scale);
    }
    QCOMPARE(modulesOf(painted.scaled(image.size())), expected);
    QCOMPARE(painted, image.scaled(image.size() * scale));
}

void TestSymbol::rowFromModuleRow_data()
{
    QTest::addColumn<QString>("modules");
    QTest::addColumn<int>("rowHeight");

    QTest::newRow("one bar") << QStringLiteral("1") << 1;
    QTest::newRow("pattern over a word")
        << QStringLiteral("1101100110011110100011010110001110101100011101011").repeated(3) << 1;
    QTest::newRow("bars four high") << QStringLiteral("10110111000101") << 4;
}

void TestSymbol::rowFromModuleRow()
{
    QFETCH(QString, modules);
    QFETCH(int, rowHeight);

    // Written in pieces of up to 13 modules, as the linear encoders append their characters.
    ModuleRow row(modules.size());
    {
        ModuleRow::Writer out(row);
        for (int i = 0; i < modules.size(); i += 13) {
            const QString piece = modules.mid(i, 13);
            std::uint32_t bits = 0;
            for (int k = 0; k < piece.size(); ++k) {
                bits |= std::uint32_t(piece.at(k) == QLatin1Char('1')) << k;
            }
            out.append(bits, piece.size());
        }
    }
    for (int i = 0; i < modules.size(); ++i) {
        QCOMPARE(row.at(i), modules.at(i) == QLatin1Char('1'));
    }

    const Symbol symbol = Symbol::row(std::move(row), 10, rowHeight);
    QCOMPARE(symbol.kind(), Symbol::Row);
    QCOMPARE(symbol.width(), modules.size());
    QCOMPARE(symbol.naturalHeight(), rowHeight);
    const QImage image = renderSymbol(symbol, colours);
    QCOMPARE(image.size(), QSize(modules.size() + 20, rowHeight));
    const QString line = QString(10, QLatin1Char('0')) + modules + QString(10, QLatin1Char('0'));
    QCOMPARE(QString::fromLatin1(modulesOf(image)), (line + QLatin1Char('\n')).repeated(rowHeight));

    // Bars take the whole height of the rectangle a row is painted into.
    QImage painted(image.width() * 2, 9, QImage::Format_ARGB32);
    painted.fill(0);
    {
        QPainter painter(&painted);
        drawSymbol(&painter, symbol, colours, QPointF(0, 0), 2, 9.0 / rowHeight);
    }
    QCOMPARE(painted, image.scaled(painted.size()));
}

void TestSymbol::quietZoneFromCells_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("cells");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("quietZone");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("rgbx");

    const int matrix = Symbol::Matrix;
    const int row = Symbol::Row;
    QTest::newRow("light margin") << matrix << QByteArray("00000 01010 00100 01110 00000") << 1 << 1
                                  << QSize(3, 3) << false;
    QTest::newRow("dark cell in the margin")
        << matrix << QByteArray("00000 01010 00100 01110 00001") << 1 << 0 << QSize(5, 5) << false;
    QTest::newRow("margin of the whole matrix")
        << matrix << QByteArray("0000 0000 0000 0000") << 2 << 0 << QSize(4, 4) << false;
    QTest::newRow("no margin asked for")
        << matrix << QByteArray("010 111 010") << 0 << 0 << QSize(3, 3) << false;
    QTest::newRow("row") << row << QByteArray("0001011000") << 3 << 3 << QSize(4, 1) << false;
    QTest::newRow("row, bar in the margin")
        << row << QByteArray("0101011000") << 3 << 0 << QSize(10, 1) << false;
    // Wider than the sixteen cells read at a time, and the same as four-byte pixels whose green
    // byte is 0 for a dark cell.
    const QByteArray wide = "00" + QByteArray("1011001110001111000001").repeated(3) + "00";
    QTest::newRow("wide row") << row << wide << 2 << 2 << QSize(wide.size() - 4, 1) << false;
    QTest::newRow("wide row, pixels") << row << wide << 2 << 2 << QSize(wide.size() - 4, 1) << true;
    QByteArray wideMatrix = QByteArray(wide.size(), '0');
    for (int i = 0; i < 5; ++i) {
        wideMatrix += ' ' + wide.mid(i) + wide.left(i);
    }
    wideMatrix += ' ' + QByteArray(wide.size(), '0');
    QTest::newRow("wide matrix") << matrix << wideMatrix << 1 << 0 << QSize(wide.size(), 7)
                                 << false;
    QTest::newRow("wide matrix, pixels")
        << matrix << wideMatrix << 1 << 0 << QSize(wide.size(), 7) << true;
}

void TestSymbol::quietZoneFromCells()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, cells);
    QFETCH(int, margin);
    QFETCH(int, quietZone);
    QFETCH(QSize, size);

    const QList<QByteArray> rows = cells.split(' ');
    const int width = rows.first().size();
    // The cells as one byte each, '0' or '1', row after row: dark where bit 0 is set.
    const QByteArray bytes = cells.replace(' ', QByteArray());
    const Symbol::Cells layout {reinterpret_cast<const std::uint8_t *>(bytes.constData()), width, 1,
                                0x01, false};
    const Symbol symbol = Symbol::fromCells(Symbol::Kind(kind), width, rows.size(), margin, layout);
    QCOMPARE(symbol.quietZone(), quietZone);
    QCOMPARE(QSize(symbol.width(), symbol.height()), size);
    // Whatever became quiet zone, the natural image holds the cells as they were.
    QCOMPARE(QSize(symbol.naturalWidth(), symbol.naturalHeight()), QSize(width, rows.size()));
    QByteArray expected;
    for (const QByteArray &r : rows) {
        expected += r + '\n';
    }
    QCOMPARE(modulesOf(symbol), expected);
}

void TestSymbol::refusedSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("quietZone");

    QTest::newRow("no width") << 0 << 5 << 0;
    QTest::newRow("negative height") << 5 << -1 << 0;
    QTest::newRow("negative quiet zone") << 5 << 5 << -1;
    QTest::newRow("wider than an image") << (1 << 27) << 1 << 0;
    QTest::newRow("more pixels than an image") << 40000 << 40000 << 0;
}

void TestSymbol::refusedSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, quietZone);

    // Refused before anything is allocated: a null symbol, which draws nothing.
    const Symbol symbol = Symbol::matrix(width, height, quietZone);
    QVERIFY(symbol.isNull());
    QCOMPARE(symbol.naturalWidth(), 0);
    QVERIFY(renderSymbol(symbol, colours).isNull());
}

void TestSymbol::decoratedRow_data()
{
    QTest::addColumn<int>("bearer");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<int>("longTo"); // modules [0, longTo) reach 2 modules into a band of 2
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("bars");
    QTest::addColumn<QString>("rows"); // the image, line by line, "|" between the lines

    // The row 1011 with 2 quiet modules on each side.
    QTest::newRow("frame") << 1 << true << 0 << 1 << 1 << 3
                           << "1111111111|1001011001|1001011001|1001011001|1111111111";
    QTest::newRow("top and bottom")
        << 1 << false << 0 << 1 << 1 << 2 << "11111111|00101100|00101100|11111111";
    QTest::newRow("long first bar")
        << 0 << false << 1 << 1 << 1 << 2 << "00101100|00101100|00100000|00100000";
    // Modules two wide; the frame's sides are in modules, its top and bottom in the unit.
    QTest::newRow("frame, modules 2, unit 1")
        << 1 << true << 0 << 2 << 1 << 1
        << "11111111111111111111|11000011001111000011|11111111111111111111";
    QTest::newRow("long bar, modules 2, unit 2")
        << 0 << false << 1 << 2 << 2 << 1
        << "0000110011110000|0000110000000000|0000110000000000|0000110000000000|"
           "0000110000000000";
}

void TestSymbol::decoratedRow()
{
    QFETCH(int, bearer);
    QFETCH(bool, frame);
    QFETCH(int, longTo);
    QFETCH(int, module);
    QFETCH(int, unit);
    QFETCH(int, bars);
    QFETCH(QString, rows);

    ModuleRow row(4);
    {
        ModuleRow::Writer out(row);
        out.append(0b1101, 4); // 1011, leftmost first
    }
    Symbol symbol = Symbol::row(std::move(row), 2);
    QVERIFY(!symbol.isDecorated());
    symbol.setRowHeight(bars);
    symbol.setBearer(bearer, frame);
    if (longTo > 0) {
        symbol.addLongRange(0, longTo, 2);
        symbol.setTextBand(2);
    }
    QVERIFY(symbol.isDecorated());
    const QImage image = renderRow(symbol, colours, module, unit, bars);
    const QString expected =
        rows.split(QLatin1Char('|')).join(QLatin1Char('\n')) + QLatin1Char('\n');
    QCOMPARE(QString::fromLatin1(modulesOf(image)), expected);
    QCOMPARE(image.width(), symbol.naturalWidth() * module);
    if (module == 1 && unit == 1) {
        QCOMPARE(image.size(), QSize(symbol.naturalWidth(), symbol.naturalHeight()));
        QCOMPARE(renderSymbol(symbol, colours), image);
    }

    // The painter's rectangles cover the same pixels.
    QImage painted(image.size(), QImage::Format_ARGB32);
    painted.fill(qRgb(255, 0, 255));
    {
        QPainter painter(&painted);
        drawRow(&painter, symbol, colours, QPointF(0, 0), symbol.placeRow(module, unit, bars));
    }
    QCOMPARE(painted, image);
}

QTEST_GUILESS_MAIN(TestSymbol)
#include "tst_symbol.moc"
