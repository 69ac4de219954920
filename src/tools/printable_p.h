#ifndef ZOLVAR_PRINTABLE_P_H
#define ZOLVAR_PRINTABLE_P_H

#include <QByteArray>
#include <QString>

namespace ZolvarTools {

/**
 * @p text with its control characters shown as escapes (\n, \t, \r, \x1b), so that a message
 * naming an argument or a path stays one line on a terminal.
 */
QString printable(const QString &text);

/** Bytes as printable(): valid UTF-8 as text, every other byte as \xNN. */
QString printable(const QByteArray &bytes);

/** @p text in single quotes for a message, control characters shown as escapes (printable()). */
QString quoted(const QString &text);
QString quoted(const QByteArray &bytes);

/**
 * The length of the valid UTF-8 sequence that starts at byte @p i of @p bytes, or 0. Overlong
 * forms, surrogates and code points beyond U+10FFFF are invalid, as in QString's own strict
 * decoder.
 */
int utf8SequenceLength(const QByteArray &bytes, int i);

/**
 * The character that the valid UTF-8 sequence of @p length bytes at @p i of @p bytes encodes
 * (utf8SequenceLength()). A U+FEFF too, which QString::fromUtf8 drops at the start of what it
 * decodes.
 */
QString utf8Character(const QByteArray &bytes, int i, int length);

/** The index of the first byte of @p bytes that starts no valid UTF-8 sequence; -1 if none. */
int firstInvalidUtf8(const QByteArray &bytes);

} // namespace ZolvarTools

#endif
