// Small pictures for ZXing's Micro QR reader, through the scanner's read paths (decodeHints(),
// read(), readEitherWay(), readAll()) as the image scan and the video worker call them. The input:
//   byte 0        width: pixels (a grey picture) or modules (a grid), 1 to 256
//   byte 1        bit 0: QR Code too; bit 1: FirstOnly; bit 2: the picture is a grid of modules,
//                 one bit each, drawn dark or light; bit 3: rMQR too (read by ZXing 2.3 only);
//                 bits 4 to 6: the grid's pixels per module - 1
//   byte 2        bit 0: read as pure (the grid alone: ZXing's detector for a symbol without
//                 ground); bit 1: no tryHarder; bit 2: no tryRotate; bits 3 and 4: binarizer
//   the rest      the pixels (bytes) or the modules (bits, rows of whole bytes): full rows only.
// With ZOLVAR_FUZZ_ZXING_DIRECT set in the environment, the same pictures and settings go to
// ZXing::ReadBarcodes itself, with ZXing's own Micro QR flag: that is how ZXing 1.4's asserting
// inputs were found (the scanner's paths must never reach them); set to "pure", every read is in
// ZXing's pure mode, the only one the scanner lets ZXing 1.4 read Micro QR in.
#include <format_p.h>
#include <zxingreader_p.h>

#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

using namespace Zolvar;

namespace {

bool direct = false;
bool directPure = false;

// The picture of @p data's rest: grey bytes as they are, or the modules drawn at their scale
// with two light modules of ground around them.
std::vector<uint8_t> picture(const std::uint8_t *data, std::size_t size, int *width, int *height)
{
    const int columns = data[0] + 1;
    const bool grid = data[1] & 4;
    const std::uint8_t *rest = data + 3;
    const std::size_t restSize = size - 3;
    std::vector<uint8_t> pixels;
    if (!grid) {
        *width = columns;
        *height = int(restSize / std::size_t(columns));
        pixels.assign(rest, rest + std::size_t(*width) * std::size_t(*height));
        return pixels;
    }
    const int scale = ((data[1] >> 4) & 7) + 1;
    const std::size_t rowBytes = (std::size_t(columns) + 7) / 8;
    const int rows = int(restSize / rowBytes);
    const int border = 2 * scale;
    *width = columns * scale + 2 * border;
    *height = rows * scale + 2 * border;
    if (rows == 0) {
        *height = 0;
        return pixels;
    }
    pixels.assign(std::size_t(*width) * std::size_t(*height), 255);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!(rest[std::size_t(row) * rowBytes + std::size_t(column / 8)] >> (column % 8)
                  & 1)) {
                continue;
            }
            for (int y = 0; y < scale; ++y) {
                for (int x = 0; x < scale; ++x) {
                    pixels[std::size_t(border + row * scale + y) * std::size_t(*width)
                           + std::size_t(border + column * scale + x)] = 0;
                }
            }
        }
    }
    return pixels;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *mode = std::getenv("ZOLVAR_FUZZ_ZXING_DIRECT");
    direct = mode != nullptr;
    directPure = direct && std::strcmp(mode, "pure") == 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = picture(data, size, &width, &height);
    if (width <= 0 || height <= 0) {
        return 0;
    }
    const ZXing::ImageView view(pixels.data(), width, height, ZXing::ImageFormat::Lum);
    Format::BarcodeFormats formats = Format::MicroQRCode;
    if (data[1] & 1) {
        formats |= Format::QRCode;
    }
    if (data[1] & 8) {
        formats |= Format::RMQRCode;
    }
    ImageScanOptions options;
    if (data[1] & 2) {
        options |= ImageScanOption::FirstOnly;
    }
    ZXingCompat::ReaderOptions hints = ZXingReader::decodeHints(formats, options);
    hints.setIsPure(data[2] & 1);
    hints.setTryHarder(!(data[2] & 2));
    hints.setTryRotate(!(data[2] & 4));
    hints.setBinarizer(ZXing::Binarizer((data[2] >> 3) & 3));
    if (direct) {
        // ZXing's own flags, rMQR's where it has one.
        hints.setFormats(
            ZXing::BarcodeFormat::MicroQRCode
            | (data[1] & 1 ? ZXing::BarcodeFormat::QRCode : ZXing::BarcodeFormat::None));
#if ZXING_VERSION_MAJOR >= 2
        if (data[1] & 8) {
            hints.setFormats(hints.formats() | ZXing::BarcodeFormat::RMQRCode);
        }
#endif
        if (directPure) {
            hints.setIsPure(true);
        }
        try {
            (void)ZXing::ReadBarcodes(view, hints);
        } catch (const std::exception &) { }
        return 0;
    }
    // Every way the scanner reads a picture; none may end the process.
    (void)ZXingReader::read(view, hints);
    (void)ZXingReader::readEitherWay(view, hints);
    (void)ZXingReader::readAll(view, hints);
    return 0;
}
