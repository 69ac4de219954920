// What every symbology shares, as one table over the types: the colours of the natural image,
// trimming of text, bytes read as Latin-1 text, and input that cannot be drawn. A symbology's own
// encoding lives in its own test.
#include "tables.h"
#include "testutil.h"

#include <abstractbarcode.h>
#include <zolvar.h>

#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

// How a symbology turns its colours into pixel values.
enum AlphaRule {
    // The rule picks the expected pixel values in colours_data(): it says which of the two colours
    // keeps its alpha and which is compared with alpha forced to opaque.
    KeepsAlpha, // both colours' rgba(), alpha kept (QR Code, Data Matrix, Code 39, Code 93)
    Opaque, // both colours' rgb(), alpha dropped (PDF417 and EAN-13 from ZXing's writer)
    OpaqueBars, // bars rgb(), spaces and quiet zones rgba() (Code 128)
};

// One symbology with data it can encode. colours_data() crosses these with the colour pairs, so a
// subject added there gets a row for each pair.
struct ColourSubject
{
    const char *name;
    BarcodeType type;
    QVariant data;
    AlphaRule rule;
    // A negative value makes colours() stop after comparing the modules, before it looks at the
    // margins.
    int quietZone; // light modules on each side, from the symbology's rules; -1 when not fixed
};

// The type comes as an int because that is how the test tables carry it. The result is null when
// createBarcode() makes no object, and the data is then not set.
std::unique_ptr<AbstractBarcode> makeBarcode(int type, const QVariant &data)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    if (barcode) {
        TestUtil::setData(*barcode, data);
    }
    return barcode;
}

// The natural image: one pixel per module, as the symbology painted it.
QImage naturalImage(AbstractBarcode &barcode)
{
    return barcode.toImage(barcode.trueMinimumSize());
}

// Draws with a fresh object in its default colours. No barcode gives a null image, and two null
// images compare equal, so the tests check for null before they compare.
QImage naturalImage(int type, const QVariant &data)
{
    const auto barcode = makeBarcode(type, data);
    return barcode ? naturalImage(*barcode) : QImage();
}

// RGB32 has no alpha of its own, but QImage::pixel() reports it as 0xFF there, so opaque black and
// white read the same in both formats.
QImage::Format expectedFormat(int type)
{
    return type == Aztec ? QImage::Format_RGB32 : QImage::Format_ARGB32;
}

// Whether every pixel of the rectangle has the value @p light.
bool allLight(const QImage &image, const QRect &rect, QRgb light)
{
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=.
    // A rectangle without width or height runs no iteration and counts as light.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // The whole 32-bit value is compared, so a pixel of the right colour with another
            // alpha fails too.
            if (image.pixel(x, y) != light) {
                return false;
            }
        }
    }
    return true;
}

// Lower-case text, so that QR Code encodes it byte by byte; it ends in a letter, which trimming
// leaves alone.
QString qrText(int length)
{
    // One unit is left free for the closing letter, which keeps the length at the requested count.
    // A text that happened to end in a space would lose it to trimming and might then fit.
    return TestUtil::repeatedText("zolvar draws barcodes; every module is a block of pixels, ",
                                  length - 1)
        + QLatin1Char('z');
}

// Printable ASCII that Data Matrix cannot pack tighter than one codeword per character.
QString dataMatrixText(int length)
{
    return TestUtil::repeatedText("Zolvar draws barcodes; every module is a block of pixels! ",
                                  length);
}

// Built byte by byte since it starts with NUL, at which a plain string literal would be taken to
// end.
QByteArray allAscii()
{
    QByteArray bytes;
    for (int c = 0; c < 0x80; ++c) {
        bytes += char(c);
    }
    return bytes;
}

} // namespace

// Each test runs once per row of the _data slot that carries its name. The tests mostly work on
// natural images, where equal images mean equal symbols, and go through a barcode reader only
// where the bytes themselves have to come back.
class TestSymbologies : public QObject
{
    Q_OBJECT

private slots:
    void defaultColours_data();
    void defaultColours();
    void colours_data();
    void colours();
    void trimming_data();
    void trimming();
    void latin1Bytes_data();
    void latin1Bytes();
    void refused_data();
    void refused();
};

void TestSymbologies::defaultColours_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("data");

    for (const TestUtil::SymbologySample &sample : TestUtil::symbologySamples()) {
        QTest::newRow(sample.name)
            << int(sample.type) << QVariant(QString::fromLatin1(sample.data));
    }
    // These go in as QByteArray, unlike the samples above, which are turned into text first.
    QTest::newRow("qrcode, control bytes") << int(QRCode) << QVariant(TestUtil::controlBytes());
    QTest::newRow("datamatrix, control bytes")
        << int(DataMatrix) << QVariant(TestUtil::controlBytes());
}

void TestSymbologies::defaultColours()
{
    QFETCH(int, type);
    QFETCH(QVariant, data);

    const auto barcode = makeBarcode(type, data);
    QVERIFY(barcode);
    QCOMPARE(barcode->foregroundColor(), QColor(Qt::black));
    QCOMPARE(barcode->backgroundColor(), QColor(Qt::white));
    const QImage image = naturalImage(*barcode);
    QCOMPARE(image.format(), expectedFormat(type));
    // Only opaque black and opaque white are allowed. A single blended or translucent pixel ends
    // up in other and fails the row, while the two checks below catch an image of one colour.
    const TestUtil::PixelCounts counts = TestUtil::countPixels(image, 0xFF000000, 0xFFFFFFFF);
    QVERIFY2(counts.other == 0, qPrintable(counts.firstOther));
    QVERIFY(counts.dark > 0);
    QVERIFY(counts.light > 0);
}

void TestSymbologies::colours_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<uint>("dark");
    QTest::addColumn<uint>("light");
    QTest::addColumn<int>("quietZone");

    // The EAN-13 data has twelve digits, without the check digit. PDF417 appears twice because
    // text and bytes are encoded differently.
    const ColourSubject subjects[] = {
        {"QR Code", QRCode, QVariant(TestUtil::controlBytes()), KeepsAlpha, 4},
        {"Data Matrix", DataMatrix, QVariant(QStringLiteral("Zolvar:1:DM")), KeepsAlpha, -1},
        {"Code 39", Code39, QVariant(QStringLiteral("CODE 39")), KeepsAlpha, 10},
        {"Code 93", Code93, QVariant(QStringLiteral("HELLO93")), KeepsAlpha, 10},
        {"Code 128", Code128, QVariant(QByteArray("Zolvar 128")), OpaqueBars, 10},
        {"PDF417 text", PDF417, QVariant(QStringLiteral("colours")), Opaque, 2},
        {"PDF417 bytes", PDF417, QVariant(QByteArray("\x01\xfe", 2)), Opaque, 2},
        {"EAN-13", EAN13, QVariant(QStringLiteral("590123412345")), Opaque, -1},
    };
    for (const ColourSubject &subject : subjects) {
        for (const TestUtil::ColourPair &pair : TestUtil::colourPairs()) {
            // OpaqueBars falls between the two conditions: its bars take the opaque foreground,
            // since the rule is not KeepsAlpha, and its spaces keep the background's alpha, since
            // it is not Opaque.
            const QRgb dark =
                subject.rule == KeepsAlpha ? pair.foreground.rgba() : pair.opaqueForeground;
            const QRgb light =
                subject.rule == Opaque ? pair.opaqueBackground : pair.background.rgba();
            QTest::addRow("%s, %s", subject.name, pair.name)
                << int(subject.type) << subject.data << pair.foreground << pair.background
                << uint(dark) << uint(light) << subject.quietZone;
        }
    }
}

// Colours must not change the modules: the same data is drawn twice, in default and in given
// colours, and the first image decides which value each pixel of the second must have.
void TestSymbologies::colours()
{
    QFETCH(int, type);
    QFETCH(QVariant, data);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(uint, dark);
    QFETCH(uint, light);
    QFETCH(int, quietZone);

    // The default-coloured symbol tells which modules are dark.
    const QImage pattern = naturalImage(type, data);
    QVERIFY(!pattern.isNull());

    const auto barcode = makeBarcode(type, data);
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    const QImage image = naturalImage(*barcode);
    // Must hold before the loop, which reads both images at the coordinates of one.
    QCOMPARE(image.size(), pattern.size());
    QCOMPARE(image.format(), expectedFormat(type));
    int darkCount = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb reference = pattern.pixel(x, y);
            // Without this check a pixel of a third value in the pattern would pass as a light
            // module below.
            QVERIFY(reference == 0xFF000000u || reference == 0xFFFFFFFFu);
            const bool isDark = reference == 0xFF000000u;
            darkCount += isDark;
            QVERIFY2(image.pixel(x, y) == (isDark ? dark : light),
                     qPrintable(QStringLiteral("pixel %1,%2 is %3")
                                    .arg(x)
                                    .arg(y)
                                    .arg(image.pixel(x, y), 8, 16, QLatin1Char('0'))));
        }
    }
    // Both kinds must occur, or the comparison above would have tested only one of the two
    // colours.
    QVERIFY(darkCount > 0 && darkCount < image.width() * image.height());

    if (quietZone < 0) {
        return;
    }
    // Exactly the quiet zone in the background colour, then a dark module: left and right, and
    // above and below a two-dimensional symbol.
    const int w = image.width();
    const int h = image.height();
    const int q = quietZone;
    // With a quiet zone of 4 and an image 29 pixels wide, the right strip covers x = 25 to 28, and
    // column 24 must hold a pixel that is not light. The negated checks thus reject a margin that
    // is too wide, the others one that is too narrow.
    QVERIFY(allLight(image, QRect(0, 0, q, h), light));
    QVERIFY(allLight(image, QRect(w - q, 0, q, h), light));
    QVERIFY(!allLight(image, QRect(q, 0, 1, h), light));
    QVERIFY(!allLight(image, QRect(w - q - 1, 0, 1, h), light));
    if (barcode->dimensions() == AbstractBarcode::TwoDimensions) {
        QVERIFY(allLight(image, QRect(0, 0, w, q), light));
        QVERIFY(allLight(image, QRect(0, h - q, w, q), light));
        QVERIFY(!allLight(image, QRect(0, q, w, 1), light));
        QVERIFY(!allLight(image, QRect(0, h - q - 1, w, 1), light));
    }
}

void TestSymbologies::trimming_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spacedText");
    QTest::addColumn<QByteArray>("spacedBytes");
    QTest::addColumn<bool>("trimsText");
    QTest::addColumn<bool>("bytesAsText"); // the text's UTF-8 bytes give the same symbol

    QTest::newRow("QR Code") << int(QRCode) << QStringLiteral("Vamo:Zol:42")
                             << QStringLiteral("  Vamo:Zol:42 \n") << QByteArray(" Vamo:Zol:42 ")
                             << true << true;
    QTest::newRow("Data Matrix") << int(DataMatrix) << QStringLiteral("Zolvar")
                                 << QStringLiteral("  Zolvar \t") << QByteArray("  Zolvar \t")
                                 << true << true;
    // Text is not trimmed; bytes are announced as binary, text is not.
    QTest::newRow("PDF417") << int(PDF417) << QStringLiteral("padded")
                            << QStringLiteral("  padded  ") << QByteArray("  padded  ") << false
                            << false;
}

void TestSymbologies::trimming()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, spacedText);
    QFETCH(QByteArray, spacedBytes);
    QFETCH(bool, trimsText);
    QFETCH(bool, bytesAsText);

    const QImage image = naturalImage(type, text);
    QVERIFY(!image.isNull());
    // Compared with the flag instead of merely verified, so false is a demand as well: for PDF417
    // the padding, and the change from text to bytes, must each give a different symbol.
    QCOMPARE(naturalImage(type, spacedText) == image, trimsText);
    QCOMPARE(naturalImage(type, text.toUtf8()) == image, bytesAsText);

    // Bytes are never trimmed: the reader gets every one of them back.
    const auto spaced = makeBarcode(type, spacedBytes);
    // A different image shows only that the padding had some effect; decoding below shows that the
    // padding itself is in the symbol.
    QVERIFY(naturalImage(*spaced) != image);
    const TestUtil::Decoded decoded =
        TestUtil::decode(spaced->toImage(spaced->minimumSize()), TestUtil::zxingFormat(type), 8);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(spacedBytes));
}

void TestSymbologies::latin1Bytes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("equivalent"); // a text that draws the same, where there is one

    QTest::newRow("Code 39, CODE 39")
        << int(Code39) << QByteArray("CODE 39") << QStringLiteral("CODE 39");
    QTest::newRow("Code 39, lower case")
        << int(Code39) << QByteArray("zolvar") << QStringLiteral("ZOLVAR");
    // The three bytes between A and Z are characters Code 39 has no pattern for, and the expected
    // text shows them left out. The last escape ends at Z because that is not a hexadecimal digit.
    QTest::newRow("Code 39, high bytes")
        << int(Code39) << QByteArray("A\xDF\xFF\xE9Z") << QStringLiteral("AZ");
    // An octal escape takes at most three digits, so the literal is '1', NUL, '2'. The length is
    // given because the constructor would otherwise stop at the NUL.
    QTest::newRow("Code 39, NUL") << int(Code39) << QByteArray("1\0002", 3) << QStringLiteral("12");
    // A null QString means no equivalent text, and latin1Bytes() then skips its last comparison.
    QTest::newRow("Code 93, CODE 93") << int(Code93) << QByteArray("CODE 93") << QString();
    QTest::newRow("Code 93, NUL") << int(Code93) << QByteArray("\0", 1) << QString();
    QTest::newRow("Code 93, NULs inside") << int(Code93) << QByteArray("a\0b\0", 4) << QString();
    QTest::newRow("Code 93, high bytes") << int(Code93) << QByteArray("\x80\xA4Z\xFF") << QString();
    QTest::newRow("Code 93, all ASCII") << int(Code93) << allAscii() << QString();
    QTest::newRow("Data Matrix, control bytes")
        << int(DataMatrix) << TestUtil::controlBytes() << QString();
}

void TestSymbologies::latin1Bytes()
{
    QFETCH(int, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, equivalent);

    const QImage fromBytes = naturalImage(type, bytes);
    // Otherwise two refused inputs, both null images, would pass as equal.
    QVERIFY(!fromBytes.isNull());
    // The size is passed so that the text keeps NUL bytes and whatever follows them.
    QCOMPARE(fromBytes, naturalImage(type, QString::fromLatin1(bytes.constData(), bytes.size())));
    if (!equivalent.isNull()) {
        QCOMPARE(fromBytes, naturalImage(type, equivalent));
    }
}

void TestSymbologies::refused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("data");

    // Version 40 at level L, the largest QR Code, holds 2953 bytes, so 2954 is one too many.
    QTest::newRow("QR Code, text too long for L") << int(QRCode) << QVariant(qrText(2954));
    QTest::newRow("QR Code, bytes too long for L")
        << int(QRCode) << QVariant(QByteArray(2954, 'q'));
    QByteArray binary(2954, 'q');
    binary[100] = '\x01';
    QTest::newRow("QR Code, control bytes too long") << int(QRCode) << QVariant(binary);
    // The NUL replaces a character, so the length stays 2954, and it lies far from the ends, where
    // trimming cannot remove it.
    QString nul = qrText(2954);
    nul[10] = QChar(0);
    QTest::newRow("QR Code, text with inner NUL too long") << int(QRCode) << QVariant(nul);

    // The added space would be trimmed away, yet the input is expected to be refused with it.
    QTest::newRow("Data Matrix, 1201 units, 1200 after trimming")
        << int(DataMatrix) << QVariant(dataMatrixText(1200) + QLatin1Char(' '));
    QTest::newRow("Data Matrix, 1201 units") << int(DataMatrix) << QVariant(dataMatrixText(1201));
    // The euro sign takes three bytes in UTF-8, so 1200 units come to 3600 bytes, against 1558
    // data codewords in the largest Data Matrix symbol.
    QTest::newRow("Data Matrix, 1200 units beyond the largest symbol")
        << int(DataMatrix) << QVariant(QString(1200, QChar(0x20AC)));
    // Data Matrix text is trimmed, which leaves nothing here to encode.
    QTest::newRow("Data Matrix, only white space")
        << int(DataMatrix) << QVariant(QStringLiteral(" \t\n "));
    // At one codeword per character this needs 1600 codewords, more than the 1558 of the largest
    // symbol.
    QTest::newRow("Data Matrix, 1600 bytes")
        << int(DataMatrix) << QVariant(dataMatrixText(1600).toLatin1());
    QTest::newRow("Data Matrix, 3000 bytes")
        << int(DataMatrix) << QVariant(QByteArray(3000, 'x').replace(7, 1, "\x01"));

    QTest::newRow("EAN-13, letters") << int(EAN13) << QVariant(QStringLiteral("ABCDEFGHIJKL"));
    QTest::newRow("EAN-13, three letters") << int(EAN13) << QVariant(QStringLiteral("abc"));
    QTest::newRow("EAN-13, digits and a letter")
        << int(EAN13) << QVariant(QStringLiteral("59012341234x"));
    // The right digit for 590123412345 is 7: the digits in odd places add up to 17, those in even
    // places to 22, and 17 + 3 * 22 = 83 lacks 7 to the next multiple of ten.
    QTest::newRow("EAN-13, wrong check digit")
        << int(EAN13) << QVariant(QStringLiteral("5901234123458"));
    QTest::newRow("EAN-13, 11 digits") << int(EAN13) << QVariant(QStringLiteral("59012341234"));
    // This is the valid 5901234123457 with a 0 appended, so cutting the input to thirteen digits
    // would wrongly draw it.
    QTest::newRow("EAN-13, 14 digits") << int(EAN13) << QVariant(QStringLiteral("59012341234570"));
    // With the space the text has thirteen characters, a length that is valid for digits, so
    // counting characters is not enough to refuse it.
    QTest::newRow("EAN-13, digits with a space")
        << int(EAN13) << QVariant(QStringLiteral(" 590123412345"));
    QTest::newRow("EAN-13, letters as bytes") << int(EAN13) << QVariant(QByteArray("ABCDEFGHIJKL"));
    QTest::newRow("PDF417, text beyond capacity")
        << int(PDF417)
        << QVariant(TestUtil::repeatedText("Pack my box with five dozen liquor jugs, 1234567890! ",
                                           3000));
    QTest::newRow("PDF417, bytes beyond capacity")
        << int(PDF417) << QVariant(TestUtil::scrambledBytes(2000));
}

void TestSymbologies::refused()
{
    QFETCH(int, type);
    QFETCH(QVariant, data);

    // The number of dimensions belongs to the symbology, so it is asked of an object without
    // usable data. It decides which preferred size is expected below.
    const bool linear =
        makeBarcode(type, QVariant())->dimensions() == AbstractBarcode::OneDimension;
    // Each query on a fresh object, so that every one of them is the first to encode.
    try {
        // A refused input shows differently in each query: -1 by -1 here, 0 by 0 for the true
        // minimum, and for a linear symbology a preferred size that keeps a height of 50 with no
        // width.
        QCOMPARE(makeBarcode(type, data)->minimumSize(), QSizeF(-1, -1));
        QCOMPARE(makeBarcode(type, data)->trueMinimumSize(), QSizeF(0, 0));
        QCOMPARE(makeBarcode(type, data)->preferredSize(1), linear ? QSizeF(0, 50) : QSizeF(0, 0));
        QVERIFY(makeBarcode(type, data)->toImage(QSizeF(10000, 10000)).isNull());
        const auto barcode = makeBarcode(type, data);
        QVERIFY(barcode->toImage(QSizeF(10000, 10000)).isNull());
        QVERIFY(barcode->toImage(QSizeF(10000, 10000)).isNull()); // encoded again, still null
    } catch (...) {
        // Refusal has to show in the return values alone, so an exception of whatever type fails
        // the row.
        QFAIL("an exception reached the caller");
    }
}

// Runs under a QCoreApplication, which is enough for drawing into a QImage and needs no display.
QTEST_GUILESS_MAIN(TestSymbologies)
#include "tst_symbologies.moc"
