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

/** The byte that @p c stands for, or -1 when it is an ordinary character. */
int escapedByte(QChar c);

} // namespace ZolvarTools

#endif
