/*
 * Builds a table of barcode options once, each with its input and the text expected back, and
 * judges a front end's drawing against one entry. The drawing is decoded and compared with the
 * entry's text, error correction level, GS1 flag and ECI flag. The library then draws the same
 * data with the same options, and that image is measured for the visible effect of the option.
 * Problems from both halves are gathered into one string, so an empty result means a pass. The
 * table lives until the program ends, so references to its entries can be kept.
 */
#include "optionsamples.h"

#include "testutil.h"
#include "zxingcompat_p.h"

#include <functional>
#include <memory>

using namespace Zolvar;

namespace TestUtil {

namespace {

using Set = std::function<void(BarcodeOptions &)>;

// Starts from default options, so a sample differs from a plain symbol only in what its setter
// changes.
BarcodeOptions optionsOf(const Set &set)
{
    BarcodeOptions options;
    set(options);
    return options;
}

// The mod-43 check character, computed here from the character values of Code 39.
QString withCode39Check(const QString &data)
{
    // A character's position here is its value: 0 to 9 for the digits, 10 to 35 for the letters,
    // 36 to 42 for the signs. The order must not change.
    static const QString values = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    int sum = 0;
    for (const QChar c : data) {
        // Data must hold only characters from the list, as indexOf() gives -1 for others and would
        // falsify the sum.
        sum += int(values.indexOf(c));
    }
    // For "ZOLVAR-39" the values add up to 196, and 196 % 43 is 24, so the letter O is appended.
    return data + values.at(sum % 43);
}

// An element string as its characters alone: the brackets around the AIs and the separators
// that readers put for FNC1 are left out.
QString gs1Characters(QString text)
{
    // The parameter is taken by value because remove() edits in place.
    // "(01)09506000134352(17)201225(10)ABC123" becomes "01095060001343521720122510ABC123".
    return text.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('\x1d'));
}

// The first sample added doubles as the fallback of optionSample(), so its position matters.
std::vector<OptionSample> makeSamples()
{
    // The batch number, AI 10, varies in length and therefore stands last, where no separator has
    // to follow it.
    const QString gs1 = QStringLiteral("(01)09506000134352(17)201225(10)ABC123");
    // These 34 capitals take 34 code words in ASCII but about 25 in C40, enough of a gap to reach
    // a smaller symbol size. A much shorter text might end up in the same size both ways.
    const QString upper = QStringLiteral("ZOLVARWRITESDATAMATRIXINCFORTYMODE");
    std::vector<OptionSample> samples;
    samples.reserve(20);
    // The sample, with what ZXing reads back as its text; the rest is set on what comes back.
    const auto add = [&samples](const char *name, BarcodeType type, const char *typeName,
                                const char *arguments, const char *bindings, const Set &set,
                                const QString &data, const QString &text) -> OptionSample & {
        // What add() leaves alone keeps its default: no shape check, no expected level, and
        // neither GS1 nor ECI expected.
        OptionSample sample;
        sample.name = name;
        sample.type = type;
        sample.typeName = typeName;
        sample.arguments = arguments;
        sample.bindings = bindings;
        sample.options = optionsOf(set);
        sample.data = data;
        sample.text = text;
        samples.push_back(sample);
        // The reference points into the vector, so it must be used before the next add(), which
        // could move the elements.
        return samples.back();
    };
    using S = OptionSample;

    add(
        "qrcode ecc H", QRCode, "qrcode", "--ecc H", "errorCorrection: \"H\"",
        [](BarcodeOptions &o) { o.setErrorCorrection(QStringLiteral("H")); },
        QStringLiteral("HELLO WORLD"), QStringLiteral("HELLO WORLD"))
        .ecLevel = QStringLiteral("H");
    {
        S &s = add(
            "qrcode version 5", QRCode, "qrcode", "--symbol-size 5", "symbolSize: \"5\"",
            [](BarcodeOptions &o) { o.setSymbolSize(QStringLiteral("5")); },
            QStringLiteral("HELLO"), QStringLiteral("HELLO"));
        s.shape = S::Extent;
        // A QR code of version v has 17 + 4v modules a side, 37 for version 5. The finder patterns
        // touch the edges, so the dark modules span the full size.
        s.extent = QSize(17 + 4 * 5, 17 + 4 * 5);
    }
    // The Chinese characters do not fit Latin-1, the usual default of readers, so the text comes
    // back intact only if its encoding is declared.
    add(
        "qrcode eci", QRCode, "qrcode", "--eci", "eci: true",
        [](BarcodeOptions &o) { o.setEci(true); }, QStringLiteral("Grüße 中文"),
        QStringLiteral("Grüße 中文"))
        .eci = true;
    add(
        "qrcode gs1", QRCode, "qrcode", "--gs1", "gs1: true",
        [](BarcodeOptions &o) { o.setGs1(true); }, gs1, gs1Characters(gs1))
        .gs1 = true;
    add(
        "datamatrix rectangle", DataMatrix, "datamatrix", "--rectangle", "rectangle: true",
        [](BarcodeOptions &o) { o.setRectangle(true); }, QStringLiteral("Zolvar 2026"),
        QStringLiteral("Zolvar 2026"))
        .shape = S::Wide;
    {
        S &s = add(
            "datamatrix 32x32", DataMatrix, "datamatrix", "--symbol-size 32x32",
            "symbolSize: \"32x32\"",
            [](BarcodeOptions &o) { o.setSymbolSize(QStringLiteral("32x32")); },
            QStringLiteral("Zolvar"), QStringLiteral("Zolvar"));
        s.shape = S::Extent;
        // Six characters would fit a much smaller square, so a span of 32 shows that the size was
        // really asked for. The solid finder bars run the full length of two sides.
        s.extent = QSize(32, 32);
    }
    // Capitals pack three to two code words in C40, one to one in ASCII.
    add(
        "datamatrix best", DataMatrix, "datamatrix", "--encodation best", "encodation: \"best\"",
        [](BarcodeOptions &o) { o.setEncodation(QStringLiteral("best")); }, upper, upper)
        .shape = S::SmallerThanDefault;
    add(
        "datamatrix gs1", DataMatrix, "datamatrix", "--gs1", "gs1: true",
        [](BarcodeOptions &o) { o.setGs1(true); }, gs1, gs1Characters(gs1))
        .gs1 = true;
    {
        // A compact symbol of two layers: 11 modules of core and finder, two more a layer.
        S &s = add(
            "aztec compact-2", Aztec, "aztec", "--symbol-size compact-2",
            "symbolSize: \"compact-2\"",
            [](BarcodeOptions &o) { o.setSymbolSize(QStringLiteral("compact-2")); },
            QStringLiteral("AZTEC"), QStringLiteral("AZTEC"));
        s.shape = S::Extent;
        // Each layer adds two modules on both sides, four to the width, so two layers give 19. The
        // outer layer carries data, so the measured span relies on a dark module at each edge.
        s.extent = QSize(11 + 4 * 2, 11 + 4 * 2);
    }
    add(
        "aztec gs1", Aztec, "aztec", "--gs1", "gs1: true",
        [](BarcodeOptions &o) { o.setGs1(true); }, gs1, gs1Characters(gs1))
        .gs1 = true;
    {
        // Start pattern, the two row indicators, the data columns and the stop pattern, 17
        // modules each, and the stop pattern's final bar.
        S &s = add(
            "pdf417 columns 4", PDF417, "pdf417", "--columns 4", "columns: 4",
            [](BarcodeOptions &o) { o.setColumns(4); }, QStringLiteral("PDF417 columns"),
            QStringLiteral("PDF417 columns"));
        s.shape = S::Extent;
        // With four data columns this is 17 * 8 + 1 = 137 modules. The height is 0, unchecked,
        // because the number of rows is not set here.
        s.extent = QSize(17 * (4 + 4) + 1, 0);
    }
    add(
        "pdf417 ecc 5", PDF417, "pdf417", "--ecc 5", "errorCorrection: \"5\"",
        [](BarcodeOptions &o) { o.setErrorCorrection(QStringLiteral("5")); },
        QStringLiteral("PDF417 level"), QStringLiteral("PDF417 level"))
        .ecLevel = QStringLiteral("5");
    // Read without checking, the check character is part of the text.
    add(
        "code39 check", Code39, "code39", "--check", "checkCharacter: true",
        [](BarcodeOptions &o) { o.setCheckCharacter(true); }, QStringLiteral("ZOLVAR-39"),
        withCode39Check(QStringLiteral("ZOLVAR-39")));
    // Lower case and '!' are outside Code 39's own 43 characters and are written as pairs. The
    // code39Extended flag makes the reader join them again.
    add(
        "code39 full ascii", Code39, "code39", "--full-ascii", "fullAscii: true",
        [](BarcodeOptions &o) { o.setFullAscii(true); }, QStringLiteral("Zolvar 39!"),
        QStringLiteral("Zolvar 39!"))
        .code39Extended = true;
    add(
        "code128 gs1", Code128, "code128", "--gs1", "gs1: true",
        [](BarcodeOptions &o) { o.setGs1(true); }, gs1, gs1Characters(gs1))
        .gs1 = true;
    add(
        "code128 text", Code128, "code128", "--text", "humanReadableText: Barcode.ShowText",
        [](BarcodeOptions &o) { o.setHumanReadableText(BarcodeOptions::ShowText); },
        QStringLiteral("ZOLVAR 128"), QStringLiteral("ZOLVAR 128"))
        .shape = S::TextBand;
    // Seven digits go in and eight come back: the weighted sum of 9638507 is 86, so the check
    // digit is 4, which completes 90.
    add(
        "ean8 no text", EAN8, "ean8", "--no-text", "humanReadableText: Barcode.HideText",
        [](BarcodeOptions &o) { o.setHumanReadableText(BarcodeOptions::HideText); },
        QStringLiteral("9638507"), QStringLiteral("96385074"))
        .shape = S::NoTextBand;
    return samples;
}

// The rectangle of the dark pixels of a natural image, whose corner pixel is light.
QRect darkExtent(const QImage &image)
{
    // This needs a light margin around the symbol, otherwise light and dark would be swapped.
    const QRgb light = image.pixel(0, 0);
    // A null rectangle united with a pixel gives that pixel, so no special first step is needed.
    // An image of one colour returns the null rectangle, measuring 0 × 0.
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != light) {
                extent |= QRect(x, y, 1, 1);
            }
        }
    }
    return extent;
}

QSize naturalSize(BarcodeType type, const QString &data, const BarcodeOptions &options)
{
    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    barcode->setData(data);
    barcode->setOptions(options);
    return barcode->trueMinimumSize().toSize();
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

// Whether the library's symbol for the sample's options shows what the option is for.
QString shapeProblem(const OptionSample &sample)
{
    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(sample.type));
    barcode->setData(sample.data);
    barcode->setOptions(sample.options);
    const QImage natural = barcode->toImage(barcode->trueMinimumSize());
    // With no image there is nothing to measure, so the options' own check supplies the reason.
    if (natural.isNull()) {
        return QStringLiteral("the library draws nothing: %1")
            .arg(sample.options.check(sample.type));
    }
    switch (sample.shape) {
    case OptionSample::AnyShape:
        return QString();
    case OptionSample::Extent: {
        const QSize extent = darkExtent(natural).size();
        if ((sample.extent.width() > 0 && extent.width() != sample.extent.width())
            || (sample.extent.height() > 0 && extent.height() != sample.extent.height())) {
            return QStringLiteral("the dark modules span %1, not %2")
                .arg(sizeText(extent), sizeText(sample.extent));
        }
        return QString();
    }
    case OptionSample::Wide:
        return natural.width() > natural.height()
            ? QString()
            : QStringLiteral("the symbol measures %1, not wider than high")
                  .arg(sizeText(natural.size()));
    case OptionSample::SmallerThanDefault: {
        // The same data is measured again with default options, so the difference in area comes
        // from the option alone.
        const QSize plain = naturalSize(sample.type, sample.data, BarcodeOptions());
        return natural.width() * natural.height() < plain.width() * plain.height()
            ? QString()
            : QStringLiteral("the symbol measures %1, and %2 without the option")
                  .arg(sizeText(natural.size()), sizeText(plain));
    }
    case OptionSample::TextBand:
    case OptionSample::NoTextBand: {
        const bool band = sample.shape == OptionSample::TextBand;
        // Without text the natural image of a linear code is a single row, so any greater height
        // means a band of text.
        return (natural.height() > 1) == band
            ? QString()
            : QStringLiteral("the natural image is %1 pixels high, %2 a band of text")
                  .arg(natural.height())
                  .arg(band ? QStringLiteral("without") : QStringLiteral("with"));
    }
    }
    return QString();
}

} // namespace

const std::vector<OptionSample> &optionSamples()
{
    // The table is built on the first call, and later calls return the same objects.
    static const std::vector<OptionSample> samples = makeSamples();
    return samples;
}

const OptionSample &optionSample(const QByteArray &name)
{
    for (const OptionSample &sample : optionSamples()) {
        if (name == sample.name) {
            return sample;
        }
    }
    return optionSamples().front();
}

QString verifyOptionSample(const OptionSample &sample, const QImage &drawn)
{
    if (drawn.isNull()) {
        return QStringLiteral("nothing drawn");
    }
    const Decoded result = decode(drawn, zxingFormat(sample.type), 20,
                                  sample.code39Extended ? Code39Extended : NoHint);
    if (!result.valid) {
        return QStringLiteral("ZXing reads nothing: %1").arg(result.error);
    }
    const QString &text = result.text;
    QStringList problems;
    // Only GS1 samples are stripped, since brackets in other texts are real content. The message
    // keeps the text as read.
    if ((sample.gs1 ? gs1Characters(text) : text) != sample.text) {
        // Both strings go into one arg() call, so a "%2" inside the decoded text is not taken for
        // a placeholder.
        problems << QStringLiteral("ZXing reads '%1', not '%2'").arg(text, sample.text);
    }
    // ZXing 2 reports PDF417's level as the check words' share; its options test compares that.
    const bool levelAsShare = ZXING_VERSION_MAJOR >= 2 && sample.type == Zolvar::PDF417;
    if (!sample.ecLevel.isEmpty() && !levelAsShare && result.ecLevel != sample.ecLevel) {
        problems << QStringLiteral("ZXing reads error correction '%1', not '%2'")
                        .arg(result.ecLevel, sample.ecLevel);
    }
    // This is compared both ways: a plain sample read as GS1 fails too. An ECI, by contrast, is
    // only required where the sample asks for it.
    if (result.gs1 != sample.gs1) {
        problems << QStringLiteral("ZXing reads GS1 content: %1")
                        .arg(result.gs1 ? QLatin1String("yes") : QLatin1String("no"));
    }
    if (sample.eci && !result.hasEci) {
        problems << QStringLiteral("ZXing finds no ECI");
    }
    // The shape is measured on the library's own symbol rather than on the drawing, so it is
    // independent of the front end's scale.
    const QString shape = shapeProblem(sample);
    if (!shape.isEmpty()) {
        problems << shape;
    }
    return problems.join(QStringLiteral("; "));
}

} // namespace TestUtil
