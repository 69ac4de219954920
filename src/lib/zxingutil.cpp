#include "zxingutil_p.h"

#include <ZXing/BitMatrix.h>

// PLACEHOLDER: not yet implemented
std::wstring Zolvar::ZXingUtil::toStdWString(const QVariant &data)
{
    Q_UNUSED(data)
    return {};
}

QImage Zolvar::ZXingUtil::toImage(const ZXing::BitMatrix &matrix, const QColor &foreground,
                                  const QColor &background)
{
    Q_UNUSED(matrix)
    Q_UNUSED(foreground)
    Q_UNUSED(background)
    return QImage();
}
