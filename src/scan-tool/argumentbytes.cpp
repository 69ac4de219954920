/*
 * Decodes argument bytes as UTF-8, keeping each byte that belongs to no well-formed sequence as
 * one code unit from U+DC80 to U+DCFF. encodeArgument() goes the other way: it writes such code
 * units as single bytes and the text between them as UTF-8. Both directions rest on EscapeBase.
 */
#include "argumentbytes.h"

namespace ScanTool {

namespace {

constexpr char16_t EscapeBase = 0xdc00;

// The length of the well-formed UTF-8 sequence at @p i, or 0 (overlong forms, surrogates and
// values past U+10FFFF are not well-formed).
int sequenceLength(const QByteArray &bytes, int i)
{
    const auto at = [&](int k) { return uchar(bytes.at(k)); };
    const uchar lead = at(i);
    int length = 0;
    uint value = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        // 0xc0 and 0xc1 could only begin overlong forms of ASCII, and 0x80 to 0xbf are
        // continuation bytes, so these leads end in the 0 below.
        length = 2;
        value = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        value = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if ((at(i + k) & 0xc0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (at(i + k) & 0x3f);
    }
    // Overlong two-byte forms are already excluded by the lead range. The bytes e0 80 af give
    // value 0x2f, under 0x800, so the result is 0.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xd800 && value <= 0xdfff;
    return overlong || surrogate || value > 0x10ffff ? 0 : length;
}

} // namespace

QString decodeArgument(const QByteArray &bytes)
{
    QString result;
    result.reserve(bytes.size());
    int i = 0;
    while (i < bytes.size()) {
        const int length = sequenceLength(bytes, i);
        if (length == 0) {
            // A lone 0xe9 becomes U+DCE9. Going on by one byte lets a good sequence right after
            // the bad byte still be decoded.
            result += QChar(char16_t(EscapeBase + uchar(bytes.at(i))));
            ++i;
        } else {
            result += QString::fromUtf8(bytes.constData() + i, length);
            i += length;
        }
    }
    return result;
}

int escapedByte(QChar c)
{
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xff
        ? c.unicode() - EscapeBase
        : -1;
}

QByteArray encodeArgument(const QString &argument)
{
    QByteArray result;
    result.reserve(argument.size());
    int start = 0; // of the ordinary characters not yet encoded
    for (int i = 0; i < argument.size(); ++i) {
        const int byte = escapedByte(argument.at(i));
        if (byte >= 0) {
            result += argument.midRef(start, i - start).toUtf8();
            result += char(byte);
            start = i + 1;
        }
    }
    result += argument.midRef(start).toUtf8();
    return result;
}

} // namespace ScanTool
