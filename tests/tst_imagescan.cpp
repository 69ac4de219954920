// scanImage(): still images of codes drawn by the library, in every QImage format Qt has, turned,
// light on dark, several in one picture, restricted and stopped at the first; bad images; images
// too large for ZXing's int offsets; the decoded text; the reader options; and several threads
// scanning at once (run under ThreadSanitizer).
#include "codepictures.h"
#include "zxingreader_p.h"

#include <imagescan.h>
#include <zolvar.h>

#include <QPainter>
#include <QTransform>
#include <QtTest>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Zolvar;

Q_DECLARE_METATYPE(QImage::Format)

namespace {

const QString Text = QStringLiteral("ZOLVAR IMAGE 15");

// The code on white with 40 pixels around it.
QImage codePicture(BarcodeType type, const QString &text = Text)
{
    const QImage code = VideoFrames::code(type, text);
    return VideoFrames::picture(code.size() + QSize(80, 80), code, {40, 40});
}

QStringList found(const QVector<ScanResult> &results)
{
    QStringList texts;
    for (const ScanResult &result : results) {
        texts.append(QStringLiteral("%1 %2").arg(int(result.format())).arg(result.text()));
    }
    texts.sort();
    return texts;
}

QString one(Format::BarcodeFormat format, const QString &text = Text)
{
    return QStringLiteral("%1 %2").arg(int(format)).arg(text);
}

// @p copies of @p code on white, side by side (or one above the other), @p gap pixels apart.
QImage copiesOf(const QImage &code, int copies, Qt::Orientation orientation, int gap = 40)
{
    const bool across = orientation == Qt::Horizontal;
    QImage image(across ? copies * (code.width() + gap) + gap : code.width() + 2 * gap,
                 across ? code.height() + 2 * gap : copies * (code.height() + gap) + gap,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < copies; ++i) {
        painter.drawImage(across ? gap + i * (code.width() + gap) : gap,
                          across ? gap : gap + i * (code.height() + gap), code);
    }
    return image;
}

// Memory of zero pages that costs nothing until written: a huge image of the test's own.
class ZeroPages
{
public:
    explicit ZeroPages(size_t size)
        : m_size(size)
        , m_data(mmap(nullptr, size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0))
    { }
    ~ZeroPages()
    {
        if (m_data != MAP_FAILED) {
            munmap(m_data, m_size);
        }
    }
    Q_DISABLE_COPY(ZeroPages)

    uchar *data() const { return m_data == MAP_FAILED ? nullptr : static_cast<uchar *>(m_data); }

private:
    size_t m_size;
    void *m_data;
};

// A GS1-128 code: ZXing's writer makes the leading function 1 of U+00F1.
QImage gs1Code128(const std::wstring &elements)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::Code128);
    writer.setMargin(10);
    const ZXing::BitMatrix matrix = writer.encode(L"\u00f1" + elements, 0, 0);
    QImage image(matrix.width() * 3, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < matrix.width(); ++x) {
        if (matrix.get(x, 0)) {
            painter.fillRect(x * 3, 0, 3, image.height(), Qt::black);
        }
    }
    return image;
}

} // namespace

class TestImageScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void symbologies_data();
    void symbologies();
    void imageFormats_data();
    void imageFormats();
    void pictures_data();
    void pictures();
    void repeatedLinearCodes_data();
    void repeatedLinearCodes();
    void formatsAndFirst();
    void binaryContent();
    void boundingRect();
    void viewBound_data();
    void viewBound();
    void largeImages_data();
    void largeImages();
    void firstOnlyOfMany_data();
    void firstOnlyOfMany();
    void decodedText_data();
    void decodedText();
    void readerOptions_data();
    void readerOptions();
    void threads();
};

void TestImageScan::symbologies_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::newRow("QR Code") << int(QRCode) << Text << int(Format::QRCode);
    QTest::newRow("Data Matrix") << int(DataMatrix) << Text << int(Format::DataMatrix);
    QTest::newRow("Aztec") << int(Aztec) << Text << int(Format::Aztec);
    QTest::newRow("Code 39") << int(Code39) << Text << int(Format::Code39);
    QTest::newRow("Code 93") << int(Code93) << Text << int(Format::Code93);
    QTest::newRow("Code 128") << int(Code128) << Text << int(Format::Code128);
    QTest::newRow("PDF417") << int(PDF417) << Text << int(Format::PDF417);
    QTest::newRow("EAN-13") << int(EAN13) << QStringLiteral("4006381333931") << int(Format::EAN13);
}

void TestImageScan::symbologies()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, format);
    const QVector<ScanResult> results = scanImage(codePicture(BarcodeType(type), text));
    QCOMPARE(found(results), QStringList {one(Format::BarcodeFormat(format), text)});
    QVERIFY(results.first().hasText());
}

// Read in place where ZXing can, converted otherwise: every format gives the one code.
void TestImageScan::imageFormats_data()
{
    QTest::addColumn<QImage::Format>("format");
    for (int format = QImage::Format_Mono; format < QImage::NImageFormats; ++format) {
        // Alpha8 keeps no colour at all.
        if (format == QImage::Format_Alpha8) {
            continue;
        }
        QTest::newRow(QByteArray::number(format).constData()) << QImage::Format(format);
    }
}

void TestImageScan::imageFormats()
{
    QFETCH(QImage::Format, format);
    const QImage picture = codePicture(QRCode).convertToFormat(format);
    QCOMPARE(picture.format(), format);
    QCOMPARE(found(scanImage(picture)), QStringList {one(Format::QRCode)});
}

void TestImageScan::pictures_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QStringList>("expected");

    const QImage qr = VideoFrames::code(QRCode, Text);
    QTest::newRow("null image") << QImage() << QStringList();
    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QTest::newRow("blank") << blank << QStringList();
    QImage black(64, 64, QImage::Format_Grayscale8);
    black.fill(0);
    QTest::newRow("black") << black << QStringList();
    QTest::newRow("one pixel") << QImage(1, 1, QImage::Format_Mono) << QStringList();
    // ZXing refuses images this wide; the scan gives nothing instead.
    QImage wide(70000, 2, QImage::Format_Grayscale8);
    wide.fill(255);
    QTest::newRow("too wide") << wide << QStringList();

    QTest::newRow("rotated 90") << codePicture(Code128).transformed(QTransform().rotate(90))
                                << QStringList {one(Format::Code128)};
    QTest::newRow("rotated 270") << codePicture(QRCode).transformed(QTransform().rotate(270))
                                 << QStringList {one(Format::QRCode)};

    // Red on dark blue, as the gallery draws it: found by the inverted retry.
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
    barcode->setData(Text);
    barcode->setForegroundColor(Qt::red);
    barcode->setBackgroundColor(Qt::darkBlue);
    QImage dark(320, 240, QImage::Format_RGB32);
    dark.fill(Qt::darkBlue);
    QPainter(&dark).drawImage(30, 30, barcode->toImage(barcode->trueMinimumSize() * 4));
    QTest::newRow("light on dark") << dark << QStringList {one(Format::QRCode)};

    // Black modules on a transparent ground read as on white paper.
    barcode->setForegroundColor(Qt::black);
    barcode->setBackgroundColor(Qt::transparent);
    QImage clear(240, 240, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QPainter(&clear).drawImage(20, 20, barcode->toImage(barcode->trueMinimumSize() * 4));
    QTest::newRow("transparent ground") << clear << QStringList {one(Format::QRCode)};
    QTest::newRow("transparent, premultiplied")
        << clear.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
        << QStringList {one(Format::QRCode)};

    // ZXing 1.4 misses a Data Matrix among other codes (it reads the same symbol cut out alone),
    // so the three are of symbologies it finds side by side.
    QImage several(1000, 500, QImage::Format_RGB32);
    several.fill(Qt::white);
    {
        QPainter painter(&several);
        painter.drawImage(40, 40, VideoFrames::code(QRCode, QStringLiteral("FIRST CODE")));
        painter.drawImage(400, 40, VideoFrames::code(PDF417, QStringLiteral("SECOND CODE")));
        painter.drawImage(40, 340, VideoFrames::code(Code128, QStringLiteral("THIRD CODE")));
    }
    QTest::newRow("three codes") << several
                                 << QStringList {one(Format::Code128, QStringLiteral("THIRD CODE")),
                                                 one(Format::PDF417, QStringLiteral("SECOND CODE")),
                                                 one(Format::QRCode, QStringLiteral("FIRST CODE"))};
#if ZXING_VERSION_MAJOR >= 2
    // ZXing 2 reads it among them (sorted as text: "128" before "16").
    {
        QPainter painter(&several);
        painter.drawImage(600, 300, VideoFrames::code(DataMatrix, QStringLiteral("FOURTH CODE")));
    }
    QTest::newRow("four codes, a Data Matrix among them")
        << several
        << QStringList {one(Format::DataMatrix, QStringLiteral("FOURTH CODE")),
                        one(Format::Code128, QStringLiteral("THIRD CODE")),
                        one(Format::PDF417, QStringLiteral("SECOND CODE")),
                        one(Format::QRCode, QStringLiteral("FIRST CODE"))};
#endif
}

void TestImageScan::pictures()
{
    QFETCH(QImage, picture);
    QFETCH(QStringList, expected);
    QCOMPARE(found(scanImage(picture)), expected);
}

// ZXing 1.4 aborts the process (an assertion in Debian's build) when it compares two results of
// a linear code with the same content, as it does when reading several codes at once: the same
// label twice, or one large label found again in the downscaled copy of the picture.
void TestImageScan::repeatedLinearCodes_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QStringList>("expected");

    const QString ean = QStringLiteral("4006381333931");
    QTest::newRow("one large Code 128")
        << codePicture(Code128).scaled(QSize(2400, 800)) << QStringList {one(Format::Code128)};
    QTest::newRow("one large Code 128, skewed")
        << codePicture(Code128).scaled(QSize(2400, 800)).transformed(QTransform().rotate(4))
        << QStringList {one(Format::Code128)};
    QTest::newRow("one large Code 128, skewed more")
        << codePicture(Code128).scaled(QSize(2400, 800)).transformed(QTransform().rotate(10))
        << QStringList {one(Format::Code128)};
    QTest::newRow("one large EAN-13 turned 90")
        << VideoFrames::code(EAN13, ean, 8).transformed(QTransform().rotate(90))
        << QStringList {one(Format::EAN13, ean)};
    QTest::newRow("Code 128 twice side by side")
        << copiesOf(VideoFrames::code(Code128, Text), 2, Qt::Horizontal)
        << QStringList {one(Format::Code128), one(Format::Code128)};
    QTest::newRow("EAN-13 three times side by side")
        << copiesOf(VideoFrames::code(EAN13, ean), 3, Qt::Horizontal)
        << QStringList(QVector<QString>(3, one(Format::EAN13, ean)).toList());
    QTest::newRow("Code 39 twice, one above the other")
        << copiesOf(VideoFrames::code(Code39, Text), 2, Qt::Vertical)
        << QStringList(QVector<QString>(2, one(Format::Code39)).toList());
    QTest::newRow("Code 93 twice side by side, turned 90")
        << copiesOf(VideoFrames::code(Code93, Text), 2, Qt::Horizontal)
               .transformed(QTransform().rotate(90))
        << QStringList(QVector<QString>(2, one(Format::Code93)).toList());

    // Matrix codes are read together, linear ones after them.
    QImage mixed = copiesOf(VideoFrames::code(Code128, Text), 2, Qt::Vertical, 200);
    QPainter(&mixed).drawImage(40, 120, VideoFrames::code(QRCode, Text));
    QTest::newRow("a QR Code between two Code 128")
        << mixed << QStringList {one(Format::Code128), one(Format::Code128), one(Format::QRCode)};
}

void TestImageScan::repeatedLinearCodes()
{
    QFETCH(QImage, picture);
    QFETCH(QStringList, expected);
    const QVector<ScanResult> results = scanImage(picture);
    QCOMPARE(found(results), expected);
    // Each where it stands: no two rectangles overlap.
    for (int i = 0; i < results.size(); ++i) {
        for (int j = i + 1; j < results.size(); ++j) {
            QVERIFY(!results[i].boundingRect().intersects(results[j].boundingRect()));
        }
    }
    QCOMPARE(scanImage(picture, {}, ImageScanOption::FirstOnly).size(), 1);
}

void TestImageScan::formatsAndFirst()
{
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.drawImage(40, 40, VideoFrames::code(QRCode, QStringLiteral("FIRST CODE")));
        painter.drawImage(40, 340, VideoFrames::code(Code128, QStringLiteral("THIRD CODE")));
    }
    QCOMPARE(found(scanImage(picture, Format::Code128)),
             QStringList {one(Format::Code128, QStringLiteral("THIRD CODE"))});
    QCOMPARE(found(scanImage(picture, Format::EAN13 | Format::Aztec)), QStringList());
    const QVector<ScanResult> first = scanImage(picture, {}, ImageScanOption::FirstOnly);
    QCOMPARE(first.size(), 1);
    QVERIFY(first.first().text() == QStringLiteral("FIRST CODE")
            || first.first().text() == QStringLiteral("THIRD CODE"));
    QCOMPARE(scanImage(picture, {}, ImageScanOption::NoOption).size(), 2);
}

// Bytes that are no text come back as bytes, exactly.
void TestImageScan::binaryContent()
{
    const QByteArray bytes("\x00\x01\x80\xff\xfe binary", 12);
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(QRCode));
    barcode->setData(bytes);
    const QImage code = barcode->toImage(barcode->trueMinimumSize() * 3);
    const QVector<ScanResult> results = scanImage(VideoFrames::picture({200, 200}, code, {20, 20}));
    QCOMPARE(results.size(), 1);
    QVERIFY(results.first().hasBinaryData());
    QCOMPARE(results.first().binaryData(), bytes);
}

// The rectangle is in image pixels: around the drawn code, inside the picture.
void TestImageScan::boundingRect()
{
    const QImage code = VideoFrames::code(QRCode, Text);
    const QPoint at(70, 50);
    const QVector<ScanResult> results = scanImage(VideoFrames::picture({400, 300}, code, at));
    QCOMPARE(results.size(), 1);
    const QRect rect = results.first().boundingRect();
    QVERIFY2(QRect(at, code.size()).contains(rect),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(rect.x())
                            .arg(rect.y())
                            .arg(rect.width())
                            .arg(rect.height())));
    // Within the quiet zone of four 3-pixel modules, at most one module off.
    QVERIFY(rect.width() >= code.width() - 2 * 15);

    // A linear code's rectangle covers its bars, as far as they reach.
    const QImage bars = VideoFrames::code(Code128, Text);
    const QVector<ScanResult> linear =
        scanImage(VideoFrames::picture(bars.size() + QSize(80, 80), bars, at / 2));
    QCOMPARE(linear.size(), 1);
    const QRect barsRect = linear.first().boundingRect();
    QVERIFY(QRect(at / 2, bars.size()).contains(barsRect));
    QCOMPARE(barsRect.height(), bars.height());
}

// ZXing reaches a view's pixels at int offsets: a view whose last byte lies beyond an int's reach
// is refused, however many bytes are there. Nothing is read: the bytes are only claimed.
void TestImageScan::viewBound_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pixelStride"); // the view's format: Lum for 1, XRGB for 4
    QTest::addColumn<int>("rowStride");
    QTest::addColumn<bool>("accepted");
    // A JPEG declaring 65000 x 65000 pixels, as Qt decodes it (RGB32) and in grey.
    QTest::newRow("JPEG 65000x65000 RGB32") << 65000 << 65000 << 4 << 65000 * 4 << false;
    QTest::newRow("JPEG 65000x65000 grey") << 65000 << 65000 << 1 << 65000 << false;
    // A grey PNG of 65535 x 32769: Qt pads its lines to 65536 bytes; packed it fails as well.
    QTest::newRow("grey PNG 65535x32769") << 65535 << 32769 << 1 << 65536 << false;
    QTest::newRow("grey 65535x32769 packed") << 65535 << 32769 << 1 << 65535 << false;
    // RGB32 of more than 2^31 bytes.
    QTest::newRow("RGB32 23200x23200") << 23200 << 23200 << 4 << 23200 * 4 << false;
    // The largest that fit: the last byte at offset INT_MAX - 65536 and INT_MAX.
    QTest::newRow("grey 65535x32768") << 65535 << 32768 << 1 << 65536 << true;
    QTest::newRow("last byte at INT_MAX") << 1 << 2 << 1 << INT_MAX << true;
    QTest::newRow("last byte past INT_MAX") << 2 << 2 << 1 << INT_MAX << false;
    QTest::newRow("RGB32 23170x23170") << 23170 << 23170 << 4 << 23170 * 4 << true;
}

void TestImageScan::viewBound()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pixelStride);
    QFETCH(int, rowStride);
    QFETCH(bool, accepted);
    const ZXing::ImageFormat format =
        pixelStride == 1 ? ZXing::ImageFormat::Lum : ZXingCompat::ImageFormat::XRGB;
    // Every byte the view could read is claimed to be there.
    const qsizetype size = qsizetype(rowStride) * height;
    static const uchar byte = 0;
    const std::optional<ZXing::ImageView> view =
        ZXingReader::imageView(&byte, size, width, height, format, rowStride, pixelStride);
    QCOMPARE(view.has_value(), accepted);
    // The same through a pixel layout, as the worker and scanImage() ask.
    const ZXingReader::PixelLayout layout {0, format, pixelStride};
    QCOMPARE(ZXingReader::imageView(&byte, size, width, height, layout, rowStride).has_value(),
             accepted);
    if (view) {
        QCOMPARE(view->width(), width);
        QCOMPARE(view->rowStride(), rowStride);
    }
}

// Images beyond scanImage()'s bound, over zero pages that cost no memory, with a QR Code drawn in
// a part of them: read from a copy scaled down, the rectangle in the image's own pixels.
void TestImageScan::largeImages_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("scale"); // of the code's modules
    // Transparent where nothing is drawn: read as white.
    QTest::newRow("ARGB32 12000x6000, over the pixel bound")
        << QImage::Format_ARGB32 << QSize(12000, 6000) << 6;
    QTest::newRow("grey 70000x300, over the edge bound")
        << QImage::Format_Grayscale8 << QSize(70000, 300) << 6;
    QTest::newRow("RGB32 23200x23200, over 2^31 bytes")
        << QImage::Format_RGB32 << QSize(23200, 23200) << 8;
}

void TestImageScan::largeImages()
{
#if defined(__SANITIZE_THREAD__)
    // Its shadow of every byte read would take gigabytes; the plain and ASan builds run these.
    QSKIP("ThreadSanitizer shadows the zero pages it reads");
#endif
    QFETCH(QImage::Format, format);
    QFETCH(QSize, size);
    QFETCH(int, scale);
    const int bytesPerLine =
        (size.width() * QImage::toPixelFormat(format).bitsPerPixel() / 8 + 3) / 4 * 4;
    const ZeroPages pages(size_t(bytesPerLine) * size_t(size.height()));
    QVERIFY(pages.data());
    const QImage code = VideoFrames::code(QRCode, Text, scale);
    // On white, away from the image's origin.
    const QRect area(QPoint(size.width() / 3, size.height() / 2 - code.height() / 2 - 40),
                     code.size() + QSize(80, 80));
    {
        QImage part(pages.data() + qsizetype(area.top()) * bytesPerLine
                        + qsizetype(area.left()) * QImage::toPixelFormat(format).bitsPerPixel() / 8,
                    area.width(), area.height(), bytesPerLine, format);
        part.fill(Qt::white);
        QPainter(&part).drawImage(40, 40, code);
    }
    const QImage image(static_cast<const uchar *>(pages.data()), size.width(), size.height(),
                       bytesPerLine, format);
    QVERIFY(!image.isNull());
    QElapsedTimer timer;
    timer.start();
    const QVector<ScanResult> results = scanImage(image, Format::QRCode);
    qInfo("%lld ms", timer.elapsed());
    QCOMPARE(found(results), QStringList {one(Format::QRCode)});
    const QRect rect = results.first().boundingRect();
    QVERIFY2(area.contains(rect),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(rect.x())
                            .arg(rect.y())
                            .arg(rect.width())
                            .arg(rect.height())));
    QVERIFY(rect.width() >= code.width() / 2);
}

// At most one result with FirstOnly, also where ZXing 1.4 returns several symbols of one read
// (PDF417); without it, every code.
void TestImageScan::firstOnlyOfMany_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("formats");
    QTest::newRow("PDF417") << int(PDF417) << int(Format::PDF417);
    QTest::newRow("PDF417, every format") << int(PDF417) << 0;
    QTest::newRow("QR Code") << int(QRCode) << int(Format::QRCode);
    QTest::newRow("QR Code, every format") << int(QRCode) << 0;
}

void TestImageScan::firstOnlyOfMany()
{
    QFETCH(int, type);
    QFETCH(int, formats);
    QImage picture(1400, 1000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QStringList all;
    {
        QPainter painter(&picture);
        for (int i = 0; i < 4; ++i) {
            const QString text = QStringLiteral("PART %1 OF FOUR").arg(i + 1);
            const QImage code = VideoFrames::code(type, text);
            painter.drawImage(40 + (i % 2) * 700, 40 + (i / 2) * 500, code);
            all.append(one(type == PDF417 ? Format::PDF417 : Format::QRCode, text));
        }
    }
    all.sort();
    const Format::BarcodeFormats set {Format::BarcodeFormat(formats)};
    QCOMPARE(found(scanImage(picture, set)), all);
    const QVector<ScanResult> first = scanImage(picture, set, ImageScanOption::FirstOnly);
    QCOMPARE(first.size(), 1);
    QVERIFY(all.contains(found(first).first()));
}

// Text content is a string; every other content the bytes, with ZXing's own text as the decoded
// text where it decoded one from a character set, and none for plain binary content.
void TestImageScan::decodedText_data()
{
    QTest::addColumn<QImage>("code");
    QTest::addColumn<bool>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("decoded");
    const QByteArray shiftJis("\x93\xfa\x96\x7b\x8c\xea"); // 日本語
    const QString japanese = QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
    // ZXing guesses Shift_JIS for the bytes alone: text.
    QTest::newRow("Shift_JIS bytes")
        << VideoFrames::qrSegments({{QR_MODE_8, shiftJis}}) << true << shiftJis << japanese;
    QTest::newRow("Shift_JIS in Kanji mode")
        << VideoFrames::qrSegments({{QR_MODE_KANJI, shiftJis}}) << true << shiftJis << japanese;
    // Kanji mode and bytes that are no text beside it: ZXing's content type Mixed.
    const QByteArray tail("a\x00", 2);
    QTest::newRow("Kanji mode and binary bytes")
        << VideoFrames::qrSegments({{QR_MODE_KANJI, shiftJis}, {QR_MODE_8, tail}}) << false
        << shiftJis + tail << japanese + QStringLiteral("a") + QChar(0);
    const QByteArray binary("\x00\x01\x80\xff\xfe", 5);
    QTest::newRow("binary") << VideoFrames::qrSegments({{QR_MODE_8, binary}}) << false << binary
                            << QString();
    QTest::newRow("GS1-128") << gs1Code128(L"0112345678901231") << false
                             << QByteArray("0112345678901231")
                             << QStringLiteral("0112345678901231");
}

void TestImageScan::decodedText()
{
    QFETCH(QImage, code);
    QFETCH(bool, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, decoded);
    QVERIFY(!code.isNull());
    const QVector<ScanResult> results =
        scanImage(VideoFrames::picture(code.size() + QSize(40, 40), code, {20, 20}));
    QCOMPARE(results.size(), 1);
    const ScanResult &result = results.first();
    QCOMPARE(result.hasText(), text);
    QCOMPARE(result.hasBinaryData(), !text);
    if (text) {
        QCOMPARE(result.text(), decoded);
    } else {
        QCOMPARE(result.binaryData(), bytes);
    }
    QCOMPARE(result.decodedText(), decoded);
    QCOMPARE(result.decodedText().isEmpty(), decoded.isEmpty());
    QCOMPARE(result.reader(), QStringLiteral("ZXing"));
}

// Code 39 in full-ASCII mode, and EAN add-ons ignored, read or required.
void TestImageScan::readerOptions_data()
{
    QTest::addColumn<QImage>("code");
    QTest::addColumn<int>("options");
    QTest::addColumn<QStringList>("expected");
    const QImage code39 = VideoFrames::code(Code39, QStringLiteral("+H+E+L+L+O"));
    QTest::newRow("Code 39") << code39 << 0
                             << QStringList {one(Format::Code39, QStringLiteral("+H+E+L+L+O"))};
    QTest::newRow("Code 39 extended") << code39 << int(ImageScanOption::Code39Extended)
                                      << QStringList {one(Format::Code39, QStringLiteral("hello"))};

    const QString digits = QStringLiteral("4006381333931");
    const QImage plain = VideoFrames::code(EAN13, digits);
    const QImage two = VideoFrames::eanWithAddOn(digits, QStringLiteral("12"));
    const QImage five = VideoFrames::eanWithAddOn(digits, QStringLiteral("52495"));
    const int read = int(ImageScanOption::EanAddOnRead);
    const int require = int(ImageScanOption::EanAddOnRequire);
    const QStringList main {one(Format::EAN13, digits)};
    QTest::newRow("2-digit add-on ignored") << two << 0 << main;
    QTest::newRow("5-digit add-on ignored") << five << 0 << main;
    QTest::newRow("2-digit add-on read")
        << two << read << QStringList {one(Format::EAN13, digits + QStringLiteral(" 12"))};
    QTest::newRow("5-digit add-on read")
        << five << read << QStringList {one(Format::EAN13, digits + QStringLiteral(" 52495"))};
    QTest::newRow("no add-on read") << plain << read << main;
    QTest::newRow("5-digit add-on required")
        << five << require << QStringList {one(Format::EAN13, digits + QStringLiteral(" 52495"))};
    QTest::newRow("no add-on required") << plain << require << QStringList();
    QTest::newRow("2-digit add-on, read and required")
        << two << (read | require)
        << QStringList {one(Format::EAN13, digits + QStringLiteral(" 12"))};
}

void TestImageScan::readerOptions()
{
    QFETCH(QImage, code);
    QFETCH(int, options);
    QFETCH(QStringList, expected);
    const QImage picture = VideoFrames::picture(code.size() + QSize(80, 80), code, {40, 40});
    QCOMPARE(found(scanImage(picture, {}, ImageScanOptions(options))), expected);
    QCOMPARE(found(scanImage(picture, {}, ImageScanOptions(options) | ImageScanOption::FirstOnly)),
             expected);
}

// Several threads at once, on one shared image and on images of their own, each getting what a
// scan on this thread gets.
void TestImageScan::threads()
{
    const QImage shared = codePicture(QRCode);
    const QImage pictures[] = {codePicture(DataMatrix), codePicture(Aztec), codePicture(Code93),
                               codePicture(PDF417)};
    std::vector<QStringList> expected;
    for (const QImage &picture : pictures) {
        expected.push_back(found(scanImage(picture)));
    }
    const QStringList expectedShared = found(scanImage(shared));
    QCOMPARE(expectedShared, QStringList {one(Format::QRCode)});

    enum { Threads = 4, Rounds = 3 };
    std::vector<QStringList> ownResults(Threads * Rounds), sharedResults(Threads * Rounds);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round) {
                sharedResults[t * Rounds + round] = found(scanImage(shared));
                ownResults[t * Rounds + round] = found(scanImage(pictures[t]));
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (int t = 0; t < Threads; ++t) {
        for (int round = 0; round < Rounds; ++round) {
            QCOMPARE(sharedResults[t * Rounds + round], expectedShared);
            QCOMPARE(ownResults[t * Rounds + round], expected[t]);
        }
    }
}

QTEST_MAIN(TestImageScan)

#include "tst_imagescan.moc"
