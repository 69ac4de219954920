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

std::wstring toStdWString(const QVariant &data);
QImage toImage(const ZXing::BitMatrix &matrix, const QColor &foreground, const QColor &background);

} // namespace ZXingUtil
} // namespace Zolvar

#endif
