#include "code128barcode_p.h"

using namespace Zolvar;

Code128Barcode::Code128Barcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
}

Code128Barcode::~Code128Barcode() = default;

QImage Code128Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return QImage(); // PLACEHOLDER: not yet implemented
}
