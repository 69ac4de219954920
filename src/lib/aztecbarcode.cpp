#include "aztecbarcode_p.h"

using namespace Zolvar;

AztecBarcode::AztecBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
}

AztecBarcode::~AztecBarcode() = default;

QImage AztecBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return QImage(); // PLACEHOLDER: not yet implemented
}
