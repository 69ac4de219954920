#include "datamatrixbarcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeoptions_p.h"
#include "gs1_p.h"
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

// GS1 DataMatrix: the element data after FNC1 in first position, each FNC1 as the byte that
// libdmtx is told to write as one.
QByteArray gs1Message(const AbstractBarcode &barcode)
{
    const QByteArray elementData = Gs1::encoderData(barcode);
    if (elementData.isEmpty() || elementData.size() > MaxTextLength) {
        return QByteArray();
    }
    return Gs1::Separator + elementData;
}

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    QByteArray message;
    const QString text = barcode.data();
    const bool gs1 = barcode.options().gs1();
    if (gs1) {
        message = gs1Message(barcode);
        if (message.isEmpty()) {
            return Symbol();
        }
    } else if (!text.isEmpty()) {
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
    // One byte a module, 0 for a dark one and 255 for a light one: the encoder draws each module
    // once rather than once per colour channel, and the symbol reads sixteen bytes at a time.
    dmtxEncodeSetProp(encoder.get(), DmtxPropPixelPacking, DmtxPack8bppK);
    dmtxEncodeSetProp(encoder.get(), DmtxPropModuleSize, ModuleSize);
    dmtxEncodeSetProp(encoder.get(), DmtxPropMarginSize, MarginSize);
    if (gs1) {
        dmtxEncodeSetProp(encoder.get(), DmtxPropFnc1, Gs1::Separator);
    }
    if (dmtxEncodeDataMatrix(encoder.get(), message.size(),
                             reinterpret_cast<unsigned char *>(message.data()))
        == DmtxFail) {
        return Symbol();
    }

    const DmtxImage *picture = encoder->image;
    if (!picture || !picture->pxl || picture->width <= 0 || picture->height <= 0
        || picture->bitsPerPixel != 8 || picture->rowSizeBytes < picture->width) {
        return Symbol();
    }
    // The encoder's margin is the symbol's quiet zone.
    const Symbol::Cells cells {picture->pxl, picture->rowSizeBytes, 1, 0xFF, true};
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

QString Zolvar::dataMatrixOptionProblem(const BarcodeOptions &options)
{
    Q_UNUSED(options)
    return QString();
}
