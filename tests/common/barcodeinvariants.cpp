/*
 * Turns arbitrary bytes into a barcode request and tests the library's drawing against rules that
 * hold whatever the request says. requestFromBytes() reads its input front to back as choices of
 * type, colours, options and sizes, and leaves the remaining bytes as the barcode's data.
 * barcodeInvariantViolation() builds an object from such a request and compares its size queries,
 * images and painting with one another. The image at the natural size serves as the reference for
 * the scaled ones, so no stored expected pictures are needed. The two share no state beyond the
 * request, so a failure can be repeated from the same bytes.
 */
#include "barcodeinvariants.h"

#include "encodability.h"
#include "zolvar.h"

#include <QImage>
#include <QPainter>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>

namespace TestUtil {

namespace {

QString sizeText(const QSizeF &size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// Null when createBarcode() gives no object, which the caller must test before use. The first
// object and the one for the repeat check both come from here, so they go through the same setters
// in the same order.
std::unique_ptr<Zolvar::AbstractBarcode> makeBarcode(const BarcodeRequest &request)
{
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(
        Zolvar::createBarcode(Zolvar::BarcodeType(request.type)));
    if (!barcode) {
        return barcode;
    }
    if (request.asText) {
        barcode->setData(request.text);
    } else {
        barcode->setData(request.bytes);
    }
    barcode->setForegroundColor(request.foreground);
    barcode->setBackgroundColor(request.background);
    barcode->setOptions(request.options);
    return barcode;
}

// The factor toImage() must use along one axis: as many whole naturals as fit, at least one.
qint64 expectedFactor(qreal requested, int natural)
{
    // Rounded down, because a module covers whole pixels: 100.5 requested over 21 natural is 4.78,
    // so the factor is 4.
    const qreal factor = std::floor(requested / natural);
    // Written as a negated "less than" so that infinity, and any value that compares false, ends
    // at the cap. The cap keeps natural times factor within int, and the cast below never sees a
    // value outside the range of qint64.
    if (!(factor < INT_MAX / natural)) {
        return INT_MAX / natural;
    }
    return std::max<qint64>(1, qint64(factor));
}

// Paints into a small canvas, whose clipping is no concern of the barcode.
bool paintInto(Zolvar::AbstractBarcode &barcode, const QRectF &target, qreal moduleSize)
{
    // The canvas stays 16 by 16 however large the target, so targets of 1e12 cost no memory.
    // Callers use the returned bool and not the pixels.
    QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    return barcode.paint(&painter, target, moduleSize);
}

} // namespace

QString barcodeInvariantViolation(const BarcodeRequest &request)
{
    const std::unique_ptr<Zolvar::AbstractBarcode> barcode = makeBarcode(request);
    // For a type outside barcodeTypes() the right outcome is no object at all, and nothing else
    // can be tested then.
    if (!Zolvar::barcodeTypes().contains(Zolvar::BarcodeType(request.type))) {
        return barcode ? QStringLiteral("an object for type %1").arg(request.type) : QString();
    }
    if (!barcode) {
        return QStringLiteral("no object for type %1").arg(request.type);
    }
    // The data is read back through the accessor that matches the setter used, since text and
    // bytes are set by separate overloads.
    if (request.asText ? barcode->data() != request.text
                       : barcode->byteArrayData() != request.bytes) {
        return QStringLiteral("the data did not come back as set");
    }

    const bool linear = barcode->dimensions() == Zolvar::AbstractBarcode::OneDimension;
    const QSizeF natural = barcode->trueMinimumSize();
    const QSizeF minimum = barcode->minimumSize();
    const QSizeF preferred = barcode->preferredSize(request.devicePixelRatio);

    // The implication runs one way: whatever has a natural image must have passed both checks.
    // Data that is called encodable and yet has no image is not reported here.
    if (natural != QSizeF(0, 0)) {
        const QString refused = request.options.check(Zolvar::BarcodeType(request.type));
        if (!refused.isEmpty()) {
            return QStringLiteral("an image with options it refuses: ") + refused;
        }
        // The variant holds a QString or a QByteArray as the request does, so the check judges the
        // same kind of data the barcode was given.
        const QVariant data = request.asText ? QVariant(request.text) : QVariant(request.bytes);
        const Zolvar::EncodeCheck check =
            Zolvar::checkEncodable(Zolvar::BarcodeType(request.type), data, request.options);
        if (!check.isEncodable()) {
            return QStringLiteral("an image of data called not encodable: ") + check.reason();
        }
    }
    if (natural == QSizeF(0, 0)) {
        if (minimum != QSizeF(-1, -1)) {
            return QStringLiteral("no natural image, but a minimum size of ") + sizeText(minimum);
        }
        // A linear type still prefers a height of 50 when it has nothing to draw; a matrix type
        // prefers 0 by 0.
        if (preferred != (linear ? QSizeF(0, 50) : QSizeF(0, 0))) {
            return QStringLiteral("no natural image, but a preferred size of ")
                + sizeText(preferred);
        }
        for (const QSizeF &size : request.sizes) {
            if (!barcode->toImage(size).isNull()) {
                return QStringLiteral("no natural image, but an image at ") + sizeText(size);
            }
            if (paintInto(*barcode, QRectF(QPointF(0, 0), size), request.moduleSize)) {
                return QStringLiteral("no natural image, but painted into ") + sizeText(size);
            }
        }
        return QString();
    }

    // Comparing the truncated values with the original rejects fractional sizes: 21.5 becomes 21,
    // which differs. Width and height of at least 1 also make the divisions in expectedFactor()
    // valid.
    const int width = int(natural.width());
    const int height = int(natural.height());
    if (width < 1 || height < 1 || QSizeF(width, height) != natural) {
        return QStringLiteral("a natural size of ") + sizeText(natural);
    }
    // The negated form makes a NaN extent fail too, as every ordered comparison with NaN is false.
    if (!(minimum.width() >= width && minimum.height() >= height)) {
        return QStringLiteral("a minimum size of %1 below the natural %2")
            .arg(sizeText(minimum), sizeText(natural));
    }
    if (!(preferred.width() >= width && preferred.height() >= height)) {
        return QStringLiteral("a preferred size of %1 below the natural %2")
            .arg(sizeText(preferred), sizeText(natural));
    }
    // One pixel per module along the width; the scaled images and the repeat check below are
    // compared with this image.
    const QImage base = barcode->toImage(natural);
    if (base.size() != natural.toSize()) {
        return QStringLiteral("no image at the natural size");
    }
    if (barcode->toImage(minimum).isNull()) {
        return QStringLiteral("no image at the minimum size");
    }
    // A linear code is plain bars, one line high, or decorated with text, guard bars that reach
    // down or bearer bars, and then as high as they need.
    const bool decorated = linear && height > 1;

    for (const QSizeF &size : request.sizes) {
        const QImage image = barcode->toImage(size);
        // A NaN extent makes this false, so such a size must give a null image, just as one that
        // is too small must.
        const bool fits = width <= size.width() && height <= size.height();
        if (!fits) {
            if (!image.isNull()) {
                return QStringLiteral("an image for %1, smaller than the natural %2")
                    .arg(sizeText(size), sizeText(natural));
            }
            continue;
        }
        qint64 scaleX = expectedFactor(size.width(), width);
        qint64 scaleY = expectedFactor(size.height(), height);
        if (!linear) {
            // Modules of a matrix code stay square, so the tighter axis decides. A 21 by 21 symbol
            // in 100.5 by 50 has factors 4 and 2, uses 2 for both and comes out as 42 by 42. A
            // linear code keeps its two factors apart.
            scaleX = scaleY = std::min(scaleX, scaleY);
        }
        // A decorated row fills the whole pixels of the height asked for: its bars grow, and its
        // text and bearer bars grow with the modules' width as far as that height leaves room.
        const qint64 imageHeight = decorated
            ? qint64(std::min<qreal>(std::floor(size.height()), INT_MAX))
            : height * scaleY;
        // Both sides are capped at INT_MAX, so their product fits in qint64 where int would
        // overflow.
        const qint64 pixels = width * scaleX * imageHeight;
        // At four bytes a pixel, INT_MAX / 4 = 536870911 pixels is the most whose byte count fits
        // an int. Above that a null image is accepted, but an image that does come back is still
        // checked.
        if (image.isNull()) {
            // Only an image too large for Qt 5 to address may be refused.
            if (pixels <= INT_MAX / 4) {
                return QStringLiteral("no image for %1 (natural %2)")
                    .arg(sizeText(size), sizeText(natural));
            }
            continue;
        }
        if (image.width() != width * scaleX || image.height() != imageHeight) {
            return QStringLiteral("an image of %1 x %2 for %3 (natural %4)")
                .arg(image.width())
                .arg(image.height())
                .arg(sizeText(size), sizeText(natural));
        }
        if (image.format() != base.format()) {
            return QStringLiteral("a scaled image in another format");
        }
        // Every module a block of whole pixels: probe a grid of points across the image; of a
        // decorated row, whose text is drawn anew at each size, across its first line.
        for (int i = 0; i <= 16; ++i) {
            for (int j = 0; j <= (decorated ? 0 : 16); ++j) {
                // The 17 steps include the first and the last pixel. The product is taken in
                // qint64 because 16 times a large width exceeds int. With a width of 42 and a
                // factor of 2, step 8 gives x = 41 * 8 / 16 = 20, which must match module 10 of
                // the reference.
                const int x = int(qint64(image.width() - 1) * i / 16);
                const int y = int(qint64(image.height() - 1) * j / 16);
                if (image.pixel(x, y) != base.pixel(int(x / scaleX), int(y / scaleY))) {
                    return QStringLiteral("pixel %1,%2 of the image for %3 is not its module")
                        .arg(x)
                        .arg(y)
                        .arg(sizeText(size));
                }
            }
        }
    }

    for (const qreal moduleSize : {0.0, -1.0, std::numeric_limits<qreal>::quiet_NaN(),
                                   std::numeric_limits<qreal>::infinity()}) {
        // The target is huge so that lack of room cannot be the reason for refusing; the module
        // size alone has to be.
        if (paintInto(*barcode, QRectF(0, 0, 1e9, 1e9), moduleSize)) {
            return QStringLiteral("painted with a module size of %1").arg(moduleSize);
        }
    }
    for (const QSizeF &size : request.sizes) {
        const bool painted = paintInto(*barcode, QRectF(QPointF(0, 0), size), request.moduleSize);
        const qreal paintedWidth = width * request.moduleSize;
        // A linear code takes the full height of its target, while a matrix code's height follows
        // from the module size.
        const qreal paintedHeight = linear ? size.height() : height * request.moduleSize;
        // The factor 1 + 1e-9 allows for rounding in products such as 21 * 0.37. Only painting
        // that does not fit is an error here; a refusal to paint something that fits passes.
        const bool fits = request.moduleSize > 0 && std::isfinite(size.width())
            && std::isfinite(size.height()) && paintedWidth <= size.width() * (1 + 1e-9)
            && paintedHeight <= size.height() * (1 + 1e-9) && paintedHeight > 0;
        if (painted && !fits) {
            return QStringLiteral("painted into %1 at a module size of %2, which does not fit")
                .arg(sizeText(size))
                .arg(request.moduleSize);
        }
    }
    // At a whole module size in opaque colours the painter sets the pixels toImage() sets.
    const bool opaque = request.foreground.isValid() && request.foreground.alpha() == 255
        && request.background.isValid() && request.background.alpha() == 255;
    const qreal module = request.moduleSize;
    // Fractional sizes such as 0.37 are left out because module edges would fall between pixels.
    // The limit of 1024 bounds the memory and time of the comparison.
    if (opaque && module >= 1 && module == std::floor(module) && width * module <= 1024
        && height * module <= 1024) {
        const QImage scaled = barcode->toImage(QSizeF(width * module, height * module));
        // Same size and format as the image, so that the comparison below is about pixels alone.
        QImage canvas(scaled.size(), scaled.format());
        canvas.fill(Qt::transparent);
        {
            // The inner block destroys the painter, which ends painting before the canvas is read.
            QPainter painter(&canvas);
            if (!barcode->paint(&painter, QRectF(QPointF(0, 0), QSizeF(scaled.size())), module)) {
                return QStringLiteral("not painted at its own size");
            }
        }
        if (canvas != scaled) {
            return QStringLiteral("painted pixels differ from toImage() at a module size of %1")
                .arg(module);
        }
    }

    // A new object has seen none of the queries above, so a difference means that the image
    // depends on more than the request.
    const std::unique_ptr<Zolvar::AbstractBarcode> again = makeBarcode(request);
    if (again->toImage(natural) != base) {
        return QStringLiteral("the same request drew another image");
    }
    return QString();
}

// The reading order is type, flags, colours if flagged, options if the type byte asks for them,
// sizes, then data. Inserting or moving a read changes what existing inputs mean. Empty input
// still gives a whole request: type 0, ratio 1, module size 1, one size of NaN by NaN and empty
// bytes as data.
BarcodeRequest requestFromBytes(const QByteArray &input)
{
    int at = 0;
    // Past the end it returns 0 and leaves the position alone, so short inputs are valid and the
    // data that remains is simply empty.
    const auto next = [&input, &at]() -> uchar {
        return at < input.size() ? uchar(input.at(at++)) : 0;
    };
    const auto nextRgba = [&next]() {
        // Declarators in one declaration are evaluated left to right, so the four bytes are read
        // in this order.
        const uchar r = next(), g = next(), b = next(), a = next();
        // One alpha value stands for the invalid colour, which a caller can also pass.
        return a == 1 ? QColor() : QColor(r, g, b, a);
    };

    constexpr qreal inf = std::numeric_limits<qreal>::infinity();
    static const qreal special_sizes[] = {
        std::numeric_limits<qreal>::quiet_NaN(),
        inf,
        -inf,
        -1,
        0,
        0.5,
        1,
        9.99,
        10,
        50,
        100.5,
        1e9,
        1e12,
        std::numeric_limits<qreal>::max(),
        std::numeric_limits<qreal>::lowest(),
        std::numeric_limits<qreal>::denorm_min(),
    };
    constexpr int specials = int(sizeof(special_sizes) / sizeof(special_sizes[0]));
    const auto nextExtent = [&next]() {
        // With 16 special values, byte 16 gives 0, byte 17 gives 4.1 and byte 255 gives 239 * 4.1
        // = 979.9.
        const uchar choice = next();
        // Beyond the special values, ordinary extents up to about 1000 pixels.
        return choice < specials ? special_sizes[choice] : (choice - specials) * 4.1;
    };
    // Three bits of the flags index this table, so it must keep eight entries.
    static const qreal ratios[] = {1,   2, 1.5, 0, -1, std::numeric_limits<qreal>::quiet_NaN(),
                                   inf, 3};

    BarcodeRequest request;
    const uchar type = next();
    // Byte 0xFF becomes a value far outside the enumeration. Others wrap at 16, so 0x83 is type 3
    // with its high bit still asking for options.
    request.type = type == 0xFF ? 0xFFFFFFFFu : type % 16u;
    // Bits 0 and 1 choose the form of the data, bit 2 custom colours, bits 3 to 5 the ratio and
    // bits 6 and 7 the module size. For example, 0x4D means UTF-8 text, custom colours, ratio 2
    // and module size 2.
    const uchar flags = next();
    request.devicePixelRatio = ratios[(flags >> 3) & 7];
    static const qreal module_sizes[] = {1, 2, 0.37, 3};
    request.moduleSize = module_sizes[flags >> 6];
    if (flags & 4) {
        request.foreground = nextRgba();
        request.background = nextRgba();
    }
    // A type with its high bit set (but for the value outside the enumeration) has options:
    // a mask of those set, then a byte for each that takes a value, from a table of readable
    // and unreadable ones.
    if (type & 0x80 && type != 0xFF) {
        const unsigned chosen = unsigned(next()) | unsigned(next()) << 8;
        const auto nextText = [&next](const std::initializer_list<const char *> &values) {
            // The remainder keeps any byte inside the list: with the 18 error correction texts,
            // byte 20 picks entry 2, "Q". Adding an entry changes which text a given byte selects.
            return QString::fromLatin1(values.begin()[next() % values.size()]);
        };
        Zolvar::BarcodeOptions &options = request.options;
        using O = Zolvar::BarcodeOptions;
        if (chosen & O::ErrorCorrection) {
            options.setErrorCorrection(
                nextText({"L", "M", "Q", "H", "h", "0", "4", "8", "9", "auto", "5", "23", "50",
                          "95", "96", " 4", "-1", "x"}));
        }
        if (chosen & O::SymbolSize) {
            options.setSymbolSize(
                nextText({"1",       "7",       "40",        "41",        "0",         "10x10",
                          "24x24",   "144x144", "8x18",      "16x48",     "12x36",     "24x25",
                          "compact", "full",    "compact-1", "compact-4", "compact-5", "full-1",
                          "full-32", "full-33", "24X24",     "x"}));
        }
        if (chosen & O::Columns) {
            // Covers -2 to 253, so negative and zero counts are tried as well.
            options.setColumns(int(next()) - 2);
        }
        if (chosen & O::Encodation) {
            options.setEncodation(nextText({"ascii", "best", "ASCII", "c40", "x"}));
        }
        // These switches read no byte of their own; the mask bit is the value passed.
        options.setRectangle(chosen & O::Rectangle);
        options.setEci(chosen & O::Eci);
        options.setCheckCharacter(chosen & O::CheckCharacter);
        options.setFullAscii(chosen & O::FullAscii);
        options.setGs1(chosen & O::Gs1);
        if (chosen & O::HumanReadableText) {
            options.setHumanReadableText(O::TextVisibility(next() % 3));
        }
    }
    const int sizeCount = 1 + (next() & 3);
    for (int i = 0; i < sizeCount; ++i) {
        // The width is read into a variable first because the evaluation order of two calls in one
        // argument list is unspecified, and the same bytes must give the same size everywhere.
        const qreal w = nextExtent();
        request.sizes.append(QSizeF(w, nextExtent()));
    }

    const QByteArray data = input.mid(at);
    // Only case 0 clears asText, which starts as true; the other cases fill in the text.
    switch (flags & 3) {
    case 0:
        request.asText = false;
        request.bytes = data;
        break;
    case 1:
        request.text = QString::fromUtf8(data);
        break;
    case 2: // raw UTF-16 code units, lone surrogates included
        // An odd last byte is dropped: 5 bytes give 2 code units, and the copy takes 4 bytes.
        request.text.resize(data.size() / 2);
        std::memcpy(request.text.data(), data.constData(), size_t(request.text.size()) * 2);
        break;
    default:
        // Each byte becomes one character from U+0000 to U+00FF, so no input is malformed here.
        request.text = QString::fromLatin1(data);
        break;
    }
    return request;
}

} // namespace TestUtil
