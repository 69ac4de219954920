#include "qrcodebarcode_p.h"

using namespace Zolvar;

QRCodeBarcode::QRCodeBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
}

QRCodeBarcode::~QRCodeBarcode() = default;

QImage QRCodeBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return QImage(); // PLACEHOLDER: not yet implemented
}
