#ifndef ZOLVAR_READERPROCESS_P_H
#define ZOLVAR_READERPROCESS_P_H

#include <QString>

#include <sys/types.h>

namespace ZolvarTools {

/**
 * How zolvar-scan starts a reader process: the program itself again (/proc/self/exe) with this
 * one argument, the supervisor's process id in ReaderVariable and its end of a socket as file
 * descriptor ReaderSocket. Without all three the argument is an unknown option like any other.
 */
constexpr char ReaderArgument[] = "--zolvar-scan-reader-process";
constexpr char ReaderVariable[] = "ZOLVAR_SCAN_READER";
constexpr int ReaderSocket = 3;

/**
 * Whether this process was started as a reader; if so, ties its life to the supervisor's (it is
 * killed when the supervisor ends, and ends at once if the supervisor is already gone) and
 * keeps the socket from what it starts in turn.
 */
bool becomeReader(int argc, char **argv);

/** One reader process, seen from the supervisor. */
class ReaderProcess
{
public:
    ReaderProcess() = default;
    /** Kills and waits for a reader still running. */
    ~ReaderProcess();
    ReaderProcess(const ReaderProcess &) = delete;
    ReaderProcess &operator=(const ReaderProcess &) = delete;

    /**
     * Starts the reader, with standard input and output (and standard error, but in a
     * sanitizer build, whose reports must be seen) on /dev/null and no file descriptor of this
     * process but its socket; false with the reason in @p error.
     */
    bool start(QString *error);
    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    /** The supervisor's end of the socket; nonblocking. */
    int socket() const { return m_socket; }

    /** Ends it by SIGKILL and waits for it. */
    void kill();
    /** Waits for it to end; how it ended, in words ("the reader ended with signal 6 (Aborted)"). */
    QString reap();
    /** Closes the socket, after which an idle reader ends by itself, and waits for it. */
    void finish();

private:
    int wait();

    pid_t m_pid = -1;
    int m_socket = -1;
};

} // namespace ZolvarTools

#endif
