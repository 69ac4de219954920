#ifndef ZOLVAR_FORMAT_P_H
#define ZOLVAR_FORMAT_P_H

#include "format.h"

#include <ZXing/BarcodeFormat.h>

namespace Zolvar {
namespace Format {

/**
 * ZXing's set of the same symbologies, of those this build reads (readableFormats()): bits that
 * name no flag, or a symbology the linked ZXing does not have, are left out.
 */
ZXing::BarcodeFormats toZXing(BarcodeFormats formats);

/** The flag of the same symbology; NoFormat for ZXing formats without a flag. */
BarcodeFormat toFormat(ZXing::BarcodeFormat format);

} // namespace Format
} // namespace Zolvar

#endif
