#include "safewrite_p.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool ZolvarTools::writeSafely(const QString &path,
                              const std::function<bool(QIODevice *device, QString *failure)> &write,
                              QString *failure)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile device(path);
        if (!write(&device, failure)) {
            return false;
        }
        // QFile buffers: a full device (/dev/full) fails only here, and would otherwise pass as
        // written.
        if (device.isOpen() && !device.flush()) {
            *failure = device.errorString();
            return false;
        }
        return true;
    }

    QSaveFile file(path);
    if (!write(&file, failure)) {
        return false; // the temporary file is removed with the unfinished QSaveFile
    }
    if (!file.commit()) {
        *failure = file.errorString();
        return false;
    }
    return true;
}
