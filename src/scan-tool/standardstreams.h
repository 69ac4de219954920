#ifndef ZOLVAR_STANDARDSTREAMS_H
#define ZOLVAR_STANDARDSTREAMS_H

#include <QByteArray>
#include <QString>

namespace ScanTool {

/**
 * Writes all of @p bytes to standard output at once, unbuffered; false, with the system's
 * reason in @p error, when they do not all go out (a full disk, a closed pipe: SIGPIPE is
 * ignored so that the program can say so).
 */
bool writeOutput(const QByteArray &bytes, QString *error);

/** Writes @p bytes to standard error, also while a QuietStandardError lives on some thread. */
void writeError(const QByteArray &bytes);

/**
 * While one of these lives on any thread, what libraries print to standard error goes nowhere:
 * libpng prints its errors past Qt's message handling, and the file's own line says what failed.
 */
class QuietStandardError
{
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;
};

} // namespace ScanTool

#endif
