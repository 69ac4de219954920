#ifndef ZOLVAR_AZTECPAINTER_P_H
#define ZOLVAR_AZTECPAINTER_P_H

#include "bitvector_p.h"

namespace Zolvar {

class Symbol;

namespace AztecCode {

struct Layout;

/** The whole symbol of @p layout: finder, orientation marks, reference grid, mode message and
 * layers. */
Symbol paintSymbol(const Layout &layout);

// The layout painters set the dark modules of a matrix symbol: either the canvas of the largest
// symbol of their family (27 or 151 modules square) or a smaller symbol of the family, which
// stands for the middle of that canvas.
void paintCompactGrid(Symbol *symbol);
void paintCompactData(Symbol *symbol, const BitVector &data, int layerCount);
void paintCompactModeMessage(Symbol *symbol, const BitVector &modeData);
/** The full-range grid; the core is cleared of the grid lines before the finder is drawn. */
void paintFullGrid(Symbol *symbol);
void paintFullData(Symbol *symbol, const BitVector &data, int layerCount);
void paintFullModeMessage(Symbol *symbol, const BitVector &modeData);

} // namespace AztecCode
} // namespace Zolvar

#endif
