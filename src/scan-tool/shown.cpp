#include "shown_p.h"

#include "argumentbytes_p.h"
#include "printable_p.h"

namespace ZolvarTools {

bool escapedForTerminal(char16_t c)
{
    // Controls a terminal acts on, and what moves, reorders or hides the text after it.
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || movesOrHides(c);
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
