#ifndef ZOLVAR_AZTECBARCODE_P_H
#define ZOLVAR_AZTECBARCODE_P_H

#include "abstractbarcode.h"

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

} // namespace Zolvar

#endif
