// scanImage(): still images of codes drawn by the library, in every QImage format Qt has, turned,
// light on dark, several in one picture, restricted and stopped at the first; bad images; and
// several threads scanning at once (run under ThreadSanitizer).
#include "videoframes.h"

#include <imagescan.h>
#include <zolvar.h>

#include <QPainter>
#include <QTransform>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <thread>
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
