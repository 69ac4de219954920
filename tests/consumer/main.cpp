/*
 * Uses the library as an outside program would, through its public headers alone. It draws a Code
 * 39 image and, with CONSUMER_SCANNER defined, also checks a new scanner and reads back a QR code
 * it has drawn. The first failed check prints a message and exits with 1; success prints the size
 * of the Code 39 image.
 */
#include <zolvar.h>
#ifdef CONSUMER_SCANNER
#include <imagescan.h>
#include <videoscanner.h>
#endif

#include <cstdio>
#include <memory>

int main()
{
    if (Zolvar::createBarcode(Zolvar::Null)) {
        std::puts("createBarcode(Null) gave an object");
        return 1;
    }
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(Zolvar::Code39));
    barcode->setData(QStringLiteral("CONSUMER"));
    const QImage image = barcode->toImage(barcode->preferredSize(1));
    if (image.isNull() || barcode->dimensions() != Zolvar::AbstractBarcode::OneDimension) {
        std::puts("no Code 39 image from the installed library");
        return 1;
    }
#ifdef CONSUMER_SCANNER
    Zolvar::VideoScanner scanner;
    scanner.setFormats(Zolvar::Format::QRCode);
    if (scanner.result().hasContent() || scanner.formats() != Zolvar::Format::QRCode) {
        std::puts("the installed scanner does not start empty");
        return 1;
    }
    std::unique_ptr<Zolvar::AbstractBarcode> qr(Zolvar::createBarcode(Zolvar::QRCode));
    qr->setData(QStringLiteral("CONSUMER"));
    // Four times the natural size leaves four pixels per module for the reader.
    const QVector<Zolvar::ScanResult> results =
        Zolvar::scanImage(qr->toImage(qr->trueMinimumSize() * 4), Zolvar::Format::QRCode);
    if (results.size() != 1 || results.first().text() != QStringLiteral("CONSUMER")) {
        std::puts("the installed scanImage does not read a QR code");
        return 1;
    }
#endif
    std::printf("%dx%d\n", image.width(), image.height());
    return 0;
}
