/*
 * Carries raw bytes through a QString and back. decodeArgument() turns each UTF-8 sequence into
 * its character and each other byte into a lone low surrogate; encodeArgument() finds those
 * through escapedByte() and restores the bytes. A stray 0xE9, for example, becomes U+DCE9 and
 * comes back as 0xE9.
 */
#include "argumentbytes_p.h"

#include "printable_p.h"

#include <QFile>
#include <QStringView>

namespace ZolvarTools {

namespace {

constexpr char16_t EscapeBase = 0xdc00;

} // namespace

QString decodeArgument(const QByteArray &bytes)
{
    QString result;
    result.reserve(bytes.size());
    int i = 0;
    while (i < bytes.size()) {
        const int length = utf8SequenceLength(bytes, i);
        if (length == 0) {
            result += QChar(char16_t(EscapeBase + uchar(bytes.at(i))));
            ++i;
        } else {
            result += utf8Character(bytes, i, length);
            i += length;
        }
    }
    return result;
}

int escapedByte(const QString &text, int i)
{
    const char16_t c = text.at(i).unicode();
    const bool paired = i > 0 && text.at(i - 1).isHighSurrogate();
    // The range starts at 0x80, since an ASCII byte is UTF-8 by itself and needs no escape.
    return !paired && c >= EscapeBase + 0x80 && c <= EscapeBase + 0xff ? c - EscapeBase : -1;
}

QByteArray encodeArgument(const QString &argument)
{
    QByteArray result;
    result.reserve(argument.size());
    int start = 0; // of the ordinary characters not yet encoded
    for (int i = 0; i < argument.size(); ++i) {
        const int byte = escapedByte(argument, i);
        if (byte >= 0) {
            // The run before the escape is encoded in one piece, so that surrogate pairs in it
            // stay together.
            result += QStringView(argument).mid(start, i - start).toUtf8();
            result += char(byte);
            start = i + 1;
        }
    }
    result += QStringView(argument).mid(start).toUtf8();
    return result;
}

} // namespace ZolvarTools

bool ZolvarTools::qtFileName(const QByteArray &bytes, QString *name)
{
    *name = decodeArgument(bytes);
    return QFile::encodeName(*name) == bytes;
}
