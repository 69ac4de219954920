#ifndef ZOLVAR_BARCODEUTIL_P_H
#define ZOLVAR_BARCODEUTIL_P_H

#include <QList>

namespace Zolvar {
namespace BarCodeUtil {

/**
 * The nine characters at @p str as booleans, true for "1". What true means (a wide element, a
 * dark module) is the calling symbology's convention. Exactly nine characters are read.
 */
QList<bool> barSequence(const char *str);

} // namespace BarCodeUtil
} // namespace Zolvar

#endif
