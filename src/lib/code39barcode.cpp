#include "code39barcode_p.h"

#include "barcodeutil_p.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

using namespace Zolvar;

namespace {

struct Code39Symbol
{
    char character;
    const char *elements;
};

// Code 39 characters: nine elements (bar, space, … , bar), "1" for a wide element.
// clang-format off
static const Code39Symbol code39_symbols[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
    {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
    {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
    {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
    {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
    {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};
// clang-format on
static_assert(sizeof(code39_symbols) / sizeof(code39_symbols[0]) == 43,
              "Code 39 has 43 data characters");

// The start/stop character is not a data character: an asterisk in the data has no entry.
static const char code39_start_stop[] = "010010100";

enum {
    QuietZone = 10,
    NarrowWidth = 1,
    WideWidth = 2,
};

QList<bool> sequenceForChar(ushort c)
{
    for (const Code39Symbol &symbol : code39_symbols) {
        if (ushort(symbol.character) == c) {
            return BarCodeUtil::barSequence(symbol.elements);
        }
    }
    return {};
}

} // namespace

Code39Barcode::Code39Barcode()
    : AbstractBarcode(AbstractBarcode::OneDimension)
{ }

Code39Barcode::~Code39Barcode() = default;

QImage Code39Barcode::paintImage(const QSizeF &size)
{
    Q_UNUSED(size)

    // The length is passed on so that a NUL byte stays a character.
    const QByteArray bytes = byteArrayData();
    const QString text =
        data().isEmpty() ? QString::fromLatin1(bytes.constData(), bytes.size()) : data();

    // Each character is followed by one narrow space, so every character with its gap is ten
    // elements and bars stay on even positions.
    QList<bool> elements = BarCodeUtil::barSequence(code39_start_stop);
    elements.append(false);
    for (const QChar c : text) {
        const QList<bool> sequence = sequenceForChar(c.toUpper().unicode());
        if (!sequence.isEmpty()) {
            elements.append(sequence);
            elements.append(false);
        }
    }
    elements.append(BarCodeUtil::barSequence(code39_start_stop));

    int width = 2 * QuietZone;
    for (const bool wide : qAsConst(elements)) {
        width += wide ? WideWidth : NarrowWidth;
    }

    const QRgb foreground = foregroundColor().rgba();
    const QRgb background = backgroundColor().rgba();
    QImage image(width, 1, QImage::Format_ARGB32);
    image.fill(background);
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(0));
    int x = QuietZone;
    for (int i = 0; i < elements.size(); ++i) {
        const int elementWidth = elements.at(i) ? WideWidth : NarrowWidth;
        const QRgb colour = (i % 2 == 0) ? foreground : background;
        for (int j = 0; j < elementWidth; ++j) {
            row[x++] = colour;
        }
    }
    return image;
}
