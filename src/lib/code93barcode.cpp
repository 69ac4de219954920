#include "code93barcode_p.h"

using namespace Zolvar;

Code93Barcode::Code93Barcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
}

Code93Barcode::~Code93Barcode() = default;

QImage Code93Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return QImage(); // PLACEHOLDER: not yet implemented
}
