// GS1 element strings from arbitrary bytes, read as Latin-1 after "(" so that most reach an AI:
// a string is valid exactly when it has no problem, a problem is one printable line, a valid
// string keeps its bracket form, and each of the four GS1 symbologies draws it and ZXing reads
// it back as GS1 content with the same data (while it is short enough for every one of them).
#include "encodability.h"
#include "gs1_p.h"
#include "testutil.h"
#include "zolvar.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

enum {
    // Longer strings may exceed what GS1-128 readers or the smaller symbols take.
    LongestReadBack = 120,
};

[[noreturn]] void fail(const char *what, const QString &text, const QString &detail)
{
    std::fprintf(stderr, "%s\n  text: %s\n  %s\n", what,
                 TestUtil::printable(text.toUtf8()).constData(), qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QLatin1Char('(') + QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    const Zolvar::Gs1::ElementString parsed = Zolvar::Gs1::parse(text);
    if (parsed.isValid() != parsed.problem.isEmpty()) {
        fail("valid with a problem, or invalid without one", text, parsed.problem);
    }
    for (const QChar c : parsed.problem) {
        if (!c.isPrint()) {
            fail("a problem with a character that is not printable", text, parsed.problem);
        }
    }
    if (!parsed.isValid()) {
        return 0;
    }
    if (parsed.bracketForm() != text) {
        fail("the bracket form changed", text, parsed.bracketForm());
    }
    if (text.size() > LongestReadBack) {
        return 0;
    }
    for (const Zolvar::BarcodeType type :
         {Zolvar::Code128, Zolvar::DataMatrix, Zolvar::QRCode, Zolvar::Aztec}) {
        std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(type));
        Zolvar::BarcodeOptions options;
        options.setGs1(true);
        barcode->setOptions(options);
        barcode->setData(text);
        const QSizeF natural = barcode->trueMinimumSize();
        const bool linear = type == Zolvar::Code128;
        const QImage image =
            barcode->toImage(QSizeF(natural.width() * 3, linear ? 60 : natural.height() * 3));
        if (image.isNull()) {
            fail("nothing drawn", text, Zolvar::barcodeTypeName(type));
        }
        const TestUtil::Decoded decoded = TestUtil::decode(image, TestUtil::zxingFormat(type), 20);
        if (!decoded.valid || !decoded.gs1 || decoded.bytes != parsed.data()) {
            fail("not read back as the same GS1 data", text,
                 Zolvar::barcodeTypeName(type) + QStringLiteral(": ")
                     + QString::fromLatin1(TestUtil::printable(decoded.bytes)));
        }
    }
    return 0;
}
