#ifndef ZOLVAR_AZTECENCODER_P_H
#define ZOLVAR_AZTECENCODER_P_H

#include "bitvector_p.h"

class QByteArray;

namespace Zolvar {

/** The steps from data to an Aztec symbol: data encoding, layout, painting. */
namespace AztecCode {

/**
 * The message bit stream for @p data: each byte (or pair of bytes) as a character code of one
 * of the character modes or as a byte of a binary run, with the latches and shifts between
 * them. Empty data gives an empty stream.
 */
BitVector aztecEncode(const QByteArray &data);

/**
 * FLG(n) declaring the extended channel @p eci (0 to 999999) for the bytes that follow: a
 * shift to Punct, FLG, the digit count and the digits. Written from Upper mode, the mode every
 * message starts in, and back in it afterwards, so that aztecEncode() of the data can follow.
 */
BitVector aztecEciFlag(int eci);

} // namespace AztecCode
} // namespace Zolvar

#endif
