#include "imagecheck_p.h"

#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <limits>
#include <mutex>

namespace ZolvarTools {

namespace {

constexpr qint64 Unbounded = std::numeric_limits<qint64>::max();

quint32 littleEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | uchar(bytes.at(at + i));
    }
    return value;
}

quint32 bigEndian32(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | uchar(bytes.at(at + i));
    }
    return value;
}

// @p size bytes at @p offset of @p device; fewer where it ends first.
QByteArray bytesAt(QIODevice *device, qint64 offset, int size)
{
    if (offset < 0 || !device->seek(offset)) {
        return QByteArray();
    }
    return device->read(size);
}

// a + b × c, or Unbounded past what a qint64 holds; all three are not negative.
qint64 sumOfProduct(qint64 a, qint64 b, qint64 c)
{
    if (b != 0 && c > (Unbounded - a) / b) {
        return Unbounded;
    }
    return a + b * c;
}

QString endsTooEarly()
{
    return QStringLiteral("cannot read the image: it ends before its pixels do");
}

// Qt's BMP reader stops at the end of the file and returns the rows it did not read as they
// were in memory; a run-length coded one leaves unwritten whatever its runs skip.
ImageHeader bmpHeader(QIODevice *device)
{
    ImageHeader header;
    const QByteArray bytes = bytesAt(device, 0, 14 + 40);
    if (bytes.size() < 14 + 12 || !bytes.startsWith("BM")) {
        return header; // Qt's reader refuses it
    }
    const qint64 offset = littleEndian(bytes, 10, 4);
    const quint32 infoSize = littleEndian(bytes, 14, 4);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = 0;
    quint32 colours = 0;
    int paletteEntry = 4;
    if (infoSize == 12) { // the OS/2 form
        width = littleEndian(bytes, 18, 2);
        height = littleEndian(bytes, 20, 2);
        bits = int(littleEndian(bytes, 24, 2));
        paletteEntry = 3;
    } else if (bytes.size() >= 14 + 40) {
        width = qint32(littleEndian(bytes, 18, 4));
        height = qint32(littleEndian(bytes, 22, 4));
        bits = int(littleEndian(bytes, 28, 2));
        compression = littleEndian(bytes, 30, 4);
        colours = littleEndian(bytes, 46, 4);
    } else {
        return header;
    }
    width = qAbs(width);
    height = qAbs(height); // negative: top row first
    enum { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };
    if (compression == Rle8 || compression == Rle4) {
        if (width > 0 && height > 0 && width <= std::numeric_limits<int>::max()
            && height <= std::numeric_limits<int>::max()) {
            header.prefill = QImage::Format_Indexed8;
            header.size = QSize(int(width), int(height));
        }
        return header;
    }
    if (compression != Rgb && compression != BitFields && compression != AlphaBitFields) {
        return header; // not read by Qt
    }
    // The pixels begin after the palette and the masks, or further on where the header says so.
    qint64 palette = 0;
    if (bits > 0 && bits <= 8) {
        palette = qint64(colours ? colours : 1u << bits) * paletteEntry;
    }
    qint64 masks = 0;
    if (infoSize == 40) {
        masks = compression == BitFields ? 12 : compression == AlphaBitFields ? 16 : 0;
    }
    const qint64 pixelsStart = std::max<qint64>(offset, 14 + qint64(infoSize) + palette + masks);
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    if (sumOfProduct(pixelsStart, rowBytes, height) > device->size()) {
        header.refusal = endsTooEarly();
    }
    return header;
}

// Qt's TGA reader takes a byte that is not there as one, whatever it holds.
ImageHeader tgaHeader(QIODevice *device)
{
    ImageHeader header;
    const QByteArray bytes = bytesAt(device, 0, 18);
    if (bytes.size() < 18) {
        return header;
    }
    const int type = uchar(bytes.at(2));
    if (type < 1 || type > 3) {
        return header; // run-length coded, or none at all
    }
    const qint64 idLength = uchar(bytes.at(0));
    const qint64 paletteBytes =
        bytes.at(1) ? qint64(littleEndian(bytes, 5, 2)) * ((uchar(bytes.at(7)) + 7) / 8) : 0;
    const qint64 width = littleEndian(bytes, 12, 2);
    const qint64 height = littleEndian(bytes, 14, 2);
    const qint64 pixelBytes = (uchar(bytes.at(16)) + 7) / 8;
    if (sumOfProduct(18 + idLength + paletteBytes, width * pixelBytes, height) > device->size()) {
        header.refusal = endsTooEarly();
    }
    return header;
}

// Qt's GIF reader gives every frame the logical screen's size, whatever the frames' own are.
ImageHeader gifHeader(QIODevice *device)
{
    ImageHeader header;
    const QByteArray bytes = bytesAt(device, 0, 10);
    if (bytes.size() < 10) {
        return header;
    }
    header.size = QSize(int(littleEndian(bytes, 6, 2)), int(littleEndian(bytes, 8, 2)));
    return header;
}

// An ICO or CUR entry's directory says its size in a byte; the image it holds, a PNG or a DIB,
// has its own, which is what is decoded.
ImageHeader icoHeader(QIODevice *device)
{
    ImageHeader header;
    const QByteArray directory = bytesAt(device, 0, 6);
    if (directory.size() < 6 || littleEndian(directory, 0, 2) != 0) {
        return header;
    }
    // More entries than frames are ever read (MaxFrames) are refused by their count.
    const int count = std::min<int>(int(littleEndian(directory, 4, 2)), 1001);
    const QByteArray entries = bytesAt(device, 6, count * 16);
    qint64 width = 0;
    qint64 height = 0;
    for (int i = 0; i + 16 <= entries.size(); i += 16) {
        width = std::max<qint64>(width, uchar(entries.at(i)) ? uchar(entries.at(i)) : 256);
        height =
            std::max<qint64>(height, uchar(entries.at(i + 1)) ? uchar(entries.at(i + 1)) : 256);
        const QByteArray image = bytesAt(device, littleEndian(entries, i + 12, 4), 24);
        if (image.size() >= 24 && image.startsWith("\x89PNG\r\n\x1a\n")) {
            width = std::max<qint64>(width, bigEndian32(image, 16));
            height = std::max<qint64>(height, bigEndian32(image, 20));
        } else if (image.size() >= 12) {
            width = std::max<qint64>(width, qAbs(qint64(qint32(littleEndian(image, 4, 4)))));
            height = std::max<qint64>(height, qAbs(qint64(qint32(littleEndian(image, 8, 4)))) / 2);
        }
    }
    const qint64 most = std::numeric_limits<int>::max();
    header.size = QSize(int(std::min(width, most)), int(std::min(height, most)));
    return header;
}

} // namespace

ImageHeader readImageHeader(QIODevice *device, const QByteArray &format)
{
    if (!device || device->isSequential()) {
        return ImageHeader();
    }
    const qint64 position = device->pos();
    // By the bytes: Qt's reader names no format for some once it has read their header. A TGA
    // has no magic, and its header may look like a CUR file's.
    const QByteArray magic = bytesAt(device, 0, 4);
    ImageHeader header;
    if (format == "tga") {
        header = tgaHeader(device);
    } else if (magic.startsWith("BM")) {
        header = bmpHeader(device);
    } else if (magic.startsWith("GIF8")) {
        header = gifHeader(device);
    } else if (magic == QByteArray("\0\0\1\0", 4) || magic == QByteArray("\0\0\2\0", 4)) {
        header = icoHeader(device);
    }
    device->seek(position);
    return header;
}

QImage readImage(QImageReader *reader, const ImageHeader &header, QString *error)
{
    if (header.prefill == QImage::Format_Invalid) {
        const QImage image = reader->read();
        if (image.isNull()) {
            *error = reader->errorString();
        }
        return image;
    }
    QImage image(header.size, header.prefill);
    if (image.isNull()) {
        *error = QStringLiteral("not enough memory");
        return image;
    }
    image.fill(0);
    const uchar *filled = image.constBits();
    if (!reader->read(&image)) {
        *error = reader->errorString();
        return QImage();
    }
    if (image.constBits() != filled) {
        *error = QStringLiteral("its pixels may not all be in the file");
        return QImage();
    }
    return image;
}

void limitImageAllocation(qint64 maxPixels)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Eight bytes a pixel: a 16-bit PNG decodes as RGBA64.
    const qint64 megabytes =
        std::min<qint64>(sumOfProduct(0, std::min<qint64>(maxPixels, Unbounded / 8), 8) >> 20,
                         std::numeric_limits<int>::max() - 1)
        + 1;
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    if (QImageReader::allocationLimit() != int(megabytes)) {
        QImageReader::setAllocationLimit(int(megabytes));
    }
#else
    Q_UNUSED(maxPixels)
#endif
}

} // namespace ZolvarTools
