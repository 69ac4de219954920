#ifndef ZOLVAR_TESTUTIL_H
#define ZOLVAR_TESTUTIL_H

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <ZXing/BarcodeFormat.h>

namespace TestUtil {

struct Decoded
{
    bool valid = false;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
    QByteArray bytes; // the content as ZXing reports it, without character set conversion
    QString text; // the content as ZXing's text
    QString symbologyIdentifier; // "]C1" for GS1-128, "]Q3" for GS1 QR Code, ...
    bool gs1 = false; // whether ZXing's content type is GS1
    QString error;
    QString ecLevel; // the error correction the reader reports, as it words it
    bool hasEci = false;
};

/** How the reader is to read what the symbol itself does not say. */
enum DecodeHint {
    NoHint = 0,
    Latin1Default = 0x1, // text without an ECI read as the standard's Latin-1
    Code39Extended = 0x2, // Code 39 read as full ASCII
    Code39CheckSum = 0x4, // Code 39's last character checked and taken off (ZXing 1.4)
};

/**
 * Decodes @p image with ZXing's reader, looking for @p format only, with the DecodeHint flags
 * @p hints. The image is first drawn over white (so transparent colours read as on paper) with
 * @p margin white pixels around it.
 */
Decoded decode(const QImage &image, ZXing::BarcodeFormat format, int margin = 0,
               int hints = NoHint);

/** ZXing's format for a barcode type (a Zolvar::BarcodeType value); None for Null and others. */
ZXing::BarcodeFormat zxingFormat(int type);

/** A symbology class that hands out its natural image exactly as paintImage draws it. */
template<typename Barcode>
class Natural : public Barcode
{
public:
    QImage natural() { return this->paintImage(QSizeF()); }
};

template<typename Barcode, typename Data>
QImage naturalImage(const Data &data)
{
    Natural<Barcode> barcode;
    barcode.setData(data);
    return barcode.natural();
}

/** Row 0 as "1" for @p foreground and "0" for @p background; "?" marks any other pixel value. */
QString moduleRow(const QImage &image, QRgb foreground, QRgb background);
QString blackOnWhiteRow(const QImage &image);

/**
 * Where a test writes a picture for a person to look at: @p name in the build tree's one
 * directory for them, test-pictures, which is created when missing.
 */
QString picturePath(const QString &name);

/** How many pixels of @p image have the value @p dark, @p light, or another value. */
struct PixelCounts
{
    int dark = 0;
    int light = 0;
    int other = 0;
    QString firstOther; // "x,y: value" of the first other pixel, for the failure message
};
PixelCounts countPixels(const QImage &image, QRgb dark, QRgb light);

struct ProgramRun
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray output;
    QByteArray errors;
};

/**
 * Runs @p program to its end with a fixed UTF-8 locale, so that arguments and piped text decode
 * the same way on every machine, and @p input on its standard input. With @p closeInput false
 * standard input stays open: a program that read it would never finish.
 */
ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const QByteArray &input = QByteArray(), bool closeInput = true);

/** Why a test that reads with zbar cannot run: zbarimg() found nothing. */
constexpr const char *ZbarimgMissing = "zbarimg (zbar-tools) is needed: scripts/setup installs it";

/** The path of zbarimg, the second reader of the tests; empty where it is not installed. */
QString zbarimg();

/**
 * zbarimg (@p zbarimg, its path) on @p image with 20 white pixels around it, as a file a person
 * would hand it, saved as @p path; UPC-A and UPC-E are read as such, not as EAN-13.
 */
ProgramRun zbarOnPaper(const QString &zbarimg, const QImage &image, const QString &path);

/** The first page's size in points as poppler's pdfinfo reads it; invalid with @p failure set. */
QSizeF pdfPageSizePoints(const QString &path, QString *failure);

/** The first page rendered by poppler's pdftoppm at @p dpi; null with @p failure set. */
QImage renderPdf(const QString &path, int dpi, QString *failure);

/** Writes @p bytes to @p path, replacing what was there; false unless every byte went out. */
bool writeFile(const QString &path, const QByteArray &bytes);

/** The whole of @p path in @p bytes; false when it cannot be read. */
bool readFile(const QString &path, QByteArray *bytes);

/** A readable form of bytes for failure messages: printable ASCII as is, the rest as \xNN. */
QByteArray printable(const QByteArray &bytes);

/** The CRC-32 of PNG chunks and gzip members, for files the tests write by hand. */
quint32 crc32(const QByteArray &bytes);

} // namespace TestUtil

#endif
