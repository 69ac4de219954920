#ifndef ZOLVAR_FORMAT_H
#define ZOLVAR_FORMAT_H

#include "zolvarscanner_export.h"

#include <QFlags>
#include <QMetaType>
#include <QObject>

namespace Zolvar {

/** The symbologies the scanner reports and can be asked to look for. */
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
};
Q_ENUM_NS(BarcodeFormat)

/** A set of symbologies; the empty set places no restriction. */
Q_DECLARE_FLAGS(BarcodeFormats, BarcodeFormat)
Q_FLAG_NS(BarcodeFormats)

} // namespace Format
} // namespace Zolvar

Q_DECLARE_OPERATORS_FOR_FLAGS(Zolvar::Format::BarcodeFormats)

#endif
