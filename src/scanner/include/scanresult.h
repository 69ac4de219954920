#ifndef ZOLVAR_SCANRESULT_H
#define ZOLVAR_SCANRESULT_H

#include "format.h"
#include "zolvarscanner_export.h"

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QVariant>

namespace Zolvar {

class ScanResultPrivate;

/**
 * What the scanner read in a frame: the content (a QString for text, a QByteArray for binary
 * data), the symbology and the barcode's position in frame pixels. A default-constructed result
 * is the empty result of a frame without a barcode. Copies share one private object.
 */
class VAMOZOLVARSCANNER_EXPORT ScanResult
{
    Q_GADGET
    // The qualified enumeration type makes moc list the Format meta-object as related.
    Q_PROPERTY(bool hasContent READ hasContent)
    Q_PROPERTY(QVariant content READ content)
    Q_PROPERTY(bool hasText READ hasText)
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(bool hasBinaryData READ hasBinaryData)
    Q_PROPERTY(QByteArray binaryData READ binaryData)
    Q_PROPERTY(Zolvar::Format::BarcodeFormat format READ format)
    Q_PROPERTY(QRect boundingRect READ boundingRect)

public:
    ScanResult();
    ScanResult(const ScanResult &other);
    ScanResult &operator=(const ScanResult &other);
    ~ScanResult();

    /** Equal content, bounding rectangle and format. */
    bool operator==(const ScanResult &other) const;

    bool hasContent() const;
    QVariant content() const;
    bool hasText() const;
    QString text() const;
    bool hasBinaryData() const;
    QByteArray binaryData() const;
    Format::BarcodeFormat format() const;
    QRect boundingRect() const;

    /**
     * The text a person reads in the code: text() for text content; for binary content, the
     * reader's own decoding of the bytes where the code names or implies a character set (a QR
     * Code in Shift_JIS, ZXing's content type Mixed); empty otherwise.
     */
    QString decodedText() const;
    /** The reader that found the code: "ZXing", or "zbar" for the second reader; empty for the
     * empty result. */
    QString reader() const;

    /**
     * Whether the content is a GS1 message (GS1-128, GS1 DataMatrix, GS1 QR Code and the like):
     * element strings whose variable-length ones end in a group separator (0x1d).
     */
    bool isGs1() const;

private:
    friend class ScanResultPrivate;
    QExplicitlySharedDataPointer<ScanResultPrivate> d;
};

} // namespace Zolvar

Q_DECLARE_METATYPE(Zolvar::ScanResult)

#endif
