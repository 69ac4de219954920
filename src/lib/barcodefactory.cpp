/*
 * Creates a barcode object from the descriptor of its type, or null without one.
 */
#include "barcodefactory_p.h"

#include "describedbarcode_p.h"
#include "symbologydescriptor_p.h"

using namespace Zolvar;

AbstractBarcode *Zolvar::newBarcode(BarcodeType type)
{
    const SymbologyDescriptor *descriptor = symbology(type);
    return descriptor ? createDescribed(*descriptor) : nullptr;
}
