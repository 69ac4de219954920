#include "pdf417barcode_p.h"

#include "abstractbarcode_p.h"
#include "barcodeoptions_p.h"
#include "encodecheck_p.h"
#include "pdf417writer_p.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"
#include "zxingutil_p.h"

#include <QByteArray>
#include <QString>

#include <ZXing/BitMatrix.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

using namespace Zolvar;

namespace {

enum {
    // Modules of quiet zone the writer puts inside the matrix.
    Margin = 2,
    MostLevel = 8,
    DefaultLevel = 2, // the writer's own
    AutoLevel = -2, // chosen by the data's size
};

struct Choice
{
    int level = -1; // 0 to 8, AutoLevel, or -1 for the writer's own
    int columns = 0;
};

// The level that the options ask for, into @p choice; false, with @p problem saying why, when it
// cannot be read.
bool readLevel(const BarcodeOptions &options, Choice *choice, QString *problem)
{
    const QString level = options.errorCorrection();
    if (level.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
        choice->level = AutoLevel;
    } else if (!level.isEmpty()) {
        if (level.size() != 1 || level.at(0) < QLatin1Char('0')
            || level.at(0) > QLatin1Char('0' + MostLevel)) {
            *problem = QStringLiteral("PDF417 error correction %1 is not a level; it takes 0 to "
                                      "8, or auto for the level its size recommends")
                           .arg(shownOptionValue(level));
            return false;
        }
        choice->level = level.at(0).unicode() - '0';
    }
    return true;
}

// The columns, the same way.
bool readColumns(const BarcodeOptions &options, Choice *choice, QString *problem)
{
    const int columns = options.columns();
    if (columns < 0 || columns > Pdf417Writer::MostColumns) {
        *problem = QStringLiteral("PDF417 columns %1 is not a width it takes; it takes 1 to 30 "
                                  "data columns")
                       .arg(columns);
        return false;
    }
    choice->columns = columns;
    return true;
}

// Whether the writer can make what @p choice asks for: a width, or a level chosen by the size.
bool canWrite(const Choice &choice, QString *problem)
{
    if ((choice.columns != 0 || choice.level == AutoLevel) && !Pdf417Writer::hasColumnChoice()) {
        *problem =
            QStringLiteral("PDF417 %1 needs the PDF417 writer of ZXing 1.4")
                .arg(choice.columns != 0 ? QStringLiteral("columns") : QStringLiteral("auto"));
        return false;
    }
    return true;
}

// Code words a symbol of the chosen width holds in all.
int symbolCodeWords(int columns)
{
    return columns == 0
        ? int(Pdf417Writer::DefaultMostCodeWords)
        : std::min(int(Pdf417Writer::MostCodeWords), columns * int(Pdf417Writer::MostRows));
}

int checkWords(int level)
{
    return 2 << level;
}

// Whether a symbol of @p columns at @p level has a code word for data beside the length
// descriptor and the check words.
bool hasRoom(int level, int columns)
{
    return symbolCodeWords(columns) - checkWords(level) - 1 >= 1;
}

// Whether the level leaves room for data in the width chosen; a level chosen by the size, or
// the writer's own, always does.
bool roomForData(const Choice &choice, QString *problem)
{
    if (choice.level < 0 || choice.columns == 0 || hasRoom(choice.level, choice.columns)) {
        return true;
    }
    int level = choice.level;
    while (level > 0 && !hasRoom(level, choice.columns)) {
        --level;
    }
    int columns = choice.columns;
    while (columns < Pdf417Writer::MostColumns && !hasRoom(choice.level, columns)) {
        ++columns;
    }
    *problem = QStringLiteral("PDF417 error correction %1 with %2 leaves no room for data: a "
                              "symbol of that width holds %3 code words, and the level takes %4 "
                              "for checking; choose error correction %5 or lower, or %6 columns "
                              "or more")
                   .arg(choice.level)
                   .arg(choice.columns == 1 ? QStringLiteral("1 column")
                                            : QStringLiteral("%1 columns").arg(choice.columns))
                   .arg(symbolCodeWords(choice.columns))
                   .arg(checkWords(choice.level))
                   .arg(level)
                   .arg(columns);
    return false;
}

// What the options ask for; false, with @p problem saying why, when they cannot be read.
bool readOptions(const BarcodeOptions &options, Choice *choice, QString *problem)
{
    return readLevel(options, choice, problem) && readColumns(options, choice, problem)
        && canWrite(*choice, problem) && roomForData(*choice, problem);
}

// The level that the recommendation of the standard gives for @p dataCodeWords: at least 2,
// rising with the data to 5. Where that level leaves no room for the data in a symbol of
// @p codeWords, the highest level that does.
int recommendedLevel(int dataCodeWords, int codeWords)
{
    const int recommended = dataCodeWords <= 40 ? 2
        : dataCodeWords <= 160                  ? 3
        : dataCodeWords <= 320                  ? 4
                                                : 5;
    int level = recommended;
    while (level > 0 && dataCodeWords + 1 + checkWords(level) > codeWords) {
        --level;
    }
    return level;
}

Symbol encodeSymbol(const AbstractBarcode &barcode)
{
    Choice choice;
    QString problem;
    if (!readOptions(barcode.options(), &choice, &problem)) {
        return Symbol();
    }
    const QString text = barcode.data();
    const bool isText = !text.isEmpty();

    // The same wide string as the linear ZXing codes: one element per code point or per byte.
    const std::wstring content =
        isText ? ZXingUtil::toStdWString(text) : ZXingUtil::toStdWString(barcode.byteArrayData());
    const bool beyondLatin1 =
        isText && std::any_of(content.cbegin(), content.cend(), [](wchar_t c) { return c > 0xFF; });

    Pdf417Writer::Settings settings;
    settings.margin = Margin;
    settings.columns = choice.columns;
    if (!isText) {
        // Raw bytes: without this the writer would pick a text character set for 0–255.
        settings.encoding = ZXing::CharacterSet::BINARY;
    } else if (beyondLatin1) {
        // Left to itself this writer only takes Latin-1 text and refuses anything else; UTF-8
        // (announced to readers by an ECI) carries every code point.
        settings.encoding = ZXing::CharacterSet::UTF8;
    }
    settings.level = choice.level;
    if (choice.level == AutoLevel) {
        const int dataCodeWords = Pdf417Writer::dataCodeWords(content, settings.encoding);
        if (dataCodeWords < 0) {
            return Symbol();
        }
        settings.level = recommendedLevel(dataCodeWords, symbolCodeWords(choice.columns));
    }
    try {
        return ZXingUtil::toSymbol(Pdf417Writer::encode(content, settings), Margin);
    } catch (const std::invalid_argument &) {
        return Symbol();
    }
}

// The digits that numeric compaction puts in @p codeWords code words: 44 in each group of 15,
// and in a shorter group as many as its base-900 value holds behind the leading 1.
qint64 digitsIn(int codeWords)
{
    if (codeWords <= 0) {
        return 0;
    }
    const int rest = codeWords % 15;
    const auto partial = qint64(std::floor(rest * std::log10(900.0) - std::log10(2.0)));
    return qint64(codeWords / 15) * 44 + std::max<qint64>(0, partial);
}

// What the writer cannot make is blamed on the option that asks for it: a width it cannot
// choose, or a level chosen by the size, which needs the width known. A value that does not read
// is the other rules' to name.
bool writableColumns(const BarcodeOptions &options, Choice *choice, QString *problem)
{
    return !readColumns(options, choice, problem) || choice->columns == 0
        || canWrite(*choice, problem);
}

bool writableLevel(const BarcodeOptions &options, Choice *choice, QString *problem)
{
    return !readLevel(options, choice, problem) || choice->level != AutoLevel
        || canWrite(*choice, problem);
}

// A level that fills the width chosen is blamed on the level: the width alone leaves room at the
// writer's own level. Values that do not read are the other rules' to name.
bool levelLeavesRoom(const BarcodeOptions &options, Choice *choice, QString *problem)
{
    return !readLevel(options, choice, problem) || !readColumns(options, choice, problem)
        || roomForData(*choice, problem);
}

// Text goes to the writer one element per code point.
bool checkData(DataCheck &check)
{
    const DataUnits &units = check.units;
    const int size = units.size();
    check.d->capacity = pdf417Capacity(check.options, units.isText());
    for (int i = 0; i < size; ++i) {
        if (units.isText() && QChar::isHighSurrogate(units.at(i)) && i + 1 < size
            && QChar::isLowSurrogate(units.at(i + 1))) {
            ++i;
        }
        ++check.d->length;
    }
    return true;
}

const OptionRule option_rules[] = {
    readerRule<Choice, readLevel, BarcodeOptions::ErrorCorrection>,
    readerRule<Choice, readColumns, BarcodeOptions::Columns>,
    readerRule<Choice, writableColumns, BarcodeOptions::Columns>,
    readerRule<Choice, writableLevel, BarcodeOptions::ErrorCorrection>,
    readerRule<Choice, levelLeavesRoom, BarcodeOptions::ErrorCorrection>,
};

} // namespace

namespace Zolvar {
extern const SymbologyDescriptor pdf417Symbology;
const SymbologyDescriptor pdf417Symbology {
    PDF417,
    "PDF417", // enumName
    "PDF417", // name
    "pdf417", // key
    nullptr, // aliases
    "PDF417", // summary
    AbstractBarcode::TwoDimensions, // dimensions
    BarcodeOptions::ErrorCorrection | BarcodeOptions::Columns, // options
    option_rules, // optionRules
    std::size(option_rules), // optionRuleCount
    checkData, // dataRule
    "it takes any text or bytes", // takes
    "", // lengths
    "characters", // textUnit
    "bytes", // bytesUnit
    createOf<Pdf417Barcode>, // create
    encodeSymbol, // encode
    nullptr, // decorate
    TextDefault::NoText, // text
    {QImage::Format_ARGB32, ColourAlpha::Opaque, ColourAlpha::Opaque}, // colours
    // Its modules are wider than high already: half the factor of the others.
    2, // preferredLow
    1, // preferredHigh
};
} // namespace Zolvar

Pdf417Barcode::Pdf417Barcode()
    : AbstractBarcode(AbstractBarcode::TwoDimensions)
{
    AbstractBarcodePrivate::get(this)->setSymbology(pdf417Symbology);
}

Pdf417Barcode::~Pdf417Barcode() = default;

QImage Pdf417Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)
    return AbstractBarcodePrivate::get(this)->paintThroughSymbol();
}

qint64 Zolvar::pdf417Capacity(const BarcodeOptions &options, bool isText)
{
    Choice choice;
    QString problem;
    if (!readOptions(options, &choice, &problem)) {
        choice = Choice();
    }
    // auto goes down to level 0 for data that a higher level leaves no room for.
    const int level = choice.level == AutoLevel ? 0
        : choice.level < 0                      ? DefaultLevel
                                                : choice.level;
    // The length descriptor; then a latch to numeric compaction, and for bytes the two code
    // words that declare them binary.
    const int overhead = 1 + (isText ? 1 : 3);
    return digitsIn(symbolCodeWords(choice.columns) - checkWords(level) - overhead);
}
