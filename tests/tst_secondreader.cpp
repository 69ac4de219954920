// zbar as the second reader: photo-like pictures that ZXing misses and zbar reads, through
// scanImage() with SecondReader, the video worker and the filter; which reader found a code;
// the symbologies and options that keep zbar out; zbar's content and positions; hostile
// pictures; several threads at once (run under ThreadSanitizer).
#include "filterrun.h"
#include "photolike.h"
#include "testframes.h"
#include "testutil.h"

#include <imagescan.h>
#include <videoscanner.h>
#include <videoscannerworker_p.h>
#include <zbarreader_p.h>
#include <zolvar.h>

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include "zxingcompat_p.h"
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

using namespace Zolvar;

Q_DECLARE_METATYPE(PhotoLike::Look)
Q_DECLARE_METATYPE(Format::BarcodeFormats)

namespace {

const QString Ean = QStringLiteral("4006381333931");
const QString QrText = QStringLiteral("https://example.org/zolvar");

// A code of the library, each module @p scale pixels, linear codes 40 modules tall.
QImage label(BarcodeType type, const QString &text, int scale = 2)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    barcode->setData(text);
    const QSizeF modules = barcode->trueMinimumSize();
    const bool matrix = type == QRCode || type == DataMatrix;
    return barcode->toImage(
        QSize(int(modules.width()) * scale, matrix ? int(modules.height()) * scale : 40 * scale));
}

// A camera's view with a little sensor noise.
PhotoLike::Look look(double perspective, double blur, double contrast, double rotation = 0,
                     bool quietZone = true)
{
    PhotoLike::Look look;
    look.perspective = perspective;
    look.blur = blur;
    look.contrast = contrast;
    look.rotation = rotation;
    look.noise = 3;
    if (!quietZone) {
        look.quietZone = false;
        look.ground = QColor(150, 150, 150);
    }
    return look;
}

struct Photo
{
    QImage picture;
    QRect area; // where the code ended up
};

Photo photo(BarcodeType type, const QString &text, const PhotoLike::Look &look)
{
    QVector<QRect> areas;
    const QImage picture = PhotoLike::render({label(type, text)}, look, QSize(640, 480), &areas);
    return {picture, areas.value(0)};
}

// Pictures that ZXing 1.4 misses and zbar reads, found by trying; the first rows of the table
// below, also used by the other tests. The QR Code's contrast lies amid the band that holds for
// other seeds of the noise too, so that a colour or video copy of it reads the same.
PhotoLike::Look lowContrast()
{
    return look(0, 0, 0.2);
}

Photo eanWithoutQuietZone()
{
    return photo(EAN13, Ean, look(0, 0, 1, 0, false));
}

Photo code93WithoutQuietZone()
{
    return photo(Code93, QStringLiteral("ZOLVAR93"), look(0, 0, 1, 0, false));
}

// What the other tests read: a code that ZXing misses and zbar reads, and a second one like it.
// ZXing 2 reads every low-contrast QR Code that zbar reads (1.4 misses them); a blurred Code 39
// turned a little it misses as 1.4 does.
struct Missed
{
    BarcodeType type;
    QString text;
    QString otherText;
    Format::BarcodeFormat format;
    PhotoLike::Look look;
    QSize pairSize; // of a picture with both codes side by side
};

Missed missed()
{
#if ZXING_VERSION_MAJOR >= 2
    return {Code39,         QStringLiteral("ZOLVAR39"), QStringLiteral("SECOND39"),
            Format::Code39, look(0, 1.6, 1, 12),        QSize(1280, 600)};
#else
    return {QRCode,         QrText,        QStringLiteral("https://example.org/second"),
            Format::QRCode, lowContrast(), QSize(800, 480)};
#endif
}

Photo missedPhoto()
{
    const Missed code = missed();
    return photo(code.type, code.text, code.look);
}

QString describe(const QVector<ScanResult> &results)
{
    QStringList texts;
    for (const ScanResult &result : results) {
        texts.append(QStringLiteral("%1 %2 (%3)")
                         .arg(int(result.format()))
                         .arg(result.hasText() ? result.text()
                                               : QString::fromLatin1(result.binaryData().toHex()))
                         .arg(result.reader()));
    }
    return texts.join(QStringLiteral(", "));
}

ZXing::ImageView greyView(const QImage &grey)
{
    return ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                            grey.bytesPerLine());
}

} // namespace

class TestSecondReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void photos_data();
    void photos();
    void readByZxing_data();
    void readByZxing();
    void matrixCodesNotAskedOfZbar();
    void formatsRestrictZbar_data();
    void formatsRestrictZbar();
    void firstOnly();
    void symbologies_data();
    void symbologies();
    void code39Extended_data();
    void code39Extended();
    void content_data();
    void content();
    void pixelLayouts_data();
    void pixelLayouts();
    void hostile_data();
    void hostile();
    void shrunkCopy();
    void worker_data();
    void worker();
    void workerOptions();
    void workerFlipped();
    void workerZxingFirst();
    void filter();
    void threads();
};

void TestSecondReader::photos_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<PhotoLike::Look>("look");
    // Read by ZXing 2 (not by 1.4): there the row asks ZXing to read it.
    QTest::addColumn<bool>("readByZxing2");
    const QString c128 = QStringLiteral("ZOLVAR-128");
    const QString c39 = QStringLiteral("ZOLVAR39");
    const QString c93 = QStringLiteral("ZOLVAR93");
    // clang-format off
    QTest::newRow("QR Code, low contrast")
        << int(QRCode) << QrText << int(Format::QRCode) << lowContrast() << true;
    QTest::newRow("EAN-13, no quiet zone on grey")
        << int(EAN13) << Ean << int(Format::EAN13) << look(0, 0, 1, 0, false) << false;
    QTest::newRow("Code 93, no quiet zone on grey")
        << int(Code93) << c93 << int(Format::Code93) << look(0, 0, 1, 0, false) << false;
    QTest::newRow("EAN-13, perspective, blur, turned")
        << int(EAN13) << Ean << int(Format::EAN13) << look(0.7, 1.6, 1, 12) << false;
    QTest::newRow("QR Code, perspective, low contrast, turned")
        << int(QRCode) << QrText << int(Format::QRCode) << look(0.7, 0, 0.3, 12) << true;
    QTest::newRow("QR Code, blur, low contrast")
        << int(QRCode) << QrText << int(Format::QRCode) << look(0, 1.6, 0.3) << true;
    QTest::newRow("Code 128, blur, turned")
        << int(Code128) << c128 << int(Format::Code128) << look(0, 1.6, 1, 12) << true;
    QTest::newRow("Code 128, perspective, blur, turned")
        << int(Code128) << c128 << int(Format::Code128) << look(0.4, 1.5, 1, 10) << true;
    QTest::newRow("Code 39, blur, turned")
        << int(Code39) << c39 << int(Format::Code39) << look(0, 1.6, 1, 12) << false;
    QTest::newRow("Code 39, perspective, blur")
        << int(Code39) << c39 << int(Format::Code39) << look(0.4, 1.6, 1) << false;
    QTest::newRow("Code 93, blur, low contrast")
        << int(Code93) << c93 << int(Format::Code93) << look(0, 1.0, 0.14) << true;
    QTest::newRow("Code 93, perspective, blur, no quiet zone on grey")
        << int(Code93) << c93 << int(Format::Code93) << look(0.7, 1.6, 1, 0, false) << false;
    // clang-format on
}

// Every picture of the table is missed by ZXing 1.4 (so that the row proves something) and read in
// full by zbar, which says so. Those that ZXing 2 reads, it is asked to read in full.
void TestSecondReader::photos()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, format);
    QFETCH(PhotoLike::Look, look);
    QFETCH(bool, readByZxing2);
    const Photo shot = photo(BarcodeType(type), text, look);
    const QString name =
        QString::fromLatin1(QTest::currentDataTag())
            .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    QVERIFY(shot.picture.save(
        TestUtil::picturePath(QStringLiteral("tst_secondreader-%1.png").arg(name))));

    const QVector<ScanResult> zxing = scanImage(shot.picture);
    if (ZXING_VERSION_MAJOR >= 2 && readByZxing2) {
        for (const ImageScanOptions options : {ImageScanOptions(ImageScanOption::NoOption),
                                               ImageScanOptions(ImageScanOption::SecondReader)}) {
            const QVector<ScanResult> results = scanImage(shot.picture, {}, options);
            QCOMPARE(results.size(), 1);
            QCOMPARE(results.first().text(), text);
            QCOMPARE(int(results.first().format()), format);
            QCOMPARE(results.first().reader(), QStringLiteral("ZXing"));
            QVERIFY(shot.area.adjusted(-4, -4, 4, 4).contains(results.first().boundingRect()));
        }
        return;
    }
    QVERIFY2(zxing.isEmpty(), qPrintable(describe(zxing)));

    const QVector<ScanResult> results = scanImage(shot.picture, {}, ImageScanOption::SecondReader);
    QCOMPARE(results.size(), 1);
    const ScanResult &result = results.first();
    QVERIFY(result.hasText());
    QCOMPARE(result.text(), text);
    QCOMPARE(int(result.format()), format);
    QCOMPARE(result.reader(), QStringLiteral("zbar"));
    QCOMPARE(result.decodedText(), text);
    // zbar's polygon lies on the code.
    QVERIFY2(shot.area.adjusted(-4, -4, 4, 4).contains(result.boundingRect()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(result.boundingRect().x())
                            .arg(result.boundingRect().y())
                            .arg(result.boundingRect().width())
                            .arg(result.boundingRect().height())));
}

void TestSecondReader::readByZxing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::newRow("QR Code") << int(QRCode) << QrText << int(Format::QRCode);
    QTest::newRow("EAN-13") << int(EAN13) << Ean << int(Format::EAN13);
    QTest::newRow("Code 128") << int(Code128) << QStringLiteral("ZOLVAR-128")
                              << int(Format::Code128);
    QTest::newRow("Code 39") << int(Code39) << QStringLiteral("ZOLVAR39") << int(Format::Code39);
    QTest::newRow("Code 93") << int(Code93) << QStringLiteral("ZOLVAR93") << int(Format::Code93);
    QTest::newRow("Data Matrix") << int(DataMatrix) << QrText << int(Format::DataMatrix);
}

// A code that ZXing reads never reaches zbar: the result says "ZXing", with or without the option.
void TestSecondReader::readByZxing()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, format);
    const Photo shot = photo(BarcodeType(type), text, PhotoLike::Look());
    for (const ImageScanOptions options : {ImageScanOptions(ImageScanOption::NoOption),
                                           ImageScanOptions(ImageScanOption::SecondReader)}) {
        const QVector<ScanResult> results = scanImage(shot.picture, {}, options);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().text(), text);
        QCOMPARE(int(results.first().format()), format);
        QCOMPARE(results.first().reader(), QStringLiteral("ZXing"));
    }
}

// Data Matrix, Aztec and PDF417 are ZXing's alone: asked for them only, zbar is not asked at all,
// even where it would read a code of another symbology in the picture.
void TestSecondReader::matrixCodesNotAskedOfZbar()
{
    QCOMPARE(ZbarReader::formatsToRead(Format::DataMatrix | Format::Aztec | Format::PDF417),
             Format::BarcodeFormats());
    QCOMPARE(ZbarReader::formatsToRead(Format::DataMatrix | Format::QRCode),
             Format::BarcodeFormats(Format::QRCode));
    QCOMPARE(ZbarReader::formatsToRead({}), ZbarReader::readableFormats());
    QVERIFY(!ZbarReader::readableFormats().testFlag(Format::DataMatrix));

    const Missed code = missed();
    const QImage picture = missedPhoto().picture;
    QVERIFY(scanImage(picture, Format::DataMatrix, ImageScanOption::SecondReader).isEmpty());
    const QVector<ScanResult> both =
        scanImage(picture, Format::DataMatrix | code.format, ImageScanOption::SecondReader);
    QCOMPARE(both.size(), 1);
    QCOMPARE(both.first().reader(), QStringLiteral("zbar"));

    // A Data Matrix that ZXing misses stays unread.
    const Photo matrix = photo(DataMatrix, QrText, look(0, 0, 0.05));
    QVERIFY(scanImage(matrix.picture).isEmpty());
    QVERIFY(scanImage(matrix.picture, {}, ImageScanOption::SecondReader).isEmpty());

    // Handed a set without its symbologies, the reader itself reads nothing either.
    ZbarReader reader;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QVERIFY(reader.read(greyView(grey), {Format::DataMatrix, 1}, grey.height(), false).isEmpty());
    QCOMPARE(reader.read(greyView(grey), {code.format, 1}, grey.height(), false).size(), 1);
}

void TestSecondReader::formatsRestrictZbar_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("format"); // of the one code read; NoFormat: none
    const QImage ean = eanWithoutQuietZone().picture;
    const QImage code93 = code93WithoutQuietZone().picture;
    const int second = int(ImageScanOption::SecondReader);
    QTest::newRow("EAN-13, every symbology")
        << ean << Format::BarcodeFormats() << second << int(Format::EAN13);
    QTest::newRow("EAN-13, EAN-13 asked")
        << ean << Format::BarcodeFormats(Format::EAN13) << second << int(Format::EAN13);
    QTest::newRow("EAN-13, Code 128 and QR Code asked")
        << ean << (Format::Code128 | Format::QRCode) << second << int(Format::NoFormat);
    QTest::newRow("EAN-13, EAN-8 asked")
        << ean << Format::BarcodeFormats(Format::EAN8) << second << int(Format::NoFormat);
    QTest::newRow("EAN-13, add-on required")
        << ean << Format::BarcodeFormats()
        << int(ImageScanOption::SecondReader | ImageScanOption::EanAddOnRequire)
        << int(Format::NoFormat);
    QTest::newRow("EAN-13, no second reader")
        << ean << Format::BarcodeFormats() << int(ImageScanOption::NoOption)
        << int(Format::NoFormat);
    QTest::newRow("Code 93, Code 93 asked")
        << code93 << Format::BarcodeFormats(Format::Code93) << second << int(Format::Code93);
    QTest::newRow("Code 93, Code 39 asked")
        << code93 << Format::BarcodeFormats(Format::Code39) << second << int(Format::NoFormat);
}

void TestSecondReader::formatsRestrictZbar()
{
    QFETCH(QImage, picture);
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(int, options);
    QFETCH(int, format);
    const QVector<ScanResult> results = scanImage(picture, formats, ImageScanOptions(options));
    if (format == Format::NoFormat) {
        QVERIFY2(results.isEmpty(), qPrintable(describe(results)));
    } else {
        QCOMPARE(results.size(), 1);
        QCOMPARE(int(results.first().format()), format);
        QCOMPARE(results.first().reader(), QStringLiteral("zbar"));
    }
}

// Two codes that only zbar reads: both, or with FirstOnly exactly one of them.
void TestSecondReader::firstOnly()
{
    const Missed code = missed();
    const QString other = code.otherText;
    const QImage picture = PhotoLike::render({label(code.type, code.text), label(code.type, other)},
                                             code.look, code.pairSize);
    QVERIFY(scanImage(picture).isEmpty());
    const QVector<ScanResult> all = scanImage(picture, {}, ImageScanOption::SecondReader);
    QStringList texts;
    for (const ScanResult &result : all) {
        texts.append(result.text());
    }
    texts.sort();
    QStringList expected {other, code.text};
    expected.sort();
    QCOMPARE(texts, expected);
    const QVector<ScanResult> first =
        scanImage(picture, {}, ImageScanOption::SecondReader | ImageScanOption::FirstOnly);
    QCOMPARE(first.size(), 1);
    QVERIFY(texts.contains(first.first().text()));
}

void TestSecondReader::symbologies_data()
{
    QTest::addColumn<int>("written"); // ZXing's format, for its writer
    QTest::addColumn<QString>("text");
    QTest::addColumn<Format::BarcodeFormats>("formats");
    using ZXing::BarcodeFormat;
    const Format::BarcodeFormats every;
    QTest::newRow("EAN-8") << int(BarcodeFormat::EAN8) << QStringLiteral("96385074") << every;
    QTest::newRow("EAN-13") << int(BarcodeFormat::EAN13) << Ean << every;
    QTest::newRow("UPC-A") << int(BarcodeFormat::UPCA) << QStringLiteral("036000291452") << every;
    QTest::newRow("UPC-E") << int(BarcodeFormat::UPCE) << QStringLiteral("01234565") << every;
    QTest::newRow("UPC-A, only EAN-13 asked")
        << int(BarcodeFormat::UPCA) << QStringLiteral("036000291452")
        << Format::BarcodeFormats(Format::EAN13);
    QTest::newRow("Code 39") << int(BarcodeFormat::Code39) << QStringLiteral("ZOLVAR-39") << every;
    QTest::newRow("Code 93") << int(BarcodeFormat::Code93) << QStringLiteral("ZOLVAR-93") << every;
    QTest::newRow("Code 128") << int(BarcodeFormat::Code128) << QStringLiteral("Zolvar 128")
                              << every;
    QTest::newRow("QR Code") << int(BarcodeFormat::QRCode) << QrText << every;
}

// zbar's types come out as the flags, and the texts, that ZXing gives for the same clean code.
void TestSecondReader::symbologies()
{
    QFETCH(int, written);
    QFETCH(QString, text);
    QFETCH(Format::BarcodeFormats, formats);
    const bool matrix = written == int(ZXing::BarcodeFormat::QRCode);
    const ZXing::BitMatrix modules =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat(written))
            .setMargin(10)
            .encode(text.toStdString(), matrix ? 200 : 400, matrix ? 200 : 120);
    const auto values = ZXing::ToMatrix<uint8_t>(modules);
    QImage grey(values.width(), values.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        std::copy_n(values.data() + size_t(y) * size_t(values.width()), values.width(),
                    grey.scanLine(y));
    }
    const QVector<ScanResult> zxing = scanImage(grey, formats);
    QCOMPARE(zxing.size(), 1);
    ZbarReader reader;
    const QVector<ScanResult> results =
        reader.read(greyView(grey), {ZbarReader::formatsToRead(formats), 1}, grey.height(), false);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().format(), zxing.first().format());
    QCOMPARE(results.first().text(), zxing.first().text());
    QVERIFY(QRect(QPoint(0, 0), grey.size()).contains(results.first().boundingRect()));
}

void TestSecondReader::code39Extended_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << false << QStringLiteral("+Z+O-L");
    QTest::newRow("extended") << true << QStringLiteral("zo-L");
}

// zbar 0.23 reads Code 39 in plain mode only; asked for full ASCII, scanImage() leaves Code 39 to
// ZXing rather than report the plain text.
void TestSecondReader::code39Extended()
{
    QFETCH(bool, extended);
    QFETCH(QString, expected);
    const QImage code = label(Code39, QStringLiteral("+Z+O-L"));
    const QImage grey = VideoFrames::picture(code.size() + QSize(80, 40), code, {40, 20})
                            .convertToFormat(QImage::Format_Grayscale8);
    const ImageScanOptions options =
        extended ? ImageScanOption::Code39Extended : ImageScanOption::NoOption;
    const QVector<ScanResult> zxing = scanImage(grey, Format::Code39, options);
    QCOMPARE(zxing.size(), 1);
    QCOMPARE(zxing.first().text(), expected);
    const ZbarReader::Settings settings = ZbarReader::settingsFor(Format::Code39, options, 1);
    ZbarReader reader;
    const QVector<ScanResult> results = reader.read(greyView(grey), settings, grey.height(), false);
    if (extended) {
        QCOMPARE(settings.formats, Format::BarcodeFormats());
        QVERIFY(results.isEmpty());
    } else {
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().text(), expected);
    }
    // A picture that only zbar reads stays unread in full-ASCII mode.
    const QImage blurred = photo(Code39, QStringLiteral("ZOLVAR39"), look(0, 1.6, 1, 12)).picture;
    QCOMPARE(scanImage(blurred, {}, options | ImageScanOption::SecondReader).size(),
             extended ? 0 : 1);
}

void TestSecondReader::content_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("text");
    QTest::addColumn<QString>("expected"); // the text; empty for bytes
    const QString utf8 = QStringLiteral("Gr\u00fc\u00dfe \u2713");
    const QString kanji = QStringLiteral("\u65e5\u672c\u8a9e");
    QTest::newRow("ASCII") << QByteArray("ZOLVAR second reader") << true
                           << QStringLiteral("ZOLVAR second reader");
    QTest::newRow("UTF-8") << utf8.toUtf8() << true << utf8;
    QTest::newRow("Shift_JIS") << QByteArray("\x93\xfa\x96\x7b\x8c\xea") << true << kanji;
    QTest::newRow("ISO-8859-1") << QByteArray("caf\xe9 cr\xe8me") << true
                                << QStringLiteral("caf\u00e9 cr\u00e8me");
    QTest::newRow("line breaks") << QByteArray("one\r\ntwo\nthree") << true
                                 << QStringLiteral("one\r\ntwo\nthree");
    QTest::newRow("tab") << QByteArray("one\ttwo") << false << QString();
    QTest::newRow("control and high bytes")
        << QByteArray("\x00\x01\x80\xff\xfe binary", 12) << false << QString();
    QTest::newRow("escape") << QByteArray("a\x1b[31mred") << false << QString();
}

// The rule of ZXing's results, checked against ZXing's own results for the same code: text as
// text, anything else as the exact bytes.
void TestSecondReader::content()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, text);
    QFETCH(QString, expected);
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
    barcode->setData(bytes);
    const QImage code = barcode->toImage(barcode->trueMinimumSize() * 3);
    const QImage grey = VideoFrames::picture(code.size() + QSize(40, 40), code, {20, 20})
                            .convertToFormat(QImage::Format_Grayscale8);
    const QVector<ScanResult> zxing = scanImage(grey);
    QCOMPARE(zxing.size(), 1);
    ZbarReader reader;
    const QVector<ScanResult> results =
        reader.read(greyView(grey), {Format::QRCode, 1}, grey.height(), false);
    QCOMPARE(results.size(), 1);
    const ScanResult &result = results.first();
    QCOMPARE(result.reader(), QStringLiteral("zbar"));
    QCOMPARE(result.hasText(), text);
    QCOMPARE(zxing.first().hasText(), text);
    if (text) {
        QCOMPARE(result.text(), expected);
        QCOMPARE(zxing.first().text(), expected);
    } else {
        QCOMPARE(result.binaryData(), bytes);
        QCOMPARE(zxing.first().binaryData(), bytes);
    }
}

void TestSecondReader::pixelLayouts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QImage::Format>("format");
    // Packed grey rows are read in place; padded rows and colour are packed first.
    QTest::newRow("grey, packed") << 640 << QImage::Format_Grayscale8;
    QTest::newRow("grey, padded rows") << 641 << QImage::Format_Grayscale8;
    QTest::newRow("RGB32") << 641 << QImage::Format_RGB32;
    QTest::newRow("RGB888") << 643 << QImage::Format_RGB888;
}

void TestSecondReader::pixelLayouts()
{
    QFETCH(int, width);
    QFETCH(QImage::Format, format);
    const Missed code = missed();
    const QImage picture =
        PhotoLike::render({label(code.type, code.text)}, code.look, QSize(width, 480))
            .convertToFormat(format);
    QVERIFY(scanImage(picture).isEmpty());
    const QVector<ScanResult> results = scanImage(picture, {}, ImageScanOption::SecondReader);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().text(), code.text);
}

void TestSecondReader::hostile_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("expected"); // the one code's text; empty for none
    const auto flat = [](int width, int height, int grey) {
        QImage image(width, height, QImage::Format_Grayscale8);
        // Row by row: QImage::fill() leaves the rows from 32767 on as they were allocated (Qt
        // 5.15), and a reader found codes of earlier tests in them.
        for (int y = 0; y < height; ++y) {
            std::fill_n(image.scanLine(y), width, uchar(grey));
        }
        return image;
    };
    QImage noise(640, 480, QImage::Format_Grayscale8);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        uchar *line = noise.scanLine(y);
        for (int x = 0; x < noise.width(); ++x) {
            line[x] = uchar(random.bounded(256));
        }
    }
    QImage stripes(1000, 8, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x) {
        for (int y = 0; y < stripes.height(); ++y) {
            stripes.setPixel(x, y, (x / 2) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    QTest::newRow("1 x 1") << flat(1, 1, 0) << QString();
    QTest::newRow("1 x 500") << flat(1, 500, 30) << QString();
    QTest::newRow("500 x 1") << flat(500, 1, 30) << QString();
    QTest::newRow("3 x 3") << flat(3, 3, 200) << QString();
    QTest::newRow("flat grey") << flat(1000, 1000, 128) << QString();
    QTest::newRow("flat black") << flat(640, 480, 0) << QString();
    QTest::newRow("noise") << noise << QString();
    QTest::newRow("stripes, 8 rows") << stripes << QString();
    // As wide and as tall as the readers take.
    QTest::newRow("65535 x 4") << flat(0xffff, 4, 90) << QString();
    QTest::newRow("4 x 65535") << flat(4, 0xffff, 90) << QString();
    QTest::newRow("6000 x 5000") << flat(6000, 5000, 250) << QString();
    QTest::newRow("a label in a huge picture")
        << PhotoLike::render({label(EAN13, Ean)}, look(0, 0, 1, 0, false), QSize(4000, 3000))
        << Ean;
}

// Nothing to read, or far too much: a defined result (a label found, or none), no crash.
void TestSecondReader::hostile()
{
    QFETCH(QImage, picture);
    QFETCH(QString, expected);
    const QVector<ScanResult> results = scanImage(picture, {}, ImageScanOption::SecondReader);
    if (expected.isEmpty()) {
        QVERIFY2(results.isEmpty(), qPrintable(describe(results)));
    } else {
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().text(), expected);
    }
}

// A picture beyond scanImage()'s pixel bound is read from a copy shrunk by a whole factor (here
// 2); zbar's rectangle comes back in the picture's own pixels.
void TestSecondReader::shrunkCopy()
{
    const Photo shot = missedPhoto();
    const QPoint at(6000, 3000);
    QImage picture(12000, 6000, QImage::Format_Grayscale8);
    picture.fill(QColor(shot.picture.pixel(0, 0)));
    {
        QPainter painter(&picture);
        painter.drawImage(QRect(at, shot.picture.size() * 2), shot.picture);
    }
    QVERIFY(scanImage(picture).isEmpty());
    const QVector<ScanResult> results = scanImage(picture, {}, ImageScanOption::SecondReader);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().text(), missed().text);
    QCOMPARE(results.first().reader(), QStringLiteral("zbar"));
    const QRect area(at + shot.area.topLeft() * 2, shot.area.size() * 2);
    const QRect rect = results.first().boundingRect();
    QVERIFY2(area.adjusted(-8, -8, 8, 8).contains(rect),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(rect.x())
                            .arg(rect.y())
                            .arg(rect.width())
                            .arg(rect.height())));
    QVERIFY(rect.width() > area.width() / 2);
}

void TestSecondReader::worker_data()
{
    QTest::addColumn<VideoFrames::Common::PixelFormat>("pixelFormat");
    QTest::newRow("RGB32") << VideoFrames::Common::RGB32;
    QTest::newRow("NV12") << VideoFrames::Common::NV12;
    QTest::newRow("UYVY") << VideoFrames::Common::UYVY;
}

// A frame that ZXing misses: without the second reader never read; with it read within two
// frames by zbar, and from then on in every frame while the code stays.
void TestSecondReader::worker()
{
    QFETCH(VideoFrames::Common::PixelFormat, pixelFormat);
    const Missed code = missed();
    const Photo shot = missedPhoto();
    const QVideoFrame frame = VideoFrames::Common::frame(shot.picture, pixelFormat);
    QVERIFY(frame.isValid());
    {
        VideoScannerWorker worker;
        for (int i = 0; i < 4; ++i) {
            VideoScannerFrame scannerFrame(frame, false, {});
            QVERIFY(!worker.scanFrame(scannerFrame).hasContent());
        }
    }
    VideoScannerWorker worker;
    QVector<ScanResult> results;
    for (int i = 0; i < 6; ++i) {
        VideoScannerFrame scannerFrame(frame, false, {}, ImageScanOption::SecondReader);
        results.append(worker.scanFrame(scannerFrame));
    }
    QVERIFY(results[0].hasContent() || results[1].hasContent());
    const int first = results[0].hasContent() ? 0 : 1;
    for (int i = first; i < results.size(); ++i) {
        QCOMPARE(results[i].text(), code.text);
        QCOMPARE(results[i].reader(), QStringLiteral("zbar"));
        QCOMPARE(results[i].format(), code.format);
    }

    // Formats that zbar does not read keep it out.
    VideoScannerWorker matrixOnly;
    for (int i = 0; i < 4; ++i) {
        VideoScannerFrame scannerFrame(frame, false, Format::DataMatrix,
                                       ImageScanOption::SecondReader);
        QVERIFY(!matrixOnly.scanFrame(scannerFrame).hasContent());
    }
}

// The reader options travel with the frame to zbar too: a required EAN add-on keeps it out.
void TestSecondReader::workerOptions()
{
    const QVideoFrame frame =
        VideoFrames::Common::frame(eanWithoutQuietZone().picture, VideoFrames::Common::NV12);
    const auto read = [&](ImageScanOptions options) {
        VideoScannerWorker worker;
        QStringList texts;
        for (int i = 0; i < 4; ++i) {
            VideoScannerFrame scannerFrame(frame, false, {}, options);
            texts.append(worker.scanFrame(scannerFrame).text());
        }
        return texts;
    };
    const QStringList none {QString(), QString(), QString(), QString()};
    QCOMPARE(read(ImageScanOption::NoOption), none);
    QCOMPARE(read(ImageScanOption::SecondReader | ImageScanOption::EanAddOnRequire), none);
    const QStringList found = read(ImageScanOption::SecondReader);
    QVERIFY(found[0] == Ean || found[1] == Ean);
    QCOMPARE(found[3], Ean);
}

// A frame whose lines run bottom to top: zbar's rectangle is mirrored as ZXing's is.
void TestSecondReader::workerFlipped()
{
    const Photo shot = missedPhoto();
    const QVideoFrame frame = VideoFrames::Common::frame(shot.picture, VideoFrames::Common::RGB32);
    QRect rects[2];
    for (const bool flipped : {false, true}) {
        VideoScannerWorker worker;
        ScanResult result;
        for (int i = 0; i < 2 && !result.hasContent(); ++i) {
            VideoScannerFrame scannerFrame(frame, flipped, {}, ImageScanOption::SecondReader);
            result = worker.scanFrame(scannerFrame);
        }
        QCOMPARE(result.reader(), QStringLiteral("zbar"));
        rects[flipped] = result.boundingRect();
    }
    QVERIFY(shot.area.adjusted(-4, -4, 4, 4).contains(rects[0]));
    QCOMPARE(rects[1].left(), rects[0].left());
    QCOMPARE(rects[1].size(), rects[0].size());
    QCOMPARE(rects[1].top(), shot.picture.height() - (rects[0].top() + rects[0].height()));
}

// A code that ZXing reads in a frame is ZXing's, second reader or not.
void TestSecondReader::workerZxingFirst()
{
    const Photo shot = photo(QRCode, QrText, PhotoLike::Look());
    const QVideoFrame frame = VideoFrames::Common::frame(shot.picture, VideoFrames::Common::NV12);
    VideoScannerWorker worker;
    for (int i = 0; i < 3; ++i) {
        VideoScannerFrame scannerFrame(frame, false, {}, ImageScanOption::SecondReader);
        const ScanResult result = worker.scanFrame(scannerFrame);
        QCOMPARE(result.text(), QrText);
        QCOMPARE(result.reader(), QStringLiteral("ZXing"));
    }
}

// Through the filter: the property travels with the frames to the worker thread.
void TestSecondReader::filter()
{
    const QVideoFrame frame =
        VideoFrames::Common::frame(missedPhoto().picture, VideoFrames::Common::RGB32);
    for (const bool second : {false, true}) {
        VideoScanner scanner;
        QSignalSpy spy(&scanner, &VideoScanner::secondReaderChanged);
        scanner.setSecondReader(second);
        QCOMPARE(spy.count(), second ? 1 : 0);
        QCOMPARE(scanner.secondReader(), second);
        VideoFrames::FilterRun filter(scanner);
        for (int i = 0; i < 4; ++i) {
            filter.run(frame);
            QVERIFY(filter.waitForResults(i + 1));
        }
        const QList<ScanResult> &results = filter.results();
        if (!second) {
            for (const ScanResult &result : results) {
                QVERIFY(!result.hasContent());
            }
            continue;
        }
        QVERIFY(results[0].hasContent() || results[1].hasContent());
        QCOMPARE(results[3].text(), missed().text);
        QCOMPARE(results[3].reader(), QStringLiteral("zbar"));
        QTRY_COMPARE(scanner.result().text(), missed().text);
    }
}

// zbar's scanners are not shared: several threads at once each get what one thread gets.
void TestSecondReader::threads()
{
    const Photo shots[] = {missedPhoto(), eanWithoutQuietZone(), code93WithoutQuietZone(),
                           photo(Code39, QStringLiteral("ZOLVAR39"), look(0, 1.6, 1, 12))};
    enum { Shots = 4, Threads = 4, Rounds = 3 };
    QStringList expected;
    for (const Photo &shot : shots) {
        expected.append(describe(scanImage(shot.picture, {}, ImageScanOption::SecondReader)));
        QVERIFY(expected.last().endsWith(QStringLiteral("(zbar)")));
    }
    std::vector<QStringList> results(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round) {
                for (int s = 0; s < Shots; ++s) {
                    const Photo &shot = shots[(s + t) % Shots];
                    results[t].append(
                        describe(scanImage(shot.picture, {}, ImageScanOption::SecondReader)));
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (int t = 0; t < Threads; ++t) {
        for (int i = 0; i < results[t].size(); ++i) {
            QCOMPARE(results[t][i], expected[(i % Shots + t) % Shots]);
        }
    }
}

QTEST_MAIN(TestSecondReader)
#include "tst_secondreader.moc"
