// scanImage() on pictures that look like photographs of labels (turned, seen at an angle, bent,
// blurred, noisy, unevenly lit): every code in the picture found exactly once, and where it is;
// also two different codes side by side and the same label twice (two results).
#include "codepictures.h"
#include "photolike.h"
#include "testutil.h"
#include "zxingcompat_p.h"

#include <imagescan.h>
#include <zolvar.h>

#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

struct Label
{
    BarcodeType type;
    Format::BarcodeFormat format;
    QString text;
};

const Label EanA {BarcodeType::EAN13, Format::EAN13, QStringLiteral("5901234123457")};
const Label EanB {BarcodeType::EAN13, Format::EAN13, QStringLiteral("4006381333931")};
const Label Code128Label {BarcodeType::Code128, Format::Code128, QStringLiteral("ZV-128")};
const Label Code39Label {BarcodeType::Code39, Format::Code39, QStringLiteral("ZV39")};
const Label Code93Label {BarcodeType::Code93, Format::Code93, QStringLiteral("ZV 93")};
const Label QrLabel {BarcodeType::QRCode, Format::QRCode, QStringLiteral("Photo QR code")};
const Label MatrixLabel {BarcodeType::DataMatrix, Format::DataMatrix,
                         QStringLiteral("Photo Matrix")};

QString name(const Label &label)
{
    return QStringLiteral("%1 %2").arg(int(label.format)).arg(label.text);
}

// The looks of the table: each alone at the strength of the photos, then all of them together.
struct NamedLook
{
    const char *name;
    PhotoLike::Look look;
};

QVector<NamedLook> looks()
{
    const QColor white = Qt::white;
    const QColor brown(90, 70, 50);
    const QColor offWhite(200, 200, 190);
    // clang-format off
    // name, then rotation, perspective, blur, noise, uneven light, curve, contrast, ground,
    // quiet zone and seed
    return {
        {"flat",                       {0,   0,    0,   0,  0,   0,   1,    white,    true,  1}},
        {"rotated 15",                 {15,  0,    0,   0,  0,   0,   1,    white,    true,  1}},
        {"rotated -15 in perspective", {-15, 0.25, 0,   0,  0,   0,   1,    white,    true,  1}},
        {"perspective, blurred",       {0,   0.25, 1.2, 0,  0,   0,   1,    white,    true,  1}},
        {"noisy",                      {0,   0,    0,   12, 0,   0,   1,    white,    true,  7}},
        {"uneven light on brown",      {0,   0,    0,   0,  0.7, 0,   1,    brown,    true,  1}},
        {"curved glossy bag",          {0,   0.15, 1,   0,  0.6, 0.6, 1,    white,    true,  1}},
        // Bars bowing on a curved label, turned and seen at an angle: bands compared with the
        // line read alone end where the bars bend, and the rest was reported as a second label.
        {"curved, turned 6",           {6,   0.25, 1.2, 4,  0.5, 0.5, 1,    white,    true,  8}},
        {"bent further, turned 6",     {6,   0.1,  1.2, 4,  0.5, 0.8, 1,    white,    true,  18}},
        {"grey",                       {0,   0,    0,   0,  0,   0,   0.45, white,    true,  1}},
        {"quiet zone cut off",         {0,   0,    0.8, 0,  0,   0,   1,    offWhite, false, 1}},
        {"everything",                 {8,   0.2,  1,   6,  0.5, 0.4, 1,    white,    true,  3}},
    };
    // clang-format on
}

QVector<ScanResult> scanned(const QVector<Label> &labels, const PhotoLike::Look &look,
                            const QSize &size, QVector<QRect> *areas, QImage *picture)
{
    QVector<QImage> codes;
    for (const Label &label : labels) {
        codes.append(VideoFrames::code(int(label.type), label.text, 1));
    }
    *picture = PhotoLike::render(codes, look, size, areas);
    return scanImage(*picture);
}

} // namespace

Q_DECLARE_METATYPE(PhotoLike::Look)
Q_DECLARE_METATYPE(Label)
Q_DECLARE_METATYPE(QVector<Label>)

class TestPhotoScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void renders();
    void photos_data();
    void photos();
    void lightOnDark_data();
    void lightOnDark();
};

// The renders themselves: where the codes end up, the seed, and sizes that give no picture.
void TestPhotoScan::renders()
{
    const QVector<QImage> two = {VideoFrames::code(int(EanA.type), EanA.text, 1),
                                 VideoFrames::code(int(QrLabel.type), QrLabel.text, 1)};
    for (const NamedLook &look : looks()) {
        QVector<QRect> areas;
        const QImage picture = PhotoLike::render(two, look.look, QSize(800, 450), &areas);
        QCOMPARE(picture.size(), QSize(800, 450));
        QCOMPARE(areas.size(), 2);
        for (const QRect &area : areas) {
            QVERIFY2(!area.isEmpty() && picture.rect().contains(area), look.name);
        }
        // Side by side: the first on the left, apart from the second.
        QVERIFY2(!areas[0].intersects(areas[1]), look.name);
        QVERIFY2(areas[0].center().x() < areas[1].center().x(), look.name);
    }

    PhotoLike::Look noisy;
    noisy.noise = 8;
    const QImage once = PhotoLike::render(two, noisy);
    QCOMPARE(PhotoLike::render(two, noisy), once);
    noisy.seed = 2;
    QVERIFY(PhotoLike::render(two, noisy) != once);

    QVector<QRect> areas {QRect(1, 1, 1, 1)};
    QVERIFY(PhotoLike::render(two, {}, QSize(0, 480), &areas).isNull());
    QVERIFY(areas.isEmpty());
    QVERIFY(PhotoLike::render(two, {}, QSize(100000, 10)).isNull());
    // No code: the ground alone, and no area.
    PhotoLike::Look brown;
    brown.ground = QColor(90, 70, 50);
    const QImage ground = PhotoLike::render({}, brown, QSize(64, 48), &areas);
    QVERIFY(areas.isEmpty());
    QCOMPARE(ground.size(), QSize(64, 48));
    QVERIFY(qAbs(qRed(ground.pixel(32, 24)) - (16 + 90 * 86 / 100)) <= 1);
}

void TestPhotoScan::photos_data()
{
    QTest::addColumn<QVector<Label>>("labels");
    QTest::addColumn<PhotoLike::Look>("look");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("missed");

    const QVector<QVector<Label>> sets = {
        {EanA},
        {Code128Label},
        {Code39Label},
        {Code93Label},
        {QrLabel},
        {MatrixLabel},
        // Two different codes side by side.
        {EanA, Code128Label},
        {Code39Label, Code93Label},
        {Code128Label, QrLabel},
        {MatrixLabel, EanB},
        {EanA, EanB},
        // The same label twice: two results.
        {EanA, EanA},
        {Code128Label, Code128Label},
        {Code39Label, Code39Label},
    };
    for (const NamedLook &look : looks()) {
        for (const QVector<Label> &set : sets) {
            QStringList names;
            for (const Label &label : set) {
                names.append(label.text);
            }
            // Two labels in a wider picture, as a camera would be held farther off.
            const QSize size = set.size() == 1 ? QSize(640, 480) : QSize(1280, 720);
            // Where ZXing 1.4's reader is the limit, not the scan: which label it misses, and why
            // (bare ReadBarcodes, for that symbology alone, finds nothing in the picture or
            // either half of it). ZXing 2 reads it.
            int missed = -1;
            QString why;
            if (ZXING_VERSION_MAJOR < 2 && qstrcmp(look.name, "curved, turned 6") == 0
                && set.size() == 2 && set[0].type == BarcodeType::DataMatrix) {
                missed = 0;
                why = QStringLiteral("Data Matrix on the nearer label bent and turned");
            }
            QTest::addRow(
                "%s: %s%s", look.name, qPrintable(names.join(QLatin1String(" + "))),
                why.isEmpty() ? "" : qPrintable(QStringLiteral(" (ZXing misses one: %1)").arg(why)))
                << set << look.look << size << missed;
        }
    }
}

void TestPhotoScan::photos()
{
    QFETCH(QVector<Label>, labels);
    QFETCH(PhotoLike::Look, look);
    QFETCH(QSize, size);
    QFETCH(int, missed);

    QVector<QRect> areas;
    QImage picture;
    const QVector<ScanResult> results = scanned(labels, look, size, &areas, &picture);
    QStringList expected, found;
    for (int i = 0; i < labels.size(); ++i) {
        if (i != missed) {
            expected.append(name(labels[i]));
        }
    }
    for (const ScanResult &result : results) {
        found.append(QStringLiteral("%1 %2").arg(int(result.format())).arg(result.text()));
    }
    expected.sort();
    found.sort();
    if (found != expected) {
        // For a person to look at.
        QString file = QString::fromUtf8(QTest::currentDataTag());
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        picture.save(TestUtil::picturePath(QStringLiteral("photoscan-%1.png").arg(file)));
    }
    QCOMPARE(found, expected);
    // Each result where one of its codes is, and each code reported once.
    QVector<bool> taken(areas.size());
    for (const ScanResult &result : results) {
        int at = -1;
        for (int i = 0; i < labels.size(); ++i) {
            if (!taken[i] && labels[i].text == result.text()
                && areas[i].intersects(result.boundingRect())) {
                at = i;
                break;
            }
        }
        QVERIFY2(at >= 0,
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 lies on no label of its own")
                                .arg(result.text())
                                .arg(result.boundingRect().x())
                                .arg(result.boundingRect().y())
                                .arg(result.boundingRect().width())
                                .arg(result.boundingRect().height())));
        taken[at] = true;
    }
}

// Light codes printed on dark labels, found by the retry on the picture inverted, which goes
// without ZXing's slower tries: photos of them are still read.
void TestPhotoScan::lightOnDark_data()
{
    QTest::addColumn<Label>("label");
    QTest::addColumn<PhotoLike::Look>("look");
    // Where ZXing 1.4's reader is the limit: why. It misses this one with its slower tries too;
    // ZXing 2 reads it, and so does libdmtx, asked where Data Matrix is named (tst_readerfixes).
    QTest::addColumn<QString>("readerMisses");
    const QVector<NamedLook> all = looks();
    for (const Label &label : {EanA, Code128Label, Code39Label, QrLabel, MatrixLabel}) {
        for (const NamedLook &look : all) {
            // Only the looks of a label held still in fair light.
            if (look.look.curve == 0 && look.look.contrast == 1 && look.look.quietZone) {
                PhotoLike::Look dark = look.look;
                dark.ground = QColor(200, 200, 200);
                const bool noisyMatrix = ZXING_VERSION_MAJOR < 2
                    && label.type == BarcodeType::DataMatrix && look.look.noise > 10;
                QTest::addRow("%s: %s", look.name, qPrintable(label.text))
                    << label << dark
                    << (noisyMatrix ? QStringLiteral("a noisy light Data Matrix on a dark label")
                                    : QString());
            }
        }
    }
}

void TestPhotoScan::lightOnDark()
{
    QFETCH(Label, label);
    QFETCH(PhotoLike::Look, look);
    QFETCH(QString, readerMisses);
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(label.type));
    barcode->setData(label.text);
    barcode->setForegroundColor(Qt::white);
    barcode->setBackgroundColor(QColor(30, 30, 60));
    const QImage code = barcode->toImage(barcode->trueMinimumSize());
    const QImage picture = PhotoLike::render({code}, look);
    QStringList found;
    for (const ScanResult &result : scanImage(picture)) {
        found.append(QStringLiteral("%1 %2").arg(int(result.format())).arg(result.text()));
    }
    if (!readerMisses.isEmpty()) {
        QEXPECT_FAIL("", qPrintable(readerMisses), Abort);
    }
    QCOMPARE(found, QStringList {name(label)});
}

QTEST_GUILESS_MAIN(TestPhotoScan)
#include "tst_photoscan.moc"
