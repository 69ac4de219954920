#ifndef ZOLVAR_FORMAT_H
#define ZOLVAR_FORMAT_H

#include "zolvarscanner_export.h"

#include <QFlags>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Zolvar {

/**
 * The symbologies the scanner reports and can be asked to look for.
 *
 * The enumeration is the same whichever ZXing the library is built with; what that ZXing reads
 * is readableFormats(): Micro QR from ZXing 1.4 on (there only a symbol that stands alone on its
 * ground, in any quarter turn: ZXing 1.4's other Micro QR detector ends the process on some
 * pictures), rMQR, DataBar Limited and DX film edge from ZXing 2.3. A scan asked only for
 * symbologies that the build does not read finds nothing.
 */
namespace Format {
Q_NAMESPACE_EXPORT(VAMOZOLVARSCANNER_EXPORT)

// The values are ZXing's, so that conversions carry them over unchanged.
enum BarcodeFormat {
    NoFormat = 0,
    Aztec = 1,
    Codabar = 2,
    Code39 = 4,
    Code93 = 8,
    Code128 = 16,
    DataBar = 32,
    DataBarExpanded = 64,
    DataMatrix = 128,
    EAN8 = 256,
    EAN13 = 512,
    ITF = 1024,
    MaxiCode = 2048,
    PDF417 = 4096,
    QRCode = 8192,
    UPCA = 16384,
    UPCE = 32768,
    MicroQRCode = 65536,
    // ZXing 2.3 and later.
    RMQRCode = 131072, // rectangular Micro QR
    DXFilmEdge = 262144, // the DX code on the edge of 35 mm film
    DataBarLimited = 524288,
};
Q_ENUM_NS(BarcodeFormat)

/** A set of symbologies; the empty set places no restriction (readableFormats()). */
Q_DECLARE_FLAGS(BarcodeFormats, BarcodeFormat)
Q_FLAG_NS(BarcodeFormats)

/** Every flag of BarcodeFormat. */
VAMOZOLVARSCANNER_EXPORT BarcodeFormats allFormats();

/**
 * The symbologies that this build's readers read: what the scanner, scanImage() and the video
 * scanner look for when their set of formats is empty.
 */
VAMOZOLVARSCANNER_EXPORT BarcodeFormats readableFormats();

/** The flag's name, as printed ("MicroQRCode"); "NoFormat" for NoFormat, empty for other values. */
VAMOZOLVARSCANNER_EXPORT QString formatName(BarcodeFormat format);

/**
 * The names formatFromName() takes for @p format: its flag's name, then the names of the
 * writer's types (zolvar --type) that it reads, lower case ("ITF", "itf", "itf14").
 */
VAMOZOLVARSCANNER_EXPORT QStringList formatNames(BarcodeFormat format);

/**
 * The flag that @p name stands for, in any case: a flag's name, or the name of a writer's type
 * (zolvar --type, and "gs1-128") that the flag reads ("ean13", "itf14" is ITF); NoFormat for any
 * other name, NoFormat's own included.
 */
VAMOZOLVARSCANNER_EXPORT BarcodeFormat formatFromName(const QString &name);

} // namespace Format
} // namespace Zolvar

Q_DECLARE_OPERATORS_FOR_FLAGS(Zolvar::Format::BarcodeFormats)

#endif
