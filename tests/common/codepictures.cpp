/*
 * Builds test images of codes in three ways: pasting a given image onto a white canvas, drawing
 * the module matrix of libqrencode, and assembling a row of EAN modules that is then painted as
 * bars. The last takes its main symbol from the library's own drawing, read back pixel by pixel,
 * and appends an add-on encoded here from tables.
 */
#include "codepictures.h"

#include "videoclip.h"

#include <QPainter>

namespace VideoFrames {

QImage picture(const QSize &size, const QImage &code, const QPoint &position)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(position, code);
    return image;
}

QImage code(int type, const QString &text, int scale)
{
    return VideoClip::code(type, text, scale, 60);
}

QImage qrSegments(const std::vector<std::pair<QRencodeMode, QByteArray>> &segments, int scale)
{
    // Version 0 lets libqrencode choose the smallest version that holds the segments.
    QRinput *input = QRinput_new2(0, QR_ECLEVEL_M);
    if (!input) {
        return QImage();
    }
    for (const auto &segment : segments) {
        QRinput_append(input, segment.first, segment.second.size(),
                       reinterpret_cast<const unsigned char *>(segment.second.constData()));
    }
    QRcode *code = QRcode_encodeInput(input);
    // Freed before the result is tested, so the failing path releases the input as well.
    QRinput_free(input);
    if (!code) {
        return QImage();
    }
    const int quiet = 4;
    // Quiet zone on both sides: a 21-module code at scale 4 gives (21 + 8) * 4 = 116 px.
    const int side = (code->width + 2 * quiet) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit tells dark from light; the higher bits describe what kind of
            // module it is.
            if (code->data[y * code->width + x] & 1) {
                painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
            }
        }
    }
    QRcode_free(code);
    return image;
}

QImage eanWithAddOn(const QString &digits, const QString &addOn, int scale)
{
    // The add-on's digits in the left-hand sets of EAN: A (odd parity) and B (even parity).
    static const char *const setA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                         "0110001", "0101111", "0111011", "0110111", "0001011"};
    static const char *const setB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                         "0111001", "0000101", "0010001", "0001001", "0010111"};
    // The five-digit add-on's sets by its check value; the two-digit one's by its value mod 4.
    static const char *const fiveDigitSets[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                                  "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};
    static const char *const twoDigitSets[4] = {"AA", "AB", "BA", "BB"};
    QVector<int> values;
    for (const QChar digit : addOn) {
        values.append(digit.digitValue());
    }
    // With an add-on of any length but 2 or 5 this stays empty, the digit loop ends at once and
    // only the add-on's start is drawn.
    const char *sets = "";
    if (values.size() == 2) {
        // "12" gives 12 % 4 = 0, so both digits use set A.
        sets = twoDigitSets[(values[0] * 10 + values[1]) % 4];
    } else if (values.size() == 5) {
        // "52495" gives 3 * (5 + 4 + 5) + 9 * (2 + 9) = 141, so check value 1 and sets BABAA.
        sets = fiveDigitSets[(3 * (values[0] + values[2] + values[4]) + 9 * (values[1] + values[3]))
                             % 10];
    }
    QByteArray addOnModules("1011"); // the add-on's start
    for (int i = 0; i < values.size() && sets[i]; ++i) {
        if (i > 0) {
            addOnModules += "01"; // the separator between two digits
        }
        addOnModules += sets[i] == 'A' ? setA[values[i]] : setB[values[i]];
    }

    // Drawn at scale 1 so that one pixel is one module; the requested scale is applied when the
    // joined row is painted.
    const QImage main = code(8 /* EAN13 */, digits, 1);
    int first = main.width(), last = -1;
    for (int x = 0; x < main.width(); ++x) {
        // The top row is enough, as the bars cross it. The outermost dark pixels bound the symbol,
        // which drops the margins of the library's image.
        if (qGray(main.pixel(x, 0)) < 128) {
            first = std::min(first, x);
            last = x;
        }
    }
    // Left quiet zone of the joined picture, replacing the margin cut off above.
    QByteArray modules(11, '0');
    for (int x = first; x <= last; ++x) {
        modules += qGray(main.pixel(x, 0)) < 128 ? '1' : '0';
    }
    // The gap between the two symbols: 7 to 12 modules.
    modules += QByteArray(9, '0') + addOnModules + QByteArray(10, '0');
    QImage image(modules.size() * scale, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < modules.size(); ++i) {
        if (modules[i] == '1') {
            painter.fillRect(i * scale, 0, scale, image.height(), Qt::black);
        }
    }
    return image;
}

} // namespace VideoFrames
