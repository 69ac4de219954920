#ifndef ZOLVAR_AZTECMESSAGE_H
#define ZOLVAR_AZTECMESSAGE_H

#include <QByteArray>

#include <vector>

namespace TestUtil {

/**
 * Decodes an Aztec message bit stream (before bit stuffing and padding) into its bytes, with the
 * character sets, latches, shifts and binary shifts of ISO/IEC 24778. Independent of the
 * encoder and of ZXing, whose 1.4 reader misreads some valid symbols. Sets @p ok to false for a
 * stream that is not a whole, valid message (a code cut off, FLG, an empty binary shift).
 */
QByteArray decodeAztecMessage(const std::vector<bool> &bits, bool *ok);

/**
 * Bits of padding that complete the last code word of the Aztec message @p message (a bit
 * vector with size() and valueAtMSB()) once it is bit-stuffed into code words of @p width.
 */
template<typename Bits>
int aztecPaddingBits(const Bits &message, int width)
{
    int i = 0;
    int stuffed = 0;
    while (message.size() - i >= width) {
        const int v = message.valueAtMSB(i, width - 1);
        const bool uniform = v == 0 || v == (1 << (width - 1)) - 1;
        i += uniform ? width - 1 : width;
        stuffed += width;
    }
    stuffed += message.size() - i;
    return (width - stuffed % width) % width;
}

} // namespace TestUtil

#endif
