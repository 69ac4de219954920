#include "datamatrixbarcode_p.h"

#include "abstractbarcode_p.h"
#include "symbol_p.h"

#include <QByteArray>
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

// The encoder draws dark modules with 0 in every colour byte of its RGBX pixels, light ones with
// 255; the green byte decides.
enum {
    GreenByte = 1,
};

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    QByteArray message;
    const QString text = barcode.data();
    if (!text.isEmpty()) {
        if (text.size() > MaxTextLength) {
            return Symbol();
        }
        message = text.trimmed().toUtf8();
    } else {
        message = barcode.byteArrayData();
    }

    const DmtxEncode_ptr encoder(dmtxEncodeCreate());
    if (!encoder) {
        return Symbol();
    }
    dmtxEncodeSetProp(encoder.get(), DmtxPropPixelPacking, DmtxPack32bppRGBX);
    dmtxEncodeSetProp(encoder.get(), DmtxPropModuleSize, ModuleSize);
    dmtxEncodeSetProp(encoder.get(), DmtxPropMarginSize, MarginSize);
    if (dmtxEncodeDataMatrix(encoder.get(), message.size(),
                             reinterpret_cast<unsigned char *>(message.data()))
        == DmtxFail) {
        return Symbol();
    }

    const DmtxImage *picture = encoder->image;
    if (!picture || !picture->pxl || picture->width <= 0 || picture->height <= 0
        || picture->rowSizeBytes < 4 * picture->width) {
        return Symbol();
    }
    // The encoder's margin is the symbol's quiet zone.
    const Symbol::Cells cells {picture->pxl + GreenByte, picture->rowSizeBytes, 4, 0xFF, true};
    return Symbol::fromCells(Symbol::Matrix, picture->width, picture->height, MarginSize, cells);
}

} // namespace

DataMatrixBarcode::DataMatrixBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
    AbstractBarcodePrivate::get(this)->setSymbology(DataMatrix, encodeSymbol);
}

DataMatrixBarcode::~DataMatrixBarcode() = default;

QImage DataMatrixBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}
