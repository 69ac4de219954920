#ifndef ZOLVAR_SYMBOL_P_H
#define ZOLVAR_SYMBOL_P_H

#include <QRectF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zolvar {

class ModuleRow;

/**
 * Text drawn under a row of bars: its characters centred in @p rect, which spans the height of a
 * digit with the baseline at its bottom. x counts modules from the left edge of the natural
 * image, y modules from the line under the bars (and under the bottom bearer bar).
 */
struct SymbolText
{
    QString text;
    QRectF rect;
};

/**
 * Where the parts of a row with text or bearer bars go in a drawing of it, in the drawing's
 * units from its top-left corner. Bars and spaces are @p module wide; the parts whose size
 * follows the module width (text, the bearer bars above and below, the long bars' extension)
 * are in @p unit, which is the module width unless the height left no room for it; the bars
 * take the rest. The bearer bars left and right are in modules, so the width is always the
 * natural width times the module width.
 */
struct RowPlacement
{
    qreal module = 1;
    qreal unit = 1;
    qreal left = 0; // the left edge of the first module
    qreal top = 0; // the top of the bars
    qreal barHeight = 0;
    qreal longBarHeight = 0; // the bars of the long ranges
    qreal textTop = 0; // the line that a text's y counts from
    qreal width = 0;
    qreal height = 0;
    int bearerCount = 0;
    QRectF bearers[4];

    /** The box of @p text in the drawing. */
    QRectF textBox(const SymbolText &text) const
    {
        return QRectF(text.rect.x() * module, textTop + text.rect.y() * unit,
                      text.rect.width() * module, text.rect.height() * unit);
    }
};

/**
 * What a symbology encodes its data into, before any colour: a matrix of modules (a
 * two-dimensional code) or one row of them (a linear code), the quiet zone its natural image has
 * around it, and the text that goes with it. The raster renderer and the painter both draw from
 * it, so that toImage(), paint() and the vector outputs cannot drift apart.
 *
 * The modules are a bit store: module x of row y is bit x % 64 of word x / 64 of that row, 1 for
 * a dark module. Quiet zones are not stored; the natural image adds quietZone() light modules on
 * every side of a matrix and on both ends of a row.
 */
class Symbol
{
public:
    enum Kind : std::uint8_t {
        NoSymbol,
        Matrix,
        Row,
    };
    using Word = std::uint64_t;
    enum : unsigned { WordBits = 64 };

    /** The null symbol: the data cannot be drawn. */
    Symbol() = default;
    Symbol(Symbol &&) noexcept = default;
    Symbol &operator=(Symbol &&) noexcept = default;
    Symbol(const Symbol &) = delete;
    Symbol &operator=(const Symbol &) = delete;

    /**
     * @p width × @p height light modules with a quiet zone of @p quietZone around them; null
     * when the natural image could not be a QImage or the memory cannot be had.
     */
    static Symbol matrix(int width, int height, int quietZone);
    /**
     * The modules of @p modules, @p quietZone light modules on both ends, bars @p rowHeight
     * modules high in the natural image; null for a null row.
     */
    static Symbol row(ModuleRow &&modules, int quietZone, int rowHeight = 1);
    /** Where an encoder keeps its cells, one byte each to look at, and which bytes are dark. */
    struct Cells
    {
        const std::uint8_t *first; // the byte of cell (0, 0)
        std::ptrdiff_t rowStride; // bytes from a cell to the one below it
        int cellStride = 1; // bytes from a cell to the one right of it
        std::uint8_t mask = 0xFF; // the bits of the byte that count
        bool darkWhenClear = false; // whether those bits are all clear in a dark cell

        bool isDark(int x, int y) const
        {
            const std::uint8_t byte = first[y * rowStride + std::ptrdiff_t(x) * cellStride];
            return ((byte & mask) == 0) == darkWhenClear;
        }
    };
    /**
     * A symbol read from an encoder's @p width × @p height @p cells, whose outer @p margin cells
     * on every side are its quiet zone. A margin that holds a dark cell is kept as modules, with
     * no quiet zone. A Row is read from the first row of cells.
     */
    static Symbol fromCells(Kind kind, int width, int height, int margin, const Cells &cells);
    /**
     * Sets in every symbol row the dark ones of width() cells: symbol row r from cell row
     * @p y + r, from column @p x on.
     */
    void setRowsFromCells(const Cells &cells, int x, int y);

    bool isNull() const { return m_kind == NoSymbol; }
    Kind kind() const { return m_kind; }
    /** Modules across and down, quiet zone left out; a row is one module high. */
    int width() const { return m_width; }
    int height() const { return m_height; }
    int quietZone() const { return m_quietZone; }
    /** The height of a row's bars in the natural image; 1 for a matrix. */
    int rowHeight() const { return m_rowHeight; }
    /** The size of the natural image, one pixel per module, quiet zone included. */
    int naturalWidth() const
    {
        return isNull() ? 0 : m_width + 2 * m_quietZone + (m_bearerFrame ? 2 * m_bearer : 0);
    }
    int naturalHeight() const
    {
        return isNull()     ? 0
            : m_kind == Row ? m_rowHeight + fixedHeight()
                            : m_height + 2 * m_quietZone;
    }

    // Positions are never negative: unsigned arithmetic makes the word and bit a shift and a mask.
    bool isDark(int x, int y) const
    {
        return (rowWords(y)[unsigned(x) / WordBits] >> (unsigned(x) % WordBits)) & 1;
    }
    void setDark(int x, int y)
    {
        rowWords(y)[unsigned(x) / WordBits] |= Word(1) << (unsigned(x) % WordBits);
    }
    void setLight(int x, int y)
    {
        rowWords(y)[unsigned(x) / WordBits] &= ~(Word(1) << (unsigned(x) % WordBits));
    }
    void setModule(int x, int y, bool dark) { dark ? setDark(x, y) : setLight(x, y); }

    /** The words of row @p y, wordsPerRow() of them; bits beyond width() are 0. */
    Word *rowWords(int y) { return m_words.get() + std::size_t(unsigned(y)) * unsigned(m_stride); }
    const Word *rowWords(int y) const
    {
        return m_words.get() + std::size_t(unsigned(y)) * unsigned(m_stride);
    }
    int wordsPerRow() const { return m_stride; }

    /** Text to draw under a row; see SymbolText. */
    const std::vector<SymbolText> &texts() const { return m_texts; }
    void addText(const SymbolText &text) { m_texts.push_back(text); }

    /**
     * A row is decorated when it has text, bearer bars or long bars. Its natural image is then
     * no longer one line of bars: the bars are rowHeight() modules high, the bearer bars and the
     * text band below them follow, and all of these are drawn by placeRow().
     */
    bool isDecorated() const
    {
        return m_kind == Row && (m_textBand > 0 || m_bearer > 0 || !m_longRanges.empty());
    }
    void setRowHeight(int modules) { m_rowHeight = modules < 1 ? 1 : modules; }
    /** A wider quiet zone, for text that stands in it. */
    void setQuietZone(int modules) { m_quietZone = modules < 0 ? 0 : modules; }
    /** The modules below the bars (and bottom bearer bar) that the text takes. */
    int textBand() const { return m_textBand; }
    void setTextBand(int modules) { m_textBand = modules < 0 ? 0 : modules; }
    /** Modules [from, to) whose bars reach @p extension modules further down (guard bars). */
    struct LongRange
    {
        int from;
        int to;
    };
    const std::vector<LongRange> &longRanges() const { return m_longRanges; }
    int longBarExtension() const { return m_longExtension; }
    void addLongRange(int from, int to, int extension)
    {
        m_longRanges.push_back({from, to});
        m_longExtension = extension;
    }
    /**
     * Bearer bars @p thickness modules thick above and below the bars, and with @p frame also
     * left and right of the quiet zones, closing a frame around them.
     */
    void setBearer(int thickness, bool frame)
    {
        m_bearer = thickness < 0 ? 0 : thickness;
        m_bearerFrame = frame && thickness > 0;
    }
    int bearer() const { return m_bearer; }
    bool bearerFrame() const { return m_bearerFrame; }
    /** The modules of the natural image's height that are not bars: bearer bars and text. */
    int fixedHeight() const { return m_kind == Row ? 2 * m_bearer + m_textBand : 0; }
    /**
     * The placement of a decorated row drawn with modules @p module wide, the fixed parts in
     * @p unit and the bars @p barHeight high.
     */
    RowPlacement placeRow(qreal module, qreal unit, qreal barHeight) const;

    /** Whether a natural image of @p width × @p height pixels can be a QImage of 32 bits. */
    static bool fitsImage(std::int64_t width, std::int64_t height);

private:
    static Symbol allocate(Kind kind, int width, int height, int quietZone);

    std::unique_ptr<Word[]> m_words;
    std::vector<SymbolText> m_texts;
    std::vector<LongRange> m_longRanges;
    int m_textBand = 0;
    int m_longExtension = 0;
    int m_bearer = 0;
    bool m_bearerFrame = false;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    int m_quietZone = 0;
    int m_rowHeight = 1;
    Kind m_kind = NoSymbol;
};

} // namespace Zolvar

#endif
