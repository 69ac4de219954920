#ifndef ZOLVAR_BOUNDEDREAD_P_H
#define ZOLVAR_BOUNDEDREAD_P_H

#include <QByteArray>
#include <QString>

namespace ZolvarTools {

/**
 * Reads the file at @p path ("-": standard input) to its end, but never more than @p limit + 1
 * bytes, so that an endless or huge input (/dev/zero) costs bounded time and memory. When there
 * is more than @p limit, @p tooLong is set and @p bytes holds only the start. False with
 * @p failure set when the file cannot be opened or read.
 */
bool readBounded(const QString &path, qint64 limit, QByteArray *bytes, bool *tooLong,
                 QString *failure);

} // namespace ZolvarTools

#endif
