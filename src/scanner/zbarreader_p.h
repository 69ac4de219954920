#ifndef ZOLVAR_ZBARREADER_P_H
#define ZOLVAR_ZBARREADER_P_H

// zbar as the second reader: asked where ZXing found nothing, for the symbologies zbar reads.
// zbar reads some photographed linear codes and QR Codes that ZXing 1.4 misses (blur, perspective,
// low contrast, no quiet zone), and none of the other matrix codes.

#include "format.h"
#include "imagescan.h"
#include "scanresult.h"

#include <QVector>

#include <ZXing/ImageView.h>

namespace zbar {
struct zbar_image_scanner_s;
}

namespace Zolvar {

/**
 * One zbar image scanner. zbar's scanner keeps state while it reads, so an object is used by one
 * thread at a time: scanImage() makes one per call, the video worker keeps its own.
 */
class ZbarReader
{
public:
    /** What one read looks for. */
    struct Settings
    {
        /** The symbologies to read; only those of readableFormats() are looked for. */
        Format::BarcodeFormats formats;
        /** At most this many results (at least one). */
        int maxResults = 1;
    };

    ZbarReader();
    ~ZbarReader();
    ZbarReader(const ZbarReader &) = delete;
    ZbarReader &operator=(const ZbarReader &) = delete;

    /** EAN-8, EAN-13, UPC-A, UPC-E, Code 39, Code 93, Code 128 and QR Code. */
    static Format::BarcodeFormats readableFormats();
    /** Of @p formats (the empty set: every symbology), those zbar reads; empty when none. */
    static Format::BarcodeFormats formatsToRead(Format::BarcodeFormats formats);
    /**
     * What zbar looks for when a scan for @p formats with @p options finds nothing with ZXing:
     * no symbology (empty formats) when zbar reads none of them.
     */
    static Settings settingsFor(Format::BarcodeFormats formats, ImageScanOptions options,
                                int maxResults);

    /**
     * The codes zbar finds in the view's luminance, with reader() "zbar" and the bounding
     * rectangle of zbar's polygon, mirrored within @p frameHeight when @p verticallyFlipped.
     * Empty when zbar finds nothing or the reader could not be made.
     */
    QVector<ScanResult> read(const ZXing::ImageView &view, const Settings &settings,
                             int frameHeight, bool verticallyFlipped);

private:
    zbar::zbar_image_scanner_s *m_scanner;
};

} // namespace Zolvar

#endif
