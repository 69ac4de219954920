#include "datamatrixbarcode_p.h"

using namespace Zolvar;

DataMatrixBarcode::DataMatrixBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
}

DataMatrixBarcode::~DataMatrixBarcode() = default;

QImage DataMatrixBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return QImage(); // PLACEHOLDER: not yet implemented
}
