#include "barcodeutil_p.h"

#include "abstractbarcode.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <algorithm>
#include <climits>
#include <new>

using namespace Zolvar;

namespace {

// QImage keeps the bit count of a line in an int: 32-bit pixels allow at most this width.
constexpr std::int64_t MaxImageWidth = INT_MAX / 32;

} // namespace

ModuleRow::ModuleRow(std::int64_t size)
{
    if (size <= 0) {
        return;
    }
    m_size = int(std::min<std::int64_t>(size, INT_MAX));
    if (!fitsImage(size)) {
        return; // null: the row could never become an image
    }
    m_modules.reset(new (std::nothrow) std::uint8_t[size_t(size)]());
}

bool ModuleRow::fitsImage(std::int64_t size)
{
    return size + 2 * BarCodeUtil::QuietZone <= MaxImageWidth;
}

QList<bool> BarCodeUtil::barSequence(const char *str)
{
    QList<bool> bars;
    bars.reserve(9);
    for (int i = 0; i < 9; ++i) {
        bars.append(str[i] == '1');
    }
    return bars;
}

QString BarCodeUtil::linearText(const AbstractBarcode &barcode)
{
    const QString text = barcode.data();
    if (!text.isEmpty()) {
        return text;
    }
    const QByteArray bytes = barcode.byteArrayData();
    // The length is passed on so that a NUL byte stays a character.
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

void BarCodeUtil::paintModules(const std::uint8_t *__restrict modules, int count,
                               QRgb *__restrict pixels, QRgb bar, QRgb space)
{
    for (int i = 0; i < count; ++i) {
        pixels[i] = modules[i] != 0 ? bar : space;
    }
}

QImage BarCodeUtil::paintModuleRow(const ModuleRow &modules, QRgb bar, QRgb space)
{
    if (modules.isNull()) {
        return QImage();
    }
    QImage image(modules.size() + 2 * QuietZone, 1, QImage::Format_ARGB32);
    if (image.isNull()) {
        return QImage(); // out of memory
    }
    auto *row = reinterpret_cast<QRgb *>(image.bits());
    std::fill_n(row, QuietZone, space);
    paintModules(modules.constData(), modules.size(), row + QuietZone, bar, space);
    std::fill_n(row + QuietZone + modules.size(), QuietZone, space);
    return image;
}
