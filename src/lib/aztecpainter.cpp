#include "aztecpainter_p.h"

#include "azteclayout_p.h"
#include "symbol_p.h"

#include <algorithm>

using namespace Zolvar;
using namespace Zolvar::AztecCode;

namespace {

// The modules of a symbol, or of its family's whole canvas, addressed in canvas coordinates. A
// symbol sits in the middle of its family's largest canvas, so that one table of layer offsets
// places the layers of every size; only the symbol itself is stored.
class Canvas
{
public:
    Canvas(Symbol *symbol, int familySize)
        : m_symbol(symbol)
        , m_first((familySize - symbol->width()) / 2)
        , m_end(m_first + symbol->width())
    {
        Q_ASSERT(symbol->kind() == Symbol::Matrix && symbol->width() == symbol->height());
    }

    void set(int x, int y) { m_symbol->setDark(x - m_first, y - m_first); }
    void clear(int x, int y) { m_symbol->setLight(x - m_first, y - m_first); }
    /** Whether a row or column of the canvas lies within the stored symbol. */
    bool holds(int t) const { return t >= m_first && t < m_end; }

private:
    Symbol *m_symbol;
    int m_first; // canvas coordinate of the first stored row and column
    int m_end;
};

// Module (x, y) of a side drawn as the left one, turned counter-clockwise by side × 90° about
// the centre c.
inline void setRotatedModule(Canvas &canvas, int side, int c, int x, int y)
{
    switch (side) {
    case 0:
        canvas.set(x, y);
        break;
    case 1:
        canvas.set(y, 2 * c - x);
        break;
    case 2:
        canvas.set(2 * c - x, 2 * c - y);
        break;
    default:
        canvas.set(2 * c - y, x);
        break;
    }
}

// Centre-relative dark square ring at distance r.
void paintRing(Canvas &canvas, int c, int r)
{
    for (int t = -r; t <= r; ++t) {
        canvas.set(c + t, c - r);
        canvas.set(c + t, c + r);
        canvas.set(c - r, c + t);
        canvas.set(c + r, c + t);
    }
}

// The orientation marks on the mode-message ring at distance r from the centre: three modules
// at the top left, two at the top right and one at the bottom right.
void paintOrientationMarks(Canvas &canvas, int c, int r)
{
    canvas.set(c - r, c - r);
    canvas.set(c - r + 1, c - r);
    canvas.set(c - r, c - r + 1);
    canvas.set(c + r, c - r);
    canvas.set(c + r, c - r + 1);
    canvas.set(c + r, c + r - 1);
}

// Bit k of the mode message, on side k / perSide at position positions[k % perSide], drawn on
// the ring at distance r; the sides run clockwise from the top.
void paintModeMessage(Canvas &canvas, const BitVector &modeData, int c, int r, const int *positions,
                      int perSide)
{
    for (int k = 0; k < modeData.size(); ++k) {
        if (!modeData.at(k)) {
            continue;
        }
        const int i = positions[k % perSide];
        switch (k / perSide) {
        case 0:
            canvas.set(c + i, c - r);
            break;
        case 1:
            canvas.set(c + r, c + i);
            break;
        case 2:
            canvas.set(c - i, c + r);
            break;
        default:
            canvas.set(c - r, c - i);
            break;
        }
    }
}

} // namespace

void AztecCode::paintCompactGrid(Symbol *symbol)
{
    Canvas canvas(symbol, CompactMaxSize);
    const int c = CompactRadius;
    canvas.set(c, c);
    paintRing(canvas, c, 2);
    paintRing(canvas, c, 4);
    paintOrientationMarks(canvas, c, 5);
}

void AztecCode::paintCompactData(Symbol *symbol, const BitVector &data, int layerCount)
{
    Canvas canvas(symbol, CompactMaxSize);
    const int c = CompactRadius;
    int it = 0;
    for (int layer = layerCount - 1; layer >= 0; --layer) {
        const int x1 = aztecCompactLayerOffset[layer];
        const int y1 = x1;
        const int x2 = x1 + 1;
        const int segmentLength = CompactMaxSize - 2 * y1 - 2;
        for (int side = 0; side < 4; ++side) {
            // Two modules a step along the side, as long as the data lasts.
            const int count = std::min(2 * segmentLength, data.size() - it);
            for (int i = 0; i < count; ++i) {
                if (data.at(it + i)) {
                    setRotatedModule(canvas, side, c, (i % 2) ? x2 : x1, i / 2 + y1);
                }
            }
            it += count;
        }
    }
}

void AztecCode::paintCompactModeMessage(Symbol *symbol, const BitVector &modeData)
{
    Canvas canvas(symbol, CompactMaxSize);
    Q_ASSERT(modeData.size() == CompactModeMessageSize);
    static constexpr int positions[] = {-3, -2, -1, 0, 1, 2, 3};
    paintModeMessage(canvas, modeData, CompactRadius, 5, positions, 7);
}

void AztecCode::paintFullGrid(Symbol *symbol)
{
    Canvas canvas(symbol, FullMaxSize);
    const int c = FullRadius + 1;
    for (int d = 0; d < c && canvas.holds(c + d); d += FullGridInterval) {
        for (int t = -FullRadius; t <= FullRadius; t += 2) {
            if (canvas.holds(c + t)) {
                canvas.set(c - d, c + t);
                canvas.set(c + d, c + t);
                canvas.set(c + t, c - d);
                canvas.set(c + t, c + d);
            }
        }
    }
    for (int y = c - 7; y <= c + 6; ++y) {
        for (int x = c - 7; x <= c + 6; ++x) {
            canvas.clear(x, y);
        }
    }
    canvas.set(c, c);
    paintRing(canvas, c, 2);
    paintRing(canvas, c, 4);
    paintRing(canvas, c, 6);
    paintOrientationMarks(canvas, c, 7);
}

void AztecCode::paintFullData(Symbol *symbol, const BitVector &data, int layerCount)
{
    Canvas canvas(symbol, FullMaxSize);
    const int c = FullRadius + 1;
    int it = 0;
    for (int layer = layerCount - 1; layer >= 0; --layer) {
        const int x1 = aztecFullLayerOffset[layer];
        const int y1 = x1;
        // A reference grid line running through the layer pushes its inner column out by one.
        const bool gridInMiddle = (x1 - FullRadius) % FullGridInterval == 0;
        const int x2 = gridInMiddle ? x1 + 2 : x1 + 1;
        const int segmentLength = FullMaxSize - 2 * y1 - 2 - (gridInMiddle ? 1 : 0);
        // Along each side, two modules on every row that no grid line takes.
        for (int side = 0; side < 4; ++side) {
            for (int y = y1; y < y1 + segmentLength && it < data.size(); ++y) {
                if ((y - c) % FullGridInterval == 0) {
                    continue;
                }
                if (data.at(it++)) {
                    setRotatedModule(canvas, side, c, x1, y);
                }
                if (it < data.size() && data.at(it++)) {
                    setRotatedModule(canvas, side, c, x2, y);
                }
            }
        }
    }
}

void AztecCode::paintFullModeMessage(Symbol *symbol, const BitVector &modeData)
{
    Canvas canvas(symbol, FullMaxSize);
    Q_ASSERT(modeData.size() == FullModeMessageSize);
    // Position 0 of each side is where the central grid lines cross the ring.
    static constexpr int positions[] = {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5};
    paintModeMessage(canvas, modeData, FullRadius + 1, 7, positions, 10);
}

Symbol AztecCode::paintSymbol(const Layout &layout)
{
    const BitVector data = layerData(layout);
    const BitVector modeMsg = modeMessage(layout);
    // Drawn at its own size: the painters place it in the middle of its family's canvas.
    Symbol symbol = Symbol::matrix(layout.size(), layout.size(), 0);
    if (symbol.isNull()) {
        return symbol;
    }
    if (layout.compact) {
        paintCompactGrid(&symbol);
        paintCompactData(&symbol, data, layout.layerCount);
        paintCompactModeMessage(&symbol, modeMsg);
    } else {
        paintFullGrid(&symbol);
        paintFullData(&symbol, data, layout.layerCount);
        paintFullModeMessage(&symbol, modeMsg);
    }
    return symbol;
}
