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

/**
 * The data code words of the size that @p options fix, or of the largest rectangle when they ask
 * for a rectangle alone: the room that ASCII encodation fills exactly. -1 when they fix neither,
 * or choose the best encodation, whose packing only libdmtx knows.
 */
int dataMatrixFixedDataWords(const BarcodeOptions &options);

} // namespace Zolvar

#endif
