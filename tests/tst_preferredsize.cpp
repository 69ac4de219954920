// preferredSize(dpr) of real symbols against minimumSize(): the first is in device-independent
// pixels, the second in pixels of the image, so that from a ratio of 2 on the preferred size
// falls below the minimum while the device pixels it covers do not (PDF417 aside: its factors are
// half the others').
#include <zolvar.h>

#include <QtTest>

#include <memory>

using namespace Zolvar;

class TestPreferredSize : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relationToMinimum_data();
    void relationToMinimum();
};

void TestPreferredSize::relationToMinimum_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("content");
    QTest::addColumn<qreal>("ratio");
    // The preferred size over minimumSize(): both edges of a matrix code, the width of a linear
    // one, whose height is never below minimumSize()'s.
    QTest::addColumn<qreal>("factor");
    const struct
    {
        const char *name;
        BarcodeType type;
        QString content;
        qreal factors[3]; // at the ratios 1, 2 and 3
    } codes[] = {
        {"QR Code", QRCode, QStringLiteral("HELLO ABC"), {1, 0.5, 0.5}},
        {"Data Matrix", DataMatrix, QStringLiteral("HELLO ABC"), {1, 0.5, 0.5}},
        {"Aztec", Aztec, QStringLiteral("HELLO ABC"), {1, 0.5, 0.5}},
        {"PDF417", PDF417, QStringLiteral("HELLO ABC"), {0.5, 0.25, 0.25}},
        {"Code 128", Code128, QStringLiteral("HELLO ABC"), {2, 1, 1}},
        // With a text band and with bearer bars: natural images of more than one line.
        {"EAN-13", EAN13, QStringLiteral("5901234123457"), {2, 1, 1}},
        {"ITF-14", ITF14, QStringLiteral("15400141288763"), {2, 1, 1}},
    };
    const qreal ratios[] = {1, 2, 3};
    for (const auto &code : codes) {
        for (int i = 0; i < 3; ++i) {
            QTest::addRow("%s, ratio %g", code.name, ratios[i])
                << int(code.type) << code.content << ratios[i] << code.factors[i];
        }
    }
}

void TestPreferredSize::relationToMinimum()
{
    QFETCH(int, type);
    QFETCH(QString, content);
    QFETCH(qreal, ratio);
    QFETCH(qreal, factor);
    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    QVERIFY(barcode);
    barcode->setData(content);
    const QSizeF minimum = barcode->minimumSize();
    QVERIFY(!minimum.isEmpty());
    const QSizeF preferred = barcode->preferredSize(ratio);

    if (barcode->dimensions() == AbstractBarcode::TwoDimensions) {
        QCOMPARE(preferred, minimum * factor);
    } else {
        QCOMPARE(preferred.width(), minimum.width() * factor);
        QVERIFY(preferred.height() >= minimum.height());
        QVERIFY(preferred.height() >= 50);
    }
    // Below the minimum in its own units from a ratio of 2 on, a matrix code's preferred size
    // still covers at least the minimum's pixels on the screen.
    if (ratio >= 2) {
        QVERIFY(preferred.width() <= minimum.width());
    }
    // PDF417's preferred size is twice its natural size, below ratio 2, where its minimumSize()
    // is four times it (the factors above): it covers fewer device pixels than the minimum, as
    // specified for it alone.
    QVERIFY2(type == PDF417
                 || (preferred.width() * ratio >= minimum.width()
                     && preferred.height() * ratio >= minimum.height()),
             qPrintable(QStringLiteral("%1 x %2 at ratio %3, minimum %4 x %5")
                            .arg(preferred.width())
                            .arg(preferred.height())
                            .arg(ratio)
                            .arg(minimum.width())
                            .arg(minimum.height())));
    // At that ratio the symbol is drawn into it.
    QVERIFY(!barcode->toImage(preferred * ratio).isNull());
}

QTEST_MAIN(TestPreferredSize)
#include "tst_preferredsize.moc"
