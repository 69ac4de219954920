#include <zolvar.h>
#ifdef CONSUMER_SCANNER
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
#endif
    std::printf("%dx%d\n", image.width(), image.height());
    return 0;
}
