#include "aztecbarcode_p.h"

#include "abstractbarcode_p.h"
#include "aztecencoder_p.h"
#include "azteclayout_p.h"
#include "aztecpainter_p.h"
#include "barcodeoptions_p.h"
#include "gs1_p.h"
#include "logging_p.h"
#include "symbol_p.h"

#include <QByteArray>
#include <QString>

using namespace Zolvar;

namespace {

// The symbol of a message bit stream, in the smallest layout that holds it.
Symbol symbolFor(const BitVector &message)
{
    const AztecCode::Layout layout = AztecCode::chooseLayout(message);
    if (layout.isNull()) {
        qCWarning(Zolvar::Log) << "data too large for Aztec code" << message.size();
        return Symbol();
    }
    return AztecCode::paintSymbol(layout);
}

Symbol encodeGs1Symbol(const AbstractBarcode &barcode)
{
    const QByteArray elementData = Gs1::encoderData(barcode);
    return elementData.isEmpty() ? Symbol() : symbolFor(AztecCode::aztecEncodeGs1(elementData));
}

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    if (barcode.options().gs1()) {
        return encodeGs1Symbol(barcode);
    }
    const QString text = barcode.data();
    const QByteArray bytes = text.isEmpty() ? barcode.byteArrayData() : text.toLatin1();
    return symbolFor(AztecCode::aztecEncode(bytes));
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
