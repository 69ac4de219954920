#include "readerprocess_p.h"

#include "readerloop_p.h"

#include <QByteArray>
#include <QVector>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace ZolvarTools {

bool becomeReader(int argc, char **argv)
{
    if (argc != 2 || std::strcmp(argv[1], ReaderArgument) != 0) {
        return false;
    }
    const char *supervisor = std::getenv(ReaderVariable);
    struct stat status;
    if (!supervisor || ::fstat(ReaderSocket, &status) != 0 || !S_ISSOCK(status.st_mode)) {
        return false;
    }
    const pid_t parent = pid_t(std::strtol(supervisor, nullptr, 10));
    // Set first, checked after: a supervisor that ended before this line would not be seen.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(1);
    }
    ::unsetenv(ReaderVariable);
#if QT_VERSION_MAJOR < 6
    // Qt 5's player decodes through playbin, whose audio sink opens a sound server or device
    // even while muted and for a file without sound (and the sound libraries print when there
    // is none). A reader plays no sound: its audio goes nowhere.
    ::setenv("QT_GSTREAMER_PLAYBIN_AUDIOSINK", "fakesink", 1);
#endif
    ::fcntl(ReaderSocket, F_SETFD, FD_CLOEXEC);
    return true;
}

ReaderProcess::~ReaderProcess()
{
    kill();
}

bool ReaderProcess::start(QString *error)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // dup2() onto itself would leave close-on-exec set.
    if (ends[1] == ReaderSocket) {
        const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, ReaderSocket + 1);
        ::close(ends[1]);
        ends[1] = moved;
    }
    QVector<QByteArray> variables;
    const QByteArray name = QByteArray(ReaderVariable) + '=';
    for (char **variable = environ; *variable; ++variable) {
        if (!QByteArray(*variable).startsWith(name)) {
            variables.append(*variable);
        }
    }
    variables.append(name + QByteArray::number(::getpid()));
    QVector<char *> environment;
    for (QByteArray &variable : variables) {
        environment.append(variable.data());
    }
    environment.append(nullptr);
    char program[] = "zolvar-scan";
    char argument[sizeof ReaderArgument];
    std::memcpy(argument, ReaderArgument, sizeof ReaderArgument);
    char *arguments[] = {program, argument, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], ReaderSocket);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
#ifndef ZOLVAR_SCAN_SANITIZED
    // What a library prints on its way down (an assertion's words) would come at any time
    // between the lines of other files; the file's own line says what happened.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#endif
    // Whatever a library opened without close-on-exec stays here too.
    posix_spawn_file_actions_addclosefrom_np(&actions, ReaderSocket + 1);
    pid_t pid = -1;
    const int code = ends[1] < 0
        ? errno
        : posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (ends[1] >= 0) {
        ::close(ends[1]);
    }
    if (code != 0) {
        ::close(ends[0]);
        *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    }
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_socket = ends[0];
    return true;
}

int ReaderProcess::wait()
{
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    int status = 0;
    while (m_pid > 0 && ::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
    m_pid = -1;
    return status;
}

void ReaderProcess::kill()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
}

QString ReaderProcess::reap()
{
    const int status = wait();
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char *name = ::strsignal(signal);
        return QStringLiteral("the reader ended with signal %1 (%2)")
            .arg(signal)
            .arg(name ? QString::fromLocal8Bit(name) : QStringLiteral("unknown"));
    }
    return QStringLiteral("the reader ended with exit status %1 before it answered")
        .arg(WEXITSTATUS(status));
}

void ReaderProcess::finish()
{
    wait();
}

} // namespace ZolvarTools
