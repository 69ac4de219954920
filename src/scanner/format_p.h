#ifndef ZOLVAR_FORMAT_P_H
#define ZOLVAR_FORMAT_P_H

#include "format.h"

#include <ZXing/BarcodeFormat.h>

namespace Zolvar {
namespace Format {

/** ZXing's set of the same symbologies; bits that name no flag are left out. */
ZXing::BarcodeFormats toZXing(BarcodeFormats formats);

/** Every symbology that has a flag. */
BarcodeFormats everyFormat();

/** The flag of the same symbology; NoFormat for ZXing formats without a flag (MicroQRCode). */
BarcodeFormat toFormat(ZXing::BarcodeFormat format);

} // namespace Format
} // namespace Zolvar

#endif
