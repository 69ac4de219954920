#ifndef ZOLVAR_CODEPICTURES_H
#define ZOLVAR_CODEPICTURES_H

// Pictures of codes drawn by VamoZolvar (and libqrencode) for the scanner's tests, made into video
// frames of either Qt generation by videoframes.h (Qt 5) or sinkframes.h (Qt 6).

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <qrencode.h>

#include <utility>
#include <vector>

namespace VideoFrames {

/** A white picture of @p size (ARGB32) with @p code drawn at @p position. */
QImage picture(const QSize &size, const QImage &code, const QPoint &position);

/** A code of the library: @p type (a Zolvar::BarcodeType) holding @p text, each module @p scale px.
 */
QImage code(int type, const QString &text, int scale = 3);

/**
 * A QR Code of libqrencode made of @p segments (mode and bytes, Shift_JIS for Kanji mode), each
 * module @p scale px, with its quiet zone; null when libqrencode cannot encode them.
 */
QImage qrSegments(const std::vector<std::pair<QRencodeMode, QByteArray>> &segments, int scale = 4);

/**
 * An EAN-13 of the library holding @p digits with a 2- or 5-digit add-on symbol of @p addOn
 * drawn beside it by the test (its bars after the EAN standard), each module @p scale px, on
 * white with quiet zones.
 */
QImage eanWithAddOn(const QString &digits, const QString &addOn, int scale = 3);

} // namespace VideoFrames

#endif
