// Writes one PNG per symbology for a text: the shortest useful program against the library.
#include <encodability.h>
#include <zolvar.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>

#include <memory>

// The first argument names the output directory and the rest, joined with spaces, become the text.
// Each table row is then encoded, rendered and saved in turn. A row that fails is reported and
// counted but does not stop the ones after it.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString outputDir = args.value(1, QStringLiteral("."));
    const QString text =
        args.size() > 2 ? args.mid(2).join(QLatin1Char(' ')) : QStringLiteral("HELLO ZOLVAR 2026");

    // The codes that take digits of a fixed length or a framed alphabet get a number of their
    // own when the text is not one they take.
    struct Sample
    {
        Zolvar::BarcodeType type;
        const char *name;
        // Null means the text is tried as it stands, and a failure shows up as a null image.
        const char *fallback;
    };
    const Sample samples[] = {
        {Zolvar::QRCode, "qrcode", nullptr},       {Zolvar::DataMatrix, "datamatrix", nullptr},
        {Zolvar::Aztec, "aztec", nullptr},         {Zolvar::Code39, "code39", nullptr},
        {Zolvar::Code93, "code93", nullptr},       {Zolvar::Code128, "code128", nullptr},
        {Zolvar::PDF417, "pdf417", nullptr},       {Zolvar::EAN13, "ean13", "400638133393"},
        {Zolvar::EAN8, "ean8", "9638507"},         {Zolvar::UPCA, "upca", "03600029145"},
        {Zolvar::UPCE, "upce", "0123456"},         {Zolvar::ITF, "itf", "0123456789"},
        {Zolvar::ITF14, "itf14", "1540014128876"}, {Zolvar::Codabar, "codabar", "A40156B"},
    };

    // QImage::save() creates no directories, so the whole path has to exist before the loop.
    QDir().mkpath(outputDir);
    QTextStream out(stdout);
    int failures = 0;
    for (const Sample &sample : samples) {
        std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(sample.type));
        // The null test comes first, so only rows with a fallback are checked. If the text is not
        // exact for EAN-13, that row encodes 400638133393 instead.
        const bool takesText =
            !sample.fallback || Zolvar::checkEncodable(sample.type, text).isExact();
        barcode->setData(takesText ? text : QString::fromLatin1(sample.fallback));
        const QImage image = barcode->toImage(barcode->preferredSize(1));
        const QString path =
            QDir(outputDir).filePath(QString::fromLatin1(sample.name) + QStringLiteral(".png"));
        if (image.isNull() || !image.save(path)) {
            out << "no " << sample.name << " image for this text" << Qt::endl;
            ++failures;
            continue;
        }
        out << path << Qt::endl;
    }
    // Partial success counts as success: with 14 rows, 13 failures still return 0.
    return failures == int(std::size(samples)) ? 1 : 0;
}
