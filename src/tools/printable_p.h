#ifndef ZOLVAR_PRINTABLE_P_H
#define ZOLVAR_PRINTABLE_P_H

#include <QString>

namespace ZolvarTools {

/**
 * @p text with its control characters shown as escapes (\n, \t, \r, \x1b), so that a message
 * naming an argument or a path stays one line on a terminal.
 */
QString printable(const QString &text);

} // namespace ZolvarTools

#endif
