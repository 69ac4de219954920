#ifndef ZOLVAR_AZTECCONTENT_P_H
#define ZOLVAR_AZTECCONTENT_P_H

// What an Aztec message's bits hold: the bytes they decode to, and the fewest bits that any
// message of given bytes takes.

#include <QByteArray>

#include <vector>

namespace Zolvar {
namespace AztecContent {

/** The bytes of a message and how its bits ended. */
struct Decoded
{
    QByteArray bytes;
    /** False for FLG(7), which no message may hold. */
    bool valid = true;
    /** Whether the message declares GS1 (FLG(0) first) or an extended channel (FLG(1–6)). */
    bool flagged = false;
};

/**
 * The bytes of the message bits @p bits (stuff bits already removed): the characters of the
 * five character sets with their latches and shifts, the punctuation pairs, binary shifts. The
 * message ends where the bits left do not hold a whole code (the padding of the last code
 * word, also where it forms a shift or a binary shift's length): nothing is read beyond them.
 * FNC1 after the first position is a group separator (0x1d); a leading FNC1 and extended
 * channel designators add no byte.
 */
Decoded decode(const std::vector<bool> &bits);

/**
 * A lower bound on the bits of any Aztec message that holds @p bytes: each byte at the cost of
 * its cheapest character set (4 bits in Digit, 5 in the others, 8 in a binary shift), the
 * two-byte punctuation pairs at 5 bits for both, and no latches or shifts counted.
 */
qint64 leastBits(const QByteArray &bytes);

} // namespace AztecContent
} // namespace Zolvar

#endif
