// zolvar's writer of two-colour PNG files and its writing of new files: what Qt reads back is
// the image given, in the smallest form (greyscale for black and white), smaller than Qt's own
// writer makes it; a new file appears whole or not at all, with no temporary file left.
#include "pngwriter_p.h"
#include "safewrite_p.h"

#include <zolvar.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

class TestPngWriter : public QObject
{
    Q_OBJECT

private slots:
    void readsBack_data();
    void readsBack();
    void smallerThanQts_data();
    void smallerThanQts();
    void refusesOtherImages();
    void newFiles();
};

namespace {

// A two-colour image of @p size with a pattern of runs and repeated rows, as barcodes have.
QImage pattern(const QSize &size, QRgb first, QRgb second, int seed)
{
    QImage image(size, QImage::Format_Mono);
    image.setColorTable({first, second});
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Rows repeat in fours, as at zolvar's 4 pixels a module; runs of columns change.
            image.setPixel(x, y, ((x / 4 + (y / 4) * seed) % 5) < 2 ? 1 : 0);
        }
    }
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(11811);
    return image;
}

QByteArray chunkTypes(const QByteArray &png)
{
    QByteArray types;
    for (int at = 8; at + 8 <= png.size();) {
        const quint32 length = (quint32(uchar(png.at(at))) << 24) | (uchar(png.at(at + 1)) << 16)
            | (uchar(png.at(at + 2)) << 8) | uchar(png.at(at + 3));
        types += png.mid(at + 4, 4) + ' ';
        at += 12 + int(length);
    }
    return types.trimmed();
}

} // namespace

void TestPngWriter::readsBack_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("second");
    QTest::addColumn<QByteArray>("chunks");
    const QByteArray grey = "IHDR pHYs IDAT IEND";
    const uint white = qRgb(255, 255, 255);
    const uint black = qRgb(0, 0, 0);
    QTest::newRow("white first") << QSize(148, 148) << white << black << grey;
    QTest::newRow("black first") << QSize(148, 148) << black << white << grey;
    // Widths that end inside a byte, and the least image.
    QTest::newRow("width 9") << QSize(9, 4) << white << black << grey;
    QTest::newRow("width 95") << QSize(95, 50) << white << black << grey;
    QTest::newRow("one pixel") << QSize(1, 1) << white << black << grey;
    QTest::newRow("colours") << QSize(40, 40) << uint(qRgb(0, 0, 139)) << uint(qRgb(255, 0, 0))
                             << QByteArray("IHDR PLTE pHYs IDAT IEND");
    QTest::newRow("translucent") << QSize(40, 12) << uint(qRgba(221, 238, 255, 64))
                                 << uint(qRgba(17, 34, 51, 128))
                                 << QByteArray("IHDR PLTE tRNS pHYs IDAT IEND");
    QTest::newRow("almost black") << QSize(40, 12) << white << uint(qRgb(0, 0, 1))
                                  << QByteArray("IHDR PLTE pHYs IDAT IEND");
}

void TestPngWriter::readsBack()
{
    QFETCH(QSize, size);
    QFETCH(uint, first);
    QFETCH(uint, second);
    QFETCH(QByteArray, chunks);
    const QImage image = pattern(size, first, second, 7);
    const QByteArray png = ZolvarTools::twoColourPng(image);
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(chunkTypes(png), chunks);
    QImage read;
    QVERIFY(read.loadFromData(png, "PNG"));
    QCOMPARE(read.size(), size);
    QCOMPARE(read.dotsPerMeterX(), image.dotsPerMeterX());
    QCOMPARE(read.dotsPerMeterY(), image.dotsPerMeterY());
    const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(read.convertToFormat(QImage::Format_ARGB32), expected);
}

void TestPngWriter::smallerThanQts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("scale");
    QTest::newRow("QR Code") << int(Zolvar::QRCode) << "https://example.org/item/000001" << 4;
    QTest::newRow("QR Code, 1 pixel") << int(Zolvar::QRCode) << "https://example.org/" << 1;
    QTest::newRow("Data Matrix") << int(Zolvar::DataMatrix) << "Zolvar 2027" << 4;
    QTest::newRow("Aztec") << int(Zolvar::Aztec) << "Zolvar 2027" << 3;
    QTest::newRow("Code 128") << int(Zolvar::Code128) << "ZOLVAR-0123456789" << 2;
    QTest::newRow("EAN-13") << int(Zolvar::EAN13) << "400638133393" << 4;
}

// The symbols zolvar writes come out smaller than from Qt's writer of the same image.
void TestPngWriter::smallerThanQts()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(int, scale);
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(
        Zolvar::createBarcode(Zolvar::BarcodeType(type)));
    barcode->setData(data);
    QSizeF size = barcode->trueMinimumSize() * scale;
    if (barcode->dimensions() == Zolvar::AbstractBarcode::OneDimension) {
        size.setHeight(50 * scale);
    }
    QImage image = barcode->toImage(size).convertToFormat(QImage::Format_Mono);
    QVERIFY(!image.isNull());
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const QByteArray png = ZolvarTools::twoColourPng(image);
    QImage read;
    QVERIFY(read.loadFromData(png, "PNG"));
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32),
             image.convertToFormat(QImage::Format_RGB32));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(QImageWriter(&buffer, "png").write(image));
    QVERIFY2(png.size() < buffer.size(),
             qPrintable(QStringLiteral("%1 bytes, Qt's %2").arg(png.size()).arg(buffer.size())));
}

void TestPngWriter::refusesOtherImages()
{
    QCOMPARE(ZolvarTools::twoColourPng(QImage()), QByteArray());
    QImage rgb(8, 8, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    QCOMPARE(ZolvarTools::twoColourPng(rgb), QByteArray());
    QImage mono(8, 8, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0)});
    QCOMPARE(ZolvarTools::twoColourPng(mono), QByteArray());
}

// A new file: written whole and renamed into place with the permissions of a new file, or, when
// the write fails, nothing at all; no temporary file stays beside it.
void TestPngWriter::newFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("new.png"));
    const QByteArray bytes = "0123456789";
    const auto writeBytes = [&bytes](QIODevice *device, QString *) {
        return (device->isOpen() || device->open(QIODevice::WriteOnly))
            && device->write(bytes) == bytes.size();
    };
    QString failure;
    QVERIFY2(ZolvarTools::writeSafely(path, writeBytes, &failure), qPrintable(failure));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), {QStringLiteral("new.png")});
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, 0666 & ~mask);

    // A write that fails leaves neither the file nor its temporary one.
    const QString failed = dir.filePath(QStringLiteral("failed.png"));
    QVERIFY(!ZolvarTools::writeSafely(
        failed,
        [](QIODevice *device, QString *why) {
            device->write("partial");
            *why = QStringLiteral("refused");
            return false;
        },
        &failure));
    QCOMPARE(failure, QStringLiteral("refused"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), {QStringLiteral("new.png")});

    // A directory that is not there: a reason, and nothing made.
    QVERIFY(!ZolvarTools::writeSafely(dir.filePath(QStringLiteral("none/new.png")), writeBytes,
                                      &failure));
    QVERIFY(!failure.isEmpty());
}

QTEST_GUILESS_MAIN(TestPngWriter)
#include "tst_pngwriter.moc"
