// Where the readers go beyond bare ZXing 1.4: a Data Matrix away from the middle of the picture
// read by libdmtx (scanImage() and the video worker), each code once, its content as ZXing's
// would be.
#include "photolike.h"
#include "testframes.h"
#include "testutil.h"
#include "zxingcompat_p.h"

#include <barcodeoptions.h>
#include <dmtxreader_p.h>
#include <imagescan.h>
#include <videoscannerworker_p.h>
#include <zolvar.h>
#include <zxingreader_p.h>

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <ZXing/ReadBarcode.h>

#include <memory>

using namespace Zolvar;

Q_DECLARE_METATYPE(PhotoLike::Look)

namespace {

// A code of the library, each module @p scale pixels, linear codes 40 modules tall.
QImage code(BarcodeType type, const QVariant &data, int scale)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    if (data.userType() == QMetaType::QByteArray) {
        barcode->setData(data.toByteArray());
    } else {
        barcode->setData(data.toString());
    }
    const QSizeF modules = barcode->trueMinimumSize();
    const bool linear = type == BarcodeType::Code128 || type == BarcodeType::EAN13;
    return barcode->toImage(
        QSize(int(modules.width()) * scale, linear ? 40 * scale : int(modules.height()) * scale));
}

const QString SheetMatrix = QStringLiteral("Sheet Matrix");

// A white sheet of four codes, the Data Matrix (holding @p data) centred at @p at, given as
// fractions of the sheet; where it stands in @p area.
QImage sheet(QPointF at, QRect *area, const QVariant &data = SheetMatrix)
{
    QImage page(1200, 900, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const auto put = [&](const QImage &image, QPointF centre) {
        const QRect rect(QPoint(int(centre.x() * page.width()) - image.width() / 2,
                                int(centre.y() * page.height()) - image.height() / 2),
                         image.size());
        painter.drawImage(rect, image);
        return rect;
    };
    put(code(BarcodeType::QRCode, QStringLiteral("Sheet QR"), 4), {0.35, 0.35});
    put(code(BarcodeType::Aztec, QStringLiteral("Sheet Aztec"), 4), {0.65, 0.35});
    put(code(BarcodeType::Code128, QStringLiteral("SHEET-128"), 2), {0.5, 0.68});
    *area = put(code(BarcodeType::DataMatrix, data, 4), at);
    return page;
}

QVector<ScanResult> ofFormat(const QVector<ScanResult> &results, Format::BarcodeFormat format)
{
    QVector<ScanResult> found;
    std::copy_if(results.cbegin(), results.cend(), std::back_inserter(found),
                 [format](const ScanResult &result) { return result.format() == format; });
    return found;
}

// The contents that zbar reports in @p picture, as zbarimg reads the picture's file.
QStringList zbarReads(const QImage &picture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    if (!dir.isValid() || !picture.save(file)) {
        return {};
    }
    const TestUtil::ProgramRun run = TestUtil::runProgram(
        TestUtil::zbarimg(), {QStringLiteral("-q"), QStringLiteral("--raw"), file});
    return QString::fromLatin1(run.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Printable ASCII of @p length, the same for a seed on every run.
QString printableText(quint32 seed, int length)
{
    QString text;
    for (int i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += QChar(' ' + int((seed >> 16) % 90));
    }
    return text;
}

} // namespace

class TestReaderFixes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dataMatrixAnywhere_data();
    void dataMatrixAnywhere();
    void dataMatrixContent_data();
    void dataMatrixContent();
    void dataMatrixKeptOut();
    void dataMatrixWorker();
    void dataMatrixBounded_data();
    void dataMatrixBounded();
    void secondReaderTrust_data();
    void secondReaderTrust();
    void noFewerThanBare_data();
    void noFewerThanBare();
    void pdf417Once_data();
    void pdf417Once();
};

void TestReaderFixes::dataMatrixAnywhere_data()
{
    QTest::addColumn<QPointF>("at");
    // Corners, edges, between the other codes and the middle row, where ZXing 1.4's own detector
    // finds it (it starts from the middle of the picture).
    const QVector<QPointF> places = {{0.1, 0.1}, {0.5, 0.1},  {0.9, 0.1},  {0.1, 0.5}, {0.5, 0.5},
                                     {0.9, 0.5}, {0.1, 0.9},  {0.5, 0.9},  {0.9, 0.9}, {0.2, 0.7},
                                     {0.8, 0.7}, {0.3, 0.12}, {0.7, 0.88}, {0.15, 0.3}};
    for (const QPointF &at : places) {
        QTest::addRow("%.2f,%.2f", at.x(), at.y()) << at;
    }
}

// The sheet's Data Matrix found wherever it stands, once, where it is; the other codes as before.
void TestReaderFixes::dataMatrixAnywhere()
{
    QFETCH(QPointF, at);
    QRect area;
    const QImage page = sheet(at, &area);
    // libdmtx is asked with every reader, or where Data Matrix is named.
    const QVector<ScanResult> results = scanImage(page, {}, ImageScanOption::SecondReader);
    QCOMPARE(ofFormat(scanImage(page, Format::DataMatrix | Format::QRCode | Format::Code128),
                      Format::DataMatrix)
                 .size(),
             1);
    const QVector<ScanResult> matrices = ofFormat(results, Format::DataMatrix);
    QCOMPARE(matrices.size(), 1);
    QCOMPARE(matrices.first().text(), SheetMatrix);
    // The symbol without its quiet zone of two modules.
    const QRect symbol = area.adjusted(8, 8, -8, -8);
    QVERIFY2(area.contains(matrices.first().boundingRect()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(matrices.first().boundingRect().x())
                            .arg(matrices.first().boundingRect().y())
                            .arg(matrices.first().boundingRect().width())
                            .arg(matrices.first().boundingRect().height())));
    QVERIFY(matrices.first().boundingRect().adjusted(-3, -3, 3, 3).contains(symbol));
    QVERIFY(matrices.first().reader() == QLatin1String("ZXing")
            || matrices.first().reader() == QLatin1String("libdmtx"));
    QCOMPARE(ofFormat(results, Format::QRCode).size(), 1);
    QCOMPARE(ofFormat(results, Format::Code128).size(), 1);
    // Only the first code asked for: ZXing's, and libdmtx not asked.
    QCOMPARE(scanImage(page, {}, ImageScanOption::FirstOnly).size(), 1);
}

void TestReaderFixes::dataMatrixContent_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::newRow("ASCII") << QVariant(QStringLiteral("Zolvar 0123"));
    QTest::newRow("UTF-8") << QVariant(QStringLiteral("Grüße, Ζολβαρ"));
    QTest::newRow("Latin-1 bytes") << QVariant(QByteArray("caf\xe9 cr\xe8me"));
    QTest::newRow("control bytes") << QVariant(QByteArray("A\tB\x01\x02\x1b[0m", 10));
    QTest::newRow("line feeds") << QVariant(QStringLiteral("one\r\ntwo\n"));
}

// libdmtx's content is what ZXing makes of the same symbol: text as text, bytes as bytes.
void TestReaderFixes::dataMatrixContent()
{
    QFETCH(QVariant, data);
    QRect middle, corner;
    const QVector<ScanResult> zxing = ofFormat(
        scanImage(sheet({0.5, 0.5}, &middle, data), Format::DataMatrix), Format::DataMatrix);
    // libdmtx asked directly: ZXing 2 reads this one itself.
    const QImage grey = sheet({0.1, 0.9}, &corner, data).convertToFormat(QImage::Format_Grayscale8);
    const std::optional<ZXing::ImageView> view =
        ZXingReader::imageView(grey.constBits(), grey.sizeInBytes(), grey.width(), grey.height(),
                               ZXing::ImageFormat::Lum, grey.bytesPerLine(), 1);
    QVERIFY(view);
    const QVector<ScanResult> dmtx = DmtxReader::read(*view, {}, {}, grey.height(), false);
    QCOMPARE(zxing.size(), 1);
    QCOMPARE(dmtx.size(), 1);
    QCOMPARE(zxing.first().reader(), QStringLiteral("ZXing"));
    QCOMPARE(dmtx.first().reader(), QStringLiteral("libdmtx"));
    QCOMPARE(dmtx.first().hasText(), zxing.first().hasText());
    QCOMPARE(dmtx.first().hasBinaryData(), zxing.first().hasBinaryData());
    QCOMPARE(dmtx.first().text(), zxing.first().text());
    QCOMPARE(dmtx.first().binaryData(), zxing.first().binaryData());
}

// Formats without Data Matrix keep libdmtx out, and so does the default of every format without
// SecondReader; so do images where ZXing found one already.
void TestReaderFixes::dataMatrixKeptOut()
{
    QRect area;
    const QImage page = sheet({0.1, 0.1}, &area);
    for (const ScanResult &result : scanImage(page)) {
        QVERIFY(result.reader() != QLatin1String("libdmtx"));
    }
    const QVector<ScanResult> withoutMatrix = scanImage(page, Format::QRCode | Format::Code128);
    QCOMPARE(withoutMatrix.size(), 2);
    QVERIFY(ofFormat(withoutMatrix, Format::DataMatrix).isEmpty());
    const QVector<ScanResult> matrixOnly = scanImage(page, Format::DataMatrix);
    QCOMPARE(matrixOnly.size(), 1);
#if ZXING_VERSION_MAJOR < 2
    // ZXing 2 reads it itself.
    QCOMPARE(matrixOnly.first().reader(), QStringLiteral("libdmtx"));
#endif
    const QVector<ScanResult> inMiddle = scanImage(sheet({0.5, 0.5}, &area), Format::DataMatrix);
    QCOMPARE(inMiddle.size(), 1);
    QCOMPARE(inMiddle.first().reader(), QStringLiteral("ZXing"));
}

// In video, libdmtx reads an empty frame's Data Matrix on the first frame and every fourth after
// one without; once it has found one, every frame while the code stays.
void TestReaderFixes::dataMatrixWorker()
{
#if ZXING_VERSION_MAJOR >= 2
    QSKIP("ZXing 2 reads the frame's Data Matrix itself: the frames never reach libdmtx");
#endif
    QRect area;
    QImage page = sheet({0.1, 0.1}, &area);
    // Only the Data Matrix: ZXing finds nothing in the frame.
    page = page.copy(0, 0, 400, 300);
    const QVideoFrame frame = VideoFrames::Common::frame(page, VideoFrames::Common::RGB32);
    QVERIFY(frame.isValid());
    VideoScannerWorker worker;
    for (int i = 0; i < 4; ++i) {
        VideoScannerFrame scannerFrame(frame, false, {});
        const ScanResult result = worker.scanFrame(scannerFrame);
        QCOMPARE(result.text(), SheetMatrix);
        QCOMPARE(result.format(), Format::DataMatrix);
        QCOMPARE(result.reader(), QStringLiteral("libdmtx"));
        QVERIFY(area.contains(result.boundingRect()));
    }
    // Flipped frames give flipped rectangles.
    VideoScannerFrame flippedFrame(frame, true, {});
    const ScanResult flipped = worker.scanFrame(flippedFrame);
    QCOMPARE(flipped.text(), SheetMatrix);
    QVERIFY(QRect(area.x(), page.height() - 1 - area.bottom(), area.width(), area.height())
                .contains(flipped.boundingRect()));

    // After a frame without a code, the next three frames are not asked, the fourth is.
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QVideoFrame empty = VideoFrames::Common::frame(blank, VideoFrames::Common::RGB32);
    VideoScannerWorker scheduled;
    QVector<bool> found;
    for (int i = 0; i < 7; ++i) {
        VideoScannerFrame scannerFrame(i == 1 ? empty : frame, false, {});
        found.append(scheduled.scanFrame(scannerFrame).hasContent());
    }
    QCOMPARE(found, QVector<bool>({true, false, false, false, false, true, true}));

    VideoScannerWorker otherFormats;
    VideoScannerFrame qrOnly(frame, false, Format::QRCode);
    QVERIFY(!otherFormats.scanFrame(qrOnly).hasContent());
}

void TestReaderFixes::dataMatrixBounded_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("noise");
    QTest::newRow("noisy photo") << QSize(1920, 1080) << 20;
    QTest::newRow("large noisy photo, read scaled down") << QSize(4000, 3000) << 30;
    QTest::newRow("one row") << QSize(5000, 1) << 60;
    QTest::newRow("one column") << QSize(1, 5000) << 60;
    QTest::newRow("tiny") << QSize(3, 3) << 60;
    QTest::newRow("one pixel") << QSize(1, 1) << 60;
    QTest::newRow("two rows") << QSize(400, 2) << 60;
    QTest::newRow("nine by nine") << QSize(9, 9) << 60;
    QTest::newRow("ten by ten") << QSize(10, 10) << 60;
}

// Pictures without a Data Matrix that would keep libdmtx busy end with nothing found; a Data
// Matrix in a picture read scaled down is found where it is.
void TestReaderFixes::dataMatrixBounded()
{
    QFETCH(QSize, size);
    QFETCH(int, noise);
    QImage picture(size, QImage::Format_Grayscale8);
    quint32 state = 7;
    for (int y = 0; y < picture.height(); ++y) {
        uchar *line = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = uchar(128 + int(state >> 24) % (2 * noise + 1) - noise);
        }
    }
    QVERIFY(scanImage(picture, Format::DataMatrix).isEmpty());
    if (size.width() < 1000 || size.height() < 1000) {
        return;
    }
    // A large Data Matrix in a corner of the noise.
    const QImage matrix = code(BarcodeType::DataMatrix, SheetMatrix, 24);
    QPainter(&picture).drawImage(40, 40, matrix);
    const QVector<ScanResult> results = scanImage(picture, Format::DataMatrix);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().text(), SheetMatrix);
    QVERIFY(QRect(QPoint(40, 40), matrix.size())
                .adjusted(-4, -4, 4, 4)
                .contains(results.first().boundingRect()));
}

void TestReaderFixes::secondReaderTrust_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("expected");
    // zbar reads these without a quiet zone, bare ZXing does not.
    QTest::newRow("Code 128, one line")
        << int(BarcodeType::Code128) << QStringLiteral("ZV-128") << 1 << QStringLiteral("ZV-128");
    QTest::newRow("EAN-13, three lines")
        << int(BarcodeType::EAN13) << QStringLiteral("4006381333931") << 3
        << QStringLiteral("4006381333931");
    QTest::newRow("UPC-A, three lines") << int(BarcodeType::UPCA) << QStringLiteral("03600029145")
                                        << 3 << QStringLiteral("036000291452");
    QTest::newRow("UPC-E, six lines")
        << int(BarcodeType::UPCE) << QStringLiteral("0123456") << 6 << QStringLiteral("01234565");
    // zbar reports this, on as few lines as the left half of an EAN-13 read as a UPC-E shows:
    // it is left out.
    QTest::newRow("UPC-E, four lines")
        << int(BarcodeType::UPCE) << QStringLiteral("0123456") << 4 << QString();
}

// The second reader's EAN/UPC codes count only when zbar's reads of them agree more than twice
// (a UPC-E's more than four times; in these pictures a read a line): the codes it reads on as few
// lines as that are still reported, and a UPC-E that zbar reports on fewer is not. zbar could not
// be made to misread a drawn picture's digits here.
void TestReaderFixes::secondReaderTrust()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(QString, expected);
    const QImage bars = code(BarcodeType(type), text, 2);
    // The bars without their quiet zone, on a grey ground.
    int left = bars.width(), right = 0;
    for (int x = 0; x < bars.width(); ++x) {
        if (qGray(bars.pixel(x, bars.height() / 2)) < 128) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    QImage picture(right - left + 41, 40, QImage::Format_RGB32);
    picture.fill(QColor(150, 150, 150));
    QPainter(&picture).drawImage(QRect(20, 20, right - left + 1, rows), bars,
                                 QRect(left, bars.height() / 2, right - left + 1, 1));
    QVERIFY(scanImage(picture).isEmpty());
    const QVector<ScanResult> results = scanImage(picture, {}, ImageScanOption::SecondReader);
    if (expected.isEmpty()) {
        // zbar itself reports the code: the rule leaves it out.
        QVERIFY(!zbarReads(picture).isEmpty());
        QVERIFY(results.isEmpty());
        return;
    }
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().text(), expected);
    QCOMPARE(results.first().reader(), QStringLiteral("zbar"));
}

void TestReaderFixes::noFewerThanBare_data()
{
    QTest::addColumn<PhotoLike::Look>("look");
    // An EAN-13 beside a Code 128, light and a little blurred, unevenly lit: the EAN-13's
    // confirming read on a part of its rows, or its paint, moved ZXing's split of the rows.
    for (const double blur : {1.0, 1.4}) {
        for (const quint32 seed : {1u, 3u, 6u}) {
            PhotoLike::Look look;
            look.contrast = 0.9;
            look.blur = blur;
            look.noise = 3;
            look.unevenLight = 0.4;
            look.seed = seed;
            look.rotation = double(seed % 3) * 3 - 3;
            QTest::addRow("blur %.1f, seed %u", blur, seed) << look;
        }
    }
}

// scanImage() finds every code that a bare ZXing::ReadBarcodes() with the same hints finds.
void TestReaderFixes::noFewerThanBare()
{
    QFETCH(PhotoLike::Look, look);
    const QImage picture =
        PhotoLike::render({code(BarcodeType::EAN13, QStringLiteral("590123412345"), 1),
                           code(BarcodeType::Code128, QStringLiteral("ZV-128"), 1)},
                          look, QSize(800, 480))
            .convertToFormat(QImage::Format_RGB32);
    const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(),
                                ZXingCompat::ImageFormat::BGRX, picture.bytesPerLine());
    QStringList bare, ours;
    for (const ZXingCompat::Barcode &result :
         ZXing::ReadBarcodes(view, ZXingReader::decodeHints({}))) {
        bare << QString::fromStdString(result.text());
    }
    for (const ScanResult &result : scanImage(picture)) {
        ours << result.text();
    }
    QVERIFY(!bare.isEmpty());
    for (const QString &text : bare) {
        QVERIFY2(ours.contains(text), qPrintable(text));
    }
}

void TestReaderFixes::pdf417Once_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("scale");
    QTest::addColumn<PhotoLike::Look>("look");
    // Large pictures, read again in ZXing's downscaled copy. Upside down and a little blurred: the
    // second report's corners are no quadrilateral (two are one point).
    PhotoLike::Look upsideDown;
    upsideDown.rotation = 180;
    upsideDown.blur = 0.3;
    upsideDown.noise = 5;
    upsideDown.perspective = 0.06;
    upsideDown.seed = 211;
    QTest::newRow("upside down, corners that are no quadrilateral") << 12 << 8 << 4 << upsideDown;
    // Blurred, at an angle: the upper rows reported apart from the rest.
    PhotoLike::Look angle;
    angle.blur = 1.2;
    angle.noise = 5;
    angle.perspective = 0.24;
    angle.seed = 64;
    QTest::newRow("at an angle, in two parts") << 57 << 3 << 3 << angle;
}

// One PDF417, one result, where the whole symbol stands; ZXing 1.4's own read reports these
// twice.
void TestReaderFixes::pdf417Once()
{
    QFETCH(int, length);
    QFETCH(int, columns);
    QFETCH(int, scale);
    QFETCH(PhotoLike::Look, look);
    const QString text = printableText(777u + 31u * look.seed, length);
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType::PDF417));
    BarcodeOptions options;
    options.setColumns(columns);
    barcode->setOptions(options);
    barcode->setData(text);
    const QSizeF modules = barcode->trueMinimumSize();
    const QImage symbol =
        barcode->toImage(QSize(int(modules.width()) * scale, int(modules.height()) * scale));
    QVERIFY(!symbol.isNull());
    QVector<QRect> areas;
    const QImage picture = PhotoLike::render({symbol}, look, QSize(2000, 1500), &areas)
                               .convertToFormat(QImage::Format_RGB32);

    const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(),
                                ZXingCompat::ImageFormat::BGRX, picture.bytesPerLine());
    const ZXingCompat::Barcodes bare = ZXing::ReadBarcodes(view, ZXingReader::decodeHints({}));
#if ZXING_VERSION_MAJOR < 2
    QCOMPARE(bare.size(), size_t(2));
#endif
    for (const QVector<ScanResult> &results :
         {scanImage(picture), scanImage(picture, Format::PDF417),
          scanImage(picture, {}, ImageScanOption::SecondReader)}) {
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().format(), Format::PDF417);
        QCOMPARE(results.first().text(), text);
        // The reported rectangle covers most of the symbol both ways (the area has its quiet
        // zone too, and ZXing 2 leaves out a column or two), and not much more.
        const QRect reported = results.first().boundingRect();
        const QRect area = areas.first();
        const QRect common = reported.intersected(area);
        QVERIFY2(
            2 * common.width() >= area.width() && 2 * common.height() >= area.height(),
            qPrintable(QStringLiteral("%1 against %2").arg(rectText(reported), rectText(area))));
        QVERIFY(area.adjusted(-area.width() / 4, -area.height() / 4, area.width() / 4,
                              area.height() / 4)
                    .contains(reported));
    }
}

QTEST_MAIN(TestReaderFixes)

#include "tst_readerfixes.moc"
