// zolvar-consumer [OUTPUT_DIR]: draws every barcode type to a PNG in OUTPUT_DIR (the current
// directory by default), then reads the QR Code back from its image with the scanner library,
// as a video frame handed to a VideoScanner.
// Both include forms, short (<zolvar.h>) and namespaced (<Zolvar/zolvar.h>), are the same for
// both Qt generations' packages.
#include <videoscanner.h>
#include <zolvar.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QTextStream>
#include <QTimer>
#include <QVideoFrame>
#if QT_VERSION_MAJOR >= 6
#include <QVideoFrameFormat>
#include <QVideoSink>
#else
#include <QVideoSurfaceFormat>
#endif

#include <cstring>
#include <memory>

namespace {

struct Sample
{
    Zolvar::BarcodeType type;
    const char *file;
    const char *data;
};

// Each symbology with data it can hold: Code 39 and Code 93 have no lower case, EAN-13 takes
// twelve digits and adds the thirteenth.
const Sample samples[] = {
    {Zolvar::QRCode, "qrcode.png", "https://example.org/zolvar"},
    {Zolvar::DataMatrix, "datamatrix.png", "Zolvar Data Matrix"},
    {Zolvar::Aztec, "aztec.png", "Zolvar Aztec"},
    {Zolvar::Code39, "code39.png", "ZOLVAR-39"},
    {Zolvar::Code93, "code93.png", "ZOLVAR-93"},
    {Zolvar::Code128, "code128.png", "Zolvar 128"},
    {Zolvar::PDF417, "pdf417.png", "Zolvar PDF417"},
    {Zolvar::EAN13, "ean13.png", "400638133393"},
};

// Hands @p image to a scanner as one video frame and waits for the worker's result.
Zolvar::ScanResult scan(const QImage &image)
{
    Zolvar::VideoScanner scanner;
    Zolvar::ScanResult result;
    QEventLoop loop;
    QObject::connect(&scanner, &Zolvar::VideoScanner::resultChanged, &loop,
                     [&](const Zolvar::ScanResult &found) {
                         result = found;
                         loop.quit();
                     });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);

    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
#if QT_VERSION_MAJOR >= 6
    // Qt 6: the scanner reads the frames of a QVideoSink, any sink (a VideoOutput's, a capture
    // session's, or this one of our own), which gets one frame copied from the image. ARGB32 is
    // BGRA in memory.
    QVideoSink sink;
    scanner.setVideoSink(&sink);
    QVideoFrame frame(QVideoFrameFormat(argb.size(), QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return result;
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), argb.constScanLine(y),
                    size_t(argb.width()) * 4);
    frame.unmap();
    sink.setVideoFrame(frame);
#else
    // Qt 5: a video output calls the filter's runnable on its render thread for every frame;
    // here it is one frame, from the image.
    std::unique_ptr<QVideoFilterRunnable> runnable(scanner.createFilterRunnable());
    QVideoFrame frame(argb);
    runnable->run(&frame, QVideoSurfaceFormat(frame.size(), frame.pixelFormat()), {});
#endif
    loop.exec();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir outputDir(app.arguments().value(1, QStringLiteral(".")));
    QTextStream out(stdout);
    out << "Zolvar " << ZOLVAR_VERSION_STRING << Qt::endl;

    for (const Sample &sample : samples) {
        std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(sample.type));
        barcode->setData(QString::fromUtf8(sample.data));
        const QImage image = barcode->toImage(barcode->preferredSize(1));
        const QString path = outputDir.filePath(QString::fromLatin1(sample.file));
        if (image.isNull() || !image.save(path)) {
            out << "could not write " << path << Qt::endl;
            return 1;
        }
        out << "wrote " << path << ": " << sample.data << Qt::endl;
    }

    const QImage qrcode(outputDir.filePath(QStringLiteral("qrcode.png")));
    const Zolvar::ScanResult result = scan(qrcode);
    if (!result.hasText()) {
        out << "the scanner found no code in qrcode.png" << Qt::endl;
        return 1;
    }
    out << "scanned qrcode.png: " << result.text() << Qt::endl;
    return result.format() == Zolvar::Format::QRCode
            && result.text() == QString::fromUtf8(samples[0].data)
        ? 0
        : 1;
}
