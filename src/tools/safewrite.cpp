#include "safewrite_p.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A file where there is none: a temporary file beside it, renamed to it once written, as
// QSaveFile does, but without its flush to the disk, which takes longer than making a barcode.
// No older file is at stake; a crash of the machine may lose a new one, as with any writer.
bool writeNew(const QString &path,
              const std::function<bool(QIODevice *device, QString *failure)> &write,
              QString *failure)
{
    const QByteArray name = QFile::encodeName(path);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary =
            name + ".zolvar-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // Made here, exclusively, with the permissions a new file gets.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        *failure = systemError(errno);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        *failure = file.errorString();
        ::close(fd);
        ::unlink(temporary.constData());
        return false;
    }
    const auto discard = [&file, &temporary]() {
        file.close();
        ::unlink(temporary.constData());
    };
    if (!write(&file, failure)) {
        discard();
        return false;
    }
    // QFile buffers: a full disk fails only here.
    if (file.isOpen() && !file.flush()) {
        *failure = file.errorString();
        discard();
        return false;
    }
    file.close();
    if (::rename(temporary.constData(), name.constData()) != 0) {
        *failure = systemError(errno);
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace

bool ZolvarTools::writeSafely(const QString &path,
                              const std::function<bool(QIODevice *device, QString *failure)> &write,
                              QString *failure)
{
    // One look at the target: there is none (most often, in a batch), or a file to replace, or
    // a device to write.
    const QByteArray name = QFile::encodeName(path);
    struct stat existing;
    if (::stat(name.constData(), &existing) != 0) {
        struct stat link;
        if (errno == ENOENT && ::lstat(name.constData(), &link) != 0) {
            return writeNew(path, write, failure);
        }
    } else if (!S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        QFile device(path);
        if (S_ISFIFO(existing.st_mode)) {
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

    // An older file (or a link to none) is replaced only by one that is on the disk.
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
