#include "format_p.h"

namespace Zolvar {
namespace Format {

namespace {

// Every flag of BarcodeFormat, lowest to highest; their union.
enum { AllFlags = 0xffff };

static_assert(int(QRCode) == int(ZXing::BarcodeFormat::QRCode), "flag values are ZXing's");
static_assert(int(UPCE) == int(ZXing::BarcodeFormat::UPCE), "flag values are ZXing's");
static_assert(int(Aztec) == int(ZXing::BarcodeFormat::Aztec), "flag values are ZXing's");

} // namespace

ZXing::BarcodeFormats toZXing(BarcodeFormats formats)
{
    return ZXing::BarcodeFormats(ZXing::BarcodeFormat(int(formats) & AllFlags));
}

BarcodeFormats everyFormat()
{
    return BarcodeFormats(BarcodeFormat(AllFlags));
}

BarcodeFormat toFormat(ZXing::BarcodeFormat format)
{
    const int value = int(format);
    // A single flag of the table: one bit, within the table's range.
    if (value <= 0 || value > AllFlags || (value & (value - 1)) != 0) {
        return NoFormat;
    }
    return BarcodeFormat(value);
}

} // namespace Format
} // namespace Zolvar
