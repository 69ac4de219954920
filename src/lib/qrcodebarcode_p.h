/*
 * Plugs a barcode type into AbstractBarcode, whose protected paintImage() it overrides to return a
 * QImage for a given size.
 */
#ifndef ZOLVAR_QRCODEBARCODE_P_H
#define ZOLVAR_QRCODEBARCODE_P_H

#include "abstractbarcode.h"

#include <QtGlobal>

namespace Zolvar {

class QRCodeBarcode : public AbstractBarcode
{
public:
    QRCodeBarcode();
    ~QRCodeBarcode() override;

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
