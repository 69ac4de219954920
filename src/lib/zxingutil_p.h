#ifndef ZOLVAR_ZXINGUTIL_P_H
#define ZOLVAR_ZXINGUTIL_P_H

#include <QColor>
#include <QImage>
#include <QVariant>

#include <string>

namespace ZXing {
class BitMatrix;
}

namespace Zolvar {

class Symbol;

namespace ZXingUtil {

/** One element per code point of a text, or per byte; empty for anything else. */
std::wstring toStdWString(const QVariant &data);
std::wstring toStdWString(const QString &text);
std::wstring toStdWString(const QByteArray &bytes);
/**
 * The writer's @p matrix as a symbol: a row for a matrix one cell high, else a matrix; its outer
 * @p margin cells, where the writer put the quiet zone, become the symbol's quiet zone.
 */
Symbol toSymbol(const ZXing::BitMatrix &matrix, int margin);
/**
 * The matrix as a natural image in the colours of ZXing's codes, opaque whatever the colours'
 * alpha. The library itself no longer calls it: its ZXing symbologies draw through toSymbol().
 */
QImage toImage(const ZXing::BitMatrix &matrix, const QColor &foreground, const QColor &background);

} // namespace ZXingUtil
} // namespace Zolvar

#endif
