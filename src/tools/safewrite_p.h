#ifndef ZOLVAR_SAFEWRITE_P_H
#define ZOLVAR_SAFEWRITE_P_H

#include <QString>

#include <functional>

class QIODevice;

namespace ZolvarTools {

/**
 * Writes a file so that a failed write never leaves a partial or replaced file at @p path:
 * @p write gets a device on a temporary file beside the target (to open, where it is not open
 * yet), which replaces the target only once @p write succeeded. A device or pipe
 * at @p path (such as /dev/stdout) holds no contents to keep and cannot be replaced by
 * renaming, so it is written directly; a FIFO without a reader fails at once, and one with a
 * reader reaches @p write already open. An older file is replaced by one flushed to the disk;
 * a new one is not flushed, which costs more than the rest of a small file. On failure
 * @p failure tells why.
 */
bool writeSafely(const QString &path,
                 const std::function<bool(QIODevice *device, QString *failure)> &write,
                 QString *failure);

} // namespace ZolvarTools

#endif
