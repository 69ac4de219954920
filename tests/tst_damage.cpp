// Damaged symbols still read back: modules flipped inside the error-correction budget of QR
// Code, Data Matrix and Aztec, scattered over the data area by a fixed seed, across small and
// large symbols. The finder, timing and reference patterns are left whole: a reader needs them
// to find the grid, and error correction does not cover them.
#include "testutil.h"
#include "zolvar.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Zolvar;

namespace {

// A varied printable text, so that no encoder packs it tighter than a byte a character.
QByteArray text(int length)
{
    static const char words[] = "Zolvar draws barcodes; every module is a block of pixels! ";
    QByteArray data;
    for (int i = 0; i < length; ++i) {
        data += words[i % (sizeof(words) - 1)];
    }
    return data;
}

QByteArray digits(int count)
{
    QByteArray data;
    for (int i = 0; i < count; ++i) {
        data += char('0' + (i * 7) % 10);
    }
    return data;
}

// Whether module (x, y) of the natural image belongs to a pattern that must stay whole.
using Protected = std::function<bool(int x, int y, int width)>;

bool qrProtected(int x, int y, int width)
{
    const int quiet = 4;
    const int n = width - 2 * quiet;
    x -= quiet;
    y -= quiet;
    if (x < 0 || y < 0 || x >= n || y >= n) {
        return true;
    }
    const bool finder = (x < 9 && y < 9) || (x >= n - 8 && y < 9) || (x < 9 && y >= n - 8);
    const bool timing = x == 6 || y == 6;
    const bool version = n >= 45 && ((x < 6 && y >= n - 11) || (y < 6 && x >= n - 11));
    return finder || timing || version;
}

// Data Matrix regions of these sizes hold 24 × 24 data modules inside a 1-module finder and
// timing border each; the natural image has a margin of 2.
bool dataMatrixProtected(int x, int y, int width)
{
    const int margin = 2;
    x -= margin;
    y -= margin;
    const int n = width - 2 * margin;
    if (x < 0 || y < 0 || x >= n || y >= n) {
        return true;
    }
    const auto border = [](int v) { return v % 26 == 0 || v % 26 == 25; };
    return border(x) || border(y);
}

// The Aztec core (bull's eye, orientation marks and mode message: 11 modules across in the
// compact symbols of these tests, up to 27 modules wide, 15 in full-range ones) and, in
// full-range symbols, the reference grid lines every 16 modules from the centre.
bool aztecProtected(int x, int y, int width)
{
    const bool compact = width <= 27;
    const int c = width / 2;
    if (qMax(qAbs(x - c), qAbs(y - c)) <= (compact ? 5 : 7)) {
        return true;
    }
    return !compact && ((x - c) % 16 == 0 || (y - c) % 16 == 0);
}

// Flips @p flips distinct unprotected modules; returns how many it found.
int flipModules(QImage *image, int flips, const Protected &isProtected, quint32 seed)
{
    QRandomGenerator random(seed);
    QSet<QPair<int, int>> flipped;
    for (int attempt = 0; flipped.size() < flips && attempt < 100 * flips; ++attempt) {
        const int x = int(random.bounded(image->width()));
        const int y = int(random.bounded(image->height()));
        if (isProtected(x, y, image->width()) || flipped.contains({x, y})) {
            continue;
        }
        flipped.insert({x, y});
        const bool dark = qGray(image->pixel(x, y)) < 128;
        image->setPixel(x, y, dark ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    return flipped.size();
}

TestUtil::Decoded read(const QImage &natural, ZXing::BarcodeFormat format)
{
    const int scale = natural.width() > 100 ? 3 : 4;
    return TestUtil::decode(natural.scaled(natural.size() * scale), format, 12);
}

} // namespace

Q_DECLARE_METATYPE(Zolvar::BarcodeType)

class TestDamage : public QObject
{
    Q_OBJECT

private slots:
    void flippedModules_data();
    void flippedModules();
};

void TestDamage::flippedModules_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("naturalSize"); // pins the symbol size the row is about
    QTest::addColumn<int>("flips"); // at most half of what the symbol's check words correct

    // QR Code at level Q (the first level tried): version 2 corrects 5 code words per block,
    // version 8 11, version 31 15, in 2, 6 and 40 blocks.
    QTest::newRow("QR version 2") << QRCode << text(15) << 33 << 3;
    QTest::newRow("QR version 8") << QRCode << text(100) << 57 << 15;
    QTest::newRow("QR version 31") << QRCode << text(1000) << 149 << 40;

    // Data Matrix 26 × 26 corrects 14 code words, 52 × 52 42, 104 × 104 168.
    QTest::newRow("Data Matrix 26 x 26") << DataMatrix << text(40) << 30 << 6;
    QTest::newRow("Data Matrix 52 x 52") << DataMatrix << text(190) << 56 << 16;
    QTest::newRow("Data Matrix 104 x 104") << DataMatrix << text(800) << 108 << 40;

    // Aztec keeps at least 23 % of the code words for checks, half of which it corrects.
    QTest::newRow("Aztec compact 1") << Aztec << digits(10) << 15 << 1;
    QTest::newRow("Aztec compact 2") << Aztec << digits(19) << 19 << 2;
    QTest::newRow("Aztec compact 3") << Aztec << digits(45) << 23 << 3;
    QTest::newRow("Aztec compact 4") << Aztec << digits(78) << 27 << 4;
    QTest::newRow("Aztec full 4") << Aztec << digits(120) << 31 << 5;
    QTest::newRow("Aztec full 9") << Aztec << digits(370) << 53 << 13;
    QTest::newRow("Aztec full 16") << Aztec << digits(1020) << 83 << 33;
    QTest::newRow("Aztec full 23") << Aztec << digits(1980) << 113 << 60;
    QTest::newRow("Aztec full 32") << Aztec << digits(3640) << 151 << 95;
}

void TestDamage::flippedModules()
{
    QFETCH(BarcodeType, type);
    QFETCH(QByteArray, data);
    QFETCH(int, naturalSize);
    QFETCH(int, flips);

    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    barcode->setData(QString::fromLatin1(data));
    QImage image = barcode->toImage(barcode->trueMinimumSize());
    QCOMPARE(image.width(), naturalSize);
    image = image.convertToFormat(QImage::Format_RGB32);

    const ZXing::BarcodeFormat format = TestUtil::zxingFormat(type);
    const Protected isProtected = type == QRCode ? Protected(qrProtected)
        : type == DataMatrix                     ? Protected(dataMatrixProtected)
                                                 : Protected(aztecProtected);
    // Three different scatterings of the same number of flips.
    for (const quint32 seed : {1u, 2u, 3u}) {
        QImage damaged = image;
        QCOMPARE(flipModules(&damaged, flips, isProtected, seed), flips);
        const TestUtil::Decoded decoded = read(damaged, format);
        QVERIFY2(decoded.valid,
                 qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(decoded.error)));
        QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(data));
    }
}

QTEST_GUILESS_MAIN(TestDamage)
#include "tst_damage.moc"
