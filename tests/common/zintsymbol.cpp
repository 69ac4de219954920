/*
 * Encodes data with zint and copies the bitmap, which belongs to the zint symbol, into a QImage
 * that outlives it.
 */
#include "zintsymbol.h"

#include <zint.h>

#include <cstring>
#include <memory>

namespace TestUtil {

QImage zintSymbol(int type, const QByteArray &data, int scale, const ZintOptions &options)
{
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                          ZBarcode_Delete);
    symbol->symbology = type;
    symbol->scale = float(scale);
    symbol->option_1 = options.option1;
    symbol->option_2 = options.option2;
    if (options.gs1) {
        symbol->input_mode = GS1_MODE;
    }
    // Codes below ZINT_ERROR are success or warnings, and a warning still leaves a symbol to use.
    if (ZBarcode_Encode_and_Buffer(
            symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), data.size(), 0)
        >= ZINT_ERROR) {
        return {};
    }
    // zint's bitmap: rows of packed RGB triples.
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB888);
    // Copied line by line because QImage pads to four bytes: 21 pixels are 63 bytes in zint's row,
    // 64 here.
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(image.scanLine(y), symbol->bitmap + size_t(y) * size_t(image.width()) * 3,
                    size_t(image.width()) * 3);
    }
    return image;
}

} // namespace TestUtil
