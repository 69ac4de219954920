#ifndef ZOLVAR_TESTUTIL_H
#define ZOLVAR_TESTUTIL_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include <ZXing/BarcodeFormat.h>

namespace TestUtil {

struct Decoded
{
    bool valid = false;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
    QByteArray bytes; // the content as ZXing reports it, without character set conversion
    QString text; // the content as ZXing's text
    QString error;
};

/**
 * Decodes @p image with ZXing's reader, looking for @p format only. The image is first drawn
 * over white (so transparent colours read as on paper) with @p margin white pixels around it.
 */
Decoded decode(const QImage &image, ZXing::BarcodeFormat format, int margin = 0);

/** A readable form of bytes for failure messages: printable ASCII as is, the rest as \xNN. */
QByteArray printable(const QByteArray &bytes);

} // namespace TestUtil

#endif
