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

    // The layout painters draw dark modules in @p dark on a canvas of the largest symbol of
    // their family (27 or 151 pixels square) that is already filled with the light colour.
    static void paintCompactGrid(QImage *img, QRgb dark);
    static void paintCompactData(QImage *img, const BitVector &data, int layerCount, QRgb dark);
    static void paintCompactModeMessage(QImage *img, const BitVector &modeData, QRgb dark);
    static void paintFullGrid(QImage *img, QRgb dark, QRgb light);
    static void paintFullData(QImage *img, const BitVector &data, int layerCount, QRgb dark);
    static void paintFullModeMessage(QImage *img, const BitVector &modeData, QRgb dark);
    /** The symbol of @p layerCount layers cut out of its canvas. */
    static QImage cropAndScaleCompact(const QImage &img, int layerCount);
    static QImage cropAndScaleFull(const QImage &img, int layerCount);

protected:
    QImage paintImage(const QSizeF &size) override;
};

} // namespace Zolvar

#endif
