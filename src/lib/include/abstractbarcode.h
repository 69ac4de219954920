#ifndef ZOLVAR_ABSTRACTBARCODE_H
#define ZOLVAR_ABSTRACTBARCODE_H

#include "barcodeoptions.h"
#include "zolvar_export.h"

#include <QColor>
#include <QImage>
#include <QSizeF>

#include <cstdint>
#include <memory>

class QByteArray;
class QPainter;
class QRectF;
class QString;

namespace Zolvar {

class AbstractBarcodePrivate;

/**
 * A barcode of one symbology: its data, its two colours and a cached image of the symbol at its
 * natural resolution, one pixel per module. Every size query and scaled image is computed from
 * that cache, which is redrawn only after the data or a colour changed.
 *
 * Objects come from createBarcode(). One object is used from one thread at a time; even the
 * const queries may fill the cache.
 */
class VAMOZOLVAR_EXPORT AbstractBarcode
{
public:
    enum Dimensions : std::uint8_t {
        NoDimensions = 0,
        OneDimension = 1,
        TwoDimensions = 2,
    };

    AbstractBarcode();
    virtual ~AbstractBarcode();
    AbstractBarcode(const AbstractBarcode &) = delete;
    AbstractBarcode &operator=(const AbstractBarcode &) = delete;

    /** The text, or a null string when the data is a byte array or unset. */
    QString data() const;
    /** The bytes, or a null byte array when the data is a text or unset. */
    QByteArray byteArrayData() const;
    void setData(const QString &data);
    void setData(const QByteArray &data);

    /**
     * The barcode scaled by whole-number factors to fit into @p size: independently in width and
     * height for linear codes, by the smaller factor for two-dimensional ones. Null when there is
     * nothing to draw or @p size is smaller than the natural image.
     *
     * A linear code with human-readable text (BarcodeOptions::humanReadableText()) or bearer
     * bars (ITF-14) has a natural image of more than one line: its bars a height in modules,
     * the bearer bars and the text band below them. Its modules then scale by the factor of the
     * width; the text, bearer bars and long guard bars by the same factor as far as the height
     * leaves the bars at least their natural height, and the bars fill the rest of the height.
     */
    QImage toImage(const QSizeF &size);
    /**
     * The smallest size recommended for toImage(); −1 × −1 when there is nothing to draw. For a
     * linear code, at least 10 high; with text or bearer bars, the natural image.
     */
    QSizeF minimumSize() const;
    /**
     * The size of the natural image, one pixel per module, the text band and bearer bars of a
     * linear code included; 0 × 0 when there is nothing to draw.
     */
    QSizeF trueMinimumSize() const;
    /**
     * A comfortable display size on a screen of @p devicePixelRatio, in device-independent pixels
     * (the units of a widget's or a Qt Quick item's geometry, as BarcodeQuickItem's implicit size
     * takes it): the image drawn for it is this size times the ratio in device pixels. Below a
     * ratio of 2 (and for a ratio that is not a number, 2) a module of a matrix code is 4 × 4
     * pixels, of PDF417 (whose modules are wider than high already) 2 × 2, and a linear code's
     * module 2 wide; from a ratio of 2 on half of that, which is as many device pixels at 2 or
     * more beyond. A linear code is at least 50 high, and with text or bearer bars high enough
     * for them to scale with the modules' width. 0 × 0 (a linear code 0 × 50) when there is
     * nothing to draw.
     *
     * minimumSize() is in pixels of the image, and so no lower bound of this size: at a ratio of
     * 1 this is minimumSize() for a matrix code, half of it for PDF417 and twice its width for a
     * linear code; from 2 on it is half of minimumSize() for a matrix code, a quarter for PDF417
     * and minimumSize()'s width for a linear code. A linear code is never lower than
     * minimumSize().
     */
    QSizeF preferredSize(qreal devicePixelRatio) const;

    /**
     * Paints the barcode onto any painter (a widget, an image, an SVG or PDF writer, a printer),
     * centred in @p target, each module @p moduleSize painter units wide, and as high for
     * two-dimensional codes; the bars of a linear code take the height of @p target, less its
     * text band and bearer bars, which are @p moduleSize to a module (less where the height would
     * leave the bars below their natural height in modules). The text is drawn as text, in
     * DejaVu Sans Mono, so that SVG and PDF keep it; on an image at an unscaled painter it is
     * toImage()'s pixels. Every dark run of a row is one filled rectangle in the barcode's
     * colours over one background rectangle, drawn without antialiasing, so that at a
     * whole-pixel module size on an image the pixels equal those of toImage() for opaque
     * colours.
     *
     * Returns false and paints nothing when there is nothing to draw, @p moduleSize is not
     * positive, @p target is not a finite rectangle or the symbol does not fit into it.
     */
    bool paint(QPainter *painter, const QRectF &target, qreal moduleSize);

    /**
     * The colours of the bars (dark modules) and of the spaces (light modules and quiet zones),
     * black on white at first. A translucent colour is stored as the symbology has always stored
     * it: QR Code, Data Matrix, Code 39, Code 93, EAN-8, UPC-A, UPC-E, ITF, ITF-14 and Codabar
     * keep the alpha of both; Code 128 makes its bars opaque; PDF417 and EAN-13 make both
     * opaque; Aztec blends its bars over the space colour into an image without alpha and makes
     * the spaces opaque.
     */
    const QColor &foregroundColor() const;
    const QColor &backgroundColor() const;
    void setForegroundColor(const QColor &foregroundcolor);
    void setBackgroundColor(const QColor &backgroundcolor);

    Dimensions dimensions() const;

    /**
     * The symbology's choices beyond data and colours; the default value chooses none, and the
     * symbol is then the one drawn without options. Options that the symbology does not have, or
     * values it cannot read, make it draw nothing (BarcodeOptions::check() says why). A barcode
     * class of an application's own gets them to read and decides alone.
     */
    BarcodeOptions options() const;
    void setOptions(const BarcodeOptions &options);

protected:
    explicit AbstractBarcode(Dimensions dim);
    /**
     * Does nothing: the minimum size always follows from the natural image. It stays for the
     * symbology classes of applications that call it; the library itself never does.
     */
    void setMinimumSize(const QSizeF &minimumSize);

    /**
     * Draws the natural image for the current data and colours: one pixel per module, dark
     * modules in foregroundColor(), light modules and quiet zones in backgroundColor(), one pixel
     * high for a linear code. A null image means the data cannot be drawn. @p size is always
     * a default-constructed, invalid size, and is to be ignored: the library asks only for the
     * natural image and scales it itself.
     */
    virtual QImage paintImage(const QSizeF &size) = 0;

private:
    friend class AbstractBarcodePrivate;
    // The const size queries fill the cache, which the private object therefore keeps mutable;
    // the pair keeps const methods from changing anything else through d.
    AbstractBarcodePrivate *d_func() { return d.get(); }
    const AbstractBarcodePrivate *d_func() const { return d.get(); }
    const std::unique_ptr<AbstractBarcodePrivate> d;
};

} // namespace Zolvar

#endif
