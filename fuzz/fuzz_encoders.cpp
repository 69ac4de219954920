// The library's own Aztec and Code 128 encoders on raw bytes. The first byte chooses the
// encoder; the rest is the data.
// - Aztec: the message bit stream must decode back to the exact bytes with the test's own
//   decoder; the symbol must then read back through ZXing where its 1.4 reader is sound (no GS
//   byte, final padding too short to form a shift code).
// - Code 128: the module stream must decode with the test's own symbol reader, and the symbol
//   read back through ZXing where its 1.4 reader is sound (rows up to about 32 000 pixels), as
//   the data without its bytes from 0x80 upward, which the encoder leaves out (leaving only
//   start, check symbol and stop when nothing else remains).
#include "aztecbarcode_p.h"
#include "aztecencoder_p.h"
#include "azteclayout_p.h"
#include "aztecmessage.h"
#include "bitstring.h"
#include "code128barcode_p.h"
#include "code128symbols.h"
#include "testutil.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Zolvar;

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &data, const QByteArray &got)
{
    std::fprintf(stderr, "%s\n  data: %s\n  read: %s\n", what,
                 TestUtil::printable(data).constData(), TestUtil::printable(got).constData());
    std::abort();
}

void checkAztec(const QByteArray &data)
{
    const BitVector message = AztecCode::aztecEncode(data);
    std::vector<bool> bits;
    bits.reserve(size_t(message.size()));
    for (const bool bit : message) {
        bits.push_back(bit);
    }
    if (data.isEmpty()) {
        return;
    }
    bool ok = false;
    const QByteArray decoded = TestUtil::decodeAztecMessage(bits, &ok);
    if (!ok || decoded != data) {
        fail("Aztec message does not decode to its data", data, decoded);
    }

    AztecBarcode barcode;
    barcode.setData(data);
    const QImage image = barcode.toImage(barcode.trueMinimumSize());
    if (image.isNull()) {
        // The largest symbol holds 19 968 bits, of which the encoder keeps about a quarter for
        // error correction: a message clearly below that must get a symbol.
        if (data.isEmpty() || message.size() > 15000) {
            return;
        }
        fail("Aztec symbol refused for a message that fits", data, QByteArray());
    }
    if (data.contains('\x1d')) {
        return;
    }
    // The encoder's own layout tells how many padding bits end the last code word.
    if (AztecCode::chooseLayout(message).paddingBits >= 4) {
        return;
    }
    const QImage scaled = image.scaled(image.size() * (image.width() > 100 ? 3 : 4));
    const TestUtil::Decoded read = TestUtil::decode(scaled, ZXing::BarcodeFormat::Aztec, 12);
    if (!read.valid || read.bytes != data) {
        fail("Aztec symbol does not read back", data, read.bytes);
    }
}

// The widest row, in pixels, that ZXing 1.4 is trusted to read.
constexpr int ZXingRowLimit = 30000;

void checkCode128(const QByteArray &data)
{
    QByteArray expected;
    for (const char c : data) {
        if (uchar(c) < 0x80) {
            expected += c;
        }
    }
    Code128Barcode barcode;
    barcode.setData(data);
    const QImage image = barcode.toImage(QSizeF(barcode.trueMinimumSize().width() * 2, 20));
    // Empty data draws nothing; any other data draws at least start, check symbol and stop.
    if (image.isNull() != data.isEmpty()) {
        fail(data.isEmpty() ? "a Code 128 symbol of no data" : "no Code 128 symbol", data,
             QByteArray());
    }
    if (data.isEmpty()) {
        return;
    }
    bool ok = false;
    const QByteArray decoded = TestUtil::Code128Symbols::decode(
        TestUtil::Code128Symbols::readSymbols(TestUtil::bitString(Code128Barcode::encode(data))),
        &ok);
    if (!ok || decoded != expected) {
        fail("Code 128 module stream does not decode to its data", data, decoded);
    }
    if (expected.isEmpty()) {
        return; // start, check symbol and stop only, which ZXing does not report
    }
    // ZXing 1.4 reads rows of up to about 32 000 pixels; the module stream above covers the rest.
    const int natural = int(barcode.trueMinimumSize().width());
    if (natural > ZXingRowLimit) {
        return;
    }
    const QImage readable =
        natural * 2 <= ZXingRowLimit ? image : barcode.toImage(QSizeF(natural, 20));
    const TestUtil::Decoded read = TestUtil::decode(readable, ZXing::BarcodeFormat::Code128, 40);
    if (!read.valid || read.bytes != expected) {
        fail("Code 128 symbol does not read back", data, read.bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    if (data[0] & 1) {
        checkCode128(bytes);
    } else {
        checkAztec(bytes);
    }
    return 0;
}
