#ifndef ZOLVAR_PNGWRITER_P_H
#define ZOLVAR_PNGWRITER_P_H

#include <QByteArray>
#include <QImage>

namespace ZolvarTools {

/**
 * @p image, of Format_Mono with a table of two colours, as a PNG file of one bit a pixel:
 * greyscale where the colours are opaque black and white, else a palette (with their alpha
 * where one is translucent); its resolution in a pHYs chunk. Rows that repeat the one above
 * are filtered to zeros and the whole is deflated for size, so that a symbol whose modules are
 * several pixels high costs little more than one pixel a module. Empty for any other image.
 */
QByteArray twoColourPng(const QImage &image);

} // namespace ZolvarTools

#endif
