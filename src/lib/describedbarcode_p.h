#ifndef ZOLVAR_DESCRIBEDBARCODE_P_H
#define ZOLVAR_DESCRIBEDBARCODE_P_H

#include "abstractbarcode.h"

namespace Zolvar {

struct SymbologyDescriptor;

/**
 * A barcode drawn by the encoder and decorator of @p descriptor: what the factory makes for a
 * symbology without a class of its own.
 */
class DescribedBarcode : public AbstractBarcode
{
public:
    explicit DescribedBarcode(const SymbologyDescriptor &descriptor);
    ~DescribedBarcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

/** A barcode of @p descriptor: its class's, or a DescribedBarcode. */
AbstractBarcode *createDescribed(const SymbologyDescriptor &descriptor);

} // namespace Zolvar

#endif
