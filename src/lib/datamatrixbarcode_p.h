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

/**
 * The most that Data Matrix holds under @p options in its largest symbol of the size or shape
 * they choose, in digits (bytes); a text is further held to its 1200 UTF-16 code units.
 */
qint64 dataMatrixCapacity(const BarcodeOptions &options);

} // namespace Zolvar

#endif
