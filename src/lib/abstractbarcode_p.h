#ifndef ZOLVAR_ABSTRACTBARCODE_P_H
#define ZOLVAR_ABSTRACTBARCODE_P_H

#include "abstractbarcode.h"

#include <QColor>
#include <QImage>
#include <QVariant>

namespace Zolvar {

class AbstractBarcodePrivate
{
public:
    explicit AbstractBarcodePrivate(AbstractBarcode *barcode);

    bool isEmpty() const;
    bool sizeTooSmall(const QSizeF &size) const;
    // Fills the cache on demand, so the const size queries may call it.
    void recompute() const;

    QVariant m_data;
    mutable QImage m_cache;
    QColor m_foreground = Qt::black;
    QColor m_background = Qt::white;
    AbstractBarcode::Dimensions m_dimension = AbstractBarcode::NoDimensions;
    AbstractBarcode *q;
};

/** Each pixel of @p image becomes a block of @p scaleX × @p scaleY pixels of the same value. */
QImage replicatePixels(const QImage &image, int scaleX, int scaleY);

} // namespace Zolvar

#endif
