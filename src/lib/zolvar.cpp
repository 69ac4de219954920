/*
 * Forwards the public factory call to newBarcode(), returning its result unchanged.
 */
#include "zolvar.h"

#include "barcodefactory_p.h"

Zolvar::AbstractBarcode *Zolvar::createBarcode(BarcodeType type)
{
    return newBarcode(type);
}
