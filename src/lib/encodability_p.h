#ifndef ZOLVAR_ENCODABILITY_P_H
#define ZOLVAR_ENCODABILITY_P_H

#include "encodability.h"

namespace Zolvar {

class AbstractBarcode;

/** The type that createBarcode() made @p barcode for; Null for a class of another kind. */
BarcodeType barcodeTypeOf(const AbstractBarcode &barcode);

} // namespace Zolvar

#endif
