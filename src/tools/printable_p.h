#ifndef ZOLVAR_PRINTABLE_P_H
#define ZOLVAR_PRINTABLE_P_H

#include <QByteArray>
#include <QString>

namespace ZolvarTools {

/**
 * @p text with its control characters shown as escapes (\n, \t, \r, \x1b), so that a message
 * naming an argument or a path stays one line on a terminal; so are the characters of
 * movesOrHides() (\u2028, \u202e, \ufeff).
 */
QString printable(const QString &text);

/**
 * Whether @p c moves or reorders what a terminal shows after it (the line and paragraph
 * separators, the controls of bidirectional text: embeddings, overrides, isolates, marks) or
 * shows as nothing (U+FEFF), which can make a name or a code read as another.
 */
bool movesOrHides(char16_t c);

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
