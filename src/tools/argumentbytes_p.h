#ifndef ZOLVAR_ARGUMENTBYTES_P_H
#define ZOLVAR_ARGUMENTBYTES_P_H

#include <QByteArray>
#include <QString>

namespace ZolvarTools {

/**
 * A command-line argument or file name as a QString that keeps every byte: UTF-8 where the bytes
 * are UTF-8, each other byte b as the lone surrogate U+DC00 + b. Qt 5's own decoding turns such
 * bytes into U+FFFD, and the file they name can no longer be opened.
 */
QString decodeArgument(const QByteArray &bytes);

/** The bytes that decodeArgument() took @p argument from. */
QByteArray encodeArgument(const QString &argument);

/**
 * @p bytes as a file name that Qt opens by those bytes (QFile::encodeName()), a U+FEFF at its
 * start too, which QFile::decodeName() drops; false where Qt would open another name (bytes that
 * are not UTF-8).
 */
bool qtFileName(const QByteArray &bytes, QString *name);

/**
 * The byte that the character at @p i of @p text stands for, or -1 when it is an ordinary
 * character. The second half of a character beyond U+FFFF may have the same value as an escape
 * (U+1F4A9 ends in U+DCA9), and is none.
 */
int escapedByte(const QString &text, int i);

} // namespace ZolvarTools

#endif
