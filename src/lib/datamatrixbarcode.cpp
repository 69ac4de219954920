#include "datamatrixbarcode_p.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <dmtx.h>

#include <memory>

using namespace Zolvar;

namespace {

enum {
    // Longer texts are refused without calling the encoder at all.
    MaxTextLength = 1200,
    ModuleSize = 1,
    MarginSize = 2,
};

struct DmtxEncodeDeleter
{
    void operator()(DmtxEncode *encoder) const { dmtxEncodeDestroy(&encoder); }
};
using DmtxEncode_ptr = std::unique_ptr<DmtxEncode, DmtxEncodeDeleter>;

// The encoder draws dark modules with 0 in every colour byte, light ones with 255.
bool isLightPixel(const unsigned char *rgbx)
{
    return rgbx[1] != 0;
}

} // namespace

DataMatrixBarcode::DataMatrixBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{ }

DataMatrixBarcode::~DataMatrixBarcode() = default;

QImage DataMatrixBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)

    QByteArray message;
    const QString text = data();
    if (!text.isEmpty()) {
        if (text.size() > MaxTextLength) {
            return QImage();
        }
        message = text.trimmed().toUtf8();
    } else {
        message = byteArrayData();
    }

    const DmtxEncode_ptr encoder(dmtxEncodeCreate());
    if (!encoder) {
        return QImage();
    }
    dmtxEncodeSetProp(encoder.get(), DmtxPropPixelPacking, DmtxPack32bppRGBX);
    dmtxEncodeSetProp(encoder.get(), DmtxPropModuleSize, ModuleSize);
    dmtxEncodeSetProp(encoder.get(), DmtxPropMarginSize, MarginSize);
    if (dmtxEncodeDataMatrix(encoder.get(), message.size(),
                             reinterpret_cast<unsigned char *>(message.data()))
        == DmtxFail) {
        return QImage();
    }

    const DmtxImage *picture = encoder->image;
    if (!picture || !picture->pxl || picture->width <= 0 || picture->height <= 0) {
        return QImage();
    }
    const int width = picture->width;
    const int height = picture->height;
    const int stride = picture->rowSizeBytes;

    if (foregroundColor() == QColor(Qt::black) && backgroundColor() == QColor(Qt::white)) {
        // Bytes R, G, B, X of 0 or 255 with X = 255 read as opaque black or white ARGB32 pixels.
        return QImage(picture->pxl, width, height, stride, QImage::Format_ARGB32).copy();
    }

    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) {
        return QImage();
    }
    const QRgb dark = foregroundColor().rgba();
    const QRgb light = backgroundColor().rgba();
    for (int y = 0; y < height; ++y) {
        const unsigned char *source = picture->pxl + y * stride;
        auto *target = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            target[x] = isLightPixel(source + 4 * x) ? light : dark;
        }
    }
    return image;
}
