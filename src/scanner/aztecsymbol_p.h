#ifndef ZOLVAR_AZTECSYMBOL_P_H
#define ZOLVAR_AZTECSYMBOL_P_H

// An Aztec symbol read from the picture on our own, where ZXing found one: its mode message and
// its data code words, checked against their check words. ZXing 1.4's decoder reads past the end
// of its bits when the padding forms a shift, and reports bytes from the heap as content; what
// the symbol itself holds bounds what is reported.

#include <QByteArray>
#include <QPointF>

#include "zxingcompat_p.h"

#include <array>
#include <optional>
#include <vector>

namespace Zolvar {
namespace AztecSymbol {

/** What the mode message states. */
struct ModeMessage
{
    bool compact = false;
    int layers = 0;
    int dataCodeWords = 0;
    int codeWordSize = 0; // bits, by the layer count
};

/** What was read of a symbol. */
struct Reading
{
    std::optional<ModeMessage> mode; // none: no mode message that its check words confirm
    /** The data code words' bits, stuff bits removed; none unless their check words confirm
     * them. */
    std::optional<std::vector<bool>> message;
};

/**
 * Reads the symbol whose four outer corners ZXing 1.4 reports in @p corners (the whole symbol's
 * edges, from the corner of the orientation mark of three modules, clockwise): the layer count,
 * compact or full, from the bullseye and the mode message, then the data layers. Also finds the
 * symbol's turn and mirror from the orientation marks and reads light-on-dark symbols.
 */
Reading read(const ZXing::ImageView &view, const std::array<QPointF, 4> &corners);

/** What to report of ZXing's content. */
struct Verdict
{
    enum Kind { Keep, Replace, Reject } kind = Keep;
    QByteArray bytes; // for Replace: what the symbol holds
};

/**
 * The content to report of a symbol read as @p reading, whose content ZXing gave as @p bytes;
 * @p plain when that content is plain text or bytes (no GS1, no extended channel), and so
 * comparable byte for byte. Where the data words were confirmed and the two agree up to the
 * shorter one's end, the symbol's own bytes replace ZXing's. Otherwise ZXing's content is kept
 * only while even its cheapest encoding (AztecContent::leastBits()) fits the message bits, the
 * data code words, or failing both the largest symbol: content beyond that cannot be in the
 * symbol and the result is rejected.
 */
Verdict verdict(const Reading &reading, const QByteArray &bytes, bool plain);

} // namespace AztecSymbol
} // namespace Zolvar

#endif
