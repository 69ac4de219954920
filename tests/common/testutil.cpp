#include "testutil.h"

#include <QDir>
#include <QPainter>

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

namespace TestUtil {

Decoded decode(const QImage &image, ZXing::BarcodeFormat format, int margin)
{
    Decoded decoded;
    if (image.isNull()) {
        decoded.error = QStringLiteral("null image");
        return decoded;
    }
    QImage canvas(image.width() + 2 * margin, image.height() + 2 * margin,
                  QImage::Format_Grayscale8);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage(margin, margin, image);
    }
    const ZXing::ImageView view(canvas.constBits(), canvas.width(), canvas.height(),
                                ZXing::ImageFormat::Lum, canvas.bytesPerLine());
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    decoded.valid = result.isValid();
    decoded.format = result.format();
    const ZXing::ByteArray &bytes = result.bytes();
    decoded.bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    decoded.text = QString::fromStdString(result.text());
    decoded.error = QString::fromStdString(result.error().msg());
    return decoded;
}

QString moduleRow(const QImage &image, QRgb foreground, QRgb background)
{
    QString row;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, 0);
        row += pixel == foreground ? QLatin1Char('1')
                                   : (pixel == background ? QLatin1Char('0') : QLatin1Char('?'));
    }
    return row;
}

QString blackOnWhiteRow(const QImage &image)
{
    return moduleRow(image, QColor(Qt::black).rgba(), QColor(Qt::white).rgba());
}

PixelCounts countPixels(const QImage &image, QRgb dark, QRgb light)
{
    PixelCounts counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == dark) {
                ++counts.dark;
            } else if (pixel == light) {
                ++counts.light;
            } else if (counts.other++ == 0) {
                counts.firstOther =
                    QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(pixel, 8, 16, QLatin1Char('0'));
            }
        }
    }
    return counts;
}

QImage recoloured(const QImage &reference, QRgb foreground, QRgb background)
{
    QImage image(reference.size(), QImage::Format_ARGB32);
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            image.setPixel(x, y, reference.pixel(x, y) == 0xFF000000 ? foreground : background);
        }
    }
    return image;
}

QString picturePath(const QString &name)
{
    const QString dir = QStringLiteral(ZOLVAR_TEST_PICTURES_DIR);
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

QByteArray printable(const QByteArray &bytes)
{
    QByteArray out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && u != '\\') {
            out += c;
        } else {
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        }
    }
    return out;
}

} // namespace TestUtil
