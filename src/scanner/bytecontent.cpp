/*
 * Turns a code's bytes into a QVariant whose type, QByteArray or QString, tells binary from text.
 */
#include "bytecontent_p.h"

#include "textdecoding_p.h"
#include "zxingreader_p.h"

#include <QString>

#include <optional>

namespace Zolvar {
namespace ByteContent {

QVariant fromBytes(const QByteArray &bytes, bool binary)
{
    if (binary || ZXingReader::hasControlCharacters(bytes)) {
        return bytes;
    }
    // Order matters: Shift_JIS would accept many UTF-8 sequences as other characters, so the
    // stricter encoding goes first.
    for (const char *name : {"UTF-8", "Shift_JIS"}) {
        if (const std::optional<QString> text = TextDecoding::decodeStrictly(bytes, name)) {
            // Qt's Shift_JIS decoder puts in replacement characters without counting them.
            const bool replaced =
                qstrcmp(name, "UTF-8") != 0 && text->contains(QChar::ReplacementCharacter);
            if (!replaced) {
                return *text;
            }
        }
    }
    // Latin-1 maps each byte to one character, so this fallback cannot fail.
    return QString::fromLatin1(bytes);
}

} // namespace ByteContent
} // namespace Zolvar
