#include "zbarreader_p.h"

// Before ZXing's headers: ZXing's error macros would rewrite the names of zbar's C++ exceptions.
#include <zbar.h>

#include "bytecontent_p.h"
#include "scanresult_p.h"
#include "zxingreader_p.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <algorithm>
#include <climits>
#include <vector>

// zbar's header puts its C interface in a namespace of its own when it is read as C++.
using namespace zbar;

namespace Zolvar {

namespace {

struct zbar_symbology
{
    zbar_symbol_type_t type;
    Format::BarcodeFormat format;
};

// The symbologies read here, zbar's type and the flag of each.
const zbar_symbology zbar_symbologies[] = {
    {ZBAR_EAN8, Format::EAN8},       {ZBAR_UPCE, Format::UPCE},     {ZBAR_UPCA, Format::UPCA},
    {ZBAR_EAN13, Format::EAN13},     {ZBAR_CODE39, Format::Code39}, {ZBAR_CODE93, Format::Code93},
    {ZBAR_CODE128, Format::Code128}, {ZBAR_QRCODE, Format::QRCode},
};

Format::BarcodeFormat formatOf(zbar_symbol_type_t type)
{
    for (const zbar_symbology &symbology : zbar_symbologies) {
        if (symbology.type == type) {
            return symbology.format;
        }
    }
    return Format::NoFormat;
}

// zbar hands over QR Codes' bytes unconverted: its own conversion guesses too, and cannot be
// undone. They are read as ZXing reads its own; GS1 codes keep their bytes.
QVariant contentOf(const zbar_symbol_t *symbol)
{
    const QByteArray bytes(zbar_symbol_get_data(symbol), int(zbar_symbol_get_data_length(symbol)));
    return ByteContent::fromBytes(bytes, zbar_symbol_get_modifiers(symbol) & (1u << ZBAR_MOD_GS1));
}

QRect polygonBounds(const zbar_symbol_t *symbol)
{
    const unsigned points = zbar_symbol_get_loc_size(symbol);
    if (points == 0) {
        return QRect();
    }
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (unsigned i = 0; i < points; ++i) {
        const int x = zbar_symbol_get_loc_x(symbol, i);
        const int y = zbar_symbol_get_loc_y(symbol, i);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Whether zbar's reading of @p symbol is to be believed. zbar reports an EAN/UPC code read on a
// single scan line, where a blurred or low-resolution picture gives it wrong digits that still
// pass the one check digit; its quality counts the reads that agreed, a line read both ways
// counting twice. Such a code counts when more than one line agrees. A UPC-E is 6 digits between
// guards that the left half of a UPC-A or EAN-13 also shows (its centre guard reads as UPC-E's
// end guard): it needs three lines. Code 39, Code 93 and Code 128 are read at any quality, as
// zbar reads them in photos that ZXing misses (the two later with check characters of their own);
// QR Codes carry their own error correction.
bool trusted(const zbar_symbol_t *symbol)
{
    int lines = 0;
    switch (zbar_symbol_get_type(symbol)) {
    case ZBAR_EAN8:
    case ZBAR_EAN13:
    case ZBAR_UPCA:
        lines = 2;
        break;
    case ZBAR_UPCE:
        lines = 3;
        break;
    default:
        return true;
    }
    return zbar_symbol_get_quality(symbol) > 2 * (lines - 1);
}

void configure(zbar_image_scanner_t *scanner, const ZbarReader::Settings &settings)
{
    // Every symbology off first: zbar reads some by default that are not asked for (or not read
    // here at all, as Interleaved 2 of 5 and DataBar).
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    for (const zbar_symbology &symbology : zbar_symbologies) {
        zbar_image_scanner_set_config(scanner, symbology.type, ZBAR_CFG_ENABLE,
                                      settings.formats.testFlag(symbology.format) ? 1 : 0);
    }
    // The bytes as they are in the code, so that binary content is not lost to a guessed
    // conversion.
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
}

} // namespace

ZbarReader::ZbarReader()
    : m_scanner(zbar_image_scanner_create())
{
    if (m_scanner) {
        zbar_image_scanner_set_config(m_scanner, ZBAR_NONE, ZBAR_CFG_POSITION, 1);
    }
}

ZbarReader::~ZbarReader()
{
    if (m_scanner) {
        zbar_image_scanner_destroy(m_scanner);
    }
}

Format::BarcodeFormats ZbarReader::readableFormats()
{
    Format::BarcodeFormats formats;
    for (const zbar_symbology &symbology : zbar_symbologies) {
        formats |= symbology.format;
    }
    return formats;
}

Format::BarcodeFormats ZbarReader::formatsToRead(Format::BarcodeFormats formats)
{
    return formats ? formats & readableFormats() : readableFormats();
}

ZbarReader::Settings ZbarReader::settingsFor(Format::BarcodeFormats formats,
                                             ImageScanOptions options, int maxResults)
{
    Settings settings {formatsToRead(formats), maxResults};
    if (options & ImageScanOption::Code39Extended) {
        // zbar 0.23 reads Code 39 in its plain mode only: its full-ASCII setting has no effect.
        settings.formats &= ~Format::BarcodeFormats(Format::Code39);
    }
    if (options & ImageScanOption::EanAddOnRequire) {
        // zbar reports an add-on apart from its code, never with it.
        settings.formats &=
            ~Format::BarcodeFormats(Format::EAN8 | Format::EAN13 | Format::UPCA | Format::UPCE);
    }
    return settings;
}

QVector<ScanResult> ZbarReader::read(const ZXing::ImageView &view, const Settings &settings,
                                     int frameHeight, bool verticallyFlipped)
{
    QVector<ScanResult> results;
    const Format::BarcodeFormats formats = settings.formats & readableFormats();
    if (!m_scanner || !formats || settings.maxResults < 1 || view.width() <= 0
        || view.height() <= 0) {
        return results;
    }
    configure(m_scanner, {formats, settings.maxResults});

    // zbar reads packed grey rows only: a packed luminance view is read in place.
    const unsigned width = unsigned(view.width());
    const unsigned height = unsigned(view.height());
    std::vector<uint8_t> packed;
    const uint8_t *pixels = view.data(0, 0);
    if (view.format() != ZXing::ImageFormat::Lum || view.pixStride() != 1
        || view.rowStride() != view.width()) {
        packed = ZXingReader::packedLuminance(view);
        pixels = packed.data();
    }

    zbar_image_t *image = zbar_image_create();
    if (!image) {
        return results;
    }
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, width, height);
    zbar_image_set_data(image, pixels, (unsigned long)width * height, nullptr);
    if (zbar_scan_image(m_scanner, image) > 0) {
        const zbar_symbol_set_t *symbols = zbar_image_get_symbols(image);
        for (const zbar_symbol_t *symbol = zbar_symbol_set_first_symbol(symbols);
             symbol && results.size() < settings.maxResults; symbol = zbar_symbol_next(symbol)) {
            const Format::BarcodeFormat format = formatOf(zbar_symbol_get_type(symbol));
            if (format == Format::NoFormat || !formats.testFlag(format) || !trusted(symbol)) {
                continue;
            }
            ScanResult result;
            ScanResultPrivate *d = ScanResultPrivate::get(result);
            d->content = contentOf(symbol);
            d->boundingRect =
                ZXingReader::inFrame(polygonBounds(symbol), frameHeight, verticallyFlipped);
            d->format = format;
            d->reader = QStringLiteral("zbar");
            results.append(result);
        }
    }
    zbar_image_destroy(image);
    return results;
}

} // namespace Zolvar
