#ifndef ZOLVAR_BARCODEUTIL_P_H
#define ZOLVAR_BARCODEUTIL_P_H

#include <QList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class QString;

namespace Zolvar {

class AbstractBarcode;

/**
 * The modules of a linear symbol from left to right, 1 for a bar and 0 for a space, without
 * quiet zones: what Code 39, Code 93 and Code 128 encode into, written left to right with
 * append() and then taken over by a Symbol. A bit store like the Symbol's: module i is bit
 * i % 64 of word i / 64.
 */
class ModuleRow
{
public:
    /**
     * Room for @p size modules, all spaces. The row is null, and holds nothing, when its natural
     * image would be wider than a QImage can be or when the memory cannot be had.
     */
    explicit ModuleRow(std::int64_t size);

    /** Whether the natural image of @p size modules, quiet zones included, fits a QImage. */
    static bool fitsImage(std::int64_t size);

    bool isNull() const { return !m_words && m_size != 0; }
    int size() const { return m_size; }
    bool at(int index) const { return (m_words[std::size_t(index) / 64] >> (index % 64)) & 1; }

    /**
     * Writes the @p count modules of @p modules (at most 32, the leftmost in bit 0) after those
     * written so far. The row must have room for them.
     */
    void append(std::uint32_t modules, int count)
    {
        const std::size_t word = std::size_t(m_written) / 64;
        const int shift = m_written % 64;
        m_words[word] |= std::uint64_t(modules) << shift;
        if (shift + count > 64) {
            m_words[word + 1] |= std::uint64_t(modules) >> (64 - shift);
        }
        m_written += count;
    }

private:
    friend class Symbol;
    std::unique_ptr<std::uint64_t[]> m_words;
    int m_size = 0;
    int m_written = 0;
};

namespace BarCodeUtil {

/** A table built at compile time by converting each entry of @p from. */
template<typename To, typename From, std::size_t N, typename Convert>
constexpr std::array<To, N> convertTable(const From (&from)[N], Convert convert)
{
    std::array<To, N> table {};
    for (std::size_t i = 0; i < N; ++i) {
        table[i] = convert(from[i]);
    }
    return table;
}

/** Background modules on each side of the own linear codes' natural images. */
enum : int { QuietZone = 10 };

/**
 * The nine characters at @p str as booleans, true for "1". What true means (a wide element, a
 * dark module) is the calling symbology's convention. Exactly nine characters are read.
 */
QList<bool> barSequence(const char *str);

/**
 * What a linear barcode encodes: its text, or its bytes read as Latin-1, one character per
 * byte (a NUL byte stays a character).
 */
QString linearText(const AbstractBarcode &barcode);

/**
 * @p count modules of a table pattern, the leftmost in the highest of its bits, turned so that
 * the leftmost is in bit 0, as ModuleRow::append() takes them.
 */
constexpr std::uint32_t leftmostFirst(std::uint32_t pattern, int count)
{
    std::uint32_t turned = 0;
    for (int i = 0; i < count; ++i) {
        turned |= ((pattern >> (count - 1 - i)) & 1u) << i;
    }
    return turned;
}

} // namespace BarCodeUtil
} // namespace Zolvar

#endif
