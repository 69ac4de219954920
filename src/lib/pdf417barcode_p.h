#ifndef ZOLVAR_PDF417BARCODE_P_H
#define ZOLVAR_PDF417BARCODE_P_H

#include "abstractbarcode.h"

#include <QtGlobal>

namespace Zolvar {

class Pdf417Barcode : public AbstractBarcode
{
public:
    Pdf417Barcode();
    ~Pdf417Barcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

/**
 * The most digits that PDF417 holds under @p options in the largest symbol they allow, of a
 * text or of bytes; options it cannot read count as the default.
 */
qint64 pdf417Capacity(const BarcodeOptions &options, bool isText);

} // namespace Zolvar

#endif
