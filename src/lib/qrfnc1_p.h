#ifndef ZOLVAR_QRFNC1_P_H
#define ZOLVAR_QRFNC1_P_H

#include <QByteArray>

#include <qrencode.h>

#include <vector>

namespace Zolvar {

/**
 * QR Code with FNC1 in first position, the mark of GS1 data. libqrencode 4.1.1 takes the flag
 * for it but then encodes nothing, and a segment of that mode writes no bits; where that is so,
 * the data bits are laid out here, into a symbol that libqrencode draws of the same version and
 * level, with its Reed-Solomon blocks read back from that symbol, and the mask of the lowest
 * penalty for these data bits, with its format information.
 */
namespace QrFnc1 {

/** A segment of one mode, its data as libqrencode takes it. */
struct Segment
{
    QRencodeMode mode;
    QByteArray data;
};

/**
 * The segments of GS1 element data (Gs1::ElementString::data()): numeric for long runs of
 * digits, alphanumeric between them where every character has that mode and none is a '%' ('%'
 * standing for FNC1 there), else 8-bit, where GS stands for FNC1.
 */
std::vector<Segment> gs1Segments(const QByteArray &elementData);

/**
 * The smallest symbol at @p level, of version @p smallestVersion or larger (0: any), that holds
 * FNC1 in first position and @p segments (now and then one version larger than it needs to be),
 * allocated as libqrencode allocates its own, to be freed with QRcode_free(); null when the
 * segments do not fit or cannot be encoded.
 */
QRcode *encode(const std::vector<Segment> &segments, QRecLevel level, int smallestVersion = 0);

} // namespace QrFnc1
} // namespace Zolvar

#endif
