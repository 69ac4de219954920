#include "datamatrixtool_p.h"
#include "safewrite_p.h"

#include <zolvar.h>

#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QScopedPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// Every failure ends here: one line on the output, and a status that scripts can test.
int error(QTextStream &output, const QString &message, const QString &detail)
{
    output << message << QLatin1String(": ") << detail << QLatin1Char('\n');
    output.flush();
    return EXIT_FAILURE;
}

// A failed run leaves an older file at the output path as it was.
bool writeImage(const QImage &image, const QString &path, const QByteArray &format,
                QString *failure)
{
    return ZolvarTools::writeSafely(
        path,
        [&](QIODevice *device, QString *writeFailure) {
            QImageWriter writer(device, format);
            if (!writer.write(image)) {
                *writeFailure = writer.errorString();
                return false;
            }
            return true;
        },
        failure);
}

} // namespace

int Zolvar::runDataMatrixTool(QStringList arguments, QTextStream &input, QTextStream &output)
{
    QString size;
    QString outputfile;
    QString outputformat;

    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == QLatin1String("--")) {
            break;
        }
        QString *value = nullptr;
        if (argument == QLatin1String("--size") || argument == QLatin1String("-s")) {
            value = &size;
        } else if (argument == QLatin1String("--outputfile")
                   || argument == QLatin1String("--output-file")
                   || argument == QLatin1String("-o")) {
            value = &outputfile;
        } else if (argument == QLatin1String("--output-format")
                   || argument == QLatin1String("-f")) {
            value = &outputformat;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            return error(output, QStringLiteral("unknown argument"), argument);
        } else {
            arguments.prepend(argument);
            break;
        }
        if (arguments.isEmpty()) {
            return error(output, QStringLiteral("missing value"), argument);
        }
        *value = arguments.takeFirst();
    }

    if (outputformat.isEmpty()) {
        outputformat = QStringLiteral("png");
    }
    const QByteArray format = outputformat.toLocal8Bit();
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        return error(output, QStringLiteral("unsupported output format"), outputformat);
    }

    if (outputfile.isEmpty()) {
        return error(output, QStringLiteral("outputfile is missing"), QString());
    }

    bool ok = false;
    const int intsize = size.toInt(&ok, 10);
    if (!ok) {
        return error(output, QStringLiteral("size not a int"), size);
    }
    if (intsize < 10) {
        return error(output, QStringLiteral("needs a larger output size"), size);
    }

    QString data = arguments.join(QLatin1Char(' '));
    if (data.isEmpty()) {
        data = input.readAll();
    }
    if (data.isEmpty()) {
        return error(output, QStringLiteral("No data, neither on commandline nor on stdin"),
                     QString());
    }

    QScopedPointer<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(Zolvar::DataMatrix));
    if (!barcode) {
        return error(output, QStringLiteral("unsupported barcode type"), QString());
    }

    barcode->setData(data);
    const QImage image = barcode->toImage(QSizeF(intsize, intsize));

    QString failure;
    if (!writeImage(image, outputfile, format, &failure)) {
        return error(output, QStringLiteral("writing failed"), failure);
    }
    return EXIT_SUCCESS;
}
