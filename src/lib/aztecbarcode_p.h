#ifndef ZOLVAR_AZTECBARCODE_P_H
#define ZOLVAR_AZTECBARCODE_P_H

#include "abstractbarcode.h"

#include <QtGlobal>

namespace Zolvar {

/**
 * Aztec code: compact symbols of 1 to 4 layers and full-range symbols of 1 to 32 layers. The
 * steps live apart, each testable alone: data encoding (aztecencoder_p.h), size choice and code
 * words (azteclayout_p.h) and the symbol painter (aztecpainter_p.h).
 */
class AztecBarcode : public AbstractBarcode
{
public:
    AztecBarcode();
    ~AztecBarcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

/**
 * The most characters that Aztec holds under @p options in the largest symbol they allow, none
 * costing less than 2.5 bits; options it cannot read count as the default.
 */
qint64 aztecCapacity(const BarcodeOptions &options);

} // namespace Zolvar

#endif
