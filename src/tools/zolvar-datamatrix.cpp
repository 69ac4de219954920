// Writes a Data Matrix image of a text given as arguments or on standard input.
#include "safewrite_p.h"

#include <zolvar.h>

#include <QByteArray>
#include <QCoreApplication>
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

// Every failure ends here: one line on standard output, and a status that scripts can test.
[[noreturn]] void error(const QString &message, const QString &detail)
{
    QTextStream out(stdout);
    out << message << QLatin1String(": ") << detail << QLatin1Char('\n');
    out.flush();
    std::exit(EXIT_FAILURE);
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

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();

    QString size;
    QString outputfile;
    QString outputformat;

    const auto takeValue = [&arguments](const QString &option) {
        if (arguments.isEmpty()) {
            error(QStringLiteral("missing value"), option);
        }
        return arguments.takeFirst();
    };

    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == QLatin1String("--")) {
            break;
        }
        if (argument == QLatin1String("--size") || argument == QLatin1String("-s")) {
            size = takeValue(argument);
        } else if (argument == QLatin1String("--outputfile")
                   || argument == QLatin1String("--output-file")
                   || argument == QLatin1String("-o")) {
            outputfile = takeValue(argument);
        } else if (argument == QLatin1String("--output-format")
                   || argument == QLatin1String("-f")) {
            outputformat = takeValue(argument);
        } else if (argument.startsWith(QLatin1Char('-'))) {
            error(QStringLiteral("unknown argument"), argument);
        } else {
            arguments.prepend(argument);
            break;
        }
    }

    if (outputformat.isEmpty()) {
        outputformat = QStringLiteral("png");
    }
    const QByteArray format = outputformat.toLocal8Bit();
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        error(QStringLiteral("unsupported output format"), outputformat);
    }

    if (outputfile.isEmpty()) {
        error(QStringLiteral("outputfile is missing"), QString());
    }

    bool ok = false;
    const int intsize = size.toInt(&ok, 10);
    if (!ok) {
        error(QStringLiteral("size not a int"), size);
    }
    if (intsize < 10) {
        error(QStringLiteral("needs a larger output size"), size);
    }

    QString data = arguments.join(QLatin1Char(' '));
    if (data.isEmpty()) {
        QTextStream input(stdin);
        data = input.readAll();
    }
    if (data.isEmpty()) {
        error(QStringLiteral("No data, neither on commandline nor on stdin"), QString());
    }

    QScopedPointer<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(Zolvar::DataMatrix));
    if (!barcode) {
        error(QStringLiteral("unsupported barcode type"), QString());
    }

    barcode->setData(data);
    const QImage image = barcode->toImage(QSizeF(intsize, intsize));

    QString failure;
    if (!writeImage(image, outputfile, format, &failure)) {
        error(QStringLiteral("writing failed"), failure);
    }
    return 0;
}
