#ifndef ZOLVAR_SHOWN_P_H
#define ZOLVAR_SHOWN_P_H

#include <QByteArray>
#include <QString>

namespace ZolvarTools {

/**
 * @p text as it may go to a terminal: control characters (C0, DEL and C1) as escapes (\n, \x1b,
 * \u009b), so are the line and paragraph separators, the bidirectional controls and U+FEFF
 * (\u2028, \u202e, \ufeff), and the bytes of a name that are not UTF-8 (see decodeArgument()) as
 * \xNN.
 */
QString shown(const QString &text);

/**
 * Whether @p c is escaped on its way to a terminal: a control character (C0, DEL, C1), a line
 * or paragraph separator, a bidirectional control or U+FEFF.
 */
bool escapedForTerminal(char16_t c);

/** Bytes (a code's binary content) shown the same way: their UTF-8 as text, the rest as \xNN. */
QString shownBytes(const QByteArray &bytes);

} // namespace ZolvarTools

#endif
