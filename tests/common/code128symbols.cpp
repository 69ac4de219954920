/*
 * Turns drawn Code 128 modules back into bytes in two stages. First a string of "0" and "1" is cut
 * into groups of 11 modules, each looked up in a map built from the width table to give a symbol
 * value. Then the value list is checked against its last entry and walked through the code sets.
 * The first stage consumes the stop pattern, so the list passed on ends with the check symbol.
 */
#include "code128symbols.h"

#include <QHash>

namespace TestUtil {
namespace Code128Symbols {

namespace {

// Bar and space widths of the symbol values 0 to 105, as printed in the symbology's tables:
// kept apart from the encoder's bit patterns so that the symbol streams are read back
// independently of them.
// clang-format off
const char *const symbol_widths[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",
    "211214", "211232",
};
// clang-format on
static_assert(sizeof(symbol_widths) / sizeof(symbol_widths[0]) == 106, "symbol values 0-105");
// Kept out of the table because it has seven elements and 13 modules, where the symbols there have
// six and 11.
const char stop_widths[] = "2331112";

// Modules of a width string, bars and spaces alternating from a bar.
QString modulesOf(const char *widths)
{
    QString modules;
    for (int k = 0; widths[k]; ++k) {
        // Even positions are bars: "212222" becomes 11011001100, which patternOf(0) returns as
        // 1740.
        modules += QString(widths[k] - '0', k % 2 ? QLatin1Char('0') : QLatin1Char('1'));
    }
    return modules;
}

} // namespace

int patternOf(int value)
{
    return modulesOf(symbol_widths[value]).toInt(nullptr, 2);
}

QList<int> readSymbols(const QString &modules)
{
    static const QString stop = modulesOf(stop_widths);
    static const QHash<QString, int> valueOf = [] {
        QHash<QString, int> values;
        for (int v = 0; v < 106; ++v) {
            values.insert(modulesOf(symbol_widths[v]), v);
        }
        return values;
    }();
    // A stream is 11 modules per symbol plus the 13 of the stop, so two symbols need 35.
    if (modules.size() < 13 || (modules.size() - 13) % 11 != 0 || !modules.endsWith(stop)) {
        return {};
    }
    QList<int> values;
    values.reserve((modules.size() - 13) / 11);
    // The bound leaves the stop unread: with 35 modules, groups start at 0 and 11, and 22 + 13 is
    // no longer below 35.
    for (int at = 0; at + 13 < modules.size(); at += 11) {
        const int value = valueOf.value(modules.mid(at, 11), -1);
        if (value < 0) {
            return {};
        }
        values.append(value);
    }
    return values;
}

qint64 checkOf(const QList<int> &valuesWithoutCheck)
{
    // The start symbol and the first data symbol both have weight 1. For 104, 33, 34 the sum is
    // 104 + 33 + 2 * 34 = 205, and the check is 102.
    qint64 sum = valuesWithoutCheck.value(0);
    for (int i = 1; i < valuesWithoutCheck.size(); ++i) {
        sum += qint64(valuesWithoutCheck.at(i)) * i;
    }
    return sum % 103;
}

QByteArray decode(const QList<int> &values, bool *ok)
{
    *ok = false;
    enum { StartA = 103, StartB = 104, StartC = 105, Shift = 98, CodeC = 99 };
    if (values.size() < 2 || values.first() < StartA
        || checkOf(values.mid(0, values.size() - 1)) != values.last()) {
        return {};
    }
    char set = char('A' + values.first() - StartA);
    QByteArray bytes;
    // Runs over the data only, leaving out the start symbol and the check symbol.
    for (int i = 1; i + 1 < values.size(); ++i) {
        const int value = values.at(i);
        bool shifted = false;
        char current = set;
        // In set C, 98 is a digit pair, not a shift. Elsewhere a shift needs a data symbol before
        // the check; without one, 98 falls through to the rejecting branch.
        if (value == Shift && set != 'C' && i + 2 < values.size()) {
            shifted = true;
            current = set == 'A' ? 'B' : 'A';
        }
        // A shift consumes the next value as well and changes only current, so set applies again
        // afterwards.
        const int data = shifted ? values.at(++i) : value;
        if (current == 'C') {
            if (data < 100) {
                // Both digits are written, so 7 gives "07".
                bytes += char('0' + data / 10);
                bytes += char('0' + data % 10);
            } else if (data == 100 || data == 101) {
                set = data == 100 ? 'B' : 'A';
            } else {
                return {}; // FNC1, or a start
            }
        } else if (data < 64 || (current == 'B' && data < 96)) {
            bytes += char(data + 32);
        } else if (current == 'A' && data < 96) {
            bytes += char(data - 64);
        } else if (!shifted && data == CodeC) {
            set = 'C';
        } else if (!shifted
                   && ((current == 'A' && data == 100) || (current == 'B' && data == 101))) {
            set = current == 'A' ? 'B' : 'A';
        } else {
            return {}; // FNC1 to FNC4, a shift after a shift, or a start
        }
    }
    *ok = true;
    // The bytes can be empty on success too, as for 104, 1, so only ok tells that from a failure.
    return bytes;
}

} // namespace Code128Symbols
} // namespace TestUtil
