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

} // namespace TestUtil

#endif
