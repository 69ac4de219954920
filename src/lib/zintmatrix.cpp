/*
 * Describes codes made of square modules to the library as data alone; no encoding happens here.
 * Each symbology takes three pieces: a ZintSymbology with libzint's identifier, shape and input
 * kind, a list of alternative names closed by nullptr, and a ZOLVAR_ZINT_DESCRIPTOR call that ties
 * the names to a barcode type and its texts. A new code needs all three.
 */
#include "zintengine_p.h"

#include <zint.h>

// Matrix codes that libzint writes: square modules, one row of the symbol for each of libzint's
// rows.
namespace {

using namespace Zolvar;

// The 35 is the digit figure of the description below. Letters take more room, 11 bits a pair
// against 10 for three digits, so 22 letters stay under 35 and still fit no symbol.
constexpr ZintSymbology microQrZint {
    BARCODE_MICROQR, ZintShape::Matrix, ZintInput::Plain, 2, 35, -1, 0, 0};
constexpr const char *microQrAliases[] = {"micro-qr", "mqr", "barcode_microqr", nullptr};

constexpr ZintSymbology rmqrZint {
    BARCODE_RMQR, ZintShape::Matrix, ZintInput::Plain, 2, 361, -1, 0, 0};
constexpr const char *rmqrAliases[] = {"rectangular-micro-qr", "barcode_rmqr", nullptr};

constexpr ZintSymbology hanXinZint {
    BARCODE_HANXIN, ZintShape::Matrix, ZintInput::Plain, 3, 7827, -1, 0, 0};
constexpr const char *hanXinAliases[] = {"han-xin", "barcode_hanxin", nullptr};

constexpr ZintSymbology gridMatrixZint {
    BARCODE_GRIDMATRIX, ZintShape::Matrix, ZintInput::Plain, 6, 2751, -1, 0, 0};
constexpr const char *gridMatrixAliases[] = {"grid-matrix", "barcode_gridmatrix", nullptr};

constexpr ZintSymbology codeOneZint {
    BARCODE_CODEONE, ZintShape::Matrix, ZintInput::Plain, 1, 3550, -1, 0, 0};
constexpr const char *codeOneAliases[] = {"code-one", "code1", "barcode_codeone", nullptr};

} // namespace

// The call names microQrAliases but not microQrZint. Only the stem microQr points to that
// constant, so rename the two together.
ZOLVAR_ZINT_DESCRIPTOR(microQr, TwoDimensions, MicroQR, "MicroQR", "Micro QR Code", "microqr",
                       microQrAliases,
                       "Micro QR Code: up to 35 digits or 21 letters (versions M1 to M4)",
                       "it takes digits, letters, bytes and Kanji")
ZOLVAR_ZINT_DESCRIPTOR(rmqr, TwoDimensions, RMQR, "RMQR", "rMQR", "rmqr", rmqrAliases,
                       "rMQR: rectangular Micro QR Code, up to 361 digits",
                       "it takes digits, letters, bytes and Kanji")
ZOLVAR_ZINT_DESCRIPTOR(hanXin, TwoDimensions, HanXin, "HanXin", "Han Xin Code", "hanxin",
                       hanXinAliases, "Han Xin Code: text of GB 18030, or bytes",
                       "it takes text and bytes")
ZOLVAR_ZINT_DESCRIPTOR(gridMatrix, TwoDimensions, GridMatrix, "GridMatrix", "Grid Matrix",
                       "gridmatrix", gridMatrixAliases, "Grid Matrix: text of GB 2312, or bytes",
                       "it takes text and bytes")
ZOLVAR_ZINT_DESCRIPTOR(codeOne, TwoDimensions, CodeOne, "CodeOne", "Code One", "codeone",
                       codeOneAliases, "Code One: text and bytes", "it takes text and bytes")
