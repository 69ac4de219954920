#ifndef ZOLVAR_BARCODEUTIL_P_H
#define ZOLVAR_BARCODEUTIL_P_H

#include <QList>
#include <QRgb>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class QImage;
class QString;

namespace Zolvar {

class AbstractBarcode;

/**
 * The modules of a linear symbol from left to right, 1 for a bar and 0 for a space, without
 * quiet zones: what Code 39, Code 93 and Code 128 encode into and paintModuleRow() draws.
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

    bool isNull() const { return !m_modules && m_size != 0; }
    int size() const { return m_size; }
    std::uint8_t *data() { return m_modules.get(); }
    const std::uint8_t *constData() const { return m_modules.get(); }
    bool at(int index) const { return m_modules[index] != 0; }

private:
    std::unique_ptr<std::uint8_t[]> m_modules;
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
 * dark module) is the calling symbology's convention. Exactly nine characters are read.
 */
QList<bool> barSequence(const char *str);

/**
 * What a linear barcode encodes: its text, or its bytes read as Latin-1, one character per
 * byte (a NUL byte stays a character).
 */
QString linearText(const AbstractBarcode &barcode);

/**
 * Pixels for @p count modules from @p modules: @p bar where a module is not 0, @p space where it
 * is. The matrix and row painters all go through this one loop, written so that it vectorises.
 */
void paintModules(const std::uint8_t *modules, int count, QRgb *pixels, QRgb bar, QRgb space);

/**
 * The natural image of @p modules: Format_ARGB32, one pixel high, quiet zones and spaces in
 * @p space, bars in @p bar. Null for a null row or when the image cannot be had.
 */
QImage paintModuleRow(const ModuleRow &modules, QRgb bar, QRgb space);

} // namespace BarCodeUtil
} // namespace Zolvar

#endif
