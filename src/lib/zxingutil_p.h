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
namespace ZXingUtil {

/** One element per code point of a text, or per byte; empty for anything else. */
std::wstring toStdWString(const QVariant &data);
std::wstring toStdWString(const QString &text);
std::wstring toStdWString(const QByteArray &bytes);
QImage toImage(const ZXing::BitMatrix &matrix, const QColor &foreground, const QColor &background);

} // namespace ZXingUtil
} // namespace Zolvar

#endif
