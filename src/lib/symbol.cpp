#include "symbol_p.h"

#include "barcodeutil_p.h"

#include <climits>
#include <new>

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
