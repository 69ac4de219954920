// Writes a barcode of any symbology as a raster image, SVG, PDF or terminal text.
#include "safewrite_p.h"
#include "zolvaroptions_p.h"
#include "zolvaroutput_p.h"

#include <zolvar.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextCodec>

#include <cstdio>
#include <memory>

#include <unistd.h>

using namespace ZolvarTools;

namespace {

enum ExitStatus {
    Success = 0,
    DataFailure = 1, // data or size that the symbol cannot take, files that fail
    UsageFailure = 2,
};

int fail(int status, const QString &message)
{
    const QByteArray line = "zolvar: " + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    return status;
}

bool writeStandardOutput(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
}

bool readInput(const QString &path, QByteArray *bytes, QString *failure)
{
    QFile file(path);
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : file.open(QIODevice::ReadOnly);
    if (!opened) {
        *failure = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *failure = file.errorString();
        return false;
    }
    return true;
}

// The first character that the symbology cannot encode, or -1. Code 39, Code 93 and Code 128
// would drop such characters silently; a command line says so instead.
int firstUnencodable(Zolvar::BarcodeType type, const QString &text)
{
    static const QString code39 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%");
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        switch (type) {
        case Zolvar::Code39:
            if (!code39.contains(text.at(i))) {
                return i;
            }
            break;
        case Zolvar::Code93:
        case Zolvar::Code128:
            if (c > 0x7F) {
                return i;
            }
            break;
        case Zolvar::EAN13:
            if (c < '0' || c > '9') {
                return i;
            }
            break;
        default:
            return -1;
        }
    }
    return -1;
}

QString unencodableMessage(const QString &typeName, Zolvar::BarcodeType type, const QString &text,
                           int index)
{
    QString character = text.mid(index, text.at(index).isHighSurrogate() ? 2 : 1);
    const ushort c = text.at(index).unicode();
    if (c < 0x20 || c == 0x7F) {
        character = QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    }
    QString takes;
    switch (type) {
    case Zolvar::Code39:
        takes = QStringLiteral("it takes A-Z, 0-9, space and - . $ / + %");
        if (text.at(index).isLower()) {
            takes += QStringLiteral(" (write letters in capitals)");
        }
        break;
    case Zolvar::EAN13:
        return QStringLiteral("ean13 needs 12 digits, or 13 with a valid check digit; %1 is no "
                              "digit")
            .arg(quoted(character));
    default:
        takes = QStringLiteral("it takes ASCII only; choose qrcode, datamatrix or aztec for "
                               "other text");
        break;
    }
    return QStringLiteral("%1 cannot encode %2 (character %3); %4")
        .arg(typeName, quoted(character))
        .arg(index + 1)
        .arg(takes);
}

// The EAN-13 check digit of the first twelve of @p digits: weights 1 and 3, from the left.
int ean13CheckDigit(const QString &digits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        sum += (digits.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    return (10 - sum % 10) % 10;
}

QString ean13Message(const QString &digits)
{
    const QString needs = QStringLiteral("ean13 needs 12 digits, or 13 with a valid check digit; ");
    if (digits.size() == 13) {
        return needs
            + QStringLiteral("the last digit of %1 should be %2")
                  .arg(quoted(digits))
                  .arg(ean13CheckDigit(digits));
    }
    return needs + QStringLiteral("%1 has %2").arg(quoted(digits)).arg(digits.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zolvar"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOLVAR_VERSION_STRING));

    const ParseResult parsed = parseArguments(app.arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        return fail(UsageFailure, parsed.error);
    }
    const Options &options = parsed.options;
    switch (options.action) {
    case Options::ShowHelp:
        return writeStandardOutput(helpText().toUtf8()) ? Success : DataFailure;
    case Options::ShowVersion:
        return writeStandardOutput(QByteArray("zolvar " ZOLVAR_VERSION_STRING "\n")) ? Success
                                                                                     : DataFailure;
    case Options::ListTypes:
        return writeStandardOutput(typeNames().join(QLatin1Char('\n')).toUtf8() + '\n')
            ? Success
            : DataFailure;
    case Options::Encode:
        break;
    }

    const bool toStandardOutput = options.output.isEmpty() || options.output == QLatin1String("-");
    if (toStandardOutput && options.kind != OutputKind::Text && isatty(STDOUT_FILENO)) {
        return fail(UsageFailure,
                    QStringLiteral("will not write %1 to a terminal; redirect "
                                   "standard output, or give --output FILE or "
                                   "--format txt")
                        .arg(QString::fromLatin1(options.format)));
    }

    // The data: the words, or the bytes of a file or of standard input.
    QByteArray bytes;
    QString text;
    if (!options.text.isEmpty()) {
        text = options.text.join(QLatin1Char(' '));
        bytes = text.toLocal8Bit();
    } else {
        const QString source = options.input.isEmpty() ? QStringLiteral("-") : options.input;
        QString failure;
        if (!readInput(source, &bytes, &failure)) {
            return fail(DataFailure,
                        QStringLiteral("cannot read %1: %2")
                            .arg(source == QLatin1String("-") ? QStringLiteral("standard input")
                                                              : quoted(source),
                                 failure));
        }
        if (!options.binary) {
            // Text ends where a line does; one final newline is not part of it.
            if (bytes.endsWith("\r\n")) {
                bytes.chop(2);
            } else if (bytes.endsWith('\n')) {
                bytes.chop(1);
            }
            QTextCodec::ConverterState state;
            text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
            if (state.invalidChars > 0 || state.remainingChars > 0) {
                return fail(DataFailure,
                            QStringLiteral("the data is not UTF-8 text; give "
                                           "--binary to encode its bytes as they "
                                           "are"));
            }
        }
    }
    if (bytes.isEmpty() && text.isEmpty()) {
        return fail(DataFailure,
                    QStringLiteral("no data; give TEXT, --input FILE, or the data on "
                                   "standard input"));
    }

    const QString checked = options.binary ? QString::fromLatin1(bytes) : text;
    const int unencodable = firstUnencodable(options.type, checked);
    if (unencodable >= 0) {
        return fail(DataFailure,
                    unencodableMessage(options.typeName, options.type, checked, unencodable));
    }

    const std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(options.type));
    if (options.binary) {
        barcode->setData(bytes);
    } else {
        barcode->setData(text);
    }
    barcode->setForegroundColor(options.foreground);
    barcode->setBackgroundColor(options.background);
    if (barcode->trueMinimumSize().isEmpty()) {
        if (options.type == Zolvar::EAN13) {
            return fail(DataFailure, ean13Message(checked));
        }
        return fail(DataFailure,
                    QStringLiteral("the data (%1 bytes) is too long for %2; shorten "
                                   "it, or choose a type that holds more")
                        .arg(options.binary ? bytes.size() : text.toUtf8().size())
                        .arg(options.typeName));
    }

    const Rendered rendered = render(*barcode, options);
    if (!rendered.error.isEmpty()) {
        return fail(DataFailure, rendered.error);
    }

    if (toStandardOutput) {
        if (!writeStandardOutput(rendered.bytes)) {
            return fail(DataFailure, QStringLiteral("cannot write to standard output"));
        }
        return Success;
    }
    QString failure;
    const bool written = writeSafely(
        options.output,
        [&rendered](QIODevice *device, QString *writeFailure) {
            // A device written directly (such as /dev/full) fails only when its buffer is flushed.
            auto *file = qobject_cast<QFileDevice *>(device);
            if (!device->open(QIODevice::WriteOnly)
                || device->write(rendered.bytes) != rendered.bytes.size()
                || (file && !file->flush())) {
                *writeFailure = device->errorString();
                return false;
            }
            return true;
        },
        &failure);
    if (!written) {
        return fail(DataFailure,
                    QStringLiteral("cannot write %1: %2").arg(quoted(options.output), failure));
    }
    return Success;
}
