#ifndef ZOLVAR_TEST_LINEAR_H
#define ZOLVAR_TEST_LINEAR_H

#include "testutil.h"

#include <zolvar.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QtTest>

#include <memory>

namespace TestUtil {

/** A linear symbology's natural image of @p text in the given colours, read as modules. */
struct ColouredRow
{
    QImage image;
    QString row; // "1" foreground, "0" background, "?" anything else
    QString blackOnWhite; // the same text in the default colours
};

template<typename Barcode>
ColouredRow colouredRow(const QString &text, const QColor &foreground, const QColor &background)
{
    Natural<Barcode> barcode;
    barcode.setData(text);
    barcode.setForegroundColor(foreground);
    barcode.setBackgroundColor(background);
    ColouredRow result;
    result.image = barcode.natural();
    result.row = moduleRow(result.image, foreground.rgba(), background.rgba());
    result.blackOnWhite = blackOnWhiteRow(naturalImage<Barcode>(text));
    return result;
}

/**
 * What every linear code's coloured row shows: Format_ARGB32, @p width × 1 pixels, the same
 * modules as black on white in the colours' own values (alpha kept), and ten modules of quiet
 * zone before the first bar. Failures fail the test as usual.
 */
inline void verifyColouredRow(const ColouredRow &drawn, int width)
{
    QCOMPARE(drawn.image.format(), QImage::Format_ARGB32);
    QCOMPARE(drawn.image.size(), QSize(width, 1));
    QCOMPARE(drawn.row, drawn.blackOnWhite);
    QCOMPARE(drawn.row.left(11), QStringLiteral("00000000001"));
}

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
