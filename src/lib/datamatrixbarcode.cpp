#include "datamatrixbarcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeoptions_p.h"
#include "barcodeutil_p.h"
#include "encodecheck_p.h"
#include "gs1_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"

#include <QByteArray>
#include <QString>

#include <dmtx.h>

#include <algorithm>
#include <iterator>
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

enum {
    SizeCount = DmtxSymbolSquareCount + DmtxSymbolRectCount,
    NoSize = -1,
};

// What the options ask of the encoder. Without any, libdmtx's defaults: ASCII encodation, the
// smallest square symbol.
struct DmtxChoice
{
    int scheme = DmtxSchemeAscii;
    int sizeRequest = DmtxSymbolSquareAuto;
    bool valid = true;
};

int symbolRows(int sizeIndex)
{
    return dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, sizeIndex);
}

int symbolColumns(int sizeIndex)
{
    return dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, sizeIndex);
}

bool isRectangular(int sizeIndex)
{
    return sizeIndex >= DmtxSymbolSquareCount;
}

// A size as "RxC", rows first, in plain decimal digits: the index of that size among libdmtx's,
// or NoSize.
int parseSize(const QString &text)
{
    const int x = text.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
    if (x <= 0 || x > 3 || x >= text.size() - 1 || text.size() - x - 1 > 3) {
        return NoSize;
    }
    const auto number = [&text](int from, int to) {
        if (text.at(from) == QLatin1Char('0')) {
            return -1;
        }
        int value = 0;
        for (int i = from; i < to; ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return -1;
            }
            value = value * 10 + (c.unicode() - '0');
        }
        return value;
    };
    const int rows = number(0, x);
    const int columns = number(x + 1, int(text.size()));
    for (int i = 0; i < SizeCount; ++i) {
        if (symbolRows(i) == rows && symbolColumns(i) == columns) {
            return i;
        }
    }
    return NoSize;
}

// The sizes from @p first to @p last as "RxC, …" for a message.
QString sizeNames(int first, int last)
{
    QString names;
    for (int i = first; i <= last; ++i) {
        names += QStringLiteral("%1%2x%3")
                     .arg(i == first ? QString() : QStringLiteral(", "))
                     .arg(symbolRows(i))
                     .arg(symbolColumns(i));
    }
    return names;
}

DmtxChoice dmtxChoice(const BarcodeOptions &options)
{
    DmtxChoice choice;
    const QString encodation = options.encodation();
    if (encodation == QLatin1String("best")) {
        choice.scheme = DmtxSchemeAutoBest;
    } else if (!encodation.isEmpty() && encodation != QLatin1String("ascii")) {
        choice.valid = false;
    }
    if (!options.symbolSize().isEmpty()) {
        choice.sizeRequest = parseSize(options.symbolSize());
        choice.valid = choice.valid && choice.sizeRequest != NoSize
            && (!options.rectangle() || isRectangular(choice.sizeRequest));
    } else if (options.rectangle()) {
        choice.sizeRequest = DmtxSymbolRectAuto;
    }
    // libdmtx writes no ECI.
    choice.valid = choice.valid && !options.eci();
    return choice;
}

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    const DmtxChoice choice = dmtxChoice(barcode.options());
    if (!choice.valid) {
        return Symbol();
    }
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
        message = BarCodeUtil::trimmedText(text).toUtf8();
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
    // Only what the options change is set, so that the symbol without options stays libdmtx's
    // default one.
    if (choice.scheme != DmtxSchemeAscii) {
        dmtxEncodeSetProp(encoder.get(), DmtxPropScheme, choice.scheme);
    }
    if (choice.sizeRequest != DmtxSymbolSquareAuto) {
        dmtxEncodeSetProp(encoder.get(), DmtxPropSizeRequest, choice.sizeRequest);
    }
    // Data that does not fit a fixed size fails here and draws nothing.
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

BarcodeOptions::OptionProblem encodationProblem(const BarcodeOptions &options)
{
    const QString encodation = options.encodation();
    if (!encodation.isEmpty() && encodation != QLatin1String("ascii")
        && encodation != QLatin1String("best")) {
        return unreadableOption(
            BarcodeOptions::Encodation,
            QStringLiteral("Data Matrix encodation %1 is unknown; it takes ascii or best")
                .arg(shownOptionValue(encodation)));
    }
    return {};
}

BarcodeOptions::OptionProblem sizeProblem(const BarcodeOptions &options)
{
    if (!options.symbolSize().isEmpty() && parseSize(options.symbolSize()) == NoSize) {
        return unreadableOption(
            BarcodeOptions::SymbolSize,
            QStringLiteral("Data Matrix symbol size %1 is not a size of Data Matrix; it "
                           "takes rows by columns, square %2, or rectangular %3")
                .arg(shownOptionValue(options.symbolSize()),
                     sizeNames(0, DmtxSymbolSquareCount - 1),
                     sizeNames(DmtxSymbolSquareCount, SizeCount - 1)));
    }
    return {};
}

// Each alone is fine: only together do they ask for what no symbol is.
BarcodeOptions::OptionProblem shapeProblem(const BarcodeOptions &options)
{
    if (options.symbolSize().isEmpty() || !options.rectangle()) {
        return {};
    }
    const int size = parseSize(options.symbolSize());
    if (size != NoSize && !isRectangular(size)) {
        return unreadableOption(
            BarcodeOptions::SymbolSize | BarcodeOptions::Rectangle,
            QStringLiteral("Data Matrix symbol size %1 is square, and the rectangle "
                           "option asks for one of %2")
                .arg(shownOptionValue(options.symbolSize()),
                     sizeNames(DmtxSymbolSquareCount, SizeCount - 1)));
    }
    return {};
}

BarcodeOptions::OptionProblem eciProblem(const BarcodeOptions &options)
{
    if (options.eci()) {
        return unreadableOption(BarcodeOptions::Eci,
                                QStringLiteral("Data Matrix cannot take the ECI option: libdmtx "
                                               "writes no ECI; QR Code has it"));
    }
    return {};
}

// The most that Data Matrix holds under @p options in its largest symbol of the size or shape
// they choose, in digits (bytes).
qint64 capacity(const BarcodeOptions &options)
{
    const DmtxChoice choice = dmtxChoice(options);
    int largest = DmtxSymbol144x144;
    if (choice.sizeRequest >= 0) {
        largest = choice.sizeRequest;
    } else if (choice.sizeRequest == DmtxSymbolRectAuto) {
        largest = SizeCount - 1;
    }
    // Two digits to a code word is the most that any encodation packs.
    return 2 * qint64(dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, largest));
}

// The data code words of the size that @p options fix, or of the largest rectangle when they ask
// for a rectangle alone: the room that ASCII encodation fills exactly. -1 when they fix neither,
// or choose the best encodation, whose packing only libdmtx knows.
int fixedDataWords(const BarcodeOptions &options)
{
    const DmtxChoice choice = dmtxChoice(options);
    if (!choice.valid || choice.scheme != DmtxSchemeAscii) {
        return -1;
    }
    if (choice.sizeRequest >= 0) {
        return dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, choice.sizeRequest);
    }
    if (choice.sizeRequest == DmtxSymbolRectAuto) {
        return dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, SizeCount - 1);
    }
    return -1;
}

// The code words that libdmtx's ASCII encodation makes of the units from @p first to @p last:
// one for two digits in a row, one for another ASCII character, two for each byte beyond ASCII
// (an upper shift and the byte), a text's characters counted by the bytes of their UTF-8.
qint64 asciiCodeWords(const DataUnits &units, int first, int last)
{
    const auto isDigit = [](ushort u) { return u >= '0' && u <= '9'; };
    qint64 words = 0;
    for (int i = first; i < last; ++i) {
        const ushort u = units.at(i);
        if (isDigit(u) && i + 1 < last && isDigit(units.at(i + 1))) {
            ++words;
            ++i;
        } else if (u < 0x80) {
            ++words;
        } else if (!units.isText()) {
            words += 2;
        } else if (QChar::isHighSurrogate(u) && i + 1 < last
                   && QChar::isLowSurrogate(units.at(i + 1))) {
            words += 8;
            ++i;
        } else if (QChar::isSurrogate(u)) {
            ++words; // UTF-8 has no form for half a pair: Qt writes a question mark
        } else {
            words += u < 0x800 ? 4 : 6;
        }
    }
    return words;
}

// With a fixed size or shape and ASCII encodation the symbol's room is known exactly: length and
// capacity then count its code words.
void countCodeWords(DataCheck &check, int first, int last)
{
    const int room = fixedDataWords(check.options);
    if (room < 0) {
        return;
    }
    check.d->unit = QStringLiteral("code words of ASCII encodation");
    check.d->capacity = room;
    check.d->length = asciiCodeWords(check.units, first, last);
}

// A text goes trimmed, as UTF-8, and is refused beyond MaxTextLength; bytes as they are.
bool checkData(DataCheck &check)
{
    EncodeCheckPrivate *d = check.d;
    const int size = check.units.size();
    const qint64 symbol = capacity(check.options);
    if (!check.units.isText()) {
        d->capacity = symbol;
        d->length = size;
        countCodeWords(check, 0, size);
        return true;
    }
    d->capacity = std::min<qint64>(MaxTextLength, symbol);
    const BarCodeUtil::TextSpan span = check.trimmedText();
    d->length = size; // counted before trimming
    // Past the limit of a text, that limit says why.
    if (size <= MaxTextLength) {
        countCodeWords(check, span.first, span.last);
    }
    return true;
}

const OptionRule option_rules[] = {encodationProblem, sizeProblem, shapeProblem, eciProblem};

} // namespace

namespace Zolvar {
extern const SymbologyDescriptor dataMatrixSymbology;
const SymbologyDescriptor dataMatrixSymbology {
    DataMatrix,
    "DataMatrix", // enumName
    "Data Matrix", // name
    "datamatrix", // key
    nullptr, // aliases
    "Data Matrix (ECC 200)", // summary
    AbstractBarcode::TwoDimensions, // dimensions
    BarcodeOptions::SymbolSize | BarcodeOptions::Encodation | BarcodeOptions::Rectangle
        | BarcodeOptions::Eci | BarcodeOptions::Gs1, // options
    option_rules, // optionRules
    std::size(option_rules), // optionRuleCount
    checkData, // dataRule
    "it takes any text or bytes", // takes
    "", // lengths
    "UTF-16 code units", // textUnit
    "bytes", // bytesUnit
    createOf<DataMatrixBarcode>, // create
    encodeSymbol, // encode
    nullptr, // decorate
    TextDefault::NoText, // text
    {}, // colours
    4, // preferredLow
    2, // preferredHigh
};
} // namespace Zolvar

DataMatrixBarcode::DataMatrixBarcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
    AbstractBarcodePrivate::get(this)->setSymbology(dataMatrixSymbology);
}

DataMatrixBarcode::~DataMatrixBarcode() = default;

QImage DataMatrixBarcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}
