#ifndef ZOLVAR_ABSTRACTBARCODE_P_H
#define ZOLVAR_ABSTRACTBARCODE_P_H

#include "abstractbarcode.h"
#include "symbol_p.h"
#include "zolvar.h"

#include <QColor>
#include <QImage>
#include <QVariant>

namespace Zolvar {

struct SymbolColours;
struct SymbologyDescriptor;

/** How a symbology of the library turns the barcode's data into its symbol. */
using SymbolEncoder = Symbol (*)(const AbstractBarcode &barcode);
/**
 * What a symbology adds to the symbol it encoded, as the barcode's options ask: the
 * human-readable text, bearer bars. Kept apart from the encoder, which draws the modules alone.
 */
using SymbolDecorator = void (*)(const AbstractBarcode &barcode, Symbol &symbol);

class AbstractBarcodePrivate
{
public:
    explicit AbstractBarcodePrivate(AbstractBarcode *barcode);

    static AbstractBarcodePrivate *get(AbstractBarcode *barcode) { return barcode->d.get(); }
    static const AbstractBarcodePrivate *get(const AbstractBarcode *barcode)
    {
        return barcode->d.get();
    }

    /**
     * Called by the constructor of a symbology of the library: the barcode caches the symbol
     * that the encoder of @p symbology makes and draws it in its colour rule, so that a colour
     * change draws again without encoding again. Without it the natural image comes from
     * paintImage().
     */
    void setSymbology(const SymbologyDescriptor &symbology);
    /** The symbol of the current data and options: encoded, then decorated. */
    Symbol encode() const;
    /**
     * The natural image of a symbology of the library, freshly encoded and drawn, the caches left
     * alone: what its paintImage() returns.
     */
    QImage paintThroughSymbol() const;

    /**
     * toImage() of a decorated symbol, its modules @p scaleX pixels wide, @p height at least its
     * natural height.
     */
    QImage decoratedImage(int scaleX, qreal height) const;

    bool isEmpty() const;
    bool sizeTooSmall(const QSizeF &size) const;
    // Fills the cache on demand, so the const size queries may call it.
    void recompute() const;
    SymbolColours colours() const;
    void dropImage() { m_cache = QImage(); }
    void dropSymbol()
    {
        m_cache = QImage();
        m_symbol = Symbol();
    }

    QVariant m_data;
    BarcodeOptions m_options;
    mutable QImage m_cache;
    // The symbol the cache was drawn from; null for a symbology outside the library.
    mutable Symbol m_symbol;
    QColor m_foreground = Qt::black;
    QColor m_background = Qt::white;
    AbstractBarcode::Dimensions m_dimension = AbstractBarcode::NoDimensions;
    BarcodeType m_type = Null;
    // Null for a class of an application's own.
    const SymbologyDescriptor *m_symbology = nullptr;
    SymbolEncoder m_encoder = nullptr;
    SymbolDecorator m_decorator = nullptr;
    // How often the encoder ran, for the tests of the cache.
    mutable int m_encoderRuns = 0;
    AbstractBarcode *q;
};

/** Each pixel of @p image becomes a block of @p scaleX × @p scaleY pixels of the same value. */
QImage replicatePixels(const QImage &image, int scaleX, int scaleY);

} // namespace Zolvar

#endif
