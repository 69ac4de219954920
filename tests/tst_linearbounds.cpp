// One picture read by scanImage() (for every code or the first only) and by the video worker
// gives one bounding rectangle: for a linear code the area of its bars in all, not the line or two
// on which ZXing read it where it stops at the first code.
#include "testframes.h"

#include <imagescan.h>
#include <videoscannerframe_p.h>
#include <videoscannerworker_p.h>
#include <zolvar.h>

#include <QtTest>

using namespace Zolvar;
namespace Common = VideoFrames::Common;

namespace {

const QSize FrameSize(640, 300);
const QPoint CodeAt(41, 53);

} // namespace

class TestLinearBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameRectangle_data();
    void sameRectangle();
};

void TestLinearBounds::sameRectangle_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelFormat"); // a Common::PixelFormat
    QTest::addColumn<bool>("flipped");
    const struct
    {
        const char *name;
        int type;
        QString text;
    } codes[] = {
        {"Code 128", Zolvar::Code128, QStringLiteral("ZOLVAR 128")},
        {"Code 39", Zolvar::Code39, QStringLiteral("ZOLVAR-39")},
        {"EAN-13", Zolvar::EAN13, QStringLiteral("5901234123457")},
        {"ITF", Zolvar::ITF, QStringLiteral("12345678")},
        // A matrix code, whose corners ZXing finds itself, is the same in both already.
        {"QR Code", Zolvar::QRCode, QStringLiteral("ZOLVAR QR")},
    };
    const struct
    {
        const char *name;
        Common::PixelFormat format;
    } formats[] = {{"RGB32", Common::RGB32}, {"Y8", Common::Y8}, {"NV12", Common::NV12}};
    for (const auto &code : codes) {
        for (const auto &format : formats) {
            QTest::addRow("%s, %s", code.name, format.name)
                << code.type << code.text << int(format.format) << false;
        }
        QTest::addRow("%s, RGB32, bottom to top", code.name)
            << code.type << code.text << int(Common::RGB32) << true;
    }
}

void TestLinearBounds::sameRectangle()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, pixelFormat);
    QFETCH(bool, flipped);
    const QImage code = VideoFrames::code(type, text);
    const QImage picture = VideoFrames::picture(FrameSize, code, CodeAt);
    QVERIFY(QRect(QPoint(), FrameSize).contains(QRect(CodeAt, code.size())));

    const QVector<ScanResult> still = scanImage(picture);
    QCOMPARE(still.size(), 1);
    QCOMPARE(still.first().text(), text);
    const QRect stillRect = still.first().boundingRect();
    // The bars' area: most of the code's height, within the code drawn.
    QVERIFY2(stillRect.height() > code.height() / 2,
             qPrintable(QStringLiteral("%1 px high").arg(stillRect.height())));
    QVERIFY(QRect(CodeAt, code.size()).contains(stillRect));
    // Asked for the first code only, scanImage() reads it the way the video worker does.
    const QVector<ScanResult> first = scanImage(picture, {}, ImageScanOption::FirstOnly);
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.first().boundingRect(), stillRect);

    VideoScannerWorker worker;
    VideoScannerFrame frame(Common::frame(picture, Common::PixelFormat(pixelFormat)), flipped, {});
    const ScanResult video = worker.scanFrame(frame);
    QCOMPARE(video.text(), text);
    // A frame stored bottom to top shows its first row at the bottom.
    const QRect expected = flipped
        ? QRect(stillRect.x(), FrameSize.height() - 1 - stillRect.bottom(), stillRect.width(),
                stillRect.height())
        : stillRect;
    QCOMPARE(video.boundingRect(), expected);
}

QTEST_MAIN(TestLinearBounds)
#include "tst_linearbounds.moc"
