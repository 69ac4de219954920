#ifndef ZOLVAR_ZOLVAR_H
#define ZOLVAR_ZOLVAR_H

#include "abstractbarcode.h"
#include "zolvar_export.h"
#include "zolvar_version.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace Zolvar {

/** The symbologies; the numbers are part of the interface (QML mirrors them). */
enum BarcodeType : std::uint32_t {
    Null = 0,
    QRCode = 1,
    DataMatrix = 2,
    Aztec = 3,
    Code39 = 4,
    Code93 = 5,
    Code128 = 6,
    PDF417 = 7,
    EAN13 = 8,
    // Added after the first eight, whose numbers never change.
    EAN8 = 9,
    UPCA = 10,
    UPCE = 11,
    ITF = 12,
    ITF14 = 13,
    Codabar = 14,
};

/**
 * A new, empty barcode object of @p type, black on white, owned by the caller. Null for
 * BarcodeType::Null and for values outside the enumeration.
 */
VAMOZOLVAR_EXPORT AbstractBarcode *createBarcode(BarcodeType type);

/** Every symbology that createBarcode() makes, in the order of the enumeration. */
VAMOZOLVAR_EXPORT QList<BarcodeType> barcodeTypes();

/**
 * The name of @p type for a command line or a file, lower case without spaces, such as "qrcode"
 * or "ean13"; empty for Null and for values outside the enumeration.
 */
VAMOZOLVAR_EXPORT QString barcodeTypeKey(BarcodeType type);

/** The type whose barcodeTypeKey() or other accepted name is @p key, in any case; Null if none. */
VAMOZOLVAR_EXPORT BarcodeType barcodeTypeFromKey(const QString &key);

/**
 * One line for people on @p type and the data it takes, such as "Code 93: ASCII"; empty for Null
 * and for values outside the enumeration.
 */
VAMOZOLVAR_EXPORT QString barcodeTypeSummary(BarcodeType type);

} // namespace Zolvar

#endif
