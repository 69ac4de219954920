// Writes one PNG per symbology for a text: the shortest useful program against the library.
#include <zolvar.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString outputDir = args.value(1, QStringLiteral("."));
    const QString text =
        args.size() > 2 ? args.mid(2).join(QLatin1Char(' ')) : QStringLiteral("HELLO ZOLVAR 2026");

    struct Sample
    {
        Zolvar::BarcodeType type;
        const char *name;
    };
    const Sample samples[] = {
        {Zolvar::QRCode, "qrcode"}, {Zolvar::DataMatrix, "datamatrix"},
        {Zolvar::Aztec, "aztec"},   {Zolvar::Code39, "code39"},
        {Zolvar::Code93, "code93"}, {Zolvar::Code128, "code128"},
        {Zolvar::PDF417, "pdf417"}, {Zolvar::EAN13, "ean13"},
    };

    QDir().mkpath(outputDir);
    QTextStream out(stdout);
    int failures = 0;
    for (const Sample &sample : samples) {
        std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(sample.type));
        // EAN-13 takes twelve digits (the check digit is added); give it some when the text has
        // none.
        const bool digitsOnly = !text.isEmpty()
            && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
        barcode->setData(
            sample.type == Zolvar::EAN13 && !digitsOnly ? QStringLiteral("400638133393") : text);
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
    return failures == int(std::size(samples)) ? 1 : 0;
}
