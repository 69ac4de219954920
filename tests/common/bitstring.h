#ifndef ZOLVAR_TEST_BITSTRING_H
#define ZOLVAR_TEST_BITSTRING_H

#include "barcodeutil_p.h"
#include "bitvector_p.h"

#include <QString>

namespace TestUtil {

/** The bits as "0" and "1", first bit first. */
inline QString bitString(const Zolvar::BitVector &bits)
{
    QString s;
    s.reserve(bits.size());
    for (const bool bit : bits) {
        s += bit ? QLatin1Char('1') : QLatin1Char('0');
    }
    return s;
}

/** The modules as "0" and "1", "1" for a bar, leftmost first. */
inline QString bitString(const Zolvar::ModuleRow &modules)
{
    QString s;
    s.reserve(modules.size());
    for (int i = 0; i < modules.size(); ++i) {
        s += modules.at(i) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return s;
}

/** The bits written as "0" and "1"; anything else (spaces between groups) is skipped. */
inline Zolvar::BitVector fromBitString(QLatin1String text)
{
    Zolvar::BitVector bits;
    for (const char c : text) {
        if (c == '0' || c == '1') {
            bits.appendBit(c == '1');
        }
    }
    return bits;
}

inline Zolvar::BitVector fromBitString(const QByteArray &text)
{
    return fromBitString(QLatin1String(text));
}

inline Zolvar::BitVector fromBitString(const QString &text)
{
    return fromBitString(text.toLatin1());
}

} // namespace TestUtil

#endif
