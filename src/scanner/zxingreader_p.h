#ifndef ZOLVAR_ZXINGREADER_P_H
#define ZOLVAR_ZXINGREADER_P_H

// Decoding with ZXing, apart from where the pixels come from: the video worker feeds it frames,
// scanImage() still images, both through the same views, settings and conversions.

#include "format.h"
#include "imagescan.h"
#include "scanresult.h"

#include <QByteArray>
#include <QRect>
#include <QtGlobal>

#include "zxingcompat_p.h"
#include <ZXing/ImageView.h>

#include <optional>
#include <vector>

namespace Zolvar {
namespace ZXingReader {

// ZXing's reader refuses images with a longer edge (it throws).
enum { MaxEdge = 0xffff };

/** Where a picture's luminance (or colour) starts, in what ZXing format, how far apart its pixels
 * are. */
struct PixelLayout
{
    int offset;
    ZXing::ImageFormat format;
    int pixelStride;
};

/**
 * A view of @p width × @p height pixels of @p format starting at @p data, @p pixelStride bytes
 * from pixel to pixel and @p rowStride bytes from row to row (width × pixel stride when 0).
 * Empty when there are no pixels, the view would reach past the @p size bytes at @p data, or
 * its last byte lies beyond an int's reach from @p data (ZXing's offsets are ints).
 */
std::optional<ZXing::ImageView> imageView(const uchar *data, qsizetype size, int width, int height,
                                          ZXing::ImageFormat format, int rowStride,
                                          int pixelStride);

/** The view of @p size bytes at @p data laid out as @p layout; empty as above. */
std::optional<ZXing::ImageView> imageView(const uchar *data, qsizetype size, int width, int height,
                                          const PixelLayout &layout, int rowStride);

/**
 * The fixed decode settings, restricted to those of @p formats that this build reads (the empty
 * set: all it reads; none, and read() and readAll() find nothing, when it reads none of them),
 * with the reader options of @p options (FirstOnly, Code39Extended, EanAddOnRead, EanAddOnRequire;
 * the second reader is not ZXing's business).
 */
ZXingCompat::ReaderOptions decodeHints(Format::BarcodeFormats formats,
                                       ImageScanOptions options = {});

/** Reads one barcode; none when ZXing throws. */
ZXingCompat::Barcode read(const ZXing::ImageView &view, const ZXingCompat::ReaderOptions &hints);

/**
 * Reads one barcode from the view's luminance inverted, which finds light codes on a dark
 * ground (ZXing 1.4 has no such option of its own).
 */
ZXingCompat::Barcode readInverted(const ZXing::ImageView &view,
                                  const ZXingCompat::ReaderOptions &hints);

/**
 * Reads one barcode, dark on light or else light on dark. ZXing 2 does both in one read (its
 * tryInvert inverts the binarized picture, not the picture: measured cheaper in bench_scanner);
 * on 1.4 a read() and then a readInverted().
 */
ZXingCompat::Barcode readEitherWay(const ZXing::ImageView &view,
                                   const ZXingCompat::ReaderOptions &hints);

/**
 * Reads every barcode, up to the hints' maxNumberOfSymbols; none when ZXing throws. Linear codes
 * are read one at a time (ZXing 1.4 cannot compare two of them with the same content), and
 * their positions cover their bars.
 */
ZXingCompat::Barcodes readAll(const ZXing::ImageView &view,
                              const ZXingCompat::ReaderOptions &hints);

/**
 * Gives a linear code read from @p view the position of its bars, as readAll() does, in place
 * of the line (or two) on which ZXing read it; other results are left as they are.
 */
void coverBars(const ZXing::ImageView &view, ZXingCompat::Barcode &result);

/** readAll() on the view's luminance inverted, as readInverted(). */
ZXingCompat::Barcodes readAllInverted(const ZXing::ImageView &view,
                                      const ZXingCompat::ReaderOptions &hints);

/** The view's luminance, one byte a pixel, rows packed (what zbar reads). */
std::vector<uint8_t> packedLuminance(const ZXing::ImageView &view);

/** @p rect of a frame @p frameHeight high, mirrored within it when @p verticallyFlipped. */
QRect inFrame(const QRect &rect, int frameHeight, bool verticallyFlipped);

/**
 * Whether @p bytes hold control characters other than line feed and carriage return: content
 * that ZXing 1.4 counts as binary, a tab included (2.x counts a tab as text).
 */
bool hasControlCharacters(const QByteArray &bytes);

/**
 * The scan result of a ZXing result: empty when it is not valid. Text content is a QString,
 * every other content the bytes, with ZXing's text as the decoded text where it is one. The
 * bounding rectangle is mirrored within @p frameHeight when @p verticallyFlipped. An Aztec
 * result is checked against the symbol in @p picture, the view it was read from, where given:
 * its content is what the symbol holds, or there is no result (AztecSymbol::verdict()).
 */
ScanResult toScanResult(const ZXingCompat::Barcode &result, int frameHeight, bool verticallyFlipped,
                        const ZXing::ImageView *picture = nullptr);

} // namespace ZXingReader
} // namespace Zolvar

#endif
