// GS1 DataBar through every read the library makes: scanImage() with and without FirstOnly, the
// second reader and a format set, and the video worker's read of one code. ZXing 1.4 asserts (and
// so ends the process) when its row loop meets again a DataBar that it has read on several rows:
// a photograph of a label, a stacked symbol, a turned or doubled one. Each row of the table must
// come back (the test process survives it), report the label's content and nothing else, and
// find the labels a camera sees plainly.
#include "photolike.h"
#include "zintsymbol.h"
#include "zxingreader_p.h"

#include <imagescan.h>

#include <QFile>
#include <QtTest>

#include <zint.h>

using namespace Zolvar;

namespace {

struct Symbology
{
    const char *name;
    int zintType;
    Format::BarcodeFormat format;
    const char *data; // as zint takes it
    const char *content; // as the reader gives it, without the brackets of the AIs
};

// ZXing 1.4 gives a DataBar's GTIN alone, 2.x its element string, AI (01) first.
#if ZXING_VERSION_MAJOR >= 2
#define GTIN_CONTENT "0102001234567893"
#else
#define GTIN_CONTENT "02001234567893"
#endif

// clang-format off
const Symbology symbologies[] = {
    {"omnidirectional",          BARCODE_DBAR_OMN,    Format::DataBar,         "0200123456789",
     GTIN_CONTENT},
    {"stacked",                  BARCODE_DBAR_STK,    Format::DataBar,         "0200123456789",
     GTIN_CONTENT},
    {"stacked omnidirectional",  BARCODE_DBAR_OMNSTK, Format::DataBar,         "0200123456789",
     GTIN_CONTENT},
    {"expanded",                 BARCODE_DBAR_EXP,    Format::DataBarExpanded,
     "[01]98898765432106[3202]012345[15]991231", "0198898765432106320201234515991231"},
    {"expanded stacked",         BARCODE_DBAR_EXPSTK, Format::DataBarExpanded,
     "[01]98898765432106[3202]012345[15]991231", "0198898765432106320201234515991231"},
};
// clang-format on

// The symbol as zint draws it, black on white, @p scale pixels a module.
QImage zintSymbol(const Symbology &symbology, int scale)
{
    TestUtil::ZintOptions options;
    options.gs1 = symbology.data[0] == '[';
    if (symbology.zintType == BARCODE_DBAR_EXPSTK) {
        options.option2 = 2; // two segments a row
    }
    return TestUtil::zintSymbol(symbology.zintType, symbology.data, scale, options);
}

QString withoutBrackets(QString text)
{
    return text.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
}

QString contentOf(const ScanResult &result)
{
    return withoutBrackets(result.hasText() ? result.text()
                                            : QString::fromLatin1(result.binaryData()));
}

} // namespace

class TestDataBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_data();
    void reads();
};

void TestDataBar::reads_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("mustFind");
    QTest::addColumn<bool>("exact"); // every result holds the label's content

    // The photograph of a label that ended the process (see the fixtures' README).
    QImage photo(QStringLiteral(ZOLVAR_FIXTURES_DIR "/reader/databar-photo.png"));
    if (!photo.isNull()) {
        QTest::newRow("photographed label")
            << photo << int(Format::DataBar) << QStringLiteral(GTIN_CONTENT) << true << true;
    }

    struct Look
    {
        const char *name;
        PhotoLike::Look look;
        bool plain; // a camera sees the label plainly: it must be read
    };
    const QColor grey(200, 200, 190);
    // clang-format off
    // rotation, perspective, blur, noise, uneven light, curve, contrast, ground, quiet zone, seed
    const Look looks[] = {
        {"flat",                  {0,   0,    0,   0,  0,   0,   1,   Qt::white, true, 1}, true},
        {"turned 90",             {90,  0,    0,   0,  0,   0,   1,   Qt::white, true, 1}, true},
        {"upside down",           {180, 0,    0,   0,  0,   0,   1,   Qt::white, true, 1}, true},
        {"turned 33, blurred",    {33,  0,    1.2, 0,  0,   0,   1,   Qt::white, true, 2}, false},
        {"perspective, noisy",    {-8,  0.25, 0.8, 12, 0.3, 0,   0.8, grey,      true, 3}, false},
        {"bent, blurred",         {5,   0,    1.5, 6,  0,   0.5, 1,   grey,      true, 4}, false},
        {"turned 270, noisy",     {270, 0.1,  1.0, 16, 0,   0,   0.9, Qt::white, true, 5}, false},
    };
    // clang-format on
    for (const Symbology &symbology : symbologies) {
        for (const int scale : {2, 3}) {
            const QImage symbol = zintSymbol(symbology, scale);
            QVERIFY2(!symbol.isNull(), symbology.name);
            for (const Look &look : looks) {
                for (const int copies : {1, 2}) {
                    const QVector<QImage> codes(copies, symbol);
                    // Bare ZXing 1.4 finds neither of two Expanded labels turned 90; and of two
                    // labels seen in perspective it may pair the left half of one with the right
                    // half of the other into a symbol of other digits.
                    const bool plain = look.plain
                        && !(copies == 2 && symbology.format == Format::DataBarExpanded
                             && look.look.rotation == 90);
                    const bool exact = copies == 1 || look.look.perspective == 0;
                    QTest::addRow("%s, %d px a module, %s, %d label(s)", symbology.name, scale,
                                  look.name, copies)
                        << PhotoLike::render(codes, look.look, QSize(1200, 900))
                        << int(symbology.format) << QString::fromLatin1(symbology.content) << plain
                        << exact;
                }
            }
        }
    }
}

void TestDataBar::reads()
{
    QFETCH(QImage, picture);
    QFETCH(int, format);
    QFETCH(QString, content);
    QFETCH(bool, mustFind);
    QFETCH(bool, exact);

    const Format::BarcodeFormats dataBars = Format::DataBar | Format::DataBarExpanded;
    const struct
    {
        const char *name;
        Format::BarcodeFormats formats;
        ImageScanOptions options;
    } reads[] = {
        {"every code", {}, {}},
        {"first only", {}, ImageScanOption::FirstOnly},
        {"DataBar only", dataBars, {}},
        {"DataBar only, first", dataBars, ImageScanOption::FirstOnly},
        {"with the second reader", {}, ImageScanOption::SecondReader},
    };
    for (const auto &read : reads) {
        const QVector<ScanResult> results = scanImage(picture, read.formats, read.options);
        for (const ScanResult &result : results) {
            QCOMPARE(int(result.format()), format);
            if (exact) {
                QCOMPARE(contentOf(result), content);
            }
        }
        if (mustFind) {
            QVERIFY2(!results.isEmpty(), read.name);
        }
    }

    // The video worker's read: one code, dark on light or light on dark.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const std::optional<ZXing::ImageView> view =
        ZXingReader::imageView(grey.constBits(), grey.sizeInBytes(), grey.width(), grey.height(),
                               ZXing::ImageFormat::Lum, grey.bytesPerLine(), 1);
    QVERIFY(view);
    const ScanResult result = ZXingReader::toScanResult(
        ZXingReader::readEitherWay(*view, ZXingReader::decodeHints({})), grey.height(), false);
    if (result.hasContent()) {
        QCOMPARE(int(result.format()), format);
        if (exact) {
            QCOMPARE(contentOf(result), content);
        }
    } else {
        QVERIFY(!mustFind);
    }
}

QTEST_GUILESS_MAIN(TestDataBar)
#include "tst_databar.moc"
