#ifndef ZOLVAR_ZXINGONEDBARCODE_P_H
#define ZOLVAR_ZXINGONEDBARCODE_P_H

#include "abstractbarcode.h"

#include <ZXing/BarcodeFormat.h>

namespace Zolvar {

template<ZXing::BarcodeFormat Format>
class ZXingOneDBarcode : public AbstractBarcode
{
public:
    ZXingOneDBarcode()
        : AbstractBarcode(AbstractBarcode::OneDimension)
    {
    }
    ~ZXingOneDBarcode() override = default;

protected:
    QImage paintImage(const QSizeF &size) override
    {
        Q_UNUSED(size)
        return QImage(); // PLACEHOLDER: not yet implemented
    }
};

} // namespace Zolvar

#endif
