#ifndef ZOLVAR_REPORT_P_H
#define ZOLVAR_REPORT_P_H

#include <QString>

class QTextStream;

namespace ZolvarTools {

/** The exit statuses of the programs. */
enum ExitStatus {
    Success = 0,
    DataFailure = 1, // data or size that the symbol cannot take, files that fail
    UsageFailure = 2, // a wrong command line
    OutputFailure = 3, // the output could not be written, where a program tells it apart
};

/**
 * Where a program reports a failure: one line on @p stream, its own prefix (such as "zolvar: ")
 * and the message with every control character shown as an escape, so that one failure is
 * always one line.
 */
class Reporter
{
public:
    Reporter(QTextStream &stream, const QString &prefix);
    /** Reports on standard error, in UTF-8, through writeStandardError(). */
    explicit Reporter(const QString &prefix);
    /** Writes the line, flushes, and returns @p status for the program to end with. */
    int fail(int status, const QString &message) const;
    /** Writes the line as a note: the run goes on, its status unchanged. */
    void note(const QString &message) const { fail(Success, message); }

private:
    QTextStream *m_stream; // null: standard error
    QString m_prefix;
};

/**
 * Keeps the library's own log messages (Aztec's warning of data too large, for one) off the
 * programs' standard error, where a failure is one line; QT_LOGGING_RULES still shows them.
 */
void quietLibraryLogs();

} // namespace ZolvarTools

#endif
