#ifndef ZOLVAR_TEXTDECODING_P_H
#define ZOLVAR_TEXTDECODING_P_H

// Decoding bytes in a named text encoding, strictly, on either Qt generation: Qt 5 through its
// text codecs, Qt 6 through its string decoders (ICU's encodings where Qt has ICU).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QStringDecoder>
#else
#include <QTextCodec>
#endif

#include <optional>

namespace Zolvar {
namespace TextDecoding {

/** @p bytes as text in @p encoding; none when Qt lacks the encoding or a byte does not decode. */
inline std::optional<QString> decodeStrictly(const QByteArray &bytes, const char *encoding)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
#else
    QTextCodec *codec = QTextCodec::codecForName(encoding);
    if (!codec) {
        return std::nullopt;
    }
    QTextCodec::ConverterState state;
    QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0) {
        return std::nullopt;
    }
    return text;
#endif
}

} // namespace TextDecoding
} // namespace Zolvar

#endif
