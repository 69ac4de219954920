// A program built with `c++ pkgconfig_scanner.cpp $(pkg-config --cflags --libs
// VamoZolvarScanner)` (VamoZolvarScannerQt6 for Qt 6) alone: both include forms of the scanner's
// headers, the same in both generations, and a scanner.
#include <ZolvarScanner/scanresult.h>
#include <ZolvarScanner/videoscanner.h>
#include <scanresult.h>
#include <videoscanner.h>

#include <QCoreApplication>
#if QT_VERSION_MAJOR >= 6
#include <QVideoSink>
#endif

#include <cstdio>
#include <memory>

static_assert(ZOLVAR_QT_MAJOR_VERSION == QT_VERSION_MAJOR, "the headers of this program's Qt");

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Zolvar::VideoScanner scanner;
    scanner.setFormats(Zolvar::Format::QRCode | Zolvar::Format::EAN13);
#if QT_VERSION_MAJOR >= 6
    // Qt 6: fed by a video sink, which the scanner takes and names.
    QVideoSink sink;
    scanner.setVideoSink(&sink);
    const bool fed = scanner.videoSink() == &sink;
#else
    // Qt 5: a video filter, which makes the runnable of a video output.
    const std::unique_ptr<QVideoFilterRunnable> runnable(scanner.createFilterRunnable());
    const bool fed = bool(runnable);
#endif
    const Zolvar::ScanResult result = scanner.result();
    if (!fed || result.hasContent() || scanner.formats() != Zolvar::Format::BarcodeFormats(8704)) {
        std::puts("the installed scanner did not take its video, or did not start empty with the "
                  "formats it was given");
        return 1;
    }
    return 0;
}
