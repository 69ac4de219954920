#ifndef ZOLVAR_DMTXREADER_P_H
#define ZOLVAR_DMTXREADER_P_H

// libdmtx's decoder, for Data Matrix codes that ZXing 1.4 misses: its detector starts from the
// middle of the picture and finds a code away from it only by chance, while libdmtx scans the
// whole picture. libdmtx is slow on large noisy pictures, so every read is bounded in time, in
// the regions it decodes and in the pixels it looks at.

#include "format.h"
#include "scanresult.h"

#include <QRect>
#include <QVector>

#include <ZXing/ImageView.h>

namespace Zolvar {
namespace DmtxReader {

/** What one read may take. */
struct Limits
{
    /** The time budget of the whole read, in milliseconds. */
    int milliseconds = 200;
    /** At most this many results (at least one). */
    int maxResults = 1;
};

/** Pictures larger than this are read from a grey copy scaled down by a whole factor. */
enum { MaxPixels = 1 << 21 };

/** Whether a scan for @p formats (the empty set: every symbology) asks for Data Matrix. */
bool wanted(Format::BarcodeFormats formats);

/**
 * The Data Matrix codes libdmtx finds in the view's luminance, each once: format DataMatrix,
 * reader() "libdmtx", content as ZXing's would be, the bounding rectangle of the symbol's corners
 * mirrored within @p frameHeight when @p verticallyFlipped. The @p known areas (codes already
 * read, in view pixels) are painted over first, so that libdmtx spends its time elsewhere.
 * Codes whose content libdmtx does not
 * render as ZXing does (GS1, ECI, structured append, reader programming) are left out. Empty when
 * nothing is found within the limits.
 */
QVector<ScanResult> read(const ZXing::ImageView &view, const Limits &limits,
                         const QVector<QRect> &known, int frameHeight, bool verticallyFlipped);

} // namespace DmtxReader
} // namespace Zolvar

#endif
