/*
 * Judges an argument that the parser did not know and suggests what was probably meant.
 * unknownOption() first decides whether it looks like an option at all, then tries the table of
 * other programs' names, and last compares a long name with the declared ones by editDistance().
 * Only options that the program declares are suggested.
 */
#include "optionhint_p.h"

#include <algorithm>
#include <vector>

namespace ZolvarTools {

namespace {

// Options of other barcode writers and readers (zint, qrencode, zbarimg) and what they are
// here. A counterpart that is no option of the program's is left out.
struct Habit
{
    // Matched whole and case-sensitively, dashes included.
    const char *theirs;
    const char *ours;
};
// clang-format off
const Habit habits[] = {
    {"-b", "--type"}, {"--barcode", "--type"}, {"--notext", "--no-text"},
    {"--fg", "--foreground"}, {"--bg", "--background"}, {"-l", "--ecc"}, {"--level", "--ecc"},
    {"--secure", "--ecc"}, {"-v", "--symbol-size"}, {"--vers", "--symbol-size"},
    {"--cols", "--columns"}, {"--whitesp", "--margin"}, {"--filetype", "--format"},
    {"--types", "--list-types"}, {"-q", "--quiet"},
};
// clang-format on

} // namespace

int editDistance(const QByteArray &a, const QByteArray &b)
{
    // One row of the edit-distance table is enough: row[j] is the cost of turning the part of a
    // read so far into the first j bytes of b. At the start that part is empty, which costs j
    // insertions.
    std::vector<int> row(size_t(b.size()) + 1);
    for (int j = 0; j <= b.size(); ++j) {
        row[size_t(j)] = j;
    }
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal. From "ab" to "b" the result is 1, the deletion of 'a'.
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min({above + 1, row[size_t(j) - 1] + 1,
                                       diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[size_t(b.size())];
}

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

UnknownOption unknownOption(const QByteArray &argument,
                            const QVector<OptionDeclaration> &declarations)
{
    UnknownOption result;
    const int equals = argument.indexOf('=');
    const QByteArray name = equals >= 0 ? argument.left(equals) : argument;
    // A long name needs two characters after its dashes; "--j" alone does not count, but "--j=4"
    // does through the '=' test below. "-5" is no option, as its second character is not a letter.
    const bool longName = name.startsWith("--") && name.size() > 3 && isLetter(name.at(2));
    const bool shortName = name.size() == 2 && name.at(0) == '-' && isLetter(name.at(1));
    result.plainlyOption = longName || shortName || (name.startsWith("--") && equals > 2);
    if (!result.plainlyOption) {
        return result;
    }
    const auto declared = [&declarations](const QByteArray &option) {
        return std::any_of(declarations.cbegin(), declarations.cend(),
                           [&option](const OptionDeclaration &declaration) {
                               return declaration.names.contains(option);
                           });
    };
    for (const Habit &habit : habits) {
        // This comes before the spelling check, as it also serves short names, which never reach
        // that check.
        if (name == habit.theirs && declared(habit.ours)) {
            result.nearest = QString::fromLatin1(habit.ours);
            return result;
        }
    }
    if (!longName) {
        return result;
    }
    // A misspelling: a few letters off, fewer than a third of the name's.
    int best = std::max(2, int(name.size() - 2) / 3) + 1;
    // The limit is 2 edits for names of up to 8 characters after the dashes and 3 from 9 on; best
    // starts one above it.
    for (const OptionDeclaration &declaration : declarations) {
        for (const QByteArray &option : declaration.names) {
            if (!option.startsWith("--")) {
                continue;
            }
            const int distance = editDistance(name, option);
            // Strictly less, so that among equally near names the one declared first is kept.
            if (distance < best) {
                best = distance;
                result.nearest = QString::fromLatin1(option);
            }
        }
    }
    return result;
}

} // namespace ZolvarTools
