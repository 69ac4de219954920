#ifndef ZOLVAR_BARCODEFACTORY_P_H
#define ZOLVAR_BARCODEFACTORY_P_H

#include "zolvar.h"

namespace Zolvar {

/**
 * The dispatch behind createBarcode(). A unit of its own so that a test can put a counting
 * createBarcode of its own in front of it and still get the library's objects.
 */
AbstractBarcode *newBarcode(BarcodeType type);

} // namespace Zolvar

#endif
