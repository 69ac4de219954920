/*
 * Writes whole buffers straight to the standard descriptors and can silence standard error for
 * other code in the process. One ErrorStream, made on first use, holds a private copy of the real
 * standard error and a count of live QuietStandardError objects, both under its mutex.
 * writeStandardError() writes to the copy, so its lines come out while descriptor 2 points at
 * /dev/null.
 */
#include "standardstreams_p.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace ZolvarTools {

namespace {

bool writeAll(int fd, const QByteArray &bytes, int *error)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes counts as EIO, since trying again could loop without end.
        if (written <= 0) {
            *error = written < 0 ? errno : EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The real standard error, kept open for this program's own lines, and how many threads want
// the other writers quiet.
struct ErrorStream
{
    std::mutex mutex;
    int saved = -1;
    int quiet = 0;

    // Asking for 3 or higher keeps the copy off descriptors 0 to 2; on failure saved is -1 and
    // nothing is silenced.
    ErrorStream() { saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3); }
};

ErrorStream &errorStream()
{
    static ErrorStream stream;
    return stream;
}

} // namespace

bool writeStandardOutput(const QByteArray &bytes, QString *error)
{
    int code = 0;
    if (writeAll(STDOUT_FILENO, bytes, &code)) {
        return true;
    }
    *error = QString::fromLocal8Bit(std::strerror(code));
    return false;
}

void ignoreBrokenPipe()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void writeStandardError(const QByteArray &bytes)
{
    ErrorStream &stream = errorStream();
    const std::lock_guard<std::mutex> lock(stream.mutex);
    int ignored = 0;
    writeAll(stream.saved >= 0 ? stream.saved : STDERR_FILENO, bytes, &ignored);
}

QuietStandardError::QuietStandardError()
{
    ErrorStream &stream = errorStream();
    const std::lock_guard<std::mutex> lock(stream.mutex);
    // Just the step from 0 to 1 redirects, and the step back to 0 restores, so overlapping objects
    // on several threads share one redirection.
    if (stream.quiet++ == 0 && stream.saved >= 0) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
}

QuietStandardError::~QuietStandardError()
{
    ErrorStream &stream = errorStream();
    const std::lock_guard<std::mutex> lock(stream.mutex);
    if (--stream.quiet == 0 && stream.saved >= 0) {
        ::dup2(stream.saved, STDERR_FILENO);
    }
}

} // namespace ZolvarTools
