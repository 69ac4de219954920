/*
 * Declares the Data Matrix barcode, which supplies its own constructor and image painting behind
 * the common AbstractBarcode interface.
 */
#ifndef ZOLVAR_DATAMATRIXBARCODE_P_H
#define ZOLVAR_DATAMATRIXBARCODE_P_H

#include "abstractbarcode.h"

#include <QtGlobal>

namespace Zolvar {

class DataMatrixBarcode : public AbstractBarcode
{
public:
    DataMatrixBarcode();
    ~DataMatrixBarcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
