/*
 * Draws each symbology in one translucent bar colour and one translucent space colour, then
 * compares the distinct pixel values of the image with those its descriptor's colour rule
 * predicts. The rows come from symbologies(), the data from the sample tables, and stored() turns
 * one half of a rule into the expected pixel. A second test reads the README's table and holds it
 * against the same descriptors, so a changed rule has to change in the README as well.
 */
#include "symbologydescriptor_p.h"
#include "tables.h"
#include "zolvar.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace Zolvar;

// What each symbology makes of translucent colours, measured in its images: the descriptor's
// colour rule is what toImage() stores at every size, and the README's table says the same rule
// for every type.
class TestColours : public QObject
{
    Q_OBJECT

private slots:
    void storedAsTheRuleSays_data();
    void storedAsTheRuleSays();
    void readmeAgrees();
};

namespace {

// The two alphas differ from each other and from 0xff, and so do the channels within a colour, so
// a lost alpha or swapped channels show up as another pixel value.
const QColor bars(0x11, 0x22, 0x33, 0x80);
const QColor spaces(0xdd, 0xee, 0xff, 0x40);

// Takes the first sample listed for the type, or returns nullptr when neither table has one, which
// the test reports as a failure.
const char *sampleData(BarcodeType type)
{
    for (const TestUtil::SymbologySample &sample : TestUtil::symbologySamples()) {
        if (sample.type == type) {
            return sample.data;
        }
    }
    for (const TestUtil::LibzintSample &sample : TestUtil::libzintSamples()) {
        if (sample.type == type) {
            return sample.data;
        }
    }
    return nullptr;
}

// The colour of @p colour over @p below, into a pixel without alpha: what a painter draws.
QRgb blended(const QColor &colour, const QColor &below)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    // rgb() drops the alpha of the colour below, so painting starts from an opaque pixel:
    // 0xffddeeff for the spaces.
    pixel.fill(below.rgb());
    QPainter painter(&pixel);
    // The painter's default mode mixes by the alpha of the colour: red 0x11 at alpha 0x80 over
    // 0xdd comes to about 0x77.
    painter.fillRect(0, 0, 1, 1, colour);
    painter.end();
    return pixel.pixel(0, 0);
}

// The pixel value a colour should leave under one half of a rule. For the bars, Kept gives
// 0x80112233 and Opaque 0xff112233.
QRgb stored(const QColor &colour, ColourAlpha alpha)
{
    switch (alpha) {
    case ColourAlpha::Kept:
        return colour.rgba();
    case ColourAlpha::Opaque:
        return colour.rgb();
    case ColourAlpha::BlendedOverSpace:
        return blended(colour, spaces);
    }
    // Reached only with a value outside the cases above.
    return 0;
}

// pixel() gives ARGB whatever the image's format, so images of different formats compare alike. As
// each pixel is read, a single one in a third colour adds a value to the set.
QSet<QRgb> pixelValues(const QImage &image)
{
    QSet<QRgb> values;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            values.insert(image.pixel(x, y));
        }
    }
    return values;
}

// The word a README cell has to begin with for this rule.
QString word(ColourAlpha alpha)
{
    switch (alpha) {
    case ColourAlpha::Kept:
        return QStringLiteral("kept");
    case ColourAlpha::Opaque:
        return QStringLiteral("opaque");
    case ColourAlpha::BlendedOverSpace:
        return QStringLiteral("blended");
    }
    return QString();
}

} // namespace

void TestColours::storedAsTheRuleSays_data()
{
    // The type travels as an int, which needs no metatype declaration for the enum.
    QTest::addColumn<int>("type");
    for (auto it = symbologies().begin; it != symbologies().end; ++it) {
        QTest::newRow((*it)->name) << int((*it)->type);
    }
}

void TestColours::storedAsTheRuleSays()
{
    QFETCH(int, type);
    const SymbologyDescriptor &descriptor = *symbology(BarcodeType(type));
    const char *data = sampleData(descriptor.type);
    // A symbology added without a sample fails here and is not passed over.
    QVERIFY2(data, "no sample data for this type in tables.h");
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(descriptor.type));
    barcode->setData(QString::fromUtf8(data));
    // With text, where the type has it: the digits are drawn in the bar colour too.
    if (descriptor.text != TextDefault::NoText) {
        BarcodeOptions options;
        options.setHumanReadableText(BarcodeOptions::ShowText);
        barcode->setOptions(options);
    }
    barcode->setForegroundColor(bars);
    barcode->setBackgroundColor(spaces);
    const QImage natural = barcode->toImage(barcode->trueMinimumSize());
    // A null image has no pixels to collect, so it is told apart from wrong colours first.
    QVERIFY(!natural.isNull());
    const ColourRule &rule = descriptor.colours;
    QCOMPARE(natural.format(), rule.format);
    // Compared as a set, so both colours must occur and nothing else may, such as an intermediate
    // shade at the edge of a bar.
    const QSet<QRgb> expected {stored(bars, rule.bars), stored(spaces, rule.spaces)};
    QCOMPARE(pixelValues(natural), expected);
    // Scaled alike.
    QCOMPARE(pixelValues(barcode->toImage(barcode->trueMinimumSize() * 3)), expected);
}

// The README's table of translucent colours names each type once, with its rule.
void TestColours::readmeAgrees()
{
    QFile file(QStringLiteral(ZOLVAR_SOURCE_DIR "/README.md"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The newlines on both sides match the heading only as a whole line. A missing heading gives
    // -1, which the check below refuses.
    const int start = text.indexOf(QLatin1String("\n### Colours\n"));
    QVERIFY(start > 0);
    // The section runs to the next heading of whatever level; searching from start + 1 steps over
    // the newline that begins this one.
    const QString section = text.mid(start, text.indexOf(QLatin1String("\n#"), start + 1) - start);
    QStringList rows;
    for (const QString &line : section.split(QLatin1Char('\n'))) {
        // Keeps the body rows: the header goes by its first words, and a separator such as |---|
        // has no space after its first bar.
        if (line.startsWith(QLatin1String("| ")) && !line.startsWith(QLatin1String("| Types"))) {
            rows << line;
        }
    }
    QVERIFY(!rows.isEmpty());
    for (auto it = symbologies().begin; it != symbologies().end; ++it) {
        const SymbologyDescriptor &descriptor = **it;
        // The name must stand alone, with a hyphen counted as part of a word: EAN-1 would not be
        // found in EAN-13. Escaping keeps punctuation in a name literal.
        const QRegularExpression name(
            QStringLiteral("(?<![\\w-])%1(?![\\w-])")
                .arg(QRegularExpression::escape(QString::fromLatin1(descriptor.name))));
        // The types written by libzint, which have no barcode class of their own, share a row.
        const bool libzint = descriptor.create == nullptr;
        // Collects every matching row instead of stopping at the first, so a type listed twice
        // fails as well as one left out.
        QStringList found;
        for (const QString &row : rows) {
            // A row starts with a bar, so field 0 is empty and the types, bars and spaces are
            // fields 1, 2 and 3.
            const QString types = row.section(QLatin1Char('|'), 1, 1);
            if (libzint ? types.contains(QLatin1String("written by libzint"))
                        : name.match(types).hasMatch()) {
                found << row;
            }
        }
        QVERIFY2(found.size() == 1, descriptor.name);
        const QString barsText = found.first().section(QLatin1Char('|'), 2, 2).trimmed();
        const QString spacesText = found.first().section(QLatin1Char('|'), 3, 3).trimmed();
        QVERIFY2(
            barsText.startsWith(word(descriptor.colours.bars)),
            qPrintable(QString::fromLatin1(descriptor.name) + QStringLiteral(": ") + barsText));
        QVERIFY2(
            spacesText.startsWith(word(descriptor.colours.spaces)),
            qPrintable(QString::fromLatin1(descriptor.name) + QStringLiteral(": ") + spacesText));
        // An image without alpha is said so.
        QCOMPARE(barsText.contains(QLatin1String("without alpha")),
                 !QImage(1, 1, descriptor.colours.format).hasAlphaChannel());
    }
}

QTEST_GUILESS_MAIN(TestColours)
#include "tst_colours.moc"
