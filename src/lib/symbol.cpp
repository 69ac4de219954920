#include "symbol_p.h"

#include "barcodeutil_p.h"

#include <QtGlobal>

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

// Reads runs of an encoder's cells of one length as modules, a word of them at a time.
class CellReader
{
public:
    CellReader(const Symbol::Cells &cells, int count)
        : m_cells(cells)
        , m_count(count)
#ifdef __SSE2__
        , m_fast(cells.cellStride == 1 && count >= 16)
        , m_words(count / 64)
        , m_whole(count % 64 / 16)
        , m_part(count % 16)
        , m_mask(_mm_set1_epi8(char(cells.mask)))
        , m_flip(cells.darkWhenClear ? 0u : 0xFFFFu)
#endif
    { }

    const std::uint8_t *cell(int x, int y) const
    {
        return m_cells.first + y * m_cells.rowStride + std::ptrdiff_t(x) * m_cells.cellStride;
    }

    /**
     * Reads the run from @p cell on, left to right, and hands its dark ones to @p take(bits, at),
     * a word at a time: bit k of bits is cell at + k, at a multiple of 64.
     */
    template<typename Take>
    Q_ALWAYS_INLINE void read(const std::uint8_t *cell, Take take) const
    {
#ifdef __SSE2__
        // Sixteen one-byte cells compared with zero at once. The last one to fifteen come from
        // the sixteen cells that end the run, so that nothing past it is read.
        if (m_fast) {
            int i = 0;
            for (int word = 0; word < m_words; ++word, i += 64) {
                take(sixteen(cell + i) | sixteen(cell + i + 16) << 16 | sixteen(cell + i + 32) << 32
                         | sixteen(cell + i + 48) << 48,
                     i);
            }
            if (m_whole == 0 && m_part == 0) {
                return;
            }
            Symbol::Word dark = 0;
            switch (m_whole) {
            case 3:
                dark |= sixteen(cell + i + 32) << 32;
                Q_FALLTHROUGH();
            case 2:
                dark |= sixteen(cell + i + 16) << 16;
                Q_FALLTHROUGH();
            case 1:
                dark |= sixteen(cell + i);
                break;
            default:
                break;
            }
            if (m_part != 0) {
                dark |= sixteen(cell + m_count - 16) >> (16 - m_part) << (16 * m_whole);
            }
            take(dark, i);
            return;
        }
#endif
        for (int i = 0; i < m_count; i += Symbol::WordBits) {
            Symbol::Word dark = 0;
            const int end = std::min<int>(m_count, i + Symbol::WordBits);
            for (int k = i; k < end; ++k) {
                dark |= Symbol::Word(isDark(cell + std::ptrdiff_t(k) * m_cells.cellStride))
                    << (k - i);
            }
            take(dark, i);
        }
    }

    bool isDark(const std::uint8_t *cell) const
    {
        return ((*cell & m_cells.mask) == 0) == m_cells.darkWhenClear;
    }

    // Whether any cell of the run from @p cell on is dark; a few are looked at one by one.
    bool anyDark(const std::uint8_t *cell) const
    {
        if (m_count < 16) {
            for (int k = 0; k < m_count; ++k) {
                if (isDark(cell + std::ptrdiff_t(k) * m_cells.cellStride)) {
                    return true;
                }
            }
            return false;
        }
        Symbol::Word dark = 0;
        read(cell, [&dark](Symbol::Word bits, int) { dark |= bits; });
        return dark != 0;
    }

    // Sets the dark ones of the run from @p cell on in @p words, from its first bit on.
    void setRow(Symbol::Word *words, const std::uint8_t *cell) const
    {
        read(cell, [words](Symbol::Word bits, int at) {
            words[unsigned(at) / Symbol::WordBits] |= bits;
        });
    }

private:
#ifdef __SSE2__
    // The dark ones of the sixteen one-byte cells from @p cell on, the first in bit 0.
    Symbol::Word sixteen(const std::uint8_t *cell) const
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cell));
        const auto clear = unsigned(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, m_mask), _mm_setzero_si128())));
        return clear ^ m_flip;
    }
#endif

    const Symbol::Cells &m_cells;
    int m_count;
#ifdef __SSE2__
    bool m_fast;
    int m_words; // whole words of 64 cells
    int m_whole; // whole sixteens after them
    int m_part; // and the cells after those
    __m128i m_mask;
    unsigned m_flip;
#endif
};

} // namespace

void Symbol::setRowsFromCells(const Cells &cells, int x, int y)
{
    const CellReader reader(cells, m_width);
    const std::uint8_t *cell = reader.cell(x, y);
    Word *words = rowWords(0);
    for (int row = 0; row < m_height; ++row, cell += cells.rowStride, words += m_stride) {
        reader.setRow(words, cell);
    }
}

Symbol Symbol::fromCells(Kind kind, int width, int height, int margin, const Cells &cells)
{
    const bool rowKind = kind == Row;
    const int rows = rowKind ? 1 : height;
    const int top = rowKind ? 0 : margin;
    bool marginLight =
        margin > 0 && width > 2 * margin && (rowKind ? height == 1 : height > 2 * margin);
    // Only the margin is looked at: the rows above and below the symbol, the ends of the others.
    const CellReader line(cells, width);
    const CellReader end(cells, margin);
    for (int y = 0; marginLight && y < rows; ++y) {
        if (y < top || y >= rows - top) {
            marginLight = !line.anyDark(line.cell(0, y));
        } else {
            marginLight = !end.anyDark(end.cell(0, y)) && !end.anyDark(end.cell(width - margin, y));
        }
    }
    const int quiet = marginLight ? margin : 0;
    const int skip = marginLight ? top : 0;
    Symbol symbol = allocate(kind, width - 2 * quiet, rows - 2 * skip, quiet);
    if (!symbol.isNull()) {
        symbol.setRowsFromCells(cells, quiet, skip);
    }
    return symbol;
}

RowPlacement Symbol::placeRow(qreal module, qreal unit, qreal barHeight) const
{
    RowPlacement place;
    place.module = module;
    place.unit = unit;
    const qreal bearer = m_bearer * unit;
    const qreal side = m_bearerFrame ? m_bearer * module : 0;
    place.left = side + m_quietZone * module;
    place.top = bearer;
    place.barHeight = barHeight;
    place.longBarHeight = barHeight + m_longExtension * unit;
    place.textTop = barHeight + 2 * bearer;
    place.width = 2 * side + (m_width + 2 * m_quietZone) * module;
    place.height = place.textTop + m_textBand * unit;
    if (m_bearer > 0) {
        place.bearers[place.bearerCount++] = QRectF(0, 0, place.width, bearer);
        place.bearers[place.bearerCount++] = QRectF(0, bearer + barHeight, place.width, bearer);
        if (m_bearerFrame) {
            place.bearers[place.bearerCount++] = QRectF(0, bearer, side, barHeight);
            place.bearers[place.bearerCount++] =
                QRectF(place.width - side, bearer, side, barHeight);
        }
    }
    return place;
}
