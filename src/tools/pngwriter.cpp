#include "pngwriter_p.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

void appendWord(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char type[4], const QByteArray &data)
{
    appendWord(out, quint32(data.size()));
    const int start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto *typed = reinterpret_cast<const Bytef *>(out.constData() + start);
    appendWord(out, quint32(crc32(crc32(0, nullptr, 0), typed, uInt(data.size() + 4))));
}

// The rows with their filter bytes: a row like the one above is filter Up, all zeros; any
// other is unfiltered. @p invert flips every bit, for greyscale whose index 0 is white.
// @p repeated counts the rows like the one above.
QByteArray filteredRows(const QImage &image, bool invert, int *repeated)
{
    *repeated = 0;
    const int rowBytes = (image.width() + 7) / 8;
    // The bits beyond the width are left as they are: PNG ignores them.
    QByteArray rows(qsizetype(rowBytes + 1) * image.height(), Qt::Uninitialized);
    char *out = rows.data();
    for (int y = 0; y < image.height(); ++y, out += rowBytes + 1) {
        const uchar *line = image.constScanLine(y);
        if (y > 0 && std::memcmp(line, image.constScanLine(y - 1), size_t(rowBytes)) == 0) {
            out[0] = 2; // Up
            std::memset(out + 1, 0, size_t(rowBytes));
            ++*repeated;
            continue;
        }
        out[0] = 0; // None
        for (int x = 0; x < rowBytes; ++x) {
            out[1 + x] = char(invert ? ~line[x] : line[x]);
        }
    }
    return rows;
}

// One deflater a thread for each strategy, reset for each file: setting one up clears its
// tables, which costs more than deflating a barcode. Level 6 gives nearly level 9's size in a
// third of the time (level 9 follows the long chains of equal bytes). A window of 4 KiB reaches
// the row above (identical ones are zeros already) and keeps the tables small.
struct Deflater
{
    explicit Deflater(int strategy)
        : ready(deflateInit2(&stream, 6, Z_DEFLATED, 12, 8, strategy) == Z_OK)
    { }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;
    ~Deflater()
    {
        if (ready) {
            deflateEnd(&stream);
        }
    }
    z_stream stream {};
    bool ready;
};

// The zlib stream of @p data, or empty when zlib fails. The strategy for filtered data suits
// rows of zeros (modules several pixels high); rows of one pixel a module deflate better
// without it.
QByteArray deflated(const QByteArray &data, bool mostlyZeros)
{
    thread_local Deflater filtered(Z_FILTERED);
    thread_local Deflater plain(Z_DEFAULT_STRATEGY);
    Deflater &deflater = mostlyZeros ? filtered : plain;
    z_stream &stream = deflater.stream;
    if (!deflater.ready || deflateReset(&stream) != Z_OK) {
        return QByteArray();
    }
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        return QByteArray();
    }
    out.truncate(qsizetype(stream.total_out));
    return out;
}

} // namespace

QByteArray ZolvarTools::twoColourPng(const QImage &image)
{
    if (image.format() != QImage::Format_Mono || image.colorCount() != 2 || image.isNull()) {
        return QByteArray();
    }
    const QRgb first = image.color(0);
    const QRgb second = image.color(1);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const bool grey = (first == black && second == white) || (first == white && second == black);

    QByteArray header;
    appendWord(header, quint32(image.width()));
    appendWord(header, quint32(image.height()));
    // One bit a pixel; greyscale or a palette; deflate, adaptive filters, not interlaced.
    header.append(char(1));
    header.append(char(grey ? 0 : 3));
    header.append(3, char(0));

    int repeated = 0;
    const QByteArray rows = filteredRows(image, grey && first == white, &repeated);
    const QByteArray data = deflated(rows, 2 * repeated >= image.height());
    if (data.isEmpty()) {
        return QByteArray();
    }
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    out.reserve(data.size() + 100);
    appendChunk(out, "IHDR", header);
    if (!grey) {
        QByteArray palette;
        QByteArray alpha;
        for (const QRgb colour : {first, second}) {
            palette.append(char(qRed(colour)));
            palette.append(char(qGreen(colour)));
            palette.append(char(qBlue(colour)));
            alpha.append(char(qAlpha(colour)));
        }
        appendChunk(out, "PLTE", palette);
        if (qAlpha(first) < 255 || qAlpha(second) < 255) {
            appendChunk(out, "tRNS", alpha);
        }
    }
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendWord(resolution, quint32(image.dotsPerMeterX()));
        appendWord(resolution, quint32(image.dotsPerMeterY()));
        resolution.append(char(1)); // per metre
        appendChunk(out, "pHYs", resolution);
    }
    appendChunk(out, "IDAT", data);
    appendChunk(out, "IEND", QByteArray());
    return out;
}
