#include "abstractbarcode.h"
#include "abstractbarcode_p.h"
#include "encodability.h"
#include "modulepainter_p.h"
#include "symbologydescriptor_p.h"
#include "symbolrenderer_p.h"

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

using namespace Zolvar;

AbstractBarcodePrivate::AbstractBarcodePrivate(AbstractBarcode *barcode)
    : q(barcode)
{ }

bool AbstractBarcodePrivate::isEmpty() const
{
    switch (m_data.userType()) {
    case QMetaType::QString:
        return m_data.toString().isEmpty();
    case QMetaType::QByteArray:
        return m_data.toByteArray().isEmpty();
    default:
        return true;
    }
}

bool AbstractBarcodePrivate::sizeTooSmall(const QSizeF &size) const
{
    // Written as "not fits" so that a NaN in the requested size counts as too small.
    return !(m_cache.width() <= size.width()) || !(m_cache.height() <= size.height());
}

void AbstractBarcodePrivate::setSymbology(const SymbologyDescriptor &symbology)
{
    m_symbology = &symbology;
    m_type = symbology.type;
    m_encoder = symbology.encode;
    m_decorator = symbology.decorate;
}

Symbol AbstractBarcodePrivate::encode() const
{
    ++m_encoderRuns;
    Symbol symbol = m_encoder(*q);
    if (!symbol.isNull() && m_decorator) {
        m_decorator(*q, symbol);
    }
    return symbol;
}

SymbolColours AbstractBarcodePrivate::colours() const
{
    return symbolColours(m_symbology ? m_symbology->colours : ColourRule(), m_foreground,
                         m_background);
}

QImage AbstractBarcodePrivate::paintThroughSymbol() const
{
    return renderSymbol(encode(), colours());
}

void AbstractBarcodePrivate::recompute() const
{
    if (!m_cache.isNull() || isEmpty()) {
        return;
    }
    if (!m_encoder) {
        // A class of an application's own decides alone.
        m_cache = q->paintImage(QSizeF());
        return;
    }
    // A symbol that could not be made is not remembered either: the next query encodes again.
    if (m_symbol.isNull()) {
        // Data beyond what the symbology can hold never reaches its encoder, which could take
        // long.
        if (!checkEncodable(m_type, m_data, m_options).isEncodable()
            || !m_options.check(m_type).isEmpty()) {
            return;
        }
        m_symbol = encode();
    }
    m_cache = renderSymbol(m_symbol, colours());
}

namespace {

// The whole-number factor by which a natural extent fits into a requested one, at least 1 and
// small enough that the scaled extent still fits into an int.
int scaleFactor(qreal requested, int natural)
{
    const qreal factor = std::floor(requested / natural);
    const int largest = INT_MAX / natural;
    if (!(factor < largest)) {
        return largest;
    }
    return std::max(1, static_cast<int>(factor));
}

template<typename Pixel>
void expandRow(const uchar *source, uchar *target, int width, int scaleX)
{
    const auto *in = reinterpret_cast<const Pixel *>(source);
    auto *out = reinterpret_cast<Pixel *>(target);
    for (int x = 0; x < width; ++x) {
        out = std::fill_n(out, scaleX, in[x]);
    }
}

void expandRowBytes(const uchar *source, uchar *target, int width, int scaleX, int bytesPerPixel)
{
    for (int x = 0; x < width; ++x) {
        for (int i = 0; i < scaleX; ++i) {
            std::memcpy(target, source, bytesPerPixel);
            target += bytesPerPixel;
        }
        source += bytesPerPixel;
    }
}

// Row @p source of @p width pixels, each repeated @p scaleX times, into @p target.
void expandRowOf(const uchar *source, uchar *target, int width, int scaleX, int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 4:
        expandRow<quint32>(source, target, width, scaleX);
        break;
    case 2:
        expandRow<quint16>(source, target, width, scaleX);
        break;
    case 1:
        expandRow<quint8>(source, target, width, scaleX);
        break;
    default:
        expandRowBytes(source, target, width, scaleX, bytesPerPixel);
        break;
    }
}

} // namespace

QImage Zolvar::replicatePixels(const QImage &image, int scaleX, int scaleY)
{
    if (image.isNull() || scaleX < 1 || scaleY < 1) {
        return QImage();
    }
    const int width = image.width();
    const int height = image.height();
    if (width > INT_MAX / scaleX || height > INT_MAX / scaleY) {
        return QImage();
    }
    // Qt 5 counts an image's bytes in an int in many places (byteCount, the raster painter), so
    // a larger image is refused here rather than handed out half usable.
    const qint64 pixels = qint64(width * scaleX) * (height * scaleY);
    if (pixels > INT_MAX / std::max(1, image.depth() / 8)) {
        return QImage();
    }
    QImage result(width * scaleX, height * scaleY, image.format());
    if (result.isNull()) {
        return result; // too large to allocate
    }
    result.setColorTable(image.colorTable());

    const int depth = image.depth();
    if (depth < 8) {
        // Sub-byte formats are rare here; per-pixel indices keep them exact.
        for (int y = 0; y < result.height(); ++y) {
            for (int x = 0; x < result.width(); ++x) {
                result.setPixel(x, y, image.pixelIndex(x / scaleX, y / scaleY));
            }
        }
        return result;
    }

    // Expand each natural row once, then copy the expanded row scaleY times.
    const int bytesPerPixel = depth / 8;
    const qsizetype rowBytes = qsizetype(result.width()) * bytesPerPixel;
    const qsizetype stride = result.bytesPerLine();
    uchar *const bits = result.bits();
    for (int y = 0; y < height; ++y) {
        const uchar *source = image.constScanLine(y);
        uchar *first = bits + qsizetype(y) * scaleY * stride;
        if (scaleX == 1) {
            std::memcpy(first, source, rowBytes);
        } else {
            expandRowOf(source, first, width, scaleX, bytesPerPixel);
        }
        for (int i = 1; i < scaleY; ++i) {
            std::memcpy(first + i * stride, first, rowBytes);
        }
    }
    return result;
}

AbstractBarcode::AbstractBarcode()
    : AbstractBarcode(NoDimensions)
{ }

AbstractBarcode::AbstractBarcode(Dimensions dim)
    : d(new AbstractBarcodePrivate(this))
{
    d->m_dimension = dim;
}

AbstractBarcode::~AbstractBarcode() = default;

QString AbstractBarcode::data() const
{
    Q_D(const AbstractBarcode);
    if (d->m_data.userType() == QMetaType::QString) {
        return d->m_data.toString();
    }
    return QString();
}

QByteArray AbstractBarcode::byteArrayData() const
{
    Q_D(const AbstractBarcode);
    if (d->m_data.userType() == QMetaType::QByteArray) {
        return d->m_data.toByteArray();
    }
    return QByteArray();
}

void AbstractBarcode::setData(const QString &data)
{
    Q_D(AbstractBarcode);
    d->m_data = data;
    d->dropSymbol();
}

void AbstractBarcode::setData(const QByteArray &data)
{
    Q_D(AbstractBarcode);
    d->m_data = data;
    d->dropSymbol();
}

BarcodeOptions AbstractBarcode::options() const
{
    Q_D(const AbstractBarcode);
    return d->m_options;
}

void AbstractBarcode::setOptions(const BarcodeOptions &options)
{
    Q_D(AbstractBarcode);
    if (d->m_options == options) {
        return;
    }
    d->m_options = options;
    d->dropSymbol();
}

QImage AbstractBarcode::toImage(const QSizeF &size)
{
    Q_D(AbstractBarcode);
    d->recompute();
    if (d->m_cache.isNull() || d->sizeTooSmall(size)) {
        return QImage();
    }
    int scaleX = scaleFactor(size.width(), d->m_cache.width());
    if (d->m_symbol.isDecorated()) {
        return d->decoratedImage(scaleX, size.height());
    }
    int scaleY = scaleFactor(size.height(), d->m_cache.height());
    if (d->m_dimension == TwoDimensions) {
        scaleX = scaleY = std::min(scaleX, scaleY);
    }
    if (scaleX == 1 && scaleY == 1) {
        return d->m_cache; // implicitly shared: no copy until someone writes to it
    }
    return replicatePixels(d->m_cache, scaleX, scaleY);
}

QSizeF AbstractBarcode::minimumSize() const
{
    Q_D(const AbstractBarcode);
    d->recompute();
    if (d->m_cache.isNull()) {
        return QSizeF(-1, -1);
    }
    const QSizeF natural = d->m_cache.size();
    switch (d->m_dimension) {
    case OneDimension:
        return QSizeF(natural.width(), std::max<qreal>(natural.height(), 10));
    case TwoDimensions:
        return natural * 4;
    case NoDimensions:
        break;
    }
    return QSizeF(-1, -1);
}

QSizeF AbstractBarcode::trueMinimumSize() const
{
    Q_D(const AbstractBarcode);
    d->recompute();
    if (d->m_cache.isNull()) {
        return QSizeF(0, 0);
    }
    return d->m_cache.size();
}

QSizeF AbstractBarcode::preferredSize(qreal devicePixelRatio) const
{
    Q_D(const AbstractBarcode);
    d->recompute();
    const QSizeF natural = d->m_cache.isNull() ? QSizeF(0, 0) : QSizeF(d->m_cache.size());
    // A ratio that is not a number fails the comparison and takes the smaller factor.
    const bool lowDensity = devicePixelRatio < 2;
    switch (d->m_dimension) {
    case OneDimension: {
        // Text and bearer bars at the width's factor too, the bars at their natural height.
        const int factor = lowDensity ? 2 : 1;
        const int fixed = d->m_symbol.isDecorated() ? d->m_symbol.fixedHeight() : 0;
        return QSizeF(natural.width() * factor,
                      std::max<qreal>(natural.height() + fixed * (factor - 1), 50));
    }
    case TwoDimensions:
        // Each symbology gives its factors: PDF417, whose modules are wider than high already,
        // half those of the others.
        if (d->m_symbology) {
            return natural
                * (lowDensity ? d->m_symbology->preferredLow : d->m_symbology->preferredHigh);
        }
        return natural * (lowDensity ? 4 : 2);
    case NoDimensions:
        break;
    }
    return QSizeF(-1, -1);
}

QImage AbstractBarcodePrivate::decoratedImage(int scaleX, qreal height) const
{
    const Symbol &symbol = m_symbol;
    // The height is at least the natural one here; the text, bearer bars and long bars grow
    // with the modules' width as far as the height leaves room, the bars take what remains.
    const int whole = int(std::min<qreal>(std::floor(height), INT_MAX));
    const int fixed = symbol.fixedHeight();
    int unit = scaleX;
    if (fixed > 0) {
        unit = std::max(1, std::min(scaleX, (whole - symbol.rowHeight()) / fixed));
    }
    const int bars = whole - fixed * unit;
    if (scaleX == 1 && unit == 1 && bars == symbol.rowHeight()) {
        return m_cache;
    }
    return renderRow(symbol, colours(), scaleX, unit, bars);
}

bool AbstractBarcode::paint(QPainter *painter, const QRectF &target, qreal moduleSize)
{
    Q_D(AbstractBarcode);
    d->recompute();
    // A target without finite bounds has no centre, and a linear code no height for its bars.
    const bool finiteTarget = std::isfinite(target.x()) && std::isfinite(target.y())
        && std::isfinite(target.width()) && std::isfinite(target.height());
    if (d->m_cache.isNull() || !painter || !painter->isActive() || !(moduleSize > 0)
        || !std::isfinite(moduleSize) || !finiteTarget) {
        return false;
    }
    const qreal width = d->m_cache.width() * moduleSize;
    const qreal moduleHeight =
        d->m_dimension == TwoDimensions ? moduleSize : target.height() / d->m_cache.height();
    const qreal height = d->m_cache.height() * moduleHeight;
    // Sizes computed from physical units carry rounding noise far below a device pixel; the
    // allowance is taken per direction, so that a huge extent in one does not widen the other.
    // An extent that overflows (a module height of a huge target, times the rows) fits nowhere.
    const auto fits = [](qreal extent, qreal room) {
        return std::isfinite(extent) && extent <= room + 1e-9 * std::max<qreal>(1, extent);
    };
    if (!fits(width, target.width()) || !fits(height, target.height()) || !(height > 0)) {
        return false;
    }
    const QPointF origin(target.x() + (target.width() - width) / 2,
                         target.y() + (target.height() - height) / 2);
    if (d->m_symbol.isDecorated()) {
        // Text and bearer bars keep the module's size where the bars keep at least their
        // natural height in modules; in a lower target everything shrinks alike in height.
        const Symbol &symbol = d->m_symbol;
        const qreal unit = std::min(moduleSize, height / symbol.naturalHeight());
        drawRow(painter, symbol, d->colours(), origin,
                symbol.placeRow(moduleSize, unit, height - symbol.fixedHeight() * unit));
        return true;
    }
    if (d->m_symbol.isNull()) {
        drawNaturalImage(painter, d->m_cache, origin, moduleSize, moduleHeight);
    } else {
        drawSymbol(painter, d->m_symbol, d->colours(), origin, moduleSize, moduleHeight);
    }
    return true;
}

const QColor &AbstractBarcode::foregroundColor() const
{
    Q_D(const AbstractBarcode);
    return d->m_foreground;
}

const QColor &AbstractBarcode::backgroundColor() const
{
    Q_D(const AbstractBarcode);
    return d->m_background;
}

void AbstractBarcode::setForegroundColor(const QColor &foregroundcolor)
{
    Q_D(AbstractBarcode);
    if (foregroundcolor != d->m_foreground) {
        d->m_foreground = foregroundcolor;
        d->dropImage();
    }
}

void AbstractBarcode::setBackgroundColor(const QColor &backgroundcolor)
{
    Q_D(AbstractBarcode);
    if (backgroundcolor != d->m_background) {
        d->m_background = backgroundcolor;
        d->dropImage();
    }
}

AbstractBarcode::Dimensions AbstractBarcode::dimensions() const
{
    Q_D(const AbstractBarcode);
    return d->m_dimension;
}

void AbstractBarcode::setMinimumSize(const QSizeF &minimumSize)
{
    Q_UNUSED(minimumSize)
}
