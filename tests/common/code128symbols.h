#ifndef ZOLVAR_TEST_CODE128SYMBOLS_H
#define ZOLVAR_TEST_CODE128SYMBOLS_H

#include <QByteArray>
#include <QList>
#include <QString>

namespace TestUtil {
namespace Code128Symbols {

/** The 11 modules of symbol value @p value (0 to 105) as a number, first module highest. */
int patternOf(int value);

/**
 * Reads a module stream as symbol values followed by the stop pattern. An empty list means the
 * stream is no such sequence (unknown pattern, wrong length, missing stop).
 */
QList<int> readSymbols(const QString &modules);

/** The check symbol of a start symbol and the data symbols after it. */
qint64 checkOf(const QList<int> &valuesWithoutCheck);

/**
 * The bytes that symbol values (start, data, check; without the stop) stand for, through code
 * sets A, B and C, their latches and the shift. Independent of the encoder and of ZXing, whose
 * 1.4 reader cannot read the longest symbols. Sets @p ok to false where the values are no valid
 * symbol: a wrong check symbol, a start or stop inside, a value beyond its set, a function code.
 */
QByteArray decode(const QList<int> &values, bool *ok);

} // namespace Code128Symbols
} // namespace TestUtil

#endif
