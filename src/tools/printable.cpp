/*
 * Turns text or raw bytes into something that can be shown on one line, and finds where bytes stop
 * being valid UTF-8. Both byte walks, the one that prints and the one that looks for an error,
 * step by the length utf8SequenceLength() returns and treat 0 as an invalid byte. Valid sequences
 * are decoded one at a time and go through the QString overload of printable(), so the escaping
 * rules live there alone. No state is kept between calls.
 */
#include "printable_p.h"

int ZolvarTools::utf8SequenceLength(const QByteArray &bytes, int i)
{
    // Past the end this reads 0, which is no continuation byte, so a sequence cut short is
    // invalid. Callers keep i below the size, as the end itself would count as a character of
    // length 1.
    const auto byte = [&](int k) { return k < bytes.size() ? uchar(bytes.at(k)) : 0u; };
    const uint b0 = byte(i);
    const auto continuation = [&](int k) { return (byte(k) & 0xc0) == 0x80; };
    if (b0 < 0x80) {
        return 1;
    }
    // 0xc0 and 0xc1 could only encode values below 0x80, which have a one-byte form.
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        return continuation(i + 1) ? 2 : 0;
    }
    if (b0 >= 0xe0 && b0 <= 0xef) {
        const uint b1 = byte(i + 1);
        // After 0xe0 a second byte below 0xa0 is overlong (under U+0800); after 0xed one from 0xa0
        // up gives a surrogate.
        if (!continuation(i + 1) || !continuation(i + 2) || (b0 == 0xe0 && b1 < 0xa0)
            || (b0 == 0xed && b1 >= 0xa0)) {
            return 0;
        }
        return 3;
    }
    if (b0 >= 0xf0 && b0 <= 0xf4) {
        const uint b1 = byte(i + 1);
        if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)
            || (b0 == 0xf0 && b1 < 0x90) || (b0 == 0xf4 && b1 >= 0x90)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

QString ZolvarTools::utf8Character(const QByteArray &bytes, int i, int length)
{
    // The lead byte's own bits, then six from each continuation byte.
    static const uchar leadBits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    // For e2 82 ac: 0x02, then 0x82, then 0x20ac.
    char32_t code = uchar(bytes.at(i)) & leadBits[length];
    for (int k = 1; k < length; ++k) {
        code = code << 6 | (uchar(bytes.at(i + k)) & 0x3f);
    }
    if (code < 0x10000) {
        return QString(QChar(char16_t(code)));
    }
    const QChar pair[] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
    return QString(pair, 2);
}

bool ZolvarTools::movesOrHides(char16_t c)
{
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x2028 && c <= 0x202e)
        || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

QString ZolvarTools::printable(const QString &text)
{
    QString shown;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\n':
            shown += QLatin1String("\\n");
            break;
        case '\r':
            shown += QLatin1String("\\r");
            break;
        case '\t':
            shown += QLatin1String("\\t");
            break;
        default:
            // C1 controls too: a terminal takes some of them as escape sequences.
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0)) {
                shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            } else if (movesOrHides(c.unicode())) {
                shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                // Halves of a surrogate pair match no escape and pass through in order.
                shown += c;
            }
        }
    }
    return shown;
}

QString ZolvarTools::printable(const QByteArray &bytes)
{
    QString shown;
    int i = 0;
    while (i < bytes.size()) {
        const int length = utf8SequenceLength(bytes, i);
        if (length == 0) {
            shown += QStringLiteral("\\x%1").arg(uchar(bytes.at(i)), 2, 16, QLatin1Char('0'));
            // One byte only, so that a valid character right after it still shows: e2 41 gives
            // \xe2A.
            ++i;
            continue;
        }
        shown += printable(utf8Character(bytes, i, length));
        i += length;
    }
    return shown;
}

QString ZolvarTools::quoted(const QString &text)
{
    return QLatin1Char('\'') + printable(text) + QLatin1Char('\'');
}

QString ZolvarTools::quoted(const QByteArray &bytes)
{
    return QLatin1Char('\'') + printable(bytes) + QLatin1Char('\'');
}

int ZolvarTools::firstInvalidUtf8(const QByteArray &bytes)
{
    int i = 0;
    while (i < bytes.size()) {
        const int length = utf8SequenceLength(bytes, i);
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return -1;
}
