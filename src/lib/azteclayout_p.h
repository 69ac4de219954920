#ifndef ZOLVAR_AZTECLAYOUT_P_H
#define ZOLVAR_AZTECLAYOUT_P_H

#include "bitvector_p.h"

#include <cstdint>
#include <iterator>

namespace Zolvar {
namespace AztecCode {

enum : int {
    FullMaxSize = 151,
    FullRadius = 74,
    FullGridInterval = 16,
    FullModeMessageSize = 40,
    FullLayerCount = 32,
    CompactMaxSize = 27,
    CompactRadius = 13,
    CompactModeMessageSize = 28,
    CompactLayerCount = 4,
};

// Canvas column of the outer edge of each layer (index: layer number − 1), on the canvas of the
// largest symbol of the family; a symbol of L layers is that canvas cut at layer L's offset.
inline constexpr int aztecCompactLayerOffset[] = {6, 4, 2, 0};
static_assert(std::size(aztecCompactLayerOffset) == CompactLayerCount,
              "one offset per compact layer");
// clang-format off
inline constexpr int aztecFullLayerOffset[] = {
    66, 64, 62, 60, 57, 55, 53, 51, 49, 47, 45, 42, 40, 38, 36, 34,
    32, 30, 28, 25, 23, 21, 19, 17, 15, 13, 10, 8, 6, 4, 2, 0,
};
// clang-format on
static_assert(std::size(aztecFullLayerOffset) == FullLayerCount, "one offset per full-range layer");

/** The symbol a message is drawn in, with the message cut into its code words. */
struct Layout
{
    bool compact = false;
    int layerCount = 0; // 0: the message fits no symbol
    int codeWordSize = 0;
    int gf = 0; // the field of the check words, a ReedSolomon::GF
    BitVector codeWords; // the stuffed and padded message
    int paddingBits = 0; // bits that complete the last code word

    bool isNull() const { return layerCount == 0; }
    int dataCodeWords() const { return codeWords.size() / codeWordSize; }
    /** Data bits the layers hold: code words, check words and what is left over. */
    int capacity() const;
    /** Modules on each side of the symbol. */
    int size() const;
};

/**
 * @p input cut into code words of @p codeWordSize bits, none all zeros or all ones (a stuff bit
 * is inserted where one would be), the last one padded.
 */
BitVector bitStuffAndPad(const BitVector &input, int codeWordSize);
/**
 * The smallest symbol for the message bits @p message, a compact one whenever one fits; a null
 * layout when the message is too large for any.
 */
Layout chooseLayout(const BitVector &message);
/** What a caller asks of the symbol beyond holding the message. */
struct LayoutRequest
{
    enum Range : std::uint8_t {
        AnyRange, // a compact symbol whenever one fits, else a full-range one
        CompactOnly,
        FullOnly,
    };
    Range range = AnyRange;
    int layerCount = 0; // 0: the smallest symbol of the range that holds the message
    // 0: the message fills less than the usual share of the layers; otherwise the check words
    // are at least this percentage of all code words in the layers.
    int checkPercent = 0;

    bool isDefault() const { return range == AnyRange && layerCount == 0 && checkPercent == 0; }
};

/**
 * The smallest symbol that @p request allows and that holds the message @p message as it asks;
 * a null layout when there is none. The default request chooses as chooseLayout(message).
 */
Layout chooseLayout(const BitVector &message, const LayoutRequest &request);
/** The most message bits, before stuffing, that any symbol @p request allows can hold. */
int largestMessage(const LayoutRequest &request);
/** The layer count and data code-word count, with their check words. */
BitVector modeMessage(const Layout &layout);
/** What the data layers hold: zeros for the bits left over, code words, check words. */
BitVector layerData(const Layout &layout);

} // namespace AztecCode
} // namespace Zolvar

#endif
