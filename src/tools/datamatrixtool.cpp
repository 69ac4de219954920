/*
 * Turns command-line words, or the input stream when they amount to nothing, into a Data Matrix
 * image file. The arguments are parsed as bytes, then format, output path, size and data are
 * checked in that order; the first failure ends the run through error(), before anything is
 * written. The output path stays bytes until the symbol is rendered, while the other values are
 * decoded as they are collected.
 */
#include "datamatrixtool_p.h"

#include "argumentbytes_p.h"
#include "commandline_p.h"
#include "report_p.h"
#include "safewrite_p.h"

#include <encodability.h>
#include <zolvar.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QScopedPointer>
#include <QSizeF>
#include <QString>
#include <QTextStream>

using namespace ZolvarTools;

namespace {

enum OptionId {
    SizeOption,
    OutputFileOption,
    OutputFormatOption,
};

// clang-format off
const QVector<OptionDeclaration> &declaredOptions()
{
    // Built on the first call and kept for the process, so the returned reference stays valid.
    // Each entry takes a value, which runDataMatrixTool() relies on when it lets UnexpectedValue
    // pass.
    static const QVector<OptionDeclaration> declarations {
        {SizeOption,         {"--size", "-s"},                         true},
        {OutputFileOption,   {"--outputfile", "--output-file", "-o"}, true},
        {OutputFormatOption, {"--output-format", "-f"},                true},
    };
    return declarations;
}
// clang-format on

// Every failure ends here: the message, a colon, a space and the detail, on one line.
int error(const Reporter &reporter, const QString &message, const QString &detail)
{
    // Joined with + and not with arg(), so that a "%1" in the detail, which may be the user's own
    // text, stays as typed.
    return reporter.fail(DataFailure, message + QLatin1String(": ") + detail);
}

// A failed run leaves an older file at the output path as it was.
bool writeImage(const QImage &image, const QString &path, const QByteArray &format,
                QString *failure)
{
    return writeSafely(
        path,
        [&](QIODevice *device, QString *writeFailure) {
            // The format is given outright, so the path's suffix has no say: "-f bmp -o a.png"
            // writes BMP data.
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

int ZolvarTools::runDataMatrixTool(const QList<QByteArray> &arguments, QTextStream &input,
                                   QTextStream &output)
{
    const Reporter reporter(output, QString());
    const CommandLine line =
        CommandLine::parse(declaredOptions(), arguments, CommandLine::OptionsFirst);
    switch (line.error) {
    case CommandLine::NoError:
    case CommandLine::UnexpectedValue: // no option of this program is a flag
        break;
    case CommandLine::UnknownOption:
        return error(reporter, QStringLiteral("unknown argument"),
                     QFile::decodeName(line.errorArgument));
    case CommandLine::MissingValue:
        return error(reporter, QStringLiteral("missing value"),
                     QFile::decodeName(line.errorArgument));
    }

    QString size;
    QByteArray outputfile;
    QString outputformat;
    // Options come in the order given, so a repeated one overrides the earlier: "-s 20 -s 30"
    // leaves 30.
    for (const CommandLine::Option &option : line.options) {
        switch (option.id) {
        case SizeOption:
            size = QFile::decodeName(option.value);
            break;
        case OutputFileOption:
            outputfile = option.value;
            break;
        case OutputFormatOption:
            outputformat = QFile::decodeName(option.value);
            break;
        }
    }

    if (outputformat.isEmpty()) {
        outputformat = QStringLiteral("png");
    }
    const QByteArray format = outputformat.toLocal8Bit();
    // The comparison is exact, and Qt lists its formats in lower case, so "PNG" is refused where
    // "png" passes.
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        return error(reporter, QStringLiteral("unsupported output format"), outputformat);
    }

    if (outputfile.isEmpty()) {
        return error(reporter, QStringLiteral("outputfile is missing"), QString());
    }

    bool ok = false;
    // There is no default size: without --size the string is empty, toInt() fails and the run ends
    // here. Base 10 also refuses "0x20".
    const int intsize = size.toInt(&ok, 10);
    if (!ok) {
        return error(reporter, QStringLiteral("size not a int"), size);
    }
    if (intsize < 10) {
        return error(reporter, QStringLiteral("needs a larger output size"), size);
    }

    QStringList words;
    for (const QByteArray &word : line.words) {
        words.append(QFile::decodeName(word));
    }
    // Words are joined by one space each, so the arguments "a" and "b" encode "a b". A single
    // empty word joins to an empty text too, and the input is then read as if no word had been
    // given.
    QString data = words.join(QLatin1Char(' '));
    if (data.isEmpty()) {
        // One character more than any symbol takes is enough to refuse the text, however much
        // more follows (/dev/zero).
        const qint64 capacity =
            Zolvar::checkEncodable(Zolvar::DataMatrix, QString(QLatin1Char('0'))).capacity();
        // A line end in the input is part of the data: "abc" and a newline make four characters.
        data = input.read(capacity + 1);
    }
    if (data.isEmpty()) {
        return error(reporter, QStringLiteral("No data, neither on commandline nor on stdin"),
                     QString());
    }

    QScopedPointer<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(Zolvar::DataMatrix));
    if (!barcode) {
        return error(reporter, QStringLiteral("unsupported barcode type"), QString());
    }

    barcode->setData(data);
    const QImage image = barcode->toImage(QSizeF(intsize, intsize));

    // Qt opens a file by a name in the locale's encoding; a name that would come back as
    // another is not written under that other name.
    QString path;
    if (!qtFileName(outputfile, &path)) {
        return error(reporter, QStringLiteral("writing failed"),
                     QStringLiteral("the file name is not valid in the locale's encoding"));
    }
    QString failure;
    if (!writeImage(image, path, format, &failure)) {
        return error(reporter, QStringLiteral("writing failed"), failure);
    }
    return Success;
}
