#include "scanoutput.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>

namespace ScanTool {

namespace {

QByteArray content(const Zolvar::ScanResult &result)
{
    return result.hasBinaryData() ? result.binaryData() : result.text().toUtf8();
}

QByteArray json(const Found &found)
{
    QJsonObject object {{QStringLiteral("file"), found.file},
                        {QStringLiteral("format"), formatName(found.result.format())}};
    if (found.result.hasBinaryData()) {
        object.insert(QStringLiteral("bytes"),
                      QString::fromLatin1(found.result.binaryData().toBase64()));
    } else {
        object.insert(QStringLiteral("text"), found.result.text());
    }
    const QRect rect = found.result.boundingRect();
    object.insert(QStringLiteral("rect"),
                  QJsonObject {{QStringLiteral("x"), rect.x()},
                               {QStringLiteral("y"), rect.y()},
                               {QStringLiteral("width"), rect.width()},
                               {QStringLiteral("height"), rect.height()}});
    if (found.time >= 0) {
        object.insert(QStringLiteral("time"), found.time);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

QString formatName(Zolvar::Format::BarcodeFormat format)
{
    const char *name = QMetaEnum::fromType<Zolvar::Format::BarcodeFormat>().valueToKey(format);
    return name ? QLatin1String(name) : QStringLiteral("NoFormat");
}

QByteArray formatFound(const Found &found, Arguments::Output output)
{
    switch (output) {
    case Arguments::Raw:
        return content(found.result) + '\n';
    case Arguments::Json:
        return json(found);
    case Arguments::Lines:
        break;
    }
    QByteArray line = found.file.toUtf8();
    if (found.time >= 0) {
        line += '@' + QByteArray::number(found.time, 'f', 3);
    }
    return line + ": " + formatName(found.result.format()).toLatin1() + ": " + content(found.result)
        + '\n';
}

} // namespace ScanTool
