/*
 * Connects the Aztec encoder to the barcode class and checks the options it takes. The constructor
 * registers encodeSymbol(), which reads the options into a layout request, turns the data into a
 * bit message, chooses a layout that holds it and paints that as a symbol. A null symbol reports
 * failure at either the options or the layout step. The option check and the capacity query go
 * through the same readOptions(), so all three agree on what is valid.
 */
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

#include <algorithm>

using namespace Zolvar;

namespace {

enum {
    Utf8Eci = 26,
    LeastCheckPercent = 5,
    MostCheckPercent = 95,
};

// A whole number written in decimal digits alone, at most six of them; -1 otherwise.
int smallNumber(const QString &text)
{
    // Six digits give at most 999999, so the sum below cannot overflow an int.
    if (text.isEmpty() || text.size() > 6) {
        return -1;
    }
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return -1;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// The symbol the options ask for; false, with @p problem saying why, when they cannot be read.
bool readOptions(const BarcodeOptions &options, AztecCode::LayoutRequest *request, QString *problem)
{
    const QString percent = options.errorCorrection();
    if (!percent.isEmpty()) {
        const int value = smallNumber(percent);
        // The -1 for text that is not a number falls below the least percentage, so this one range
        // test rejects it too.
        if (value < LeastCheckPercent || value > MostCheckPercent) {
            *problem = QStringLiteral("Aztec error correction %1 is not a percentage it takes; it "
                                      "takes %2 to %3, the least share of check words in percent")
                           .arg(shownOptionValue(percent))
                           .arg(int(LeastCheckPercent))
                           .arg(int(MostCheckPercent));
            return false;
        }
        request->checkPercent = value;
    }

    const QString size = options.symbolSize().toLower();
    if (!size.isEmpty()) {
        const bool compact = size.startsWith(QLatin1String("compact"));
        const bool full = size.startsWith(QLatin1String("full"));
        // "compact-3" leaves "-3" and so 3 layers; "full" leaves nothing and keeps 0, which means
        // no particular layer count. A text with neither prefix is cut at an arbitrary place, but
        // the test below refuses it whatever remains.
        const QString rest = size.mid(compact ? 7 : 4);
        int layers = 0;
        if (rest.startsWith(QLatin1Char('-'))) {
            layers = smallNumber(rest.mid(1));
            // "full-0" has to fail here, because 0 would otherwise pass as a size without a layer
            // count.
            if (layers < 1) {
                layers = -1;
            }
        } else if (!rest.isEmpty()) {
            layers = -1;
        }
        const int most = compact ? AztecCode::CompactLayerCount : AztecCode::FullLayerCount;
        if ((!compact && !full) || layers < 0 || layers > most) {
            *problem = QStringLiteral("Aztec symbol size %1 is not a size it has; it takes "
                                      "compact-1 to compact-4, full-1 to full-32 (layers), or "
                                      "compact or full alone")
                           .arg(shownOptionValue(options.symbolSize()));
            return false;
        }
        request->range =
            compact ? AztecCode::LayoutRequest::CompactOnly : AztecCode::LayoutRequest::FullOnly;
        request->layerCount = layers;
    }
    return true;
}

bool isLatin1(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
}

// A text beyond Latin-1 goes as UTF-8, declared as such: readers take undeclared bytes for
// Latin-1. Latin-1 text and bytes keep the message without a declaration.
BitVector messageOf(const AbstractBarcode &barcode)
{
    // data() is empty when the barcode was given bytes, which is how the two kinds of data are
    // told apart.
    const QString text = barcode.data();
    if (text.isEmpty()) {
        return AztecCode::aztecEncode(barcode.byteArrayData());
    }
    if (isLatin1(text)) {
        return AztecCode::aztecEncode(text.toLatin1());
    }
    // The declaration has to come before the bytes it describes. "é" is U+00E9 and stays one
    // Latin-1 byte, while "€" is U+20AC and takes this path as three UTF-8 bytes.
    BitVector message = AztecCode::aztecEciFlag(Utf8Eci);
    message.append(AztecCode::aztecEncode(text.toUtf8()));
    return message;
}

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    AztecCode::LayoutRequest request;
    QString problem;
    if (!readOptions(barcode.options(), &request, &problem)) {
        // The reason is dropped here; aztecOptionProblem() is the way to get its text.
        return Symbol();
    }
    const BitVector message = messageOf(barcode);
    const AztecCode::Layout layout = AztecCode::chooseLayout(message, request);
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
    // No decorator is passed, so the symbol consists of the encoder's modules alone.
    AbstractBarcodePrivate::get(this)->setSymbology(Aztec, encodeSymbol);
}

AztecBarcode::~AztecBarcode() = default;

QImage AztecBarcode::paintImage(const QSizeF &size)
{
    // The image is always the natural one; toImage() does the scaling.
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}

QString Zolvar::aztecOptionProblem(const BarcodeOptions &options)
{
    AztecCode::LayoutRequest request;
    QString problem;
    // The result can be ignored, since the problem stays empty when the options are readable.
    readOptions(options, &request, &problem);
    return problem;
}

qint64 Zolvar::aztecCapacity(const BarcodeOptions &options)
{
    AztecCode::LayoutRequest request;
    QString problem;
    if (!readOptions(options, &request, &problem)) {
        // A bad symbol size is found only after the percentage has been stored, so the half-filled
        // request is reset and the capacity is that of the default options.
        request = AztecCode::LayoutRequest();
    }
    // A pair of punctuation characters takes 5 bits.
    return qint64(AztecCode::largestMessage(request)) * 2 / 5;
}
