#ifndef ZOLVAR_PIXELFORMAT_P_H
#define ZOLVAR_PIXELFORMAT_P_H

// What the scanner knows of each video pixel format of the Qt generation it is built for, in one
// table: how ZXing reads a frame of it, whether Qt must convert it first, how much of a frame a
// copy keeps, and what Qt's own mapping needs. Every path that looks at a frame's format asks here.

#include "videoframecompat_p.h"
#include "zxingreader_p.h"

#include <QList>

namespace Zolvar {
namespace PixelFormat {

using Format = VideoFrameCompat::PixelFormat;

/** How a frame of a format reaches ZXing. */
enum class Reading {
    /** Nothing reads it: such a frame gets the empty result. */
    Unusable,
    /** ZXing reads the first plane in place, with the format's layout. */
    InPlace,
    /** Qt converts the frame to an 8-bit grey image first. */
    Converted,
    /**
     * The scanner narrows the first plane's 16-bit little-endian luminance samples to an 8-bit
     * grey image itself (Qt's conversion of such frames is not to be trusted).
     */
    Narrowed,
    /** It would need a conversion that Qt cannot make: the empty result. */
    Unconvertible,
};

/** One format's row of the table. */
struct Description
{
    Format format;
    Reading reading;
    /** For InPlace: where ZXing starts, in what layout, how far apart the pixels are. */
    ZXingReader::PixelLayout layout;
    /**
     * For Converted: the bytes per pixel of the packed rows Qt converts (its conversion reads
     * bytesPerLine × height bytes); 0 when Qt decodes exactly the mapped bytes.
     */
    int convertedPixelBytes;
    /** For Narrowed: how far each sample is shifted right to fit 8 bits. */
    int narrowingShift;
    /** The first plane is the luminance plane of a planar or semi-planar format. */
    bool lumaPlane;
    /** Qt's mapping divides the height among the planes: fewer lines than this crash it. */
    int minimumHeight;
    /** One of the formats zolvar-scan asks a video decoder for (in the table's order). */
    bool offeredToDecoders;
};

/** The row for @p format; the Unusable row for a format the table does not list. */
const Description &describe(Format format);

/** The formats zolvar-scan asks a video decoder for, most wanted first. */
QList<Format> decoderFormats();

/** Every format the table lists, in its order (for the tests). */
QList<Format> listed();

} // namespace PixelFormat
} // namespace Zolvar

#endif
