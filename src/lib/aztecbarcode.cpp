#include "aztecbarcode_p.h"

#include "abstractbarcode_p.h"
#include "aztecencoder_p.h"
#include "azteclayout_p.h"
#include "aztecpainter_p.h"
#include "barcodeoptions_p.h"
#include "encodecheck_p.h"
#include "gs1_p.h"
#include "logging_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <iterator>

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

// The least share of check words that the options ask for, into @p request; false, with
// @p problem saying why, when it cannot be read.
bool readPercent(const BarcodeOptions &options, AztecCode::LayoutRequest *request, QString *problem)
{
    const QString percent = options.errorCorrection();
    if (percent.isEmpty()) {
        return true;
    }
    const int value = smallNumber(percent);
    if (value < LeastCheckPercent || value > MostCheckPercent) {
        *problem = QStringLiteral("Aztec error correction %1 is not a percentage it takes; it "
                                  "takes %2 to %3, the least share of check words in percent")
                       .arg(shownOptionValue(percent))
                       .arg(int(LeastCheckPercent))
                       .arg(int(MostCheckPercent));
        return false;
    }
    request->checkPercent = value;
    return true;
}

// The range and layers that the options ask for, the same way.
bool readSize(const BarcodeOptions &options, AztecCode::LayoutRequest *request, QString *problem)
{
    const QString size = options.symbolSize().toLower();
    if (size.isEmpty()) {
        return true;
    }
    const bool compact = size.startsWith(QLatin1String("compact"));
    const bool full = size.startsWith(QLatin1String("full"));
    const QString rest = size.mid(compact ? 7 : 4);
    int layers = 0;
    if (rest.startsWith(QLatin1Char('-'))) {
        layers = smallNumber(rest.mid(1));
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
    return true;
}

// The symbol the options ask for; false, with @p problem saying why, when they cannot be read.
bool readOptions(const BarcodeOptions &options, AztecCode::LayoutRequest *request, QString *problem)
{
    return readPercent(options, request, problem) && readSize(options, request, problem);
}

bool isLatin1(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
}

// The message of @p text, or of @p bytes where the text is empty. A text beyond Latin-1 goes as
// UTF-8, declared as such: readers take undeclared bytes for Latin-1. Latin-1 text and bytes
// keep the message without a declaration.
BitVector messageOf(const QString &text, const QByteArray &bytes)
{
    if (text.isEmpty()) {
        return AztecCode::aztecEncode(bytes);
    }
    if (isLatin1(text)) {
        return AztecCode::aztecEncode(text.toLatin1());
    }
    BitVector message = AztecCode::aztecEciFlag(Utf8Eci);
    message.append(AztecCode::aztecEncode(text.toUtf8()));
    return message;
}

// GS1 data that is not a valid element string has no message.
BitVector messageOf(const AbstractBarcode &barcode)
{
    if (barcode.options().gs1()) {
        const QByteArray elementData = Gs1::encoderData(barcode);
        return elementData.isEmpty() ? BitVector() : AztecCode::aztecEncodeGs1(elementData);
    }
    return messageOf(barcode.data(), barcode.byteArrayData());
}

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    AztecCode::LayoutRequest request;
    QString problem;
    if (!readOptions(barcode.options(), &request, &problem)) {
        return Symbol();
    }
    const BitVector message = messageOf(barcode);
    if (message.size() == 0) {
        return Symbol();
    }
    const AztecCode::Layout layout = AztecCode::chooseLayout(message, request);
    if (layout.isNull()) {
        qCWarning(Zolvar::Log) << "data too large for Aztec code" << message.size();
        return Symbol();
    }
    return AztecCode::paintSymbol(layout);
}

// Whether the message of the first @p count units of the data (of the element data for GS1)
// fits a symbol that @p request allows.
bool prefixFits(const DataCheck &check, const QByteArray &elementData,
                const AztecCode::LayoutRequest &request, int count)
{
    BitVector message;
    if (check.options.gs1()) {
        message = AztecCode::aztecEncodeGs1(elementData.left(count));
    } else if (check.units.isText()) {
        message = messageOf(check.units.text().left(count), QByteArray());
    } else {
        QByteArray bytes(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i) {
            bytes[i] = char(check.units.at(i));
        }
        message = messageOf(QString(), bytes);
    }
    return !AztecCode::chooseLayout(message, request).isNull();
}

// Data within the bound of the most compact characters can still take more bits than the
// symbols allowed hold, such as digits, 4 bits each after a latch, where the bound counts 2.5:
// the message decides, as it does for the encoder. Data too long for it is refused with the
// most of its units that fit as the capacity (of the element data's for GS1): the most that
// the symbol holds of such data.
bool fitsTheSymbol(DataCheck &check)
{
    AztecCode::LayoutRequest request;
    QString problem;
    if (!readOptions(check.options, &request, &problem)) {
        request = AztecCode::LayoutRequest(); // as aztecCapacity() counts them
    }
    QByteArray elementData;
    if (check.options.gs1()) {
        // A byte array is read as Latin-1, as the encoder reads it.
        QString text = check.units.text();
        for (int i = 0; !check.units.isText() && i < check.units.size(); ++i) {
            text += QChar(check.units.at(i));
        }
        elementData = Gs1::parse(text).data();
    }
    const int size = check.options.gs1() ? int(elementData.size()) : check.units.size();
    if (prefixFits(check, elementData, request, size)) {
        return true;
    }
    int fits = 0;
    int fitsNot = size;
    while (fitsNot - fits > 1) {
        const int middle = fits + (fitsNot - fits) / 2;
        (prefixFits(check, elementData, request, middle) ? fits : fitsNot) = middle;
    }
    EncodeCheckPrivate *d = check.d;
    d->problem = EncodeCheck::TooLong;
    d->capacity = fits;
    d->position = -1;
    d->character.clear();
    return false;
}

bool checkData(DataCheck &check)
{
    const DataUnits &units = check.units;
    const int size = units.size();
    check.d->capacity = aztecCapacity(check.options);
    check.d->length = size;
    // A text beyond Latin-1 goes as UTF-8, which has no lone surrogate: it becomes a '?'.
    for (int i = 0; i < size && units.isText(); ++i) {
        const ushort u = units.at(i);
        if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(units.at(i + 1))) {
            ++i;
        } else if (QChar::isSurrogate(u)) {
            check.problemAt(EncodeCheck::Replaced, i);
            break;
        }
    }
    // Beyond the bound nothing fits; within it, no more is copied than a symbol holds.
    return check.d->length > check.d->capacity || fitsTheSymbol(check);
}

const OptionRule option_rules[] = {
    readerRule<AztecCode::LayoutRequest, readPercent, BarcodeOptions::ErrorCorrection>,
    readerRule<AztecCode::LayoutRequest, readSize, BarcodeOptions::SymbolSize>,
};

} // namespace

namespace Zolvar {
extern const SymbologyDescriptor aztecSymbology;
const SymbologyDescriptor aztecSymbology {
    Aztec,
    "Aztec", // enumName
    "Aztec", // name
    "aztec", // key
    nullptr, // aliases
    "Aztec Code", // summary
    AbstractBarcode::TwoDimensions, // dimensions
    BarcodeOptions::ErrorCorrection | BarcodeOptions::SymbolSize | BarcodeOptions::Gs1, // options
    option_rules, // optionRules
    std::size(option_rules), // optionRuleCount
    checkData, // dataRule
    "it takes any text or bytes", // takes
    "", // lengths
    "characters", // textUnit
    "bytes", // bytesUnit
    createOf<AztecBarcode>, // create
    encodeSymbol, // encode
    nullptr, // decorate
    TextDefault::NoText, // text
    {QImage::Format_RGB32, ColourAlpha::BlendedOverSpace, ColourAlpha::Opaque}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

AztecBarcode::AztecBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
    AbstractBarcodePrivate::get(this)->setSymbology(aztecSymbology);
}

AztecBarcode::~AztecBarcode() = default;

QImage AztecBarcode::paintImage(const QSizeF &size)
{
    // The image is always the natural one; toImage() does the scaling.
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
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
