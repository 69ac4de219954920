#include "shown_p.h"

#include "argumentbytes_p.h"
#include "printable_p.h"

namespace ZolvarTools {

namespace {

// Characters that move or reorder what a terminal shows after them, the line and paragraph
// separators and the controls of bidirectional text (an embedding, an override, an isolate, a
// mark), or that show as nothing at all (U+FEFF), which can make a name or a code read as
// another.
bool misleads(char16_t c)
{
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x2028 && c <= 0x202e)
        || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

} // namespace

QString shown(const QString &text)
{
    QString result;
    QString plain; // characters that printable() shows on its own
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int byte = escapedByte(text, i);
        const bool escaped = (c.unicode() >= 0x80 && c.unicode() < 0xa0) || misleads(c.unicode());
        if (byte < 0 && !escaped) {
            plain += c;
            continue;
        }
        result += ZolvarTools::printable(plain);
        plain.clear();
        result += byte >= 0 ? QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'))
                            : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return result + ZolvarTools::printable(plain);
}

QString shownBytes(const QByteArray &bytes)
{
    return shown(decodeArgument(bytes));
}

} // namespace ZolvarTools
