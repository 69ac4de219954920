// Every barcode type from arbitrary bytes: the type, text (UTF-8, UTF-16 with lone surrogates,
// Latin-1) or bytes, colours, requested sizes and device pixel ratio all come from the input
// (see TestUtil::requestFromBytes); every size query and toImage() must keep their rules.
#include "barcodeinvariants.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const TestUtil::BarcodeRequest request = TestUtil::requestFromBytes(input);
    const QString violation = TestUtil::barcodeInvariantViolation(request);
    if (!violation.isEmpty()) {
        std::fprintf(stderr, "barcode rule broken: %s\n", qPrintable(violation));
        std::abort();
    }
    return 0;
}
