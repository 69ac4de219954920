/*
 * Reads a file or standard input in chunks until the end, an error or one byte past the limit.
 */
#include "boundedread_p.h"

#include <QFile>

#include <cstdio>

bool ZolvarTools::readBounded(const QString &path, qint64 limit, QByteArray *bytes, bool *tooLong,
                              QString *failure)
{
    QFile file(path);
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : file.open(QIODevice::ReadOnly);
    if (!opened) {
        *failure = file.errorString();
        return false;
    }
    bytes->clear();
    *tooLong = false;
    // Pipes deliver a little at a time: read until the end or one byte past the limit.
    while (bytes->size() <= limit) {
        // With a limit of 10 the first request is for 11 bytes: an 11th byte proves the input too
        // long. No request exceeds 1 MiB.
        const QByteArray chunk = file.read(std::min<qint64>(limit + 1 - bytes->size(), 1 << 20));
        if (chunk.isEmpty()) {
            break;
        }
        bytes->append(chunk);
    }
    // An empty chunk ends the loop at the end of input and on an error alike; this check tells
    // them apart.
    if (file.error() != QFileDevice::NoError) {
        *failure = file.errorString();
        return false;
    }
    *tooLong = bytes->size() > limit;
    return true;
}
