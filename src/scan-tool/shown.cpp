#include "shown_p.h"

#include "argumentbytes_p.h"
#include "printable_p.h"

namespace ZolvarTools {

bool escapedForTerminal(char16_t c)
{
    // Controls a terminal acts on; then characters that move or reorder what it shows after
    // them (the line and paragraph separators, the controls of bidirectional text: embeddings,
    // overrides, isolates, marks) or that show as nothing (U+FEFF), which can make a name or a
    // code read as another.
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x061c || c == 0x200e || c == 0x200f
        || (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

QString shown(const QString &text)
{
    QString result;
    QString plain; // characters that printable() shows on its own
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int byte = escapedByte(text, i);
        // printable() shows C0 and DEL its own way.
        if (byte < 0 && (c.unicode() < 0x80 || !escapedForTerminal(c.unicode()))) {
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
