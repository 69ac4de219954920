#ifndef ZOLVAR_ZXINGONEDBARCODE_P_H
#define ZOLVAR_ZXINGONEDBARCODE_P_H

#include "abstractbarcode.h"
#include "zxingutil_p.h"

#include <QByteArray>
#include <QString>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <stdexcept>

namespace Zolvar {

/** A linear symbology encoded by ZXing's writer for @p Format. */
template<ZXing::BarcodeFormat Format>
class ZXingOneDBarcode : public AbstractBarcode
{
public:
    ZXingOneDBarcode()
        : AbstractBarcode(AbstractBarcode::OneDimension)
    { }
    ~ZXingOneDBarcode() override = default;

protected:
    QImage paintImage(const QSizeF &size) override
    {
        Q_UNUSED(size)
        const QString text = data();
        const std::wstring content = text.isEmpty() ? ZXingUtil::toStdWString(byteArrayData())
                                                    : ZXingUtil::toStdWString(text);
        const ZXing::MultiFormatWriter writer(Format);
        try {
            // 1 × 1 asks for the code at its smallest size, quiet zone included.
            const ZXing::BitMatrix matrix = writer.encode(content, 1, 1);
            return ZXingUtil::toImage(matrix, foregroundColor(), backgroundColor());
        } catch (const std::invalid_argument &) {
            return QImage(); // content the format cannot take
        }
    }
};

} // namespace Zolvar

#endif
