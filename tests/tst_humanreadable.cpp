// The human-readable text under linear codes and ITF-14's bearer bars, looked at in pixels: where
// the digits stand against the bars, how far the guard bars reach, how the text scales, that the
// symbol still reads (ZXing and zbarimg) and that paint() keeps the text as text in SVG.
#include "zolvar.h"

#include "symboltext_p.h"
#include "testutil.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Zolvar;

namespace {

enum : QRgb { Dark = 0xff000000u, Light = 0xffffffffu };

std::unique_ptr<AbstractBarcode> barcodeWith(BarcodeType type, const QString &data,
                                             BarcodeOptions::TextVisibility text)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    if (barcode) {
        barcode->setData(data);
        BarcodeOptions options;
        options.setHumanReadableText(text);
        barcode->setOptions(options);
    }
    return barcode;
}

// A range of columns, ends included.
struct Span
{
    int from = -1;
    int to = -1;
    int top = -1; // the rows of a glyph group, ends included
    int bottom = -1;
    int centreTwice() const { return from + to; }
};

/**
 * What the pixels of an image of a linear code with text show: the row where the bars start
 * (under the top bearer bar, if any), the columns of the bars, the row under each bar, and the
 * groups of glyph pixels under the bars, told apart by gaps of more than @p gap pixels.
 */
struct Reading
{
    int barsRow = -1;
    int firstBar = -1; // the first bar's left column, the frame of bearer bars left out
    int lastBar = -1; // the last bar's right column
    int shortBottom = -1; // the row under the shortest bar
    int longBottom = -1; // the row under the longest bar
    std::vector<int> longColumns; // the columns of bars that reach below the shortest
    std::vector<Span> groups;
};

bool dark(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == Dark;
}

Reading readImage(const QImage &image, int gap)
{
    Reading r;
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h && r.barsRow < 0; ++y) {
        int darkCount = 0;
        for (int x = 0; x < w; ++x) {
            darkCount += dark(image, x, y);
        }
        if (darkCount > 0 && darkCount < w) {
            r.barsRow = y;
        }
    }
    if (r.barsRow < 0) {
        return r;
    }
    // Past a dark left edge (a side bearer bar) and the quiet zone.
    int x = 0;
    while (x < w && dark(image, x, r.barsRow)) {
        ++x;
    }
    int end = w - 1;
    while (end >= 0 && dark(image, end, r.barsRow)) {
        --end;
    }
    std::vector<int> bottoms(std::size_t(w), -1);
    for (int c = x; c <= end; ++c) {
        if (!dark(image, c, r.barsRow)) {
            continue;
        }
        if (r.firstBar < 0) {
            r.firstBar = c;
        }
        r.lastBar = c;
        int y = r.barsRow;
        while (y < h && dark(image, c, y)) {
            ++y;
        }
        bottoms[std::size_t(c)] = y;
        r.shortBottom = r.shortBottom < 0 ? y : std::min(r.shortBottom, y);
        r.longBottom = std::max(r.longBottom, y);
    }
    for (int c = 0; c < w; ++c) {
        if (bottoms[std::size_t(c)] > r.shortBottom) {
            r.longColumns.push_back(c);
        }
    }
    // Glyph pixels: dark below the bars, in no column of a long bar.
    Span current;
    int lastDark = -1;
    for (int c = 0; c < w; ++c) {
        if (bottoms[std::size_t(c)] > r.shortBottom) {
            continue;
        }
        int top = -1;
        int bottom = -1;
        for (int y = r.shortBottom; y < h; ++y) {
            if (dark(image, c, y)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0) {
            continue;
        }
        if (current.from >= 0 && c - lastDark > gap) {
            r.groups.push_back(current);
            current = Span();
        }
        if (current.from < 0) {
            current = {c, c, top, bottom};
        }
        current.to = c;
        current.top = std::min(current.top, top);
        current.bottom = std::max(current.bottom, bottom);
        lastDark = c;
    }
    if (current.from >= 0) {
        r.groups.push_back(current);
    }
    return r;
}

// Ranges of modules from the first bar, "from:to" with to left out, "from:to:s" for the small
// size; from < 0 stands left of the first bar.
struct Place
{
    int from;
    int to;
    bool small;
};

std::vector<Place> places(const QString &list)
{
    std::vector<Place> out;
    for (const QString &item : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        out.push_back({parts.value(0).toInt(), parts.value(1).toInt(), parts.size() > 2});
    }
    return out;
}

} // namespace

class TestHumanReadable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void defaults_data();
    void defaults();
    void retailLayout_data();
    void retailLayout();
    void centredText_data();
    void centredText();
    void textScalesWithModules();
    void bearerBars();
    void reads_data();
    void reads();
    void svgKeepsText_data();
    void svgKeepsText();
    void textIsWhatTheBarsHold_data();
    void textIsWhatTheBarsHold();
    void textStaysInItsBand();
    void paintMatchesImage();
    void scaledPaintPlacesText_data();
    void scaledPaintPlacesText();
    void textFromThreads();
    void longCodeStaysDrawable();
    void withoutTheFont();
    void hostile();

public:
    // Run as "--without-gui": a program with only a QCoreApplication, whose painters have no
    // fonts; paint() then fills the glyphs' outlines.
    explicit TestHumanReadable(bool withoutGui)
        : m_withoutGui(withoutGui)
    { }

private:
    bool m_withoutGui;
    QTemporaryDir m_dir;
    QString m_zbarimg;
};

void TestHumanReadable::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_zbarimg = TestUtil::zbarimg();
    QVERIFY2(!m_zbarimg.isEmpty(), TestUtil::ZbarimgMissing);
    // The text comes from DejaVu Sans Mono; without it the band would stay empty.
    QVERIFY2(QFile::exists(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")),
             "fonts-dejavu-core is needed: scripts/setup installs it");
}

void TestHumanReadable::defaults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("text"); // BarcodeOptions::TextVisibility
    QTest::addColumn<bool>("band"); // whether the natural image is more than one line of bars

    const int byDefault = BarcodeOptions::DefaultText;
    const int hide = BarcodeOptions::HideText;
    const int show = BarcodeOptions::ShowText;
    // Off by default for the types whose images stay as they were, on where the standard asks.
    QTest::newRow("EAN-13 default") << int(EAN13) << "590123412345" << byDefault << false;
    QTest::newRow("EAN-13 shown") << int(EAN13) << "590123412345" << show << true;
    QTest::newRow("Code 128 default") << int(Code128) << "ABC" << byDefault << false;
    QTest::newRow("Code 39 default") << int(Code39) << "ABC" << byDefault << false;
    QTest::newRow("Code 93 default") << int(Code93) << "ABC" << byDefault << false;
    QTest::newRow("ITF default") << int(ITF) << "123456" << byDefault << false;
    QTest::newRow("Codabar default") << int(Codabar) << "A123B" << byDefault << false;
    QTest::newRow("Codabar shown") << int(Codabar) << "A123B" << show << true;
    QTest::newRow("EAN-8 default") << int(EAN8) << "9638507" << byDefault << true;
    QTest::newRow("EAN-8 hidden") << int(EAN8) << "9638507" << hide << false;
    QTest::newRow("UPC-A default") << int(UPCA) << "03600029145" << byDefault << true;
    QTest::newRow("UPC-E default") << int(UPCE) << "0123456" << byDefault << true;
    QTest::newRow("ITF-14 default") << int(ITF14) << "1540014128876" << byDefault << true;
}

void TestHumanReadable::defaults()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(int, text);
    QFETCH(bool, band);
    const auto barcode = barcodeWith(BarcodeType(type), data, BarcodeOptions::TextVisibility(text));
    const QImage natural = barcode->toImage(barcode->trueMinimumSize());
    QVERIFY(!natural.isNull());
    QCOMPARE(natural.height() > 1, band);
    if (!band) {
        return;
    }
    // The text is part of the natural image: a row under the bars holds glyph pixels.
    const Reading r = readImage(natural.convertToFormat(QImage::Format_RGB32), 2);
    QVERIFY(!r.groups.empty());
    QVERIFY(r.groups.front().top >= r.shortBottom);
}

void TestHumanReadable::retailLayout_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("digits"); // where the standard puts each group of digits
    QTest::addColumn<QString>("longBars"); // the modules whose bars reach into the text

    QTest::newRow("EAN-13") << int(EAN13) << "590123412345"
                            << "-8:-1 3:45 50:92"
                            << "0:3 45:50 92:95";
    QTest::newRow("EAN-8") << int(EAN8) << "9638507"
                           << "3:31 36:64"
                           << "0:3 31:36 64:67";
    // UPC-A's number system and check digit stand outside, smaller; their bars are long too.
    QTest::newRow("UPC-A") << int(UPCA) << "03600029145"
                           << "-8:-1:s 10:45 50:85 96:103:s"
                           << "0:10 45:50 85:95";
    QTest::newRow("UPC-E") << int(UPCE) << "0123456"
                           << "-8:-1:s 3:45 52:59:s"
                           << "0:3 45:51";
}

void TestHumanReadable::retailLayout()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(QString, digits);
    QFETCH(QString, longBars);
    const auto barcode = barcodeWith(BarcodeType(type), data, BarcodeOptions::ShowText);
    const QSizeF natural = barcode->trueMinimumSize();
    for (const int scale : {1, 3}) {
        const QImage image =
            barcode->toImage(natural * scale).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        // Text in the bars' colour, no blended pixel.
        const TestUtil::PixelCounts counts = TestUtil::countPixels(image, Dark, Light);
        QVERIFY2(counts.other == 0, qPrintable(counts.firstOther));
        const Reading r = readImage(image, 3 * scale);
        QVERIFY(r.firstBar >= 0);
        const auto module = [&](int x) { return (x - r.firstBar) / scale; };

        // The long bars are exactly the guard modules, five modules longer than the others.
        const std::vector<Place> expectedLong = places(longBars);
        QVERIFY(!r.longColumns.empty());
        for (const int column : r.longColumns) {
            const int m = module(column);
            QVERIFY2(std::any_of(expectedLong.begin(), expectedLong.end(),
                                 [m](const Place &p) { return m >= p.from && m < p.to; }),
                     qPrintable(QStringLiteral("long bar at module %1").arg(m)));
        }
        for (const Place &p : expectedLong) {
            QVERIFY(std::any_of(r.longColumns.begin(), r.longColumns.end(),
                                [&](int c) { return module(c) >= p.from && module(c) < p.to; }));
        }
        QCOMPARE(r.longBottom - r.shortBottom, 5 * scale);

        // Each group of digits within its modules, in the order of the number.
        const std::vector<Place> expected = places(digits);
        QCOMPARE(int(r.groups.size()), int(expected.size()));
        int normalHeight = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Span &g = r.groups[i];
            const Place &p = expected[i];
            const QString where = QStringLiteral("group %1 at modules %2..%3 (scale %4)")
                                      .arg(i)
                                      .arg((g.from - r.firstBar) / qreal(scale))
                                      .arg((g.to + 1 - r.firstBar) / qreal(scale))
                                      .arg(scale);
            QVERIFY2(g.from >= r.firstBar + p.from * scale, qPrintable(where));
            QVERIFY2(g.to < r.firstBar + p.to * scale, qPrintable(where));
            // Glyphs fill most of their place: a digit is missing otherwise.
            QVERIFY2(g.to - g.from + 1 >= (p.to - p.from) * scale * 6 / 10, qPrintable(where));
            if (!p.small) {
                normalHeight = std::max(normalHeight, g.bottom - g.top);
            }
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (expected[i].small) {
                QVERIFY(r.groups[i].bottom - r.groups[i].top < normalHeight);
            }
        }
    }
}

void TestHumanReadable::centredText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::newRow("Code 128") << int(Code128) << "Zolvar 128";
    QTest::newRow("Code 128 long") << int(Code128) << "INVOICE-2026-12-21-0001";
    // Two digits a symbol: the text is narrowed to stay within the bars.
    QTest::newRow("Code 128 digits")
        << int(Code128) << "123456789012345678901234567890123456789012345678";
    QTest::newRow("Code 39") << int(Code39) << "CODE39";
    QTest::newRow("Code 93") << int(Code93) << "CODE93";
    QTest::newRow("ITF") << int(ITF) << "123456";
    QTest::newRow("ITF-14") << int(ITF14) << "1540014128876";
    QTest::newRow("Codabar") << int(Codabar) << "A40156B";
    QTest::newRow("one character") << int(Code128) << "7";
}

void TestHumanReadable::centredText()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    const auto barcode = barcodeWith(BarcodeType(type), data, BarcodeOptions::ShowText);
    const QSizeF natural = barcode->trueMinimumSize();
    for (const int scale : {1, 2, 5}) {
        const QImage image =
            barcode->toImage(natural * scale).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        // One group: the whole text, the gaps between its characters are narrow.
        const Reading r = readImage(image, image.width());
        QCOMPARE(int(r.groups.size()), 1);
        // No bar reaches into the text (ITF-14's run on into the frame's bottom bar).
        QVERIFY2(r.longColumns.empty() || type == ITF14,
                 qPrintable(QStringLiteral("%1 long columns at scale %2, first %3")
                                .arg(r.longColumns.size())
                                .arg(scale)
                                .arg(r.longColumns.empty() ? -1 : r.longColumns.front())));
        const Span &text = r.groups.front();
        QVERIFY(text.top >= r.longBottom);
        QVERIFY(text.from >= r.firstBar && text.to <= r.lastBar);
        // Centred under the bars within a module (and the rounding of a glyph's pixels).
        const int offsetTwice = text.centreTwice() - (r.firstBar + r.lastBar);
        QVERIFY2(std::abs(offsetTwice) <= 2 * scale + 2,
                 qPrintable(QStringLiteral("text centre off by %1 px at scale %2")
                                .arg(offsetTwice / 2.0)
                                .arg(scale)));
        // About a digit's height: 8 modules of text at every scale.
        QVERIFY(text.bottom - text.top + 1 >= 6 * scale);
        QVERIFY(text.bottom - text.top + 1 <= 10 * scale);
    }
}

// The text's size follows the module width, not the bars' height: the bars take what the height
// leaves, and a height too small for the text at the module width gets a smaller text.
void TestHumanReadable::textScalesWithModules()
{
    const auto barcode = barcodeWith(EAN8, QStringLiteral("9638507"), BarcodeOptions::DefaultText);
    const QSizeF natural = barcode->trueMinimumSize();
    QCOMPARE(natural, QSizeF(81, 55 + 10)); // 67 modules and 7 quiet on each side; bars 55 high
    QCOMPARE(barcode->toImage(natural).size(), natural.toSize());
    QVERIFY(barcode->toImage(natural - QSizeF(0, 1)).isNull());
    QCOMPARE(barcode->minimumSize(), natural);
    // At twice the width, the preferred size leaves the text at twice its natural size.
    const QSizeF preferred = barcode->preferredSize(1);
    QCOMPARE(preferred, QSizeF(2 * natural.width(), natural.height() + 10));
    const Reading twice =
        readImage(barcode->toImage(preferred).convertToFormat(QImage::Format_RGB32), 6);
    QCOMPARE(twice.shortBottom, 55);
    QCOMPARE(twice.longBottom, 55 + 2 * 5);

    int band1 = 0;
    for (const int scale : {1, 2, 4}) {
        const QImage image = barcode->toImage(QSizeF(natural.width() * scale, 600))
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(int(natural.width()) * scale, 600));
        const Reading r = readImage(image, 3 * scale);
        const int band = image.height() - r.shortBottom;
        QCOMPARE(band, 10 * scale);
        QCOMPARE(r.longBottom - r.shortBottom, 5 * scale);
        if (scale == 1) {
            band1 = r.groups.front().bottom - r.groups.front().top;
        } else {
            const int glyph = r.groups.front().bottom - r.groups.front().top;
            QVERIFY(glyph >= band1 * scale - scale && glyph <= band1 * scale + scale);
        }
    }
    // Four times as wide but only as high as the natural image: the text stays at one pixel a
    // module, the bars keep their natural height.
    const QImage tight = barcode->toImage(QSizeF(natural.width() * 4, natural.height()))
                             .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(tight.size(), QSize(int(natural.width()) * 4, int(natural.height())));
    const Reading r = readImage(tight, 12);
    QCOMPARE(r.shortBottom, 55);
    QCOMPARE(r.longBottom, 60);
}

void TestHumanReadable::bearerBars()
{
    for (const int text : {int(BarcodeOptions::DefaultText), int(BarcodeOptions::HideText)}) {
        const auto barcode = barcodeWith(ITF14, QStringLiteral("1540014128876"),
                                         BarcodeOptions::TextVisibility(text));
        const QSizeF natural = barcode->trueMinimumSize();
        const int scale = 3;
        const int height = 200;
        const QImage image = barcode->toImage(QSizeF(natural.width() * scale, height))
                                 .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        const int bearer = 5 * scale;
        const int band = text == BarcodeOptions::HideText ? 0 : 14 * scale;
        const int frameBottom = height - band; // the row under the bottom bearer bar
        const auto rowAll = [&](int y, bool wanted) {
            for (int x = 0; x < image.width(); ++x) {
                if (dark(image, x, y) != wanted) {
                    return false;
                }
            }
            return true;
        };
        for (int y = 0; y < height; ++y) {
            const bool inBearer = y < bearer || (y >= frameBottom - bearer && y < frameBottom);
            if (inBearer) {
                QVERIFY2(rowAll(y, true), qPrintable(QStringLiteral("row %1").arg(y)));
            } else if (y < frameBottom) {
                // Left and right bearer bars, then ten light modules of quiet zone inside.
                for (int x = 0; x < image.width(); ++x) {
                    const int fromEdge = std::min(x, image.width() - 1 - x);
                    if (fromEdge < bearer) {
                        QVERIFY(dark(image, x, y));
                    } else if (fromEdge < bearer + 10 * scale) {
                        QVERIFY(!dark(image, x, y));
                    }
                }
            }
        }
        if (band == 0) {
            QCOMPARE(frameBottom, image.height());
        } else {
            QVERIFY(rowAll(frameBottom, false)); // the gap above the digits
            const TestUtil::Decoded decoded =
                TestUtil::decode(image, ZXing::BarcodeFormat::ITF, 20);
            QVERIFY2(decoded.valid, qPrintable(decoded.error));
            QCOMPARE(decoded.text, QStringLiteral("15400141288763"));
        }
    }
}

void TestHumanReadable::reads_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("zxingText");
    QTest::addColumn<QString>("zbarLine");

    QTest::newRow("EAN-13") << int(EAN13) << "590123412345"
                            << "5901234123457"
                            << "EAN-13:5901234123457";
    QTest::newRow("EAN-8") << int(EAN8) << "9638507"
                           << "96385074"
                           << "EAN-8:96385074";
    QTest::newRow("UPC-A") << int(UPCA) << "03600029145"
                           << "036000291452"
                           << "UPC-A:036000291452";
    QTest::newRow("UPC-E") << int(UPCE) << "0123456"
                           << "01234565"
                           << "UPC-E:01234565";
    QTest::newRow("Code 128") << int(Code128) << "Zolvar 128"
                              << "Zolvar 128"
                              << "CODE-128:Zolvar 128";
    QTest::newRow("Code 39") << int(Code39) << "CODE39"
                             << "CODE39"
                             << "CODE-39:CODE39";
    QTest::newRow("Code 93") << int(Code93) << "CODE93"
                             << "CODE93"
                             << "CODE-93:CODE93";
    QTest::newRow("ITF") << int(ITF) << "123456"
                         << "123456"
                         << "I2/5:123456";
    QTest::newRow("ITF-14") << int(ITF14) << "1540014128876"
                            << "15400141288763"
                            << "I2/5:15400141288763";
    QTest::newRow("Codabar") << int(Codabar) << "A40156B"
                             << "40156"
                             << "Codabar:A40156B";
}

void TestHumanReadable::reads()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(QString, zxingText);
    QFETCH(QString, zbarLine);
    const auto barcode = barcodeWith(BarcodeType(type), data, BarcodeOptions::ShowText);
    const QSizeF natural = barcode->trueMinimumSize();
    const QImage image = barcode->toImage(QSizeF(natural.width() * 3, natural.height() * 3));
    QVERIFY(!image.isNull());
    const TestUtil::Decoded decoded = TestUtil::decode(image, TestUtil::zxingFormat(type), 20);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, zxingText);

    const TestUtil::ProgramRun run =
        TestUtil::zbarOnPaper(m_zbarimg, image, m_dir.filePath(QStringLiteral("symbol.png")));
    QCOMPARE(QString::fromUtf8(run.output).trimmed(), zbarLine);
    QCOMPARE(run.exitCode, 0);
}

void TestHumanReadable::svgKeepsText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("texts"); // each drawText(), in order
    QTest::newRow("EAN-13") << int(EAN13) << "590123412345"
                            << "5 901234 123457";
    QTest::newRow("UPC-A") << int(UPCA) << "03600029145"
                           << "0 36000 29145 2";
    QTest::newRow("UPC-E") << int(UPCE) << "123456"
                           << "0 123456 5";
    QTest::newRow("EAN-8") << int(EAN8) << "9638507"
                           << "9638 5074";
    QTest::newRow("Code 39") << int(Code39) << "CODE39"
                             << "CODE39";
    QTest::newRow("ITF-14") << int(ITF14) << "1540014128876"
                            << "15400141288763";
}

// The SVG document of @p barcode painted at two units a module.
QString svgOf(AbstractBarcode &barcode)
{
    const QSizeF natural = barcode.trueMinimumSize();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(natural.toSize() * 2);
        QPainter painter(&svg);
        if (!barcode.paint(&painter, QRectF(QPointF(0, 0), natural * 2), 2)) {
            return QString();
        }
    }
    return QString::fromUtf8(buffer.data());
}

// The texts of an SVG document, in order: Qt's SVG writer puts each drawText() into a <text>
// element of its own.
QStringList svgTexts(const QString &document)
{
    const QRegularExpression element(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    QStringList found;
    for (auto it = element.globalMatch(document); it.hasNext();) {
        found << it.next().captured(1).trimmed();
    }
    return found;
}

void TestHumanReadable::svgKeepsText()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(QString, texts);
    const auto barcode = barcodeWith(BarcodeType(type), data, BarcodeOptions::ShowText);
    const QString document = svgOf(*barcode);
    QVERIFY(!document.isEmpty());
    if (m_withoutGui) {
        // No fonts: the text is the glyphs' outlines, one path for each drawn text.
        QCOMPARE(document.count(QStringLiteral("<text")), 0);
        QCOMPARE(document.count(QRegularExpression(QStringLiteral("<path "))),
                 int(texts.split(QLatin1Char(' ')).size()));
        return;
    }
    QCOMPARE(svgTexts(document).join(QLatin1Char(' ')), texts);
    QVERIFY(document.contains(QStringLiteral("DejaVu Sans Mono")));
}

void TestHumanReadable::textIsWhatTheBarsHold_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("fullAscii");
    QTest::addColumn<bool>("gs1");
    QTest::addColumn<QString>("text");

    QTest::newRow("Code 39 folds lower case, leaves out the rest")
        << int(Code39) << QStringLiteral("code-39 ÉÜ*x") << false << false
        << QStringLiteral("CODE-39 X");
    QTest::newRow("Code 39 full ASCII keeps case, leaves out the rest")
        << int(Code39) << QStringLiteral("code-39 ÉÜ*x") << true << false
        << QStringLiteral("code-39 *x");
    QTest::newRow("Code 93 leaves out what is beyond ASCII")
        << int(Code93) << QStringLiteral("Grüße 93") << false << false << QStringLiteral("Gre 93");
    QTest::newRow("Code 128 leaves out Latin-1 beyond ASCII")
        << int(Code128) << QStringLiteral("ÉCOLE 128") << false << false
        << QStringLiteral("COLE 128");
    QTest::newRow("Code 128 writes a question mark beyond Latin-1")
        << int(Code128) << QStringLiteral("A中B") << false << false << QStringLiteral("A?B");
    // ZXing gives GS1 content without its brackets; the GS1 tests read it back.
    QTest::newRow("GS1-128 element string in brackets")
        << int(Code128) << QStringLiteral("(01)09506000134352(10)ABC") << false << true
        << QStringLiteral("(01)09506000134352(10)ABC");
}

// The text under the bars is what a scanner reads from them, never a character they do not
// hold.
void TestHumanReadable::textIsWhatTheBarsHold()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(bool, fullAscii);
    QFETCH(bool, gs1);
    QFETCH(QString, text);
    if (m_withoutGui) {
        QSKIP("without fonts the text is outlines; the run with a GUI reads it");
    }
    const auto barcode = barcodeWith(BarcodeType(type), data, BarcodeOptions::ShowText);
    BarcodeOptions options = barcode->options();
    options.setFullAscii(fullAscii);
    options.setGs1(gs1);
    barcode->setOptions(options);
    QCOMPARE(svgTexts(svgOf(*barcode)), QStringList(text));
    if (gs1) {
        return;
    }
    const TestUtil::Decoded decoded = TestUtil::decode(
        barcode->toImage(barcode->trueMinimumSize() * 3), TestUtil::zxingFormat(type), 20,
        fullAscii ? TestUtil::Code39Extended : TestUtil::NoHint);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, text);
}

// No glyph of any printable ASCII character reaches out of the text band into the bars, at any
// module size: every line of the bars is the same.
void TestHumanReadable::textStaysInItsBand()
{
    QString ascii;
    for (char c = 0x20; c < 0x7f; ++c) {
        ascii += QLatin1Char(c);
    }
    const auto barcode = barcodeWith(Code128, ascii, BarcodeOptions::ShowText);
    const QSizeF natural = barcode->trueMinimumSize();
    const int bars = int(natural.height()) - SymbolTextLayout::CentredTextBand;
    for (int module = 1; module <= 4; ++module) {
        const QImage image = barcode->toImage(natural * module);
        QCOMPARE(image.height(), int(natural.height()) * module);
        for (int y = 1; y < bars * module; ++y) {
            QVERIFY2(
                std::equal(image.constScanLine(0), image.constScanLine(0) + image.bytesPerLine(),
                           image.constScanLine(y)),
                qPrintable(QStringLiteral("line %1 at %2 pixels a module").arg(y).arg(module)));
        }
    }
}

// paint() and toImage() draw from one model: at a whole-pixel module size their bars are the
// same pixels, and the text stands in the same band.
void TestHumanReadable::paintMatchesImage()
{
    const auto barcode =
        barcodeWith(UPCA, QStringLiteral("03600029145"), BarcodeOptions::DefaultText);
    const QSizeF natural = barcode->trueMinimumSize();
    const QImage image = barcode->toImage(natural * 3).convertToFormat(QImage::Format_RGB32);
    QImage painted(image.size(), QImage::Format_RGB32);
    painted.fill(Qt::red);
    {
        QPainter painter(&painted);
        QVERIFY(barcode->paint(&painter, QRectF(QPointF(0, 0), natural * 3), 3));
    }
    const Reading fromImage = readImage(image, 9);
    const Reading fromPaint = readImage(painted, 9);
    QCOMPARE(fromPaint.firstBar, fromImage.firstBar);
    QCOMPARE(fromPaint.shortBottom, fromImage.shortBottom);
    QCOMPARE(fromPaint.longBottom, fromImage.longBottom);
    QCOMPARE(fromPaint.longColumns, fromImage.longColumns);
    for (int y = 0; y < fromImage.longBottom; ++y) {
        QCOMPARE(painted.copy(0, y, painted.width(), 1), image.copy(0, y, image.width(), 1));
    }
    // Lower than the bars' natural height under the text: text and bars shrink alike.
    QImage low(image.width(), int(natural.height()), QImage::Format_RGB32);
    low.fill(Qt::red);
    {
        QPainter painter(&low);
        QVERIFY(barcode->paint(&painter, QRectF(QPointF(0, 0), QSizeF(low.size())), 3));
    }
    const Reading lowReading = readImage(low, 9);
    QCOMPARE(lowReading.shortBottom, 69);
    QCOMPARE(lowReading.longBottom, 69 + 5);
}

void TestHumanReadable::scaledPaintPlacesText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::newRow("EAN-13") << int(EAN13) << "590123412345";
    QTest::newRow("UPC-A") << int(UPCA) << "03600029145";
    QTest::newRow("Code 128") << int(Code128) << "Zolvar 128";
    QTest::newRow("ITF-14") << int(ITF14) << "1540014128876";
}

// Painted through a scaling painter, the text is drawText()'s (or the outlines'), not toImage()'s
// pixels: its groups stand where toImage() puts them, within a module.
void TestHumanReadable::scaledPaintPlacesText()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    const auto barcode = barcodeWith(BarcodeType(type), data, BarcodeOptions::ShowText);
    const QSizeF natural = barcode->trueMinimumSize();
    const int scale = 4;
    const QImage image = barcode->toImage(natural * scale).convertToFormat(QImage::Format_RGB32);
    QImage painted(image.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        painter.scale(scale, scale);
        QVERIFY(barcode->paint(&painter, QRectF(QPointF(0, 0), natural), 1));
    }
    // Antialiased glyph edges: dark is what is nearer black than white.
    for (int y = 0; y < painted.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(painted.scanLine(y));
        for (int x = 0; x < painted.width(); ++x) {
            line[x] = qGray(line[x]) < 128 ? Dark : Light;
        }
    }
    // Groups apart by more than four modules: a word space, the retail codes' guards.
    const Reading expected = readImage(image, 4 * scale);
    const Reading found = readImage(painted, 4 * scale);
    QCOMPARE(found.firstBar, expected.firstBar);
    QCOMPARE(found.shortBottom, expected.shortBottom);
    QCOMPARE(int(found.groups.size()), int(expected.groups.size()));
    for (std::size_t i = 0; i < expected.groups.size(); ++i) {
        const Span &e = expected.groups[i];
        const Span &f = found.groups[i];
        QVERIFY2(std::abs(f.from - e.from) <= scale && std::abs(f.to - e.to) <= scale
                     && std::abs(f.top - e.top) <= scale && std::abs(f.bottom - e.bottom) <= scale,
                 qPrintable(QStringLiteral("group %1: painted %2..%3 x %4..%5, image %6..%7 x "
                                           "%8..%9")
                                .arg(i)
                                .arg(f.from)
                                .arg(f.to)
                                .arg(f.top)
                                .arg(f.bottom)
                                .arg(e.from)
                                .arg(e.to)
                                .arg(e.top)
                                .arg(e.bottom)));
    }
}

// The font's glyphs are shared by every barcode of the process: barcodes drawn on several threads
// at once, at sizes that come and go, draw what one thread alone draws.
void TestHumanReadable::textFromThreads()
{
    const auto imageAt = [](int scale) {
        const auto barcode =
            barcodeWith(UPCA, QStringLiteral("03600029145"), BarcodeOptions::DefaultText);
        return barcode->toImage(barcode->trueMinimumSize() * scale);
    };
    std::vector<QImage> expected;
    for (int scale = 1; scale <= 6; ++scale) {
        expected.push_back(imageAt(scale));
        QVERIFY(!expected.back().isNull());
    }
    std::atomic<int> wrong {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                const int scale = (i + t) % 6 + 1;
                if (imageAt(scale) != expected[std::size_t(scale - 1)]) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    QCOMPARE(wrong.load(), 0);
}

// A long code's bars stop growing with its width, so that the image with text stays one that can
// be had; the text fills the bars' width at its usual height.
void TestHumanReadable::longCodeStaysDrawable()
{
    const auto barcode =
        barcodeWith(Code128, QString(3000, QLatin1Char('x')), BarcodeOptions::ShowText);
    const QSizeF natural = barcode->trueMinimumSize();
    QVERIFY(natural.width() > 30000);
    QCOMPARE(natural.height(), qreal(96 + 14));
    const QImage image = barcode->toImage(natural).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    const Reading r = readImage(image, 4);
    QCOMPARE(r.shortBottom, 96);
    QCOMPARE(int(r.groups.size()), 1);
    // 3000 glyphs of 6.6 modules' advance, centred within the bars.
    const Span &text = r.groups.front();
    QVERIFY(text.to - text.from > 3000 * 6);
    QVERIFY(text.from >= r.firstBar && text.to <= r.lastBar);
    QVERIFY(std::abs(text.centreTwice() - (r.firstBar + r.lastBar)) <= 4);
}

namespace {

int font_warnings = 0;
QtMessageHandler previous_handler = nullptr;

void countFontWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QStringLiteral("DejaVu Sans Mono"))) {
        ++font_warnings;
    }
    previous_handler(type, context, message);
}

} // namespace

// Run alone with ZOLVAR_FONT_FILE naming a missing file (a ctest of its own): the images keep
// their size and layout, the band stays empty, and the library says so once. With the font,
// the same images hold the digits and nothing is said.
void TestHumanReadable::withoutTheFont()
{
    const bool missing = qEnvironmentVariableIsSet("ZOLVAR_FONT_FILE")
        && !QFile::exists(qEnvironmentVariable("ZOLVAR_FONT_FILE"));
    font_warnings = 0;
    previous_handler = qInstallMessageHandler(countFontWarnings);
    std::vector<QImage> images;
    for (const BarcodeType type : {EAN8, UPCA, ITF14}) {
        const QString data = type == EAN8 ? QStringLiteral("9638507")
            : type == UPCA                ? QStringLiteral("03600029145")
                                          : QStringLiteral("1540014128876");
        const auto barcode = barcodeWith(type, data, BarcodeOptions::DefaultText);
        images.push_back(barcode->toImage(barcode->trueMinimumSize() * 2));
    }
    qInstallMessageHandler(previous_handler);
    QCOMPARE(font_warnings, missing ? 1 : 0);
    // EAN-8: 81 × (55 + 10) modules whether the font is there or not.
    QCOMPARE(images.front().size(), QSize(2 * 81, 2 * 65));
    for (const QImage &image : images) {
        QVERIFY(!image.isNull());
        const Reading r = readImage(image.convertToFormat(QImage::Format_RGB32), 6);
        QCOMPARE(r.groups.empty(), missing);
        const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::Any, 20);
        QVERIFY2(decoded.valid, qPrintable(decoded.error));
    }
}

// Sizes and data no one means: defined results, no image that cannot be had, no crash.
void TestHumanReadable::hostile()
{
    const auto ean8 = barcodeWith(EAN8, QStringLiteral("9638507"), BarcodeOptions::DefaultText);
    const QSizeF natural = ean8->trueMinimumSize();
    QVERIFY(ean8->toImage(QSizeF(1e12, 1e12)).isNull());
    QVERIFY(ean8->toImage(QSizeF(natural.width(), 1e12)).isNull());
    QVERIFY(ean8->toImage(QSizeF(qQNaN(), qQNaN())).isNull());
    QCOMPARE(ean8->toImage(QSizeF(natural.width() * 2, natural.height() + 0.5)).size(),
             QSize(int(natural.width()) * 2, int(natural.height())));
    QImage canvas(100, 100, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    QVERIFY(!ean8->paint(&painter, QRectF(0, 0, 100, 100), qQNaN()));
    QVERIFY(!ean8->paint(&painter, QRectF(0, 0, 100, 100), 1e9));
    QVERIFY(!ean8->paint(&painter, QRectF(0, 0, 100, 100), -1));
    // A target too low for even the bars: everything shrinks alike, nothing is left out.
    QVERIFY(ean8->paint(&painter, QRectF(0, 0, natural.width(), 3), 1));
    painter.end();

    // Control characters, NUL and DEL are drawn as spaces; the code still reads.
    const QString controls = QStringLiteral("A") + QChar(0) + QChar(1) + QStringLiteral("B")
        + QChar(0x7f) + QChar(u'\t') + QStringLiteral("C");
    const auto code128 = barcodeWith(Code128, controls, BarcodeOptions::ShowText);
    const QImage image = code128->toImage(code128->trueMinimumSize() * 3);
    QVERIFY(!image.isNull());
    const Reading r = readImage(image.convertToFormat(QImage::Format_RGB32), 9);
    QCOMPARE(int(r.groups.size()), 3); // A, B and C, the controls between them blank
    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::Code128, 20);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, controls);
}

int main(int argc, char **argv)
{
    const bool withoutGui = argc > 1 && qstrcmp(argv[1], "--without-gui") == 0;
    std::vector<char *> arguments(argv, argv + argc);
    if (withoutGui) {
        arguments.erase(arguments.begin() + 1);
    }
    int count = int(arguments.size());
    const std::unique_ptr<QCoreApplication> app(withoutGui
                                                    ? new QCoreApplication(count, arguments.data())
                                                    : new QGuiApplication(count, arguments.data()));
    TestHumanReadable test(withoutGui);
    return QTest::qExec(&test, count, arguments.data());
}

#include "tst_humanreadable.moc"
