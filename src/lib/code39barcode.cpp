#include "code39barcode_p.h"

using namespace Zolvar;

Code39Barcode::Code39Barcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{
}

Code39Barcode::~Code39Barcode() = default;

QImage Code39Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return QImage(); // PLACEHOLDER: not yet implemented
}
