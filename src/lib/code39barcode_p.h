/*
 * Declares an AbstractBarcode subclass that supplies its picture as a QImage through the protected
 * paintImage override.
 */
#ifndef ZOLVAR_CODE39BARCODE_P_H
#define ZOLVAR_CODE39BARCODE_P_H

#include "abstractbarcode.h"

#include <QtGlobal>

namespace Zolvar {

class Code39Barcode : public AbstractBarcode
{
public:
    Code39Barcode();
    ~Code39Barcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
