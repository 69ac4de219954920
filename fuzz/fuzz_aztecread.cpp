// The scanner's own Aztec reading on arbitrary input. Byte 0 chooses what is fuzzed:
//   0  the message decoder, the rest as bits (each byte most significant bit first): wherever
//      the tests' independent decoder reads a whole message, the bytes agree; content that
//      ZXing gave longer than the message is cut to it
//   1  the Reed-Solomon check: byte 1 the field (of five), byte 2 the check-symbol count, the
//      rest 16-bit little-endian words (some beyond the field): a correction leaves a word that
//      checks clean, a refusal leaves the words as they were
//   2  the symbol reader: bytes 1 and 2 width and height, bytes 3 to 18 four corners as signed
//      16-bit little-endian x, y; the rest the grey pixels, exactly width × height of them (a
//      read past them is an ASan report)
#include "aztecmessage.h"

#include <azteccontent_p.h>
#include <aztecsymbol_p.h>
#include <reedsolomoncheck_p.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Zolvar;

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_aztecread: %s\n", what);
        std::abort();
    }
}

int int16At(const std::uint8_t *data)
{
    return std::int16_t(std::uint16_t(data[0] | data[1] << 8));
}

void decodeMessage(const std::uint8_t *data, size_t size)
{
    std::vector<bool> bits;
    for (size_t i = 0; i < size; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            bits.push_back((data[i] >> bit) & 1);
        }
    }
    const AztecContent::Decoded decoded = AztecContent::decode(bits);
    bool ok = false;
    const QByteArray independent = TestUtil::decodeAztecMessage(bits, &ok);
    if (ok) {
        check(decoded.valid && decoded.bytes == independent, "the decoders disagree");
    }
    check(AztecContent::leastBits(decoded.bytes) <= qint64(bits.size()),
          "a message holds more than its bits");

    AztecSymbol::Reading reading;
    reading.message = bits;
    const QByteArray longer = decoded.bytes + QByteArray(31, '\x55');
    const AztecSymbol::Verdict verdict = AztecSymbol::verdict(reading, longer, true);
    if (decoded.valid && !decoded.flagged) {
        check(verdict.kind == AztecSymbol::Verdict::Replace && verdict.bytes == decoded.bytes,
              "content longer than the message is not cut to it");
    }
}

void correctWords(const std::uint8_t *data, size_t size)
{
    if (size < 2) {
        return;
    }
    static const ReedSolomonCheck::Field fields[] = {
        ReedSolomonCheck::GF16, ReedSolomonCheck::GF64, ReedSolomonCheck::GF256,
        ReedSolomonCheck::GF1024, ReedSolomonCheck::GF4096};
    const ReedSolomonCheck::Field field = fields[data[0] % 5];
    const int checkCount = data[1];
    std::vector<int> words;
    for (size_t at = 2; at + 1 < size; at += 2) {
        words.push_back((data[at] | data[at + 1] << 8) & 0x1fff);
    }
    const std::vector<int> before = words;
    const int corrected = ReedSolomonCheck::correct(words, checkCount, field);
    if (corrected < 0) {
        check(words == before, "a refused correction changed the words");
    } else {
        check(2 * corrected <= checkCount, "more corrections than the check symbols allow");
        check(ReedSolomonCheck::correct(words, checkCount, field) == 0,
              "a corrected word does not check clean");
    }
}

void readSymbol(const std::uint8_t *data, size_t size)
{
    if (size < 19) {
        return;
    }
    const int width = data[0], height = data[1];
    if (width == 0 || height == 0 || size - 18 != size_t(width) * size_t(height)) {
        return;
    }
    std::array<QPointF, 4> corners;
    for (int i = 0; i < 4; ++i) {
        corners[size_t(i)] = QPointF(int16At(data + 2 + 4 * i), int16At(data + 4 + 4 * i));
    }
    const ZXing::ImageView view(data + 18, width, height, ZXing::ImageFormat::Lum);
    const AztecSymbol::Reading reading = AztecSymbol::read(view, corners);
    if (reading.message) {
        check(bool(reading.mode), "data words without a mode message");
        check(qint64(reading.message->size())
                  <= qint64(reading.mode->dataCodeWords) * reading.mode->codeWordSize,
              "more message bits than data code words");
        AztecContent::decode(*reading.message);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    switch (data[0] % 3) {
    case 0:
        decodeMessage(data + 1, size - 1);
        break;
    case 1:
        correctWords(data + 1, size - 1);
        break;
    default:
        readSymbol(data + 1, size - 1);
        break;
    }
    return 0;
}
