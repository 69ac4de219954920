#ifndef ZOLVAR_BATCHPATTERN_P_H
#define ZOLVAR_BATCHPATTERN_P_H

#include <QByteArray>
#include <QString>

namespace ZolvarTools {

/**
 * The output names of zolvar --batch, made from a pattern: %n the line number, %0Wn the line
 * number padded with zeros to W digits (W 1 to 9), %s the line's data in a safe form, %% a
 * percent sign.
 */
namespace BatchPattern {

/** What is wrong with @p pattern, in one line; empty for a pattern that names every line apart. */
QString problem(const QString &pattern);

/** The name that @p pattern gives line @p lineNumber, whose data is @p line. */
QString outputName(const QString &pattern, int lineNumber, const QByteArray &line);

/**
 * %s of @p line: its letters, digits, '.', '-' and '_', every other byte as '_', at most
 * @p longest of them; a first '.' or '-' as '_' too.
 */
QString safeName(const QByteArray &line, int longest = 64);

} // namespace BatchPattern
} // namespace ZolvarTools

#endif
