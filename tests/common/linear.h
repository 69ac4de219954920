#ifndef ZOLVAR_TEST_LINEAR_H
#define ZOLVAR_TEST_LINEAR_H

#include "testutil.h"

#include <zolvar.h>

#include <QImage>
#include <QString>
#include <QtTest>

#include <memory>

namespace TestUtil {

/**
 * Makes @p type through the factory, checks that it is a one-dimensional @p Barcode, draws
 * @p text three times as wide as natural and 40 pixels high and reads it back with ZXing as
 * @p format. Returns the natural size for the caller's own checks; the checks made here fail the
 * test as usual (see QTest::currentTestFailed()).
 */
template<typename Barcode>
QSizeF verifyLinearRoundTrip(Zolvar::BarcodeType type, ZXing::BarcodeFormat format,
                             const QString &text, const QString &expected, Decoded *decodedOut)
{
    const std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(type));
    [&] {
        QVERIFY(barcode);
        QVERIFY(dynamic_cast<Barcode *>(barcode.get()));
        QCOMPARE(barcode->dimensions(), Zolvar::AbstractBarcode::OneDimension);
    }();
    if (QTest::currentTestFailed()) {
        return QSizeF();
    }
    barcode->setData(text);
    const QSizeF natural = barcode->trueMinimumSize();
    const QImage image = barcode->toImage(QSizeF(natural.width() * 3, 40));
    const Decoded decoded = decode(image, format, 20);
    if (decodedOut) {
        *decodedOut = decoded;
    }
    [&] {
        QCOMPARE(image.size(), QSize(int(natural.width()) * 3, 40));
        QVERIFY2(decoded.valid, qPrintable(decoded.error));
        QCOMPARE(decoded.format, format);
        QCOMPARE(decoded.text, expected);
    }();
    return natural;
}

} // namespace TestUtil

#endif
