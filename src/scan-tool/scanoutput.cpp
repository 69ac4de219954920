#include "scanoutput_p.h"

#include "argumentbytes_p.h"
#include "printable_p.h"
#include "shown_p.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace ZolvarTools {

namespace {

// The text ZXing gives for the code, when it gives one (also for binary content in a known
// character set); otherwise null.
QString readableText(const Zolvar::ScanResult &result)
{
    const QString text = result.decodedText();
    if (!text.isEmpty()) {
        return text;
    }
    return result.hasText() ? result.text() : QString();
}

// A text for --json whatever the content: the readable text, else the bytes read as UTF-8, each
// byte that is not UTF-8 as U+FFFD (the bytes field has them exactly).
QString jsonText(const Zolvar::ScanResult &result)
{
    const QString text = readableText(result);
    if (!text.isNull()) {
        return text;
    }
    const QByteArray bytes = result.binaryData();
    QString view;
    int i = 0;
    while (i < bytes.size()) {
        const int length = utf8SequenceLength(bytes, i);
        view += length ? utf8Character(bytes, i, length) : QString(QChar::ReplacementCharacter);
        i += std::max(length, 1);
    }
    return view;
}

// A file name in JSON: as it is when it is UTF-8 (JSON escapes its control characters itself),
// shown with escapes when some of its bytes are not.
QString jsonName(const QString &file)
{
    for (int i = 0; i < file.size(); ++i) {
        if (escapedByte(file, i) >= 0) {
            return shown(file);
        }
    }
    return file;
}

// Qt's JSON writer leaves DEL, the C1 controls and the other characters that shown() escapes
// as they are; a terminal may act on them. Escaped, they parse the same.
QByteArray escapeForTerminal(const QByteArray &json)
{
    QByteArray result;
    result.reserve(json.size());
    int i = 0;
    while (i < json.size()) {
        const int length = utf8SequenceLength(json, i);
        // Qt escapes the C0 controls itself; all the others are below U+10000.
        const char16_t c =
            length > 0 && length < 4 ? utf8Character(json, i, length).at(0).unicode() : 0;
        if (c >= 0x7f && escapedForTerminal(c)) {
            result += "\\u" + QByteArray::number(c, 16).rightJustified(4, '0');
        } else {
            result += json.mid(i, std::max(length, 1));
        }
        i += std::max(length, 1);
    }
    return result;
}

QByteArray json(const ScanFound &found)
{
    const Zolvar::ScanResult &result = found.result;
    QJsonObject object {{QStringLiteral("file"), jsonName(found.file)},
                        {QStringLiteral("format"), formatFlagName(result.format())}};
    object.insert(QStringLiteral("text"), jsonText(result));
    if (result.hasBinaryData()) {
        object.insert(QStringLiteral("bytes"), QString::fromLatin1(result.binaryData().toBase64()));
    }
    if (result.isGs1()) {
        object.insert(QStringLiteral("gs1"), true);
    }
    if (!result.reader().isEmpty()) {
        object.insert(QStringLiteral("reader"), result.reader());
    }
    const QRect rect = result.boundingRect();
    object.insert(QStringLiteral("rect"),
                  QJsonObject {{QStringLiteral("x"), rect.x()},
                               {QStringLiteral("y"), rect.y()},
                               {QStringLiteral("width"), rect.width()},
                               {QStringLiteral("height"), rect.height()}});
    if (found.time >= 0) {
        object.insert(QStringLiteral("time"), found.time);
    }
    if (found.frame >= 0) {
        object.insert(QStringLiteral("frame"), found.frame);
    }
    return escapeForTerminal(QJsonDocument(object).toJson(QJsonDocument::Compact)) + '\n';
}

} // namespace

QString formatFlagName(Zolvar::Format::BarcodeFormat format)
{
    const QString name = Zolvar::Format::formatName(format);
    return name.isEmpty() ? QStringLiteral("NoFormat") : name;
}

QByteArray formatFound(const ScanFound &found, ScanArguments::Output output)
{
    const QString text = readableText(found.result);
    switch (output) {
    case ScanArguments::Raw:
        return (text.isNull() ? found.result.binaryData() : text.toUtf8()) + '\n';
    case ScanArguments::Json:
        return json(found);
    case ScanArguments::Lines:
        break;
    }
    QByteArray line = shown(found.file).toUtf8();
    if (found.time >= 0) {
        line += '@' + QByteArray::number(found.time, 'f', 3);
    }
    if (found.frame >= 0) {
        line += '#' + QByteArray::number(found.frame);
    }
    const QString content = text.isNull() ? shownBytes(found.result.binaryData()) : shown(text);
    return line + ": " + formatFlagName(found.result.format()).toLatin1() + ": " + content.toUtf8()
        + '\n';
}

} // namespace ZolvarTools
