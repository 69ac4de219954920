#include "modulepainter_p.h"

#include "symbol_p.h"
#include "symbolfont_p.h"
#include "symbolrenderer_p.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QRectF>
#include <QVector>
#include <QtAlgorithms>

#include <algorithm>
#include <cmath>

using namespace Zolvar;

namespace {

// The first position from @p from on, below @p width, whose module is dark (@p dark true) or
// light; @p width when there is none.
int nextModule(const Symbol::Word *words, int from, int width, bool dark)
{
    const int wordCount = (width + Symbol::WordBits - 1) / Symbol::WordBits;
    int index = from / Symbol::WordBits;
    if (index >= wordCount) {
        return width;
    }
    Symbol::Word word = dark ? words[index] : ~words[index];
    word &= ~Symbol::Word(0) << (from % Symbol::WordBits);
    while (word == 0) {
        if (++index == wordCount) {
            return width;
        }
        word = dark ? words[index] : ~words[index];
    }
    const int found = index * Symbol::WordBits + int(qCountTrailingZeroBits(word));
    return found < width ? found : width;
}

class PainterState
{
public:
    explicit PainterState(QPainter *painter)
        : m_painter(painter)
    {
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setPen(Qt::NoPen);
    }
    ~PainterState() { m_painter->restore(); }
    PainterState(const PainterState &) = delete;
    PainterState &operator=(const PainterState &) = delete;

private:
    QPainter *m_painter;
};

// Rows are read as 32-bit ARGB words; the natural images of every symbology already are.
QImage asArgb(const QImage &image)
{
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32) {
        return image;
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void Zolvar::drawSymbol(QPainter *painter, const Symbol &symbol, const SymbolColours &colours,
                        const QPointF &origin, qreal moduleWidth, qreal moduleHeight)
{
    const PainterState state(painter);
    // A fully transparent background adds nothing to any device, so vector output leaves it out.
    if (qAlpha(colours.space) != 0) {
        painter->fillRect(QRectF(origin.x(), origin.y(), symbol.naturalWidth() * moduleWidth,
                                 symbol.naturalHeight() * moduleHeight),
                          QColor::fromRgba(colours.space));
    }
    // Bars in the colour of the spaces would change nothing.
    if (colours.bar == colours.space) {
        return;
    }
    const bool row = symbol.kind() == Symbol::Row;
    const int quiet = symbol.quietZone();
    const qreal runHeight = (row ? symbol.rowHeight() : 1) * moduleHeight;
    const qreal top = origin.y() + (row ? 0 : quiet * moduleHeight);
    const qreal left = origin.x() + quiet * moduleWidth;
    // All runs go out in one call, which vector devices write as one group.
    QVector<QRectF> rects;
    for (int y = 0; y < symbol.height(); ++y) {
        const Symbol::Word *words = symbol.rowWords(y);
        int x = nextModule(words, 0, symbol.width(), true);
        while (x < symbol.width()) {
            const int end = nextModule(words, x, symbol.width(), false);
            rects.append(QRectF(left + x * moduleWidth, top + y * runHeight,
                                (end - x) * moduleWidth, runHeight));
            x = nextModule(words, end, symbol.width(), true);
        }
    }
    painter->setBrush(QColor::fromRgba(colours.bar));
    painter->drawRects(rects);
}

namespace {

// The text of a row, as text where the painter has fonts.
void drawRowText(QPainter *painter, const QString &text, const QRectF &box, const QColor &colour)
{
    const qreal em = SymbolFont::emSize(text, box);
    if (!(em > 0) || text.isEmpty()) {
        return;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        painter->setBrush(colour);
        painter->drawPath(SymbolFont::outline(text, box));
        return;
    }
    // A font of a fixed pixel size, scaled: a pixel size is whole, the em here need not be.
    enum { Design = 100 };
    QFont font(SymbolFont::family());
    font.setPixelSize(Design);
    font.setStyleHint(QFont::Monospace);
    font.setKerning(false);
    const qreal advance = QFontMetricsF(font, painter->device()).horizontalAdvance(text);
    painter->save();
    painter->translate(box.center().x(), box.bottom());
    painter->scale(em / Design, em / Design);
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(QPointF(-advance / 2, 0), text);
    painter->restore();
}

} // namespace

void Zolvar::drawRow(QPainter *painter, const Symbol &symbol, const SymbolColours &colours,
                     const QPointF &origin, const RowPlacement &place)
{
    const PainterState state(painter);
    if (qAlpha(colours.space) != 0) {
        painter->fillRect(QRectF(origin, QSizeF(place.width, place.height)),
                          QColor::fromRgba(colours.space));
    }
    if (colours.bar == colours.space) {
        return;
    }
    QVector<QRectF> rects;
    const Symbol::Word *words = symbol.rowWords(0);
    const qreal left = origin.x() + place.left;
    const qreal top = origin.y() + place.top;
    int x = nextModule(words, 0, symbol.width(), true);
    while (x < symbol.width()) {
        const int end = nextModule(words, x, symbol.width(), false);
        rects.append(
            QRectF(left + x * place.module, top, (end - x) * place.module, place.barHeight));
        x = nextModule(words, end, symbol.width(), true);
    }
    // The long bars' extension below the others, run by run within each range.
    for (const Symbol::LongRange &range : symbol.longRanges()) {
        const int to = std::min(range.to, symbol.width());
        int from = nextModule(words, range.from, to, true);
        while (from < to) {
            const int end = nextModule(words, from, to, false);
            rects.append(QRectF(left + from * place.module, top + place.barHeight,
                                (end - from) * place.module,
                                place.longBarHeight - place.barHeight));
            from = nextModule(words, end, to, true);
        }
    }
    for (int i = 0; i < place.bearerCount; ++i) {
        rects.append(place.bearers[i].translated(origin));
    }
    const QColor bar = QColor::fromRgba(colours.bar);
    painter->setBrush(bar);
    painter->drawRects(rects);
    if (symbol.texts().empty()) {
        return;
    }
    // On an image, unscaled, the text is toImage()'s own pixels, so that both draw alike; on
    // every other device it is text.
    const QPaintDevice *device = painter->device();
    const bool raster =
        device && (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap);
    if (raster && painter->worldTransform().type() <= QTransform::TxTranslate) {
        // A layer of the text band alone, where the glyphs stand.
        QImage layer(int(std::ceil(place.width)), int(std::ceil(place.height - place.textTop)),
                     QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull()) {
            return;
        }
        layer.fill(0);
        for (const SymbolText &text : symbol.texts()) {
            SymbolFont::draw(layer, text.text, place.textBox(text).translated(0, -place.textTop),
                             qPremultiply(colours.bar));
        }
        painter->drawImage(origin + QPointF(0, place.textTop), layer);
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    for (const SymbolText &text : symbol.texts()) {
        drawRowText(painter, text.text, place.textBox(text).translated(origin), bar);
    }
}

void Zolvar::drawNaturalImage(QPainter *painter, const QImage &natural, const QPointF &origin,
                              qreal moduleWidth, qreal moduleHeight)
{
    const PainterState state(painter);
    const QImage image = asArgb(natural);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < width) {
            const QRgb pixel = line[x];
            int end = x + 1;
            while (end < width && line[end] == pixel) {
                ++end;
            }
            painter->fillRect(QRectF(origin.x() + x * moduleWidth, origin.y() + y * moduleHeight,
                                     (end - x) * moduleWidth, moduleHeight),
                              QColor::fromRgba(image.format() == QImage::Format_RGB32
                                                   ? pixel | 0xff000000u
                                                   : pixel));
            x = end;
        }
    }
}
