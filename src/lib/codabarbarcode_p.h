#ifndef ZOLVAR_CODABARBARCODE_P_H
#define ZOLVAR_CODABARBARCODE_P_H

#include "abstractbarcode.h"

namespace Zolvar {

/**
 * Codabar: digits and - $ : / . + between a start and a stop character A-D. Data that has
 * neither gets A as both; data that has them keeps them.
 */
class CodabarBarcode : public AbstractBarcode
{
public:
    CodabarBarcode();
    ~CodabarBarcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
