#ifndef ZOLVAR_IMAGECHECK_P_H
#define ZOLVAR_IMAGECHECK_P_H

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;
class QImageReader;

namespace ZolvarTools {

/**
 * What an image's own bytes say before Qt decodes it, where Qt's reader would trust less: the
 * size that is decoded rather than the one declared, and whether the pixels are all there.
 */
struct ImageHeader
{
    /** Why the image may not be decoded (it ends before its pixels do); empty when it may. */
    QString refusal;
    /**
     * The largest frame that decoding allocates, where the container says more than Qt's
     * reader declares: a GIF's logical screen, the image an ICO entry really holds. Invalid when
     * the declared size is the decoded one; where valid, the decoded size is at least the
     * declared one too.
     */
    QSize size;
    /**
     * Set when the decoder leaves pixels unwritten that the file does not describe (a BMP's
     * run-length coding may skip pixels or stop early): the image is decoded into one of this
     * format and size that is filled first.
     */
    QImage::Format prefill = QImage::Format_Invalid;
};

/**
 * The header of the image on @p device, read from the device's start: a BMP, GIF, ICO or CUR
 * known by its first bytes, a TGA when Qt's reader takes it as @p format "tga". The device's
 * position is left as it was.
 */
ImageHeader readImageHeader(QIODevice *device, const QByteArray &format);

/**
 * The next image of @p reader, decoded into a filled image where @p header asks for one. Null,
 * with @p error set, when it cannot be read, or when the decoder would not take the filled
 * image (what it left unwritten could be another image's pixels).
 */
QImage readImage(QImageReader *reader, const ImageHeader &header, QString *error);

/**
 * Bounds the bytes that Qt 6's image readers allocate for one image to what @p maxPixels pixels
 * of eight bytes take; Qt 5 has no such limit. Process-wide: every thread calls it before its
 * first read with the same value.
 */
void limitImageAllocation(qint64 maxPixels);

} // namespace ZolvarTools

#endif
