/*
 * Turns a symbology descriptor into a barcode: the descriptor's own factory comes first, and
 * otherwise a generic barcode is painted through its symbol.
 */
#include "describedbarcode_p.h"

#include "abstractbarcode_p.h"
#include "symbologydescriptor_p.h"

using namespace Zolvar;

DescribedBarcode::DescribedBarcode(const SymbologyDescriptor &descriptor)
    : AbstractBarcode(descriptor.dimensions)
{
    AbstractBarcodePrivate::get(this)->setSymbology(descriptor);
}

DescribedBarcode::~DescribedBarcode() = default;

QImage DescribedBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}

AbstractBarcode *Zolvar::createDescribed(const SymbologyDescriptor &descriptor)
{
    if (descriptor.create) {
        return descriptor.create();
    }
    // Without a factory or an encoder the result is null.
    return descriptor.encode ? new DescribedBarcode(descriptor) : nullptr;
}
