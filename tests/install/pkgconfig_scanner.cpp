// A program built with `c++ pkgconfig_scanner.cpp $(pkg-config --cflags --libs
// VamoZolvarScanner)` alone: both include forms of the scanner's headers, and a scanner.
// NAMESPACED_HEADER: <ZolvarScannerQt6/videoscanner.h> for Qt 6.
#ifndef NAMESPACED_HEADER
#define NAMESPACED_HEADER <ZolvarScanner/videoscanner.h>
#endif
#include NAMESPACED_HEADER
#include <scanresult.h>

#include <QCoreApplication>
#if QT_VERSION_MAJOR >= 6
#include <QVideoSink>
#endif

#include <cstdio>
#include <memory>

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
