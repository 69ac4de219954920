#include "symbol_p.h"

#include "barcodeutil_p.h"

#include <algorithm>
#include <climits>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace Zolvar;

namespace {

// QImage keeps the bit count of a line in an int, and Qt 5 the byte count of the whole image.
constexpr std::int64_t MaxImageWidth = INT_MAX / 32;
constexpr std::int64_t MaxImageBytes = INT_MAX;

int wordsFor(std::int64_t bits)
{
    return int((bits + Symbol::WordBits - 1) / Symbol::WordBits);
}

} // namespace

bool Symbol::fitsImage(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= MaxImageWidth && height <= MaxImageWidth
        && width * height <= MaxImageBytes / 4;
}

Symbol Symbol::allocate(Kind kind, int width, int height, int quietZone)
{
    Symbol symbol;
    if (width <= 0 || height <= 0 || quietZone < 0
        || !fitsImage(std::int64_t(width) + 2 * quietZone,
                      kind == Row ? 1 : std::int64_t(height) + 2 * quietZone)) {
        return symbol;
    }
    const int stride = wordsFor(width);
    symbol.m_words.reset(new (std::nothrow) Word[std::size_t(stride) * std::size_t(height)]());
    if (!symbol.m_words) {
        return symbol;
    }
    symbol.m_kind = kind;
    symbol.m_width = width;
    symbol.m_height = height;
    symbol.m_stride = stride;
    symbol.m_quietZone = quietZone;
    return symbol;
}

Symbol Symbol::matrix(int width, int height, int quietZone)
{
    return allocate(Matrix, width, height, quietZone);
}

Symbol Symbol::row(ModuleRow &&modules, int quietZone, int rowHeight)
{
    Symbol symbol;
    if (modules.isNull() || modules.size() == 0 || rowHeight < 1 || quietZone < 0
        || !fitsImage(std::int64_t(modules.size()) + 2 * quietZone, rowHeight)) {
        return symbol;
    }
    symbol.m_kind = Row;
    symbol.m_width = modules.size();
    symbol.m_height = 1;
    symbol.m_stride = wordsFor(modules.size());
    symbol.m_quietZone = quietZone;
    symbol.m_rowHeight = rowHeight;
    symbol.m_words = std::move(modules.m_words);
    modules.m_size = 0;
    return symbol;
}

namespace {

#ifdef __SSE2__
// The dark ones of the sixteen one-byte cells from @p cell on, the first in bit 0.
inline unsigned darkSixteen(const std::uint8_t *cell, __m128i mask, bool darkWhenClear)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cell));
    const auto clear = unsigned(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, mask), _mm_setzero_si128())));
    return darkWhenClear ? clear : ~clear & 0xFFFFu;
}
#endif

/**
 * Reads @p count cells of @p cells from @p cell on, left to right, and hands their dark ones to
 * @p take(bits, at): bit k of bits is cell at + k. The pieces start at multiples of sixteen and
 * hold at most sixteen cells, so that one never straddles two words of a symbol row.
 */
template<typename Take>
void readCells(const Symbol::Cells &cells, const std::uint8_t *cell, int count, Take take)
{
    int i = 0;
#ifdef __SSE2__
    // Sixteen one-byte cells compared with zero at once. The last one to fifteen come from the
    // sixteen cells that end the run, so that nothing past it is read.
    if (cells.cellStride == 1 && count >= 16) {
        const __m128i mask = _mm_set1_epi8(char(cells.mask));
        for (; i + 16 <= count; i += 16) {
            take(Symbol::Word(darkSixteen(cell + i, mask, cells.darkWhenClear)), i);
        }
        if (i < count) {
            const unsigned last = darkSixteen(cell + count - 16, mask, cells.darkWhenClear);
            take(Symbol::Word(last >> (16 - (count - i))), i);
        }
        return;
    }
#endif
    for (; i < count; i += 16) {
        Symbol::Word dark = 0;
        const int end = std::min(count, i + 16);
        for (int k = i; k < end; ++k) {
            const bool clear = (cell[std::ptrdiff_t(k) * cells.cellStride] & cells.mask) == 0;
            dark |= Symbol::Word(clear == cells.darkWhenClear) << (k - i);
        }
        take(dark, i);
    }
}

// Whether any of @p count cells from column @p x of cell row @p y is dark.
bool anyDark(const Symbol::Cells &cells, int x, int y, int count)
{
    Symbol::Word dark = 0;
    readCells(cells, cells.first + y * cells.rowStride + std::ptrdiff_t(x) * cells.cellStride,
              count, [&dark](Symbol::Word bits, int) { dark |= bits; });
    return dark != 0;
}

} // namespace

void Symbol::setRowFromCells(int row, const Cells &cells, int x, int y, int count)
{
    Word *words = rowWords(row);
    readCells(cells, cells.first + y * cells.rowStride + std::ptrdiff_t(x) * cells.cellStride,
              count, [words](Word bits, int at) {
                  words[unsigned(at) / WordBits] |= bits << (unsigned(at) % WordBits);
              });
}

Symbol Symbol::fromCells(Kind kind, int width, int height, int margin, const Cells &cells)
{
    const bool rowKind = kind == Row;
    const int rows = rowKind ? 1 : height;
    const int top = rowKind ? 0 : margin;
    bool marginLight =
        margin > 0 && width > 2 * margin && (rowKind ? height == 1 : height > 2 * margin);
    // Only the margin is looked at: the rows above and below the symbol, the ends of the others.
    for (int y = 0; marginLight && y < rows; ++y) {
        if (y < top || y >= rows - top) {
            marginLight = !anyDark(cells, 0, y, width);
        } else {
            marginLight =
                !anyDark(cells, 0, y, margin) && !anyDark(cells, width - margin, y, margin);
        }
    }
    const int quiet = marginLight ? margin : 0;
    const int skip = marginLight ? top : 0;
    Symbol symbol = allocate(kind, width - 2 * quiet, rows - 2 * skip, quiet);
    for (int y = 0; y < symbol.m_height; ++y) {
        symbol.setRowFromCells(y, cells, quiet, y + skip, symbol.m_width);
    }
    return symbol;
}
