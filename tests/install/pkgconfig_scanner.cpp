// A program built with `c++ pkgconfig_scanner.cpp $(pkg-config --cflags --libs
// VamoZolvarScanner)` alone: both include forms of the scanner's headers, and a scanner.
// NAMESPACED_HEADER: <ZolvarScannerQt6/videoscanner.h> for Qt 6.
#ifndef NAMESPACED_HEADER
#define NAMESPACED_HEADER <ZolvarScanner/videoscanner.h>
#endif
#include NAMESPACED_HEADER
#include <scanresult.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Zolvar::VideoScanner scanner;
    scanner.setFormats(Zolvar::Format::QRCode | Zolvar::Format::EAN13);
    const std::unique_ptr<QVideoFilterRunnable> runnable(scanner.createFilterRunnable());
    const Zolvar::ScanResult result = scanner.result();
    if (!runnable || result.hasContent()
        || scanner.formats() != Zolvar::Format::BarcodeFormats(8704)) {
        std::puts("the installed scanner did not start empty with the formats it was given");
        return 1;
    }
    return 0;
}
