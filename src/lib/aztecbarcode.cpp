#include "aztecbarcode_p.h"

#include "abstractbarcode_p.h"
#include "aztecencoder_p.h"
#include "azteclayout_p.h"
#include "aztecpainter_p.h"
#include "barcodeoptions_p.h"
#include "logging_p.h"
#include "symbol_p.h"

#include <QByteArray>
#include <QString>

using namespace Zolvar;

namespace {

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    const QString text = barcode.data();
    const QByteArray bytes = text.isEmpty() ? barcode.byteArrayData() : text.toLatin1();
    const BitVector message = AztecCode::aztecEncode(bytes);
    const AztecCode::Layout layout = AztecCode::chooseLayout(message);
    if (layout.isNull()) {
        qCWarning(Zolvar::Log) << "data too large for Aztec code" << message.size();
        return Symbol();
    }
    return AztecCode::paintSymbol(layout);
}

} // namespace

AztecBarcode::AztecBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
    AbstractBarcodePrivate::get(this)->setSymbology(Aztec, encodeSymbol);
}

AztecBarcode::~AztecBarcode() = default;

QImage AztecBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}

QString Zolvar::aztecOptionProblem(const BarcodeOptions &options)
{
    Q_UNUSED(options)
    return QString();
}
