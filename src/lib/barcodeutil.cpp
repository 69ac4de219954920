#include "barcodeutil_p.h"

QList<bool> Zolvar::BarCodeUtil::barSequence(const char *str)
{
    QList<bool> bars;
    bars.reserve(9);
    for (int i = 0; i < 9; ++i) {
        bars.append(str[i] == '1');
    }
    return bars;
}
