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

/**
 * The most that QR Code holds under @p options in its largest version: digits, or, for a text
 * beyond ASCII that the options declare as UTF-8, the bytes of its one 8-bit segment.
 */
qint64 qrCodeCapacity(const BarcodeOptions &options, bool textBeyondAscii);

} // namespace Zolvar

#endif
