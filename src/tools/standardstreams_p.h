#ifndef ZOLVAR_STANDARDSTREAMS_P_H
#define ZOLVAR_STANDARDSTREAMS_P_H

#include <QByteArray>
#include <QString>

namespace ZolvarTools {

/**
 * Writes all of @p bytes to standard output at once, unbuffered; false, with the system's
 * reason in @p error, when they do not all go out (a full disk; a closed pipe once
 * ignoreBrokenPipe() was called, and otherwise the process ends by SIGPIPE as usual).
 */
bool writeStandardOutput(const QByteArray &bytes, QString *error);

/**
 * Writes @p bytes to standard error at once, also while a QuietStandardError lives on some
 * thread; safe on any thread.
 */
void writeStandardError(const QByteArray &bytes);

/**
 * From now on a write to a closed pipe fails with a reason the program can report, instead of
 * ending the process silently.
 */
void ignoreBrokenPipe();

/**
 * While one of these lives on any thread, what libraries print to standard error goes nowhere:
 * libpng prints its errors past Qt's message handling, and the program's own line says what
 * failed.
 */
class QuietStandardError
{
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;
};

} // namespace ZolvarTools

#endif
