#include "zolvaroutput_p.h"

#include "memoryshare_p.h"
#include "pngwriter_p.h"

#include <encodability.h>
#include <zolvar.h>

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace ZolvarTools;

namespace {

enum {
    DefaultScale = 4,
    DefaultBarHeight = 50, // modules
    DefaultTextBarHeight = 10, // modules: a terminal is small
    LeastShortBars = 5, // modules of bars that a --height below the natural one leaves at least
    DefaultRasterDpi = 300, // for --module-size
    DefaultVectorDpi = 96, // what a pixel measures in svg and pdf
    LargestImageSide = 30000, // pixels
    LargestTextCells = 4000000, // characters of txt output, some 12 MB
    LargestImageBytes = 0x7fffffff, // what one QImage may take
    LargestPage = 5080, // millimetres: the largest page PDF allows, 200 inches
    PdfResolution = 1200, // painter units per inch in pdf output
    SvgResolution = 25400, // svg size in micrometres, so that the millimetres come out exact
};

constexpr double MillimetresPerInch = 25.4;
constexpr double PointsPerInch = 72;

} // namespace

const char *const ZolvarTools::TextColours = "\x1b[30;107m"; // black on bright white
const char *const ZolvarTools::TextColoursOff = "\x1b[0m";

namespace {

// The symbol's extent in modules, margins included.
struct Modules
{
    int symbolWidth;
    int symbolHeight; // 1 for a plain linear code, more with text or bearer bars
    bool linear;
    int margin;
    // Of a linear code's natural image: the rows above its bars (a bearer bar) and all rows
    // that are not bars (bearer bars, guard extension and text), which keep their size when
    // --height shortens the bars.
    int rowsAbove = 0;
    int fixedRows = 0;
    QRgb aboveColour = 0; // the colour of the rows above, as the symbol draws them
    int width() const { return symbolWidth + 2 * margin; }
    int height() const { return symbolHeight + 2 * margin; }
};

struct PixelLayout
{
    int module = 0; // pixels per module
    int barHeight = 0; // pixels, linear codes only
    QString error;
    int width(const Modules &m) const { return m.width() * module; }
    int height(const Modules &m) const
    {
        return m.linear ? barHeight + 2 * m.margin * module : m.height() * module;
    }
};

QString sizeText(qreal width, qreal height)
{
    return QStringLiteral("%1 × %2").arg(QString::number(width, 'g', 15),
                                         QString::number(height, 'g', 15));
}

// Qt's ppm writer converts any image to 32 bits a pixel first, and reports no more than
// "Unknown error" when that copy exceeds what one image may take.
QString convertedTooLarge(const Options &options, qint64 width, qint64 height)
{
    const qint64 converted = width * height * 4;
    if (converted <= LargestImageBytes) {
        return QString();
    }
    return QStringLiteral("cannot make %1 of %2 pixels: Qt's %1 writer needs a copy in 32-bit "
                          "colour, %3 MiB, more than the 2048 MiB an image may take; choose a "
                          "smaller --scale, --size or --dpi, or png")
        .arg(QString::fromLatin1(options.format), sizeText(width, height))
        .arg(converted >> 20);
}

QString imageTooLarge(qint64 width, qint64 height, const Options &options)
{
    return QStringLiteral("the image would be %1 pixels, more than %2 on a side; choose a "
                          "smaller %3")
        .arg(sizeText(width, height))
        .arg(int(LargestImageSide))
        .arg(options.size.isValid() ? QStringLiteral("--size")
                                    : QStringLiteral("--scale, --module-size or --dpi"));
}

// The least height of a linear code's bars and decoration in modules: a plain row of bars may
// be one module high; one with text or bearer bars keeps those and a few modules of bars.
int leastBarModules(const Modules &m)
{
    if (!m.linear) {
        return 0;
    }
    return m.symbolHeight > 1 ? std::min(m.symbolHeight, m.fixedRows + int(LeastShortBars)) : 1;
}

// The height of a linear code in modules: --height, or the default, which a code with text
// exceeds where its natural image is higher.
int barModules(const Options &options, const Modules &m)
{
    return options.height > 0 ? options.height : std::max(int(DefaultBarHeight), m.symbolHeight);
}

// Whether --height asks for bars lower than the symbol's natural ones under its text: the text
// and bearer bars keep their size, the bars lose the difference.
bool shortened(const Options &options, const Modules &m)
{
    return m.linear && m.symbolHeight > 1 && options.height > 0 && options.height < m.symbolHeight;
}

QString heightError(const Options &options, const Modules &m)
{
    if (options.height <= 0 || options.height >= leastBarModules(m)) {
        return QString();
    }
    return QStringLiteral("--height %1 is too low for this symbol with its text; give at least "
                          "%2 (the text and %3 modules of bars), or --no-text")
        .arg(options.height)
        .arg(leastBarModules(m))
        .arg(int(LeastShortBars));
}

PixelLayout pixelLayout(const Options &options, const Modules &m)
{
    PixelLayout layout;
    layout.error = heightError(options, m);
    if (!layout.error.isEmpty()) {
        return layout;
    }
    const int bars = barModules(options, m);
    if (options.size.isValid()) {
        layout.module = options.size.width() / m.width();
        if (!m.linear) {
            layout.module = std::min(layout.module, options.size.height() / m.height());
        } else {
            // The margins above and below scale with the module too; at least one pixel of
            // bar must remain between them, and a code with text keeps its natural height.
            const int least = std::max(1, m.symbolHeight);
            if (m.margin > 0 || least > 1) {
                layout.module = std::min(layout.module,
                                         (options.size.height() - (least > 1 ? 0 : 1))
                                             / (2 * m.margin + (least > 1 ? least : 0)));
            }
            layout.barHeight = options.size.height() - 2 * m.margin * layout.module;
        }
        if (layout.module < 1 || (m.linear && layout.barHeight < 1)) {
            layout.error = QStringLiteral("--size %1 is too small for this symbol; it needs at "
                                          "least %2 pixels")
                               .arg(sizeText(options.size.width(), options.size.height()),
                                    sizeText(m.width(),
                                             m.linear ? 2 * m.margin + std::max(1, m.symbolHeight)
                                                      : m.height()));
        }
        return layout;
    }
    if (options.scale > 0) {
        layout.module = options.scale;
    } else if (options.moduleSize > 0) {
        const int dpi = options.dpi > 0 ? options.dpi : int(DefaultRasterDpi);
        layout.module =
            std::max(1, int(std::lround(options.moduleSize * dpi / MillimetresPerInch)));
    } else {
        layout.module = DefaultScale;
    }
    // Products in 64 bits: the limits of the options allow sides far beyond an int.
    const qint64 bar = qint64(bars) * layout.module;
    const qint64 width = qint64(m.width()) * layout.module;
    const qint64 height =
        m.linear ? bar + 2 * qint64(m.margin) * layout.module : qint64(m.height()) * layout.module;
    if (width > LargestImageSide || height > LargestImageSide) {
        layout.error = imageTooLarge(width, height, options);
        return layout;
    }
    layout.barHeight = int(bar);
    return layout;
}

// Paints @p barcode into @p target, whose height its bars take. Bars that --height shortens are
// the lower rows of the natural symbol, cut at the top of the target where the painter clips (the
// rows above the bars, a bearer bar, drawn again there): the text and bearer bars keep their size.
void paintSymbol(QPainter &painter, Zolvar::AbstractBarcode &barcode, const Options &options,
                 const Modules &m, const QRectF &target, qreal module)
{
    if (!shortened(options, m)) {
        barcode.paint(&painter, target, module);
        return;
    }
    const qreal naturalHeight = m.symbolHeight * module;
    const qreal above = m.rowsAbove * module;
    painter.save();
    painter.setClipRect(
        QRectF(target.left(), target.top() + above, target.width(), target.height() - above),
        Qt::IntersectClip);
    barcode.paint(
        &painter,
        QRectF(target.left(), target.bottom() - naturalHeight, target.width(), naturalHeight),
        module);
    painter.restore();
    if (above > 0) {
        painter.fillRect(QRectF(target.topLeft(), QSizeF(target.width(), above)),
                         QColor::fromRgba(m.aboveColour));
    }
}

// The image as one bit per pixel with a two-colour table, or a null image when it has more
// colours. Writers compress a barcode of two colours far faster, and smaller, in that form.
QImage twoColourImage(const QImage &image)
{
    const int width = image.width();
    const QRgb first = reinterpret_cast<const QRgb *>(image.constScanLine(0))[0];
    QRgb second = first;
    bool secondSeen = false;
    QImage mono(image.size(), QImage::Format_Mono);
    if (mono.isNull()) {
        return mono;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = mono.scanLine(y);
        std::fill_n(out, mono.bytesPerLine(), uchar(0));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = in[x];
            if (pixel == first) {
                continue;
            }
            if (!secondSeen) {
                second = pixel;
                secondSeen = true;
            } else if (pixel != second) {
                return QImage();
            }
            out[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    mono.setColorTable({first, second});
    mono.setDotsPerMeterX(image.dotsPerMeterX());
    mono.setDotsPerMeterY(image.dotsPerMeterY());
    return mono;
}

// The symbol without its margin at the layout's module, as toImage() draws it. Bars that
// --height shortens are the natural symbol's rows above its bars (a bearer bar) and its lowest
// rows: the text and bearer bars keep their size. Null without the memory for it.
QImage symbolImage(Zolvar::AbstractBarcode &barcode, const Options &options, const Modules &m,
                   const PixelLayout &layout)
{
    const int width = m.symbolWidth * layout.module;
    if (!shortened(options, m)) {
        return barcode.toImage(
            QSizeF(width, m.linear ? layout.barHeight : m.symbolHeight * layout.module));
    }
    const QImage natural = barcode.toImage(QSizeF(width, m.symbolHeight * layout.module));
    QImage cut(width, layout.barHeight, natural.format());
    if (natural.isNull() || cut.isNull()) {
        return QImage();
    }
    const int above = m.rowsAbove * layout.module;
    const int lower = layout.barHeight - above;
    const qsizetype line = natural.bytesPerLine();
    std::copy_n(natural.constBits(), line * above, cut.bits());
    std::copy_n(natural.constScanLine(natural.height() - lower), line * lower, cut.scanLine(above));
    return cut;
}

Rendered raster(Zolvar::AbstractBarcode &barcode, const Options &options, const Modules &m)
{
    const PixelLayout layout = pixelLayout(options, m);
    if (!layout.error.isEmpty()) {
        return {QByteArray(), layout.error};
    }
    // --size is bound by the page limit of vector output only; an image keeps its own.
    if (layout.width(m) > LargestImageSide || layout.height(m) > LargestImageSide) {
        return {QByteArray(), imageTooLarge(layout.width(m), layout.height(m), options)};
    }
    if (options.format == "ppm") {
        const QString tooLarge = convertedTooLarge(options, layout.width(m), layout.height(m));
        if (!tooLarge.isEmpty()) {
            return {QByteArray(), tooLarge};
        }
    }
    // The symbol's image, the whole image, its two-colour copy and the file made of it, for as
    // long as they live here.
    const qint64 pixels = qint64(layout.width(m)) * layout.height(m);
    const MemoryShare share(pixels * 8 + pixels / 8 + pixels);
    const QString noMemory = QStringLiteral("not enough memory for an image of %1 pixels")
                                 .arg(sizeText(layout.width(m), layout.height(m)));
    // toImage()'s pixels, the colours stored as the symbology stores them: a painter that
    // replaced pixels to keep translucent colours would also replace the background of the text
    // band with the transparent pixels of the text's own layer.
    const QImage symbol = symbolImage(barcode, options, m, layout);
    if (symbol.isNull()) {
        return {QByteArray(), noMemory};
    }
    QImage image;
    if (m.margin == 0) {
        image = symbol.convertToFormat(QImage::Format_ARGB32);
    } else {
        image = QImage(layout.width(m), layout.height(m), QImage::Format_ARGB32);
        if (!image.isNull()) {
            image.fill(options.background);
            QPainter painter(&image);
            // The symbol replaces the margin's fill, so translucent colours stay as stored.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            const int margin = m.margin * layout.module;
            painter.drawImage(margin, margin, symbol);
        }
    }
    if (image.isNull()) {
        // A null image measures 0 × 0: the message names the size that was asked for.
        return {QByteArray(), noMemory};
    }
    // Without a resolution given, the one that svg and pdf assume, not Qt's 100 dpi of an
    // image made without a screen.
    const int dpi = options.dpi > 0 ? options.dpi
        : options.moduleSize > 0    ? int(DefaultRasterDpi)
                                    : int(DefaultVectorDpi);
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    const QImage mono = twoColourImage(image);
    if (!mono.isNull() && options.format == "png") {
        // Smaller than Qt's writer makes it, and faster: the writer of two-colour images.
        const QByteArray png = twoColourPng(mono);
        if (!png.isEmpty()) {
            return {png, QString()};
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, options.format);
    if (!writer.write(mono.isNull() ? image : mono)) {
        // Another writer that converts first would fail the same way.
        const QString tooLarge = convertedTooLarge(options, image.width(), image.height());
        if (writer.error() == QImageWriter::UnknownError && !tooLarge.isEmpty()) {
            return {QByteArray(), tooLarge};
        }
        return {QByteArray(),
                QStringLiteral("cannot make %1: %2")
                    .arg(QString::fromLatin1(options.format), writer.errorString())};
    }
    return {buffer.data(), QString()};
}

// Vector output measures in millimetres: the module, and the bars of a linear code.
struct VectorLayout
{
    double module = 0;
    double barHeight = 0;
    QString error;
    double width(const Modules &m) const { return m.width() * module; }
    double height(const Modules &m) const
    {
        return m.linear ? barHeight + 2 * m.margin * module : m.height() * module;
    }
};

VectorLayout vectorLayout(const Options &options, const Modules &m)
{
    VectorLayout layout;
    if (options.moduleSize > 0) {
        layout.module = options.moduleSize;
        layout.error = heightError(options, m);
        if (!layout.error.isEmpty()) {
            return layout;
        }
        layout.barHeight = barModules(options, m) * options.moduleSize;
    } else {
        const PixelLayout pixels = pixelLayout(options, m);
        if (!pixels.error.isEmpty() && (options.size.isValid() || pixels.module == 0)) {
            layout.error = pixels.error;
            return layout;
        }
        // The pixel limit of images does not bind a page; the page limit below does.
        const int dpi = options.dpi > 0 ? options.dpi : int(DefaultVectorDpi);
        const int module = pixels.module;
        layout.module = module * MillimetresPerInch / dpi;
        layout.barHeight =
            (options.size.isValid() ? pixels.barHeight : barModules(options, m) * module)
            * MillimetresPerInch / dpi;
    }
    if (layout.width(m) > LargestPage || layout.height(m) > LargestPage) {
        layout.error = QStringLiteral("the symbol would measure %1 mm, more than %2 mm on a side; "
                                      "choose a smaller size")
                           .arg(sizeText(std::round(layout.width(m)), std::round(layout.height(m))))
                           .arg(int(LargestPage));
    }
    return layout;
}

// What paintVector() draws: all of it, or, for a writer that cannot clip, the margin (with the
// rows above shortened bars) and the symbol cut later, each on its own.
enum class VectorLayer { Whole, Frame, Symbol };

// The symbol's place on the page of vector output; @p unit is painter units per millimetre.
QRectF vectorTarget(const Modules &m, const VectorLayout &layout, const QPointF &origin,
                    double unit)
{
    const double module = layout.module * unit;
    return QRectF(origin.x() + m.margin * module, origin.y() + m.margin * module,
                  m.symbolWidth * module,
                  m.linear ? layout.barHeight * unit : m.symbolHeight * module);
}

// Fills the margin and paints the symbol inside it; @p unit is painter units per millimetre.
void paintVector(QPainter &painter, Zolvar::AbstractBarcode &barcode, const Options &options,
                 const Modules &m, const VectorLayout &layout, const QPointF &origin, double unit,
                 VectorLayer layer = VectorLayer::Whole)
{
    const double module = layout.module * unit;
    const QRectF target = vectorTarget(m, layout, origin, unit);
    if (layer == VectorLayer::Symbol) {
        // The natural symbol above the target's bottom, its bars not yet cut.
        const qreal height = m.symbolHeight * module;
        barcode.paint(&painter,
                      QRectF(target.left(), target.bottom() - height, target.width(), height),
                      module);
        return;
    }
    // An opaque margin is one rectangle under the symbol: the symbol's own background covers
    // it, so antialiasing viewers show no seam where they meet. A translucent one must not lie
    // twice under the symbol, so it is a frame around it.
    if (m.margin > 0 && options.background.alpha() > 0) {
        const QRectF page(origin, QSizeF(layout.width(m) * unit, layout.height(m) * unit));
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(options.background);
        if (options.background.alpha() == 255) {
            painter.drawRect(page);
        } else {
            painter.drawRects(QVector<QRectF> {
                QRectF(page.topLeft(), QPointF(page.right(), target.top())),
                QRectF(QPointF(page.left(), target.bottom()), page.bottomRight()),
                QRectF(QPointF(page.left(), target.top()), target.bottomLeft()),
                QRectF(target.topRight(), QPointF(page.right(), target.bottom())),
            });
        }
        painter.restore();
    }
    if (layer == VectorLayer::Frame) {
        if (m.rowsAbove > 0) {
            painter.fillRect(QRectF(target.topLeft(), QSizeF(target.width(), m.rowsAbove * module)),
                             QColor::fromRgba(m.aboveColour));
        }
        return;
    }
    paintSymbol(painter, barcode, options, m, target, module);
}

// The rectangles of an svg body cut at @p top, in view-box units: what a clip to the rows
// below it leaves. The generator writes each dark run and each fill as a plain <rect>.
QByteArray cutRects(const QByteArray &body, double top)
{
    static const QRegularExpression rect(QStringLiteral(
        "<rect x=\"([^\"]*)\" y=\"([^\"]*)\" width=\"([^\"]*)\" height=\"([^\"]*)\"/>\n?"));
    const QString text = QString::fromUtf8(body);
    QString out;
    out.reserve(text.size());
    int from = 0;
    for (auto it = rect.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const double y = match.captured(2).toDouble();
        const double bottom = y + match.captured(4).toDouble();
        if (bottom <= top + 1e-9) {
            continue;
        }
        const double cut = std::max(y, top);
        out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>\n")
                   .arg(match.captured(1), QString::number(cut, 'g', 12), match.captured(3),
                        QString::number(bottom - cut, 'g', 12));
    }
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

Rendered svg(Zolvar::AbstractBarcode &barcode, const Options &options, const Modules &m)
{
    const VectorLayout layout = vectorLayout(options, m);
    if (!layout.error.isEmpty()) {
        return {QByteArray(), layout.error};
    }
    const auto generate = [&](VectorLayer layer) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // One unit of the view box is one module; the size attributes carry the millimetres.
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setResolution(SvgResolution);
            generator.setSize(QSize(int(std::lround(layout.width(m) * 1000)),
                                    int(std::lround(layout.height(m) * 1000))));
            generator.setViewBox(QRectF(0, 0, m.width(), layout.height(m) / layout.module));
            generator.setTitle(options.typeName);
            generator.setDescription(QStringLiteral("Written by zolvar"));
            QPainter painter(&generator);
            // The generator writes the painter's font into every group; without a font database
            // that is a negative size, which readers of the file complain about.
            QFont font;
            font.setPointSizeF(1);
            painter.setFont(font);
            paintVector(painter, barcode, options, m, layout, QPointF(0, 0), 1 / layout.module,
                        layer);
        }
        return buffer.data();
    };
    QByteArray document;
    if (!shortened(options, m)) {
        document = generate(VectorLayer::Whole);
    } else {
        // The generator ignores clipping: the symbol is a document of its own, whose body is
        // cut by hand and joins the margin's.
        document = generate(VectorLayer::Frame);
        const QByteArray symbol = generate(VectorLayer::Symbol);
        const int defsEnd = symbol.indexOf("</defs>");
        const int symbolEnd = symbol.lastIndexOf("</svg>");
        const int documentEnd = document.lastIndexOf("</svg>");
        if (defsEnd < 0 || symbolEnd < defsEnd || documentEnd < 0) {
            return {QByteArray(),
                    QStringLiteral("cannot make svg: the writer's document has an "
                                   "unknown form")};
        }
        const int bodyStart = defsEnd + int(qstrlen("</defs>"));
        const double top =
            vectorTarget(m, layout, QPointF(0, 0), 1 / layout.module).top() + m.rowsAbove;
        document.insert(documentEnd, cutRects(symbol.mid(bodyStart, symbolEnd - bodyStart), top));
    }
    // Viewers antialias shapes; edges shared by the rows of adjacent runs would show as seams.
    const int svgTag = document.indexOf("<svg ");
    if (svgTag >= 0) {
        document.insert(svgTag + 5, "shape-rendering=\"crispEdges\" ");
    }
    return {document, QString()};
}

Rendered pdf(Zolvar::AbstractBarcode &barcode, const Options &options, const Modules &m)
{
    const VectorLayout layout = vectorLayout(options, m);
    if (!layout.error.isEmpty()) {
        return {QByteArray(), layout.error};
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer stamps the local time through the C library's time zone state, whose lock
        // ThreadSanitizer cannot see: one writer at a time, for a batch on several threads.
        static std::mutex timeZone;
        const std::lock_guard<std::mutex> locker(timeZone);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("zolvar"));
        writer.setTitle(options.typeName);
        writer.setResolution(PdfResolution);
        // Qt's pages are whole points: rounded up, so that the page holds the whole symbol (a
        // page rounded to the nearest point cuts off up to half a point of it). An exact match:
        // close to a standard size the page must not snap to it.
        const auto points = [](double millimetres) {
            return int(std::ceil(millimetres / MillimetresPerInch * PointsPerInch - 1e-9));
        };
        writer.setPageSize(QPageSize(QSize(points(layout.width(m)), points(layout.height(m))),
                                     QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        const double unit = PdfResolution / MillimetresPerInch;
        // The symbol sits in the middle of the page, at its exact size.
        const QPointF origin((writer.width() - layout.width(m) * unit) / 2,
                             (writer.height() - layout.height(m) * unit) / 2);
        paintVector(painter, barcode, options, m, layout, origin, unit);
    }
    return {buffer.data(), QString()};
}

enum : QRgb { DarkModule = 0xff000000u, LightModule = 0xffffffffu };

/**
 * The modules of @p barcode at one pixel each, drawn by paint() in black on white whatever its
 * colours: DarkModule where its natural image shows a bar, LightModule elsewhere. The barcode
 * keeps its colours; its symbol is not encoded again.
 */
QImage modulesImage(Zolvar::AbstractBarcode &barcode)
{
    const QImage natural = barcode.toImage(barcode.trueMinimumSize());
    QImage image(natural.size(), QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    image.fill(LightModule);
    // Bars stored like the background show nothing: a natural image of one pixel value.
    const QImage pixels = natural.convertToFormat(QImage::Format_ARGB32);
    const QRgb corner = pixels.pixel(0, 0);
    bool uniform = true;
    for (int y = 0; uniform && y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        uniform =
            std::all_of(line, line + pixels.width(), [corner](QRgb p) { return p == corner; });
    }
    if (uniform) {
        return image;
    }
    const QColor foreground = barcode.foregroundColor();
    const QColor background = barcode.backgroundColor();
    barcode.setForegroundColor(Qt::black);
    barcode.setBackgroundColor(Qt::white);
    {
        QPainter painter(&image);
        barcode.paint(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())), 1);
    }
    barcode.setForegroundColor(foreground);
    barcode.setBackgroundColor(background);
    return image;
}

// Two rows of modules per line: upper half, lower half or full block for the dark ones. Both
// colours are set explicitly, black on bright white, so that the symbol reads the same on a dark
// terminal as on a light one: left to the terminal, dark modules would be light there.
Rendered text(Zolvar::AbstractBarcode &barcode, const Options &options, const Modules &m)
{
    const int barModules = options.height > 0 ? options.height : int(DefaultTextBarHeight);
    const int rows = m.linear ? barModules + 2 * m.margin : m.height();
    const qint64 cells = qint64(m.width()) * ((rows + 1) / 2);
    if (cells > LargestTextCells) {
        return {QByteArray(),
                QStringLiteral("txt output would be %1 characters, more than %2; choose a raster "
                               "or vector format, or a lower --height")
                    .arg(sizeText(m.width(), (rows + 1) / 2))
                    .arg(int(LargestTextCells))};
    }
    const QImage natural = modulesImage(barcode);
    const auto dark = [&](int x, int y) {
        x -= m.margin;
        y -= m.margin;
        if (x < 0 || x >= m.symbolWidth || y < 0 || y >= (m.linear ? barModules : m.symbolHeight)) {
            return false;
        }
        // A linear code's line through the middle of its bars: ITF-14's first is a bearer bar.
        return natural.pixel(x, m.linear ? natural.height() / 2 : y) == DarkModule;
    };
    QString out;
    out.reserve(int(cells + ((rows + 1) / 2) * 20));
    for (int y = 0; y < rows; y += 2) {
        out += QLatin1String(TextColours);
        for (int x = 0; x < m.width(); ++x) {
            const bool upper = dark(x, y);
            const bool lower = y + 1 < rows && dark(x, y + 1);
            out += upper ? (lower ? QChar(0x2588) : QChar(0x2580))
                         : (lower ? QChar(0x2584) : QLatin1Char(' '));
        }
        out += QLatin1String(TextColoursOff);
        out += QLatin1Char('\n');
    }
    return {out.toUtf8(), QString()};
}

} // namespace

namespace {

// The rows of @p barcode's natural image that are its bars: the run of rows alike around its
// middle (the bars are what fills most of a linear code's height). What lies above them is a
// bearer bar, what lies below the bearer bar, guard extension and text.
void measureBars(Zolvar::AbstractBarcode &barcode, Modules &m)
{
    const QImage modules = modulesImage(barcode);
    if (modules.height() != m.symbolHeight || m.symbolHeight < 2) {
        return;
    }
    const auto rowAt = [&](int y) {
        return QByteArray::fromRawData(reinterpret_cast<const char *>(modules.constScanLine(y)),
                                       modules.width() * 4);
    };
    const int middle = m.symbolHeight / 2;
    const QByteArray bars = rowAt(middle);
    int top = middle;
    while (top > 0 && rowAt(top - 1) == bars) {
        --top;
    }
    int bottom = middle + 1;
    while (bottom < m.symbolHeight && rowAt(bottom) == bars) {
        ++bottom;
    }
    m.rowsAbove = top;
    m.fixedRows = m.symbolHeight - (bottom - top);
    if (top > 0) {
        const QImage natural =
            barcode.toImage(barcode.trueMinimumSize()).convertToFormat(QImage::Format_ARGB32);
        m.aboveColour = natural.pixel(0, 0);
    }
}

Modules modulesOf(Zolvar::AbstractBarcode &barcode, const Options &options)
{
    const QSizeF natural = barcode.trueMinimumSize();
    Modules m {int(natural.width()), int(natural.height()),
               barcode.dimensions() == Zolvar::AbstractBarcode::OneDimension, options.margin};
    if (m.linear && m.symbolHeight > 1 && options.height > 0 && options.height < m.symbolHeight
        && options.kind != OutputKind::Text) {
        measureBars(barcode, m);
    }
    return m;
}

} // namespace

Rendered ZolvarTools::render(Zolvar::AbstractBarcode &barcode, const Options &options,
                             QString *note)
{
    const Modules m = modulesOf(barcode, options);
    Rendered rendered;
    switch (options.kind) {
    case OutputKind::Raster:
        rendered = raster(barcode, options, m);
        break;
    case OutputKind::Svg:
        rendered = svg(barcode, options, m);
        break;
    case OutputKind::Pdf:
        rendered = pdf(barcode, options, m);
        break;
    case OutputKind::Text:
        return text(barcode, options, m);
    }
    if (note) {
        note->clear();
    }
    if (note && rendered.error.isEmpty() && shortened(options, m)) {
        const int bars = options.height - m.fixedRows;
        *note = QStringLiteral("--height %1 is below the natural %2 modules of %3: its bars are %4 "
                               "modules high, not the standard's %5")
                    .arg(options.height)
                    .arg(m.symbolHeight)
                    .arg(Zolvar::barcodeTypeName(options.type))
                    .arg(bars)
                    .arg(m.symbolHeight - m.fixedRows);
    }
    return rendered;
}

QString ZolvarTools::moduleSizeNote(const Options &options)
{
    if (options.kind != OutputKind::Raster || options.moduleSize <= 0) {
        return QString();
    }
    const int dpi = options.dpi > 0 ? options.dpi : int(DefaultRasterDpi);
    const int pixels = std::max(1, int(std::lround(options.moduleSize * dpi / MillimetresPerInch)));
    const double drawn = pixels * MillimetresPerInch / dpi;
    const double change = drawn / options.moduleSize - 1;
    // Within this, a printer's own tolerance is the larger one.
    if (std::abs(change) <= 0.03) {
        return QString();
    }
    const int fitting = int(std::lround(pixels * MillimetresPerInch / options.moduleSize));
    const QString drawnAs =
        pixels == 1 ? QStringLiteral("1 pixel") : QStringLiteral("%1 pixels").arg(pixels);
    return QStringLiteral("a module of %1 mm at %2 dpi is drawn as %3: %4 mm (%5%6 %); --dpi %7 "
                          "makes %3 %8 mm, and svg or pdf output is exact")
        .arg(QString::number(options.moduleSize, 'g', 6))
        .arg(dpi)
        .arg(drawnAs, QString::number(drawn, 'f', 3), change > 0 ? QStringLiteral("+") : QString(),
             QString::number(change * 100, 'f', 0))
        .arg(fitting)
        .arg(QString::number(pixels * MillimetresPerInch / fitting, 'f', 3));
}
