#include "scanoutput_p.h"

#include "argumentbytes_p.h"
#include "shown_p.h"

#include <QJsonDocument>
#include <QJsonObject>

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

// Qt's JSON writer leaves DEL and the C1 controls as they are; a terminal may act on them.
QByteArray escapeC1(const QByteArray &json)
{
    QByteArray result;
    result.reserve(json.size());
    for (int i = 0; i < json.size(); ++i) {
        const uchar c = uchar(json.at(i));
        if (c == 0x7f) {
            result += "\\u007f";
        } else if (c == 0xc2 && i + 1 < json.size() && uchar(json.at(i + 1)) >= 0x80
                   && uchar(json.at(i + 1)) < 0xa0) {
            result += "\\u00" + QByteArray::number(uchar(json.at(i + 1)), 16);
            ++i;
        } else {
            result += char(c);
        }
    }
    return result;
}

QByteArray json(const ScanFound &found)
{
    const Zolvar::ScanResult &result = found.result;
    QJsonObject object {{QStringLiteral("file"), jsonName(found.file)},
                        {QStringLiteral("format"), formatFlagName(result.format())}};
    const QString text = readableText(result);
    if (!text.isNull()) {
        object.insert(QStringLiteral("text"), text);
    }
    if (result.hasBinaryData()) {
        object.insert(QStringLiteral("bytes"), QString::fromLatin1(result.binaryData().toBase64()));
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
    return escapeC1(QJsonDocument(object).toJson(QJsonDocument::Compact)) + '\n';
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
