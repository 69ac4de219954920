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
    /** Stop at the first barcode found instead of looking for every one. */
    FirstOnly = 0x1,
};
Q_DECLARE_FLAGS(ImageScanOptions, ImageScanOption)

/**
 * Reads the barcodes in @p image, on the calling thread, with the decode settings of
 * VideoScanner: rotated codes and light codes on dark grounds are found too. Only the
 * symbologies in @p formats are looked for; the empty set means all. Transparent pixels are read
 * as white. Returns one result per barcode, in no particular order; none for a null image or an
 * image without a readable barcode. Safe to call from several threads at once, also on one image.
 */
VAMOZOLVARSCANNER_EXPORT QVector<ScanResult>
scanImage(const QImage &image, Format::BarcodeFormats formats = {}, ImageScanOptions options = {});

} // namespace Zolvar

Q_DECLARE_OPERATORS_FOR_FLAGS(Zolvar::ImageScanOptions)

#endif
