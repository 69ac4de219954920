#ifndef ZOLVAR_PDF417WRITER_P_H
#define ZOLVAR_PDF417WRITER_P_H

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>

#include <string>

namespace Zolvar {

/**
 * ZXing's PDF417 writer, with the choices its general writer does not pass on: the number of
 * data columns, and the data code words a content makes before the level is chosen.
 */
namespace Pdf417Writer {

enum : int {
    MostColumns = 30,
    MostRows = 90,
    LeastRows = 3,
    MostCodeWords = 928, // data, length descriptor and check words of one symbol
    // The writer's own range when no width is chosen: 2 to 30 columns, at most 30 rows.
    DefaultMostCodeWords = 30 * 30,
};

struct Settings
{
    ZXing::CharacterSet encoding = ZXing::CharacterSet::Unknown;
    int margin = -1; // -1: the writer's own
    int level = -1; // error-correction level 0 to 8; -1: the writer's own, 2
    int columns = 0; // 1 to 30; 0: the writer's own choice
};

/** Whether this ZXing lets the width be chosen and the code words be counted. */
bool hasColumnChoice();

/**
 * The smallest symbol of @p content under @p settings; throws std::invalid_argument when the
 * content does not fit (with a chosen width: in 90 rows) or cannot be encoded.
 */
ZXing::BitMatrix encode(const std::wstring &content, const Settings &settings);

/**
 * The data code words the writer makes of @p content, the length descriptor left out; -1 when
 * it cannot encode it or more than a symbol holds.
 */
int dataCodeWords(const std::wstring &content, ZXing::CharacterSet encoding);

/** The width of a symbol of @p columns data columns, margin left out, in modules. */
constexpr int symbolWidth(int columns)
{
    // Start pattern, left and right row indicators, 17 modules each, and the stop pattern.
    return 17 * columns + 17 + 17 + 17 + 18;
}

} // namespace Pdf417Writer
} // namespace Zolvar

#endif
