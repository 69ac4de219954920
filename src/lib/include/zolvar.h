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
    // Written by libzint.
    MicroQR = 15,
    RMQR = 16,
    HanXin = 17,
    GridMatrix = 18,
    CodeOne = 19,
    MicroPDF417 = 20,
    Code16K = 21,
    Code49 = 22,
    CodablockF = 23,
    DataBarStacked = 24,
    DataBarStackedOmni = 25,
    DataBarExpandedStacked = 26,
    DataBar = 27,
    DataBarLimited = 28,
    DataBarExpanded = 29,
    Code11 = 30,
    MSIPlessey = 31,
    UKPlessey = 32,
    Telepen = 33,
    TelepenNumeric = 34,
    Pharmacode = 35,
    Code32 = 36,
    PZN = 37,
    ChannelCode = 38,
    Code25Standard = 39,
    Code25Iata = 40,
    Code25DataLogic = 41,
    Code25Industrial = 42,
    DPLeitcode = 43,
    DPIdentcode = 44,
    KoreaPost = 45,
    BC412 = 46,
    Flattermarken = 47,
    FIM = 48,
    IntelligentMail = 49,
    RM4SCC = 50,
    KIX = 51,
    AustraliaPost = 52,
    JapanPost = 53,
    POSTNET = 54,
    PLANET = 55,
    DAFT = 56,
    Mailmark = 57,
    PharmacodeTwoTrack = 58,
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
