// The same source for both Qt generations: each of the documented include forms, namespaced and
// short, takes the installed headers of the generation the package was found for (the export
// headers stop the build with a message if another generation's copy is reached).
#include <Zolvar/zolvar.h>
#include <Zolvar/zolvar_version.h>
#include <zolvar.h>
#ifdef CONSUMER_SCANNER
#include <ZolvarScanner/imagescan.h>
#include <ZolvarScanner/videoscanner.h>
#include <imagescan.h>
#include <videoscanner.h>
#endif

#include <cstdio>
#include <cstring>
#include <memory>

static_assert(ZOLVAR_QT_MAJOR_VERSION == QT_VERSION_MAJOR, "the headers of this program's Qt");
#if ZOLVAR_VERSION < ZOLVAR_VERSION_CHECK(0, 1, 0)
#error "ZOLVAR_VERSION is below 0.1.0, the first version"
#endif

int main()
{
    // The headers' version is the library's, whose package was asked for 0.1.
    if (std::strcmp(ZOLVAR_VERSION_STRING, CONSUMER_PACKAGE_VERSION) != 0) {
        std::printf("the headers say %s, the package %s\n", ZOLVAR_VERSION_STRING,
                    CONSUMER_PACKAGE_VERSION);
        return 1;
    }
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
    const QVector<Zolvar::ScanResult> results =
        Zolvar::scanImage(qr->toImage(qr->trueMinimumSize() * 4), Zolvar::Format::QRCode);
    if (results.size() != 1 || results.first().text() != QStringLiteral("CONSUMER")) {
        std::puts("the installed scanImage does not read a QR code");
        return 1;
    }
#endif
    std::printf("%dx%d %s\n", image.width(), image.height(), ZOLVAR_VERSION_STRING);
    return 0;
}
