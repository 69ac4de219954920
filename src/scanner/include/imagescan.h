#ifndef ZOLVAR_IMAGESCAN_H
#define ZOLVAR_IMAGESCAN_H

#include "format.h"
#include "scanresult.h"
#include "zolvarscanner_export.h"

#include <QFlags>
#include <QImage>
#include <QVector>

namespace Zolvar {

enum class ImageScanOption {
    NoOption = 0x0,
    /** Stop at the first barcode found instead of looking for every one: at most one result. */
    FirstOnly = 0x1,
    /** Code 39 in full-ASCII (extended) mode: "+A" reads "a", "%U" a NUL, and so on. */
    Code39Extended = 0x2,
    /** EAN/UPC codes also read the 2- or 5-digit add-on beside them, when there is one. */
    EanAddOnRead = 0x4,
    /** EAN/UPC codes are reported only with an add-on (implies EanAddOnRead). */
    EanAddOnRequire = 0x8,
    /**
     * When ZXing finds nothing, a second reader (zbar) is asked, for the symbologies it reads
     * (EAN/UPC, Code 39, Code 93, Code 128, QR Code). Slower on images without a code.
     */
    SecondReader = 0x10,
};
Q_DECLARE_FLAGS(ImageScanOptions, ImageScanOption)

/**
 * Reads the barcodes in @p image, on the calling thread, with the decode settings of
 * VideoScanner: rotated codes and light codes on dark grounds are found too. Only the
 * symbologies in @p formats are looked for; the empty set means all. Transparent pixels are read
 * as white. Returns one result per barcode, in no particular order; none for a null image or an
 * image without a readable barcode. Safe to call from several threads at once, also on one image.
 *
 * Images of more than 67,108,864 pixels (8192 × 8192), or of more than 65,535 pixels along an
 * edge, are read from a grey copy scaled down by the smallest whole factor that brings them
 * within both bounds (each of its pixels the mean of a block of the image); codes whose modules
 * become smaller than a pixel are then not found. Result rectangles are in the image's pixels
 * either way. Every copy made here (that grey copy, the grey copy of a transparent image or of
 * a format ZXing does not read directly, the luminance copies the reading itself takes) holds one
 * byte per pixel read, so at most 64 MiB.
 */
VAMOZOLVARSCANNER_EXPORT QVector<ScanResult>
scanImage(const QImage &image, Format::BarcodeFormats formats = {}, ImageScanOptions options = {});

} // namespace Zolvar

Q_DECLARE_OPERATORS_FOR_FLAGS(Zolvar::ImageScanOptions)

#endif
