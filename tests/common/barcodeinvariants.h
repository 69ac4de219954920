#ifndef ZOLVAR_BARCODEINVARIANTS_H
#define ZOLVAR_BARCODEINVARIANTS_H

#include "barcodeoptions.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

#include <cstdint>

namespace Zolvar {
class AbstractBarcode;
}

namespace TestUtil {

/** One barcode request as a fuzzer or a random generator makes it. */
struct BarcodeRequest
{
    std::uint32_t type = 0; // any value, valid or not
    bool asText = true;
    QString text;
    QByteArray bytes;
    QColor foreground = Qt::black;
    QColor background = Qt::white;
    QList<QSizeF> sizes; // passed to toImage, and as targets to paint
    qreal moduleSize = 1; // for paint
    qreal devicePixelRatio = 1;
    Zolvar::BarcodeOptions options; // any, whether the type has them or not
};

/**
 * Creates the barcode for @p request, asks every size query, toImage() at every requested size
 * and paint() into every requested size, and checks the rules that hold for any input: an image
 * is null or fits its request and is a whole multiple of the natural image, pixel for pixel; no
 * natural image means a minimum size of −1 × −1, a true minimum size of 0 × 0, only null images
 * and nothing painted; paint() draws only what fits, never for a module size that is not a
 * positive number, and in opaque colours at a whole module size the same pixels as toImage();
 * options that the type cannot take, and data that checkEncodable() calls not encodable with
 * them, draw nothing; a second barcode made from the same request draws the same image. Returns the
 * first rule broken, or an empty string.
 */
QString barcodeInvariantViolation(const BarcodeRequest &request);

/** A request built from arbitrary bytes, as the fuzz target and the stress test use it. */
BarcodeRequest requestFromBytes(const QByteArray &input);

} // namespace TestUtil

#endif
