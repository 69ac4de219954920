/*
 * Reads barcode pictures back and checks what tests produced. ZXing runs inside the process, while
 * zbarimg and the poppler tools get a file and run through runProgram, which waits for their end
 * and returns both output streams. The tools are looked up on the PATH, and a missing one shows as
 * an empty path or a failure text. The remaining helpers compare pixels exactly, move whole files
 * and format bytes. Nothing is remembered between calls.
 */
#include "testutil.h"

#include <zolvar.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>

#include "zxingcompat_p.h"
#include <ZXing/ReadBarcode.h>

namespace TestUtil {

ZXing::BarcodeFormat zxingFormat(int type)
{
    switch (type) {
    case Zolvar::QRCode:
        return ZXing::BarcodeFormat::QRCode;
    case Zolvar::DataMatrix:
        return ZXing::BarcodeFormat::DataMatrix;
    case Zolvar::Aztec:
        return ZXing::BarcodeFormat::Aztec;
    case Zolvar::Code39:
        return ZXing::BarcodeFormat::Code39;
    case Zolvar::Code93:
        return ZXing::BarcodeFormat::Code93;
    case Zolvar::Code128:
        return ZXing::BarcodeFormat::Code128;
    case Zolvar::PDF417:
        return ZXing::BarcodeFormat::PDF417;
    case Zolvar::EAN13:
        return ZXing::BarcodeFormat::EAN13;
    case Zolvar::EAN8:
        return ZXing::BarcodeFormat::EAN8;
    case Zolvar::UPCA:
        return ZXing::BarcodeFormat::UPCA;
    case Zolvar::UPCE:
        return ZXing::BarcodeFormat::UPCE;
    // ZXing has one format for Interleaved 2 of 5, so ITF and ITF14 share it, and Decoded::format
    // cannot tell them apart.
    case Zolvar::ITF:
    case Zolvar::ITF14:
        return ZXing::BarcodeFormat::ITF;
    case Zolvar::Codabar:
        return ZXing::BarcodeFormat::Codabar;
    default:
        return ZXing::BarcodeFormat::None;
    }
}

Decoded decode(const QImage &image, ZXing::BarcodeFormat format, int margin, int hints)
{
    Decoded decoded;
    if (image.isNull()) {
        decoded.error = QStringLiteral("null image");
        return decoded;
    }
    // The margin counts on both sides: 21 pixels with margin 4 make 29. Grayscale8 holds one byte
    // a pixel, matching ImageFormat::Lum below.
    QImage canvas(image.width() + 2 * margin, image.height() + 2 * margin,
                  QImage::Format_Grayscale8);
    canvas.fill(Qt::white);
    {
        // The block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        painter.drawImage(margin, margin, image);
    }
    // The view only points into canvas, which must therefore outlive the ReadBarcode call. QImage
    // pads lines to four bytes, so the stride is passed explicitly: 29 pixels occupy 32 bytes.
    const ZXing::ImageView view(canvas.constBits(), canvas.width(), canvas.height(),
                                ZXing::ImageFormat::Lum, canvas.bytesPerLine());
    Zolvar::ZXingCompat::ReaderOptions options = Zolvar::ZXingCompat::readerOptions();
    options.setFormats(format);
    options.setTryHarder(true);
    options.setTryRotate(false);
    if (hints & Latin1Default) {
        options.setCharacterSet("ISO-8859-1");
    }
    options.setTryCode39ExtendedMode(hints & Code39Extended);
#if ZXING_VERSION_MAJOR < 2
    options.setValidateCode39CheckSum(hints & Code39CheckSum);
#endif
    const Zolvar::ZXingCompat::Barcode result = ZXing::ReadBarcode(view, options);
    // The fields are filled for an invalid result too, so a failing test can show the reader's
    // error.
    decoded.valid = result.isValid();
    decoded.format = result.format();
    const ZXing::ByteArray &bytes = result.bytes();
    decoded.bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    decoded.text = QString::fromStdString(result.text());
    decoded.symbologyIdentifier = QString::fromStdString(result.symbologyIdentifier());
    decoded.gs1 = result.contentType() == ZXing::ContentType::GS1;
    decoded.error = QString::fromStdString(result.error().msg());
    decoded.ecLevel = QString::fromStdString(result.ecLevel());
    decoded.hasEci = result.hasECI();
    return decoded;
}

QString moduleRow(const QImage &image, QRgb foreground, QRgb background)
{
    QString row;
    for (int x = 0; x < image.width(); ++x) {
        // The comparison includes alpha, so half-transparent black does not match opaque black.
        // Black, white and red pixels read against black on white give "10?".
        const QRgb pixel = image.pixel(x, 0);
        row += pixel == foreground ? QLatin1Char('1')
                                   : (pixel == background ? QLatin1Char('0') : QLatin1Char('?'));
    }
    return row;
}

QString blackOnWhiteRow(const QImage &image)
{
    return moduleRow(image, QColor(Qt::black).rgba(), QColor(Qt::white).rgba());
}

PixelCounts countPixels(const QImage &image, QRgb dark, QRgb light)
{
    PixelCounts counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == dark) {
                ++counts.dark;
            } else if (pixel == light) {
                ++counts.light;
            } else if (counts.other++ == 0) {
                // The counter is zero here only once, so the text keeps the first stray pixel in
                // row order: opaque red at x 3, y 0 gives "3,0: ffff0000".
                counts.firstOther =
                    QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(pixel, 8, 16, QLatin1Char('0'));
            }
        }
    }
    return counts;
}

QString picturePath(const QString &name)
{
    const QString dir = QStringLiteral(ZOLVAR_TEST_PICTURES_DIR);
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

QString zbarimg()
{
    return QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
}

ProgramRun zbarOnPaper(const QString &zbarimg, const QImage &image, const QString &path)
{
    QImage page(image.width() + 40, image.height() + 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.drawImage(20, 20, image);
    }
    // An unsaved page returns the default run, exit code -1 with CrashExit, so callers see it as a
    // failed program.
    if (!page.save(path)) {
        return ProgramRun();
    }
    return runProgram(zbarimg,
                      {QStringLiteral("-q"), QStringLiteral("-Supce.enable=1"),
                       QStringLiteral("-Supca.enable=1"), path});
}

ProgramRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input,
                      bool closeInput)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL takes precedence over LANG and the other LC_ variables inherited from the
    // environment.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    ProgramRun run;
    // When the start fails, exitCode and exitStatus keep their failing defaults and errors holds
    // Qt's reason.
    if (!process.waitForStarted(-1)) {
        run.errors = process.errorString().toUtf8();
        return run;
    }
    // This only queues the input. The channel closes once the queue is written, and
    // waitForFinished does the writing while it also collects output.
    process.write(input);
    if (closeInput) {
        process.closeWriteChannel();
    }
    process.waitForFinished(-1);
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

QSizeF pdfPageSizePoints(const QString &path, QString *failure)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) {
        *failure = QStringLiteral("pdfinfo is missing (poppler-utils)");
        return QSizeF();
    }
    const ProgramRun run = runProgram(pdfinfo, {path});
    // A line "Page size: 595 x 842 pts" gives 595 by 842. Without a match both streams go into
    // failure, which must point to a string; on success it is left untouched.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
            .match(QString::fromUtf8(run.output));
    if (!match.hasMatch()) {
        *failure = QString::fromUtf8(run.output + run.errors);
        return QSizeF();
    }
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

QImage renderPdf(const QString &path, int dpi, QString *failure)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        *failure = QStringLiteral("pdftoppm is missing (poppler-utils)");
        return QImage();
    }
    const ProgramRun run =
        runProgram(pdftoppm,
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), path, path + QStringLiteral(".render")});
    *failure = QString::fromUtf8(run.errors);
    // With -singlefile pdftoppm adds only ".png" to the given root, so a.pdf becomes
    // a.pdf.render.png. The image is loaded before the file is removed, and is null if none was
    // written. Judge success by the image: failure receives whatever was on standard error, even
    // beside a good rendering.
    const QImage image(path + QStringLiteral(".render.png"));
    QFile::remove(path + QStringLiteral(".render.png"));
    return image;
}

QByteArray printable(const QByteArray &bytes)
{
    QByteArray out;
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and print wrongly without
        // this cast.
        const auto u = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so that "\x" in the result can only start an escape. A
        // line feed becomes "\x0a".
        if (u >= 0x20 && u < 0x7F && u != '\\') {
            out += c;
        } else {
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        }
    }
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Writes are buffered, so flush is part of the check: an error such as a full disk may show
    // only there.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

bool readFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    *bytes = file.readAll();
    // readAll has no way to signal an error itself, so a read that broke off is noticed here;
    // bytes may then hold a part.
    return file.error() == QFileDevice::NoError;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction turns the low bit into a mask: 1 gives 0xffffffff and applies the
            // polynomial, 0 gives 0 and leaves just the shift.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    // The final inversion makes the checksum of empty input 0.
    return ~crc;
}

} // namespace TestUtil
