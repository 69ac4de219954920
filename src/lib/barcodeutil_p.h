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
 * quiet zones: what Code 39, Code 93 and Code 128 encode into, written left to right by a
 * Writer and then taken over by a Symbol. A bit store like the Symbol's: module i is bit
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
     * Writes modules into a row from its first one on, keeping the word being filled in a
     * register; the row holds what was written once the writer is gone.
     */
    class Writer
    {
    public:
        explicit Writer(ModuleRow &row)
            : m_next(row.m_words.get())
        { }
        ~Writer()
        {
            if (m_bits != 0) {
                *m_next = m_pending;
            }
        }
        Writer(const Writer &) = delete;
        Writer &operator=(const Writer &) = delete;

        /**
         * The @p count modules of @p modules (at most 32, the leftmost in bit 0, nothing above
         * them) after those written so far. The row must have room for them.
         */
        void append(std::uint32_t modules, int count)
        {
            m_pending |= std::uint64_t(modules) << m_bits;
            m_bits += count;
            if (m_bits >= 64) {
                *m_next++ = m_pending;
                m_bits -= 64;
                m_pending = m_bits != 0 ? std::uint64_t(modules) >> (count - m_bits) : 0;
            }
        }

    private:
        std::uint64_t *m_next;
        std::uint64_t m_pending = 0;
        int m_bits = 0;
    };

private:
    friend class Symbol;
    std::unique_ptr<std::uint64_t[]> m_words;
    int m_size = 0;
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
 * dark module) is the calling symbology's convention. Exactly nine characters are read. The
 * library itself no longer calls it: Code 39 and Code 93 lay out their modules straight into a
 * Symbol; it stays as the conversion of their nine-character tables.
 */
QList<bool> barSequence(const char *str);

/**
 * What a linear barcode encodes: its text, or its bytes read as Latin-1, one character per
 * byte (a NUL byte stays a character).
 */
QString linearText(const AbstractBarcode &barcode);

/** Where a text is left once the white space at both of its ends is gone. */
struct TextSpan
{
    int first;
    int last; // one past the last character kept; first == last when nothing is left
};
/**
 * The white space that QR Code and Data Matrix leave out around a text: QChar::isSpace() at
 * either end, as QString::trimmed() takes it.
 */
TextSpan trimmedSpan(const QString &text);
/** @p text without the white space that trimmedSpan() leaves out. */
QString trimmedText(const QString &text);

/** The characters of @p text below 128, in order: what the codes that take ASCII alone keep. */
QString asciiOnly(const QString &text);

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
