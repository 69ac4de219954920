#include "safewrite_p.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ZolvarTools::writeSafely(const QString &path,
                              const std::function<bool(QIODevice *device, QString *failure)> &write,
                              QString *failure)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile device(path);
        struct stat status;
        if (::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode)) {
            // Opening a FIFO for writing waits for a reader, for ever if none comes: without one
            // the open fails at once, and with one the descriptor goes on blocking as a pipe does.
            const int fd =
                ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                *failure = errno == ENXIO ? QStringLiteral("no process reads from the FIFO")
                                          : QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0
                || !device.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
                *failure = QString::fromLocal8Bit(std::strerror(errno));
                ::close(fd);
                return false;
            }
        }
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
