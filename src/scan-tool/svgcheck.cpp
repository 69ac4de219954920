/*
 * Walks an SVG document's XML once and returns the first reason found for refusing it, or an empty
 * string. Each attribute value and each run of text is searched for style references; an href is
 * first tested as a reference itself. If the href is a data: URL, its payloads are decoded and
 * their image headers read, without decoding pixels here. The images measured draw on one pixel
 * budget, so the outcome depends on document order. An empty string means "no objection"
 * throughout, and callers pass any other one straight up.
 */
#include "svgcheck_p.h"

#include "imagecheck_p.h"
#include "standardstreams_p.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

namespace ZolvarTools {

namespace {

// Takes a raw attribute value or a captured url() target. An empty one names nothing to load and
// passes; a relative path such as "a.png" does not.
bool inside(const QString &reference)
{
    const QString target = reference.trimmed();
    return target.isEmpty() || target.startsWith(QLatin1Char('#'))
        || target.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// The bytes that a data: URL may hand Qt's SVG renderer as an image: its payload as the URL
// says ("data:image/png;base64,..."), and what follows its last "base64,", which is what Qt 5's
// renderer decodes whatever the declared type ("data:text/plain,x;base64,...").
QList<QByteArray> dataPayloads(const QString &url)
{
    QList<QByteArray> payloads;
    const int comma = url.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QByteArray payload = url.mid(comma + 1).toLatin1();
        // For "data:text/plain,x;base64,QUJD" the part before the first comma does not end in
        // ";base64", so this adds "x;base64,QUJD" as it stands; the search below adds the decoded
        // "ABC".
        payloads.append(url.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
                            ? QByteArray::fromBase64(payload)
                            : QByteArray::fromPercentEncoding(payload));
    }
    const QLatin1String base64("base64,");
    const int last = url.lastIndexOf(base64);
    if (last >= 0) {
        payloads.append(QByteArray::fromBase64(url.mid(last + base64.size()).toLatin1()));
    }
    return payloads;
}

// Holds the budget for one document, so each document needs a Checker of its own.
class Checker
{
public:
    explicit Checker(qint64 maxPixels)
        : m_left(maxPixels)
    { }

    // Every url(...) in a style or an attribute.
    QString checkStyle(const QString &text)
    {
        // The group starts after an optional quote and stops at the next quote or bracket: "url(
        // 'a.png' )" gives "a.png".
        static const QRegularExpression url(QStringLiteral("url\\s*\\(\\s*['\"]?([^'\")]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
        QRegularExpressionMatchIterator matches = url.globalMatch(text);
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            if (!inside(target)) {
                return QStringLiteral("it refers to '%1'").arg(target.left(80));
            }
        }
        if (text.contains(QLatin1String("@import"), Qt::CaseInsensitive)) {
            return QStringLiteral("its style imports another file");
        }
        return QString();
    }

    QString checkReference(const QString &target)
    {
        if (!inside(target)) {
            return QStringLiteral("it refers to '%1'").arg(target.trimmed().left(80));
        }
        // Past the test above, what is not a data: URL is empty or a #id and has no payload.
        if (!target.trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
            return QString();
        }
        // Qt decodes an image in a data: URL without a limit of its own, whatever type the URL
        // names.
        const QList<QByteArray> payloads = dataPayloads(target.trimmed());
        // A copy, because checkImage() needs a modifiable array; it outlives the QBuffer, which
        // reads it in place.
        for (QByteArray bytes : payloads) {
            const QString refusal = checkImage(&bytes);
            if (!refusal.isEmpty()) {
                return refusal;
            }
        }
        return QString();
    }

    // An image within, by its true size and its bytes.
    QString checkImage(QByteArray *bytes)
    {
        QBuffer buffer(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Stays until the return, so it covers both the reader and readImageHeader().
        const QuietStandardError quiet;
        const QByteArray format = reader.format();
        if (format.isEmpty()) {
            return QString(); // not an image: Qt's reader skips it
        }
        if (format.startsWith("svg")) {
            return QStringLiteral("it holds an SVG image within");
        }
        const QSize declared = reader.size();
        const ImageHeader header = readImageHeader(&buffer, format);
        if (!header.refusal.isEmpty()) {
            return QStringLiteral("an image within ends before its pixels do");
        }
        // The renderer decodes without filling first what a decoder may leave unwritten.
        if (header.prefill != QImage::Format_Invalid) {
            return QStringLiteral("an image within is run-length coded");
        }
        // The larger of the two sizes counts in each direction; QImageReader's invalid size of -1
        // × -1 becomes 1 × 1 and gives way to the header's.
        const QSize size =
            QSize(qAbs(declared.width()), qAbs(declared.height())).expandedTo(header.size);
        // Widened before multiplying: 70000 × 70000 is 4.9 billion, beyond a 32-bit int.
        const qint64 pixels = qint64(size.width()) * size.height();
        if (pixels <= 0 || pixels > m_left) {
            return QStringLiteral("an image within is over the pixel budget");
        }
        // With a budget of 1000000, an 800 × 800 image leaves 360000, and a second one is refused.
        m_left -= pixels;
        return QString();
    }

    QString check(const QByteArray &svg)
    {
        QXmlStreamReader xml(svg);
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::DTD:
                if (!xml.entityDeclarations().isEmpty()
                    || xml.text().contains(QLatin1String("<!ENTITY"))) {
                    return QStringLiteral("it declares entities");
                }
                break;
            case QXmlStreamReader::ProcessingInstruction:
                if (xml.processingInstructionTarget() != QLatin1String("xml")) {
                    return QStringLiteral("it holds a processing instruction");
                }
                break;
            // Predefined entities such as amp arrive as characters, not here.
            case QXmlStreamReader::EntityReference:
                return QStringLiteral("it refers to an entity");
            case QXmlStreamReader::StartElement:
                for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                    const QString value = attribute.value().toString();
                    // name() leaves out the namespace prefix, so xlink:href is matched as well as
                    // href.
                    QString refusal = attribute.name() == QLatin1String("href")
                        ? checkReference(value)
                        : QString();
                    if (refusal.isEmpty()) {
                        refusal = checkStyle(value);
                    }
                    if (!refusal.isEmpty()) {
                        return refusal;
                    }
                }
                break;
            // CDATA sections arrive here too. The element is not looked at, so a visible label
            // containing "@import" is refused like a style.
            case QXmlStreamReader::Characters: {
                const QString refusal = checkStyle(xml.text().toString());
                if (!refusal.isEmpty()) {
                    return refusal;
                }
                break;
            }
            default:
                break;
            }
        }
        // An error also ends the loop, so it must be told from a normal end; a refusal met before
        // the error has already been returned.
        if (xml.hasError()) {
            return QStringLiteral("it is not well-formed XML (%1)").arg(xml.errorString());
        }
        return QString();
    }

private:
    qint64 m_left; // pixels that images within may still have
};

} // namespace

QString svgRefusal(const QByteArray &svg, qint64 maxPixels)
{
    return Checker(maxPixels).check(svg);
}

} // namespace ZolvarTools
