#include "datamatrixbarcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeoptions_p.h"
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
    // One byte a module, 0 for a dark one and 255 for a light one: the encoder draws each module
    // once rather than once per colour channel, and the symbol reads sixteen bytes at a time.
    dmtxEncodeSetProp(encoder.get(), DmtxPropPixelPacking, DmtxPack8bppK);
    dmtxEncodeSetProp(encoder.get(), DmtxPropModuleSize, ModuleSize);
    dmtxEncodeSetProp(encoder.get(), DmtxPropMarginSize, MarginSize);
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
    const QString encodation = options.encodation();
    if (!encodation.isEmpty() && encodation != QLatin1String("ascii")
        && encodation != QLatin1String("best")) {
        return QStringLiteral("Data Matrix encodation %1 is unknown; it takes ascii or best")
            .arg(shownOptionValue(encodation));
    }
    if (!options.symbolSize().isEmpty()) {
        const int size = parseSize(options.symbolSize());
        if (size == NoSize) {
            return QStringLiteral("Data Matrix symbol size %1 is not a size of Data Matrix; it "
                                  "takes rows by columns, square %2, or rectangular %3")
                .arg(shownOptionValue(options.symbolSize()),
                     sizeNames(0, DmtxSymbolSquareCount - 1),
                     sizeNames(DmtxSymbolSquareCount, SizeCount - 1));
        }
        if (options.rectangle() && !isRectangular(size)) {
            return QStringLiteral("Data Matrix symbol size %1 is square, and the rectangle "
                                  "option asks for one of %2")
                .arg(shownOptionValue(options.symbolSize()),
                     sizeNames(DmtxSymbolSquareCount, SizeCount - 1));
        }
    }
    if (options.eci()) {
        return QStringLiteral("Data Matrix cannot take the ECI option: libdmtx writes no ECI; "
                              "QR Code has it");
    }
    return QString();
}

qint64 Zolvar::dataMatrixCapacity(const BarcodeOptions &options)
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

int Zolvar::dataMatrixFixedDataWords(const BarcodeOptions &options)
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
