#ifndef ZOLVAR_AZTECBARCODE_P_H
#define ZOLVAR_AZTECBARCODE_P_H

#include "abstractbarcode.h"
#include "bitvector_p.h"

#include <QImage>

class QByteArray;

namespace Zolvar {

/**
 * Aztec code: compact symbols of 1 to 4 layers and full-range symbols of 1 to 32 layers. The
 * encoding steps and the layout painters are static so that each can be exercised on its own.
 */
class AztecBarcode : public AbstractBarcode
{
public:
    AztecBarcode();
    ~AztecBarcode() override;

    /** The message bit stream for @p data; empty data gives an empty stream. */
    static BitVector aztecEncode(const QByteArray &data);
    /**
     * @p input cut into code words of @p codeWordSize bits, none all zeros or all ones (a stuff
     * bit is inserted where one would be), the last one padded.
     */
    static BitVector bitStuffAndPad(const BitVector &input, int codeWordSize);

    /** The symbol a message is drawn in, with the message cut into its code words. */
    struct Layout
    {
        bool compact = false;
        int layerCount = 0; // 0: the message fits no symbol
        int codeWordSize = 0;
        int gf = 0; // the field of the check words, a ReedSolomon::GF
        BitVector codeWords; // the stuffed and padded message
        int paddingBits = 0; // bits that complete the last code word

        bool isNull() const { return layerCount == 0; }
        int dataCodeWords() const { return codeWords.size() / codeWordSize; }
        /** Data bits the layers hold: code words, check words and what is left over. */
        int capacity() const;
        /** Modules on each side of the symbol. */
        int size() const;
    };
    /**
     * The smallest symbol for the message bits @p message, a compact one whenever one fits; a
     * null layout when the message is too large for any.
     */
    static Layout chooseLayout(const BitVector &message);
    /** The layer count and data code-word count, with their check words. */
    static BitVector modeMessage(const Layout &layout);
    /** What the data layers hold: zeros for the bits left over, code words, check words. */
    static BitVector layerData(const Layout &layout);
    /** The whole symbol: finder, orientation marks, reference grid, mode message and layers. */
    static QImage paintSymbol(const Layout &layout, QRgb dark, QRgb light);

    // The layout painters draw dark modules in @p dark on an RGB32 image already filled with the
    // light colour: either the canvas of the largest symbol of their family (27 or 151 pixels
    // square) or a smaller symbol of the family, which stands for the middle of that canvas.
    static void paintCompactGrid(QImage *img, QRgb dark);
    static void paintCompactData(QImage *img, const BitVector &data, int layerCount, QRgb dark);
    static void paintCompactModeMessage(QImage *img, const BitVector &modeData, QRgb dark);
    static void paintFullGrid(QImage *img, QRgb dark, QRgb light);
    static void paintFullData(QImage *img, const BitVector &data, int layerCount, QRgb dark);
    static void paintFullModeMessage(QImage *img, const BitVector &modeData, QRgb dark);

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
