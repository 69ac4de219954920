#include "pdf417barcode_p.h"

using namespace Zolvar;

Pdf417Barcode::Pdf417Barcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
}

Pdf417Barcode::~Pdf417Barcode() = default;

QImage Pdf417Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return QImage(); // PLACEHOLDER: not yet implemented
}
