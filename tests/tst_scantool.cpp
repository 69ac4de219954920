// zolvar-scan as users run it: the built program over a table of files made here (codes of every
// symbology drawn by the library, in PNG, grey, colour and JPEG, turned, light on dark, several
// at once, as a camera sees them, a video clip) and of bad input, checking standard output (also
// --json parsed back), standard error and the exit status. Its argument parser, called
// in-process, has a table too.
#include "argumentbytes_p.h"
#include "commandline_p.h"
#include "photolike.h"
#include "pixelbudget_p.h"
#include "scanarguments_p.h"
#include "testutil.h"
#include "videoclip.h"

#include <zolvar.h>

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QTransform>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Zolvar;

namespace {

// What an unknown --formats name is answered with: every name it takes.
const QString ValidFormats = QStringLiteral(
    "Aztec, Codabar, Code39, Code93, Code128, gs1-128, DataBar, DataBarExpanded, DataMatrix, "
    "EAN8, EAN13, ITF, itf14, MaxiCode, PDF417, QRCode, UPCA, UPCE, MicroQRCode, RMQRCode, "
    "DXFilmEdge, DataBarLimited");

// How a row's expected output lines are compared with the program's.
enum Match {
    // Negative, because the same int column also carries plain line counts from 0 up.
    Exactly = -1, // the same lines, in any order
    Contains = -2, // every expected line is there
    // N >= 0: N lines, each one of the expected lines
};

// The program with @p inputFile (or nothing) on its standard input.
TestUtil::ProgramRun runTool(const QStringList &arguments, const QString &inputFile)
{
    // Stays empty without a file name, which is how the rows for empty standard input get theirs.
    // A file that cannot be opened gives empty input as well, and the row then fails on its
    // missing output.
    QByteArray input;
    if (!inputFile.isEmpty()) {
        QFile file(inputFile);
        if (file.open(QIODevice::ReadOnly)) {
            input = file.readAll();
        }
    }
    return TestUtil::runProgram(QStringLiteral(ZOLVAR_SCAN_TOOL), arguments, input);
}

// Splits at line feeds and drops the one empty piece after a final newline: "a\nb\n" gives two
// lines and empty output gives none. A blank line further up is kept, so stray blank lines in the
// program's output make a comparison fail.
QStringList lines(const QByteArray &bytes)
{
    QStringList result = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty()) {
        result.removeLast();
    }
    return result;
}

// "FILE@{LOW-HIGH}: REST" in an expected line matches a video line whose time lies in
// [LOW, HIGH) seconds: when the code was shown, give or take the frames dropped while decoding.
bool lineMatches(const QString &expected, const QString &actual)
{
    // Without the marker the two lines must be equal. With it the expected line is cut in three:
    // "clip.webm@{1-3}: QRCode: VIDEO ONE" gives the prefix "clip.webm@", the bounds 1 and 3, and
    // the suffix ": QRCode: VIDEO ONE".
    const int open = expected.indexOf(QLatin1String("@{"));
    if (open < 0) {
        return expected == actual;
    }
    const int close = expected.indexOf(QLatin1Char('}'), open);
    // Split at the hyphen, so a bound can be a fraction such as 0.5 but not a negative number.
    const QStringList range = expected.mid(open + 2, close - open - 2).split(QLatin1Char('-'));
    const QString prefix = expected.left(open + 1);
    const QString suffix = expected.mid(close + 1);
    if (!actual.startsWith(prefix) || !actual.endsWith(suffix)) {
        return false;
    }
    bool ok = false;
    // What is left between prefix and suffix has to be a number as a whole; anything else clears
    // ok and the line does not match.
    const double time =
        actual.mid(prefix.size(), actual.size() - prefix.size() - suffix.size()).toDouble(&ok);
    // The lower bound belongs to the range and the upper one does not, so 1.000 matches {1-3} and
    // 3.000 does not.
    return ok && time >= range.value(0).toDouble() && time < range.value(1).toDouble();
}

// A --json line in the plain line form, after checking its fields.
QString fromJson(const QString &line, QString *problem)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(line.toUtf8(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        *problem = error.errorString() + QLatin1String(": ") + line;
        return QString();
    }
    const QJsonObject rect = object.value(QLatin1String("rect")).toObject();
    // The defaults make a missing field fail: an absent width or height reads as 0 and an absent x
    // or y as -1, whereas a real 0 for x or y is fine.
    if (rect.value(QLatin1String("width")).toInt() <= 0
        || rect.value(QLatin1String("height")).toInt() <= 0
        || rect.value(QLatin1String("x")).toInt(-1) < 0
        || rect.value(QLatin1String("y")).toInt(-1) < 0) {
        *problem = QStringLiteral("no rectangle: ") + line;
    }
    // Text content has text alone; binary content has bytes, and text too where the reader
    // decodes them.
    if (!object.contains(QLatin1String("text")) && !object.contains(QLatin1String("bytes"))) {
        *problem = QStringLiteral("neither text nor bytes: ") + line;
    }
    // The checks after parsing do not return, so the last problem found is the one reported. The
    // caller fails on a problem that is not empty, whatever the returned line says.
    const QString reader = object.value(QLatin1String("reader")).toString();
    if (reader != QLatin1String("ZXing") && reader != QLatin1String("zbar")) {
        *problem = QStringLiteral("no reader: ") + line;
    }
    // The bytes win where both are given, as the text is then only the reader's decoding. Latin-1
    // turns each byte into the character of the same value, so binary content can be compared as a
    // string without loss.
    const QString content = object.contains(QLatin1String("bytes"))
        ? QString::fromLatin1(
            QByteArray::fromBase64(object.value(QLatin1String("bytes")).toString().toLatin1()))
        : object.value(QLatin1String("text")).toString();
    QString file = object.value(QLatin1String("file")).toString();
    // Rebuilds the FILE@SECONDS form with three decimals, so that lineMatches() can check the time
    // of a JSON line against the same range as a plain one.
    if (object.contains(QLatin1String("time"))) {
        file += QLatin1Char('@')
            + QString::number(object.value(QLatin1String("time")).toDouble(), 'f', 3);
    }
    return file + QLatin1String(": ") + object.value(QLatin1String("format")).toString()
        + QLatin1String(": ") + content;
}

QImage code(BarcodeType type, const QString &text, int scale = 3)
{
    return VideoClip::code(type, text, scale);
}

// @p codes on white with room around each, side by side.
QImage onWhite(const QList<QImage> &codes, QImage::Format format = QImage::Format_RGB32)
{
    // The width starts with the left margin and grows by each code and 60 pixels of gap. Two codes
    // 100 wide give 40 + 160 + 160 = 360, drawn at x = 40 and 200, with 60 free at the right end.
    // The 80 added to the tallest code are 40 above and at least 40 below.
    int width = 40, height = 0;
    for (const QImage &image : codes) {
        width += image.width() + 60;
        height = std::max(height, image.height());
    }
    QImage picture(width, height + 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int x = 40;
    for (const QImage &image : codes) {
        painter.drawImage(x, 40, image);
        x += image.width() + 60;
    }
    // Painting must be over before the picture is converted and handed out.
    painter.end();
    // Converted at the end, so the drawing itself is the same RGB32 work whatever format the file
    // is to have.
    return picture.convertToFormat(format);
}

// Draws a code in two given colours. The 40 pixels around it are filled with the code's own
// background, not white, so the quiet zone belongs to the symbol also when it is light on dark.
QImage coloured(BarcodeType type, const QString &text, const QColor &foreground,
                const QColor &background, int scale)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    barcode->setData(text);
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    const QImage image = barcode->toImage(barcode->trueMinimumSize() * scale);
    QImage picture(image.size() + QSize(80, 80), QImage::Format_RGB32);
    picture.fill(background);
    // The temporary painter ends with this statement, which leaves the picture free to be
    // returned.
    QPainter(&picture).drawImage(40, 40, image);
    return picture;
}

// Overwrites length bytes in place, highest first, so the array must already reach at + length.
// 65000 is 0xFDE8: two bytes become FD E8 and four become 00 00 FD E8. Bits that do not fit the
// length are dropped.
void putBigEndian(QByteArray *bytes, int at, quint32 value, int length)
{
    for (int i = 0; i < length; ++i) {
        (*bytes)[at + i] = char(value >> (8 * (length - 1 - i)));
    }
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A small real PNG whose header then declares @p size: a few hundred bytes that would decode
// into gigabytes.
QByteArray pngDeclaring(const QSize &size)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png = encoded(image, "PNG");
    // The signature, then IHDR: length, type, width, height, ..., CRC of type and data.
    putBigEndian(&png, 16, quint32(size.width()), 4);
    putBigEndian(&png, 20, quint32(size.height()), 4);
    // The chunk's checksum stands at 29 and covers 17 bytes from 12: four of type and thirteen of
    // data. Left as it was, it would let a decoder turn the file down as damaged, and the declared
    // size would go untested.
    putBigEndian(&png, 29, TestUtil::crc32(png.mid(12, 17)), 4);
    return png;
}

// A small real JPEG whose frame header then declares @p size.
QByteArray jpegDeclaring(const QSize &size)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray jpeg = encoded(image, "JPG");
    const int frame = jpeg.indexOf("\xff\xc0"); // SOF0: length, precision, height, width
    if (frame >= 0) {
        // After the two marker bytes come two of length and one of precision, which puts the
        // height at 5 and the width at 7. Both fields have 16 bits, so a size up to 65535 can be
        // declared, and there is no checksum to renew as in the PNG.
        putBigEndian(&jpeg, frame + 5, quint32(size.height()), 2);
        putBigEndian(&jpeg, frame + 7, quint32(size.width()), 2);
    }
    return jpeg;
}

// @p bytes as a gzip member (what an .svgz holds).
QByteArray gzip(const QByteArray &bytes)
{
    const QByteArray zlib = qCompress(bytes); // length, zlib header, deflate data, Adler-32
    QByteArray result("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    // Keeps the bare deflate data: 4 bytes of length and 2 of zlib header go at the front and 4 of
    // Adler-32 at the back, hence from 6 and 10 fewer in all.
    result += zlib.mid(6, zlib.size() - 10);
    QByteArray trailer(8, '\0');
    const quint32 crc = TestUtil::crc32(bytes);
    const quint32 length = quint32(bytes.size());
    // The gzip trailer holds the CRC-32 and then the length of the uncompressed bytes, both lowest
    // byte first, unlike the big-endian fields of a PNG.
    for (int i = 0; i < 4; ++i) {
        trailer[i] = char(crc >> (8 * i));
        trailer[4 + i] = char(length >> (8 * i));
    }
    return result + trailer;
}

// An animated GIF of @p frames (all of the first one's size), black where a frame is dark and
// white elsewhere. Qt 5 writes no GIF. The LZW data are literal 9-bit codes with a clear code
// well before the code width would grow, which every decoder reads.
QByteArray gif(const QList<QImage> &frames)
{
    const QSize size = frames.value(0).size();
    const auto little = [](int value) {
        // GIF stores its 16-bit numbers lowest byte first.
        return QByteArray(1, char(value & 0xff)) + QByteArray(1, char(value >> 8));
    };
    QByteArray result("GIF89a");
    result += little(size.width()) + little(size.height());
    // The lengths are spelled out here and below because the literals contain zero bytes, at which
    // a C string would end.
    result += QByteArray("\x80\x00\x00", 3); // a global table of 2 colours
    result += QByteArray("\xff\xff\xff\x00\x00\x00", 6); // 0 white, 1 black
    result += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // looping
    for (const QImage &frame : frames) {
        const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
        result += QByteArray("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8); // 0.1 s a frame
        result += QByteArray("\x2c\x00\x00\x00\x00", 5) + little(size.width())
            + little(size.height()) + QByteArray(1, '\0');
        result += char(8); // minimum code size: clear is 256, end 257
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        // Packs 9-bit codes from the lowest bit up. The clear code 256 gives the byte 0x00 and
        // leaves a single 1 bit; a following 0 then completes the byte 0x01 and leaves two bits.
        // At most 7 bits wait between calls, so 7 + 9 fit the 32-bit buffer easily.
        const auto put = [&](int code) {
            bits |= quint32(code) << count;
            count += 9;
            while (count >= 8) {
                data += char(bits & 0xff);
                bits >>= 8;
                count -= 8;
            }
        };
        int sinceClear = 0;
        put(256);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // A decoder adds a table entry for each code after the first one since a clear,
                // starting at 258. After 200 codes it is at 258 + 199 = 457, short of the 512 at
                // which codes would become 10 bits wide.
                if (sinceClear == 200) {
                    put(256);
                    sinceClear = 0;
                }
                // Splits at mid grey into the two table entries, so the soft edges of a picture
                // also end up black or white.
                put(grey.pixelColor(x, y).lightness() < 128 ? 1 : 0);
                ++sinceClear;
            }
        }
        put(257);
        // The last bits do not fill a byte as a rule; they go out with zeros above them, or the
        // end code would be cut off.
        if (count > 0) {
            data += char(bits & 0xff);
        }
        // Image data travel in blocks of at most 255 bytes, each behind its length: 600 bytes
        // become 255, 255 and 90.
        for (int i = 0; i < data.size(); i += 255) {
            const QByteArray block = data.mid(i, 255);
            result += char(block.size()) + block;
        }
        // A block of length zero ends this frame's data.
        result += char(0);
    }
    // The semicolon is the byte that closes a GIF stream.
    return result + ';';
}

// @p image as a base64 data: URL.
QString dataUrl(const QByteArray &bytes, const char *type)
{
    return QStringLiteral("data:%1;base64,%2")
        .arg(QLatin1String(type), QString::fromLatin1(bytes.toBase64()));
}

// The body goes in last, so a percent sign with a digit inside it is not taken for a placeholder
// by a later arg(). The size is merely declared, which lets huge.svg claim 30000 × 30000 in a few
// bytes.
QByteArray svg(const QString &body, const QSize &size = QSize(200, 200))
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%1\" "
                          "height=\"%2\">%3</svg>\n")
        .arg(size.width())
        .arg(size.height())
        .arg(body)
        .toUtf8();
}

// The outcome of spawnTool(). The defaults describe a program that did not start or had to be
// killed, so a caller checks exited first and shows errors if it is false.
struct Spawned
{
    // The exit status after a normal end, or the negated signal number if a signal ended the
    // program, for instance -13 for SIGPIPE on Linux.
    int exitCode = -1;
    bool exited = false;
    // The program's standard error, or the helper's own reason where the program could not be
    // started or ran for too long.
    QByteArray errors;
};

// The program started with @p arguments as bytes (names that are not UTF-8, which QProcess
// cannot pass) and its standard output on @p outputFd; standard error is collected. Killed and
// reported after a minute.
Spawned spawnTool(const QList<QByteArray> &arguments, int outputFd)
{
    Spawned result;
    QTemporaryFile errors;
    if (!errors.open()) {
        return result;
    }
    // Holds the bytes that argv points into, so it has to live, unchanged, until the program has
    // been started.
    QList<QByteArray> line = {QByteArray(ZOLVAR_SCAN_TOOL)};
    line += arguments;
    std::vector<char *> argv;
    // Taken by reference: data() then points into the list's own arrays and not into copies that
    // end with the loop.
    for (QByteArray &argument : line) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty standard input of its own keeps the program from waiting on the terminal or pipe
    // the test was started with.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies made as descriptors 1 and 2 stay open in the new program, even though the caller
    // opened the originals close-on-exec.
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errors.handle(), 2);
    pid_t pid = 0;
    // posix_spawn() returns the error number itself and does not promise to set errno, which is
    // why strerror() below gets the returned value.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        result.errors = "cannot start: " + QByteArray(std::strerror(failed));
        return result;
    }
    int status = 0;
    // Up to 600 looks, 100 ms apart, make the minute. waitpid() with WNOHANG returns 0 while the
    // program runs and its pid once it has ended, which also fills in status.
    for (int waited = 0; waited < 600 && ::waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        QThread::msleep(100);
    }
    // 0 here means that it is still running. If the loop has already collected the program, this
    // call fails instead and leaves status as it was; if the program ended during the last pause,
    // it is collected now.
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        result.errors = "still running after a minute";
        return result;
    }
    result.exited = WIFEXITED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    // The program wrote through a duplicate of this descriptor, and duplicates share one file
    // position, which now stands at the end of what was written.
    errors.seek(0);
    result.errors = errors.readAll();
    return result;
}
// The parser as the program calls it: the arguments after the program's name (a row's first
// word), as bytes.
ZolvarTools::ScanArguments parsed(const QStringList &line)
{
    // Starts at 1 to skip the program's name, so an entirely empty row is parsed as a line without
    // arguments.
    QList<QByteArray> arguments;
    for (int i = 1; i < line.size(); ++i) {
        arguments.append(line.at(i).toUtf8());
    }
    return ZolvarTools::parseScanArguments(arguments);
}

// Codes on labels as a camera sees them: the file, how it is written, the codes side by side
// (each as format, symbology and text), and the look.
struct Photo
{
    const char *file;
    // The image format the file is saved in; the symbology's name as printed is Code::format
    // below.
    const char *format;
    struct Code
    {
        // Code::format is what the program is expected to print, while the type is what the code
        // is drawn with, so a row states both.
        const char *format;
        BarcodeType type;
        const char *text;
    };
    QVector<Code> codes;
    PhotoLike::Look look;
};

// The one table behind both sides: initTestCase() draws the files from it and run_data() derives
// the expected lines, so an entry added here is drawn and checked, plain and as JSON.
QVector<Photo> photos()
{
    // The rows give their numbers by position, in this parameter order: look(25, 0.35, 0, 3, 0, 0)
    // is a rotation of 25, a perspective of 0.35, no blur, noise of 3, even light and no curve.
    const auto look = [](double rotation, double perspective, double blur, double noise,
                         double light, double curve) {
        PhotoLike::Look look;
        look.rotation = rotation;
        look.perspective = perspective;
        look.blur = blur;
        look.noise = noise;
        look.unevenLight = light;
        look.curve = curve;
        look.ground = QColor(110, 100, 90);
        return look;
    };
    // clang-format off
    return {
        {"photo-turned.png", "PNG", {{"QRCode", QRCode, "TURNED AWAY"}},
         look(25, 0.35, 0, 3, 0, 0)},
        {"photo-blurred.jpg", "JPG", {{"DataMatrix", DataMatrix, "OUT OF FOCUS"}},
         look(-10, 0.1, 1.4, 2, 0, 0)},
        {"photo-noisy.png", "PNG", {{"Aztec", Aztec, "NOISY AZTEC"}},
         look(5, 0.15, 0.6, 10, 0, 0)},
        {"photo-dim.jpg", "JPG", {{"QRCode", QRCode, "UNEVEN LIGHT"}},
         look(-4, 0.1, 0.7, 4, 0.7, 0)},
        {"photo-curved.png", "PNG", {{"Code128", Code128, "BENT LABEL"}},
         look(3, 0.1, 0.6, 3, 0.2, 0.5)},
        // A short Code 128: with ten characters its modules come to under 1.5 pixels here, too
        // fine for ZXing 1.4 once blurred (the reader's limit, not the symbol's).
        {"photo-two.png", "PNG",
         {{"QRCode", QRCode, "LEFT CODE"}, {"Code128", Code128, "RIGHT"}},
         look(8, 0.25, 0.7, 5, 0.3, 0)},
        {"photo-two-level.png", "PNG",
         {{"QRCode", QRCode, "BESIDE IT"}, {"Code39", Code39, "LEVEL"}},
         look(6, 0, 0.5, 4, 0.4, 0)},
        {"photo-two-curved.jpg", "JPG",
         {{"DataMatrix", DataMatrix, "ON A CAN"}, {"PDF417", PDF417, "ROUND LABEL"}},
         look(-6, 0.15, 0.6, 4, 0.2, 0.3)},
    };
    // clang-format on
}

} // namespace

// initTestCase() makes the files once in a temporary directory, and the tables name them there, so
// a file must exist in it before a row can use it. run() and jobs() start the program through
// TestUtil, hostile() drives its own QProcess to control standard input, and lostOutput() and
// byteNames() use spawnTool() for a chosen output descriptor or raw bytes. The parser tests call
// the same parsing code within this process.
class TestScanTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void run_data();
    void run();
    void errorLines_data();
    void errorLines();
    void parserAsQt();
    void arguments_data();
    void arguments();
    void options_data();
    void options();
    void hostile_data();
    void hostile();
    void jobs_data();
    void jobs();
    void lostOutput_data();
    void lostOutput();
    void byteNames();
    void pixelBudget();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void save(const QString &name, const QImage &image, const char *format = nullptr,
              int quality = -1);
    void write(const QString &name, const QByteArray &bytes);

    // Removed with what it holds when the test object goes, so the files last for the whole run.
    QTemporaryDir m_dir;
    TestUtil::ProgramRun m_alone; // the jobs test's files on one thread
};

// QVERIFY2 returns from this helper and not from its caller: a failed save is recorded as a
// failure while initTestCase() goes on with the next file. Without a format the suffix of the name
// decides, and -1 means the format's default quality.
void TestScanTool::save(const QString &name, const QImage &image, const char *format, int quality)
{
    QVERIFY2(image.save(path(name), format, quality), qPrintable(name));
}

void TestScanTool::write(const QString &name, const QByteArray &bytes)
{
    QVERIFY2(TestUtil::writeFile(path(name), bytes), qPrintable(name));
}

// The order matters in places: qrcode.png is made first because truncated.png is cut from it and
// several SVGs name it, and clip.webm must be complete before cut.webm takes its first bytes.
void TestScanTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    save(QStringLiteral("qrcode.png"), onWhite({code(QRCode, QStringLiteral("QR TEXT"))}));
    save(QStringLiteral("datamatrix.png"), onWhite({code(DataMatrix, QStringLiteral("DM TEXT"))}));
    save(QStringLiteral("aztec.png"), onWhite({code(Aztec, QStringLiteral("AZTEC TEXT"))}));
    save(QStringLiteral("code39.png"), onWhite({code(Code39, QStringLiteral("CODE39"))}));
    save(QStringLiteral("code93.png"), onWhite({code(Code93, QStringLiteral("CODE93"))}));
    save(QStringLiteral("code128.png"), onWhite({code(Code128, QStringLiteral("Code 128"))}));
    save(QStringLiteral("pdf417.png"), onWhite({code(PDF417, QStringLiteral("PDF TEXT"))}));
    // The last digit is the check digit: with weights 1 and 3 in turn the first twelve sum to 89,
    // and 1 more makes a multiple of ten.
    save(QStringLiteral("ean13.png"), onWhite({code(EAN13, QStringLiteral("4006381333931"))}));
    // Full ASCII: "+S" is "s".
    save(QStringLiteral("code39extended.png"),
         onWhite({code(Code39, QStringLiteral("ZOLVAR +S+C+A+N"))}));
    // Red on dark blue, as the gallery draws it.
    save(QStringLiteral("dark.png"),
         coloured(QRCode, QStringLiteral("LIGHT ON DARK"), Qt::red, Qt::darkBlue, 4));
    save(QStringLiteral("colour.png"),
         coloured(Aztec, QStringLiteral("DARK BLUE ON YELLOW"), Qt::darkBlue, Qt::yellow, 3));
    // After a quarter turn a row of pixels crosses a single bar or gap, so the code can be read
    // only along the columns.
    save(QStringLiteral("rotated.png"),
         onWhite({code(Code128, QStringLiteral("TURNED"))}).transformed(QTransform().rotate(90)));
    save(QStringLiteral("grey.png"),
         onWhite({code(DataMatrix, QStringLiteral("GREY"))}, QImage::Format_Grayscale8));
    save(QStringLiteral("photo.jpg"), onWhite({code(QRCode, QStringLiteral("JPEG"), 4)}), "JPG",
         75);
    save(QStringLiteral("several.png"),
         onWhite({code(QRCode, QStringLiteral("FIRST")), code(PDF417, QStringLiteral("SECOND")),
                  code(Code128, QStringLiteral("THIRD"))}));
    // ZXing 1.4 once ended the program on the same linear code twice (its results compared).
    save(QStringLiteral("twice.png"),
         onWhite({code(Code128, QStringLiteral("TWICE")), code(Code128, QStringLiteral("TWICE"))}));
    std::unique_ptr<AbstractBarcode> binary(createBarcode(QRCode));
    // Five bytes and seven characters, with the length given because the first byte is zero. The
    // values 0x80, 0xff and 0xfe here do not form valid UTF-8, so the content cannot pass as text.
    binary->setData(QByteArray("\x00\x01\x80\xff\xfe binary", 12));
    save(QStringLiteral("binary.png"), onWhite({binary->toImage(binary->trueMinimumSize() * 3)}));
    QImage blank(320, 240, QImage::Format_RGB32);
    blank.fill(Qt::white);
    save(QStringLiteral("blank.png"), blank);

    // Bad input.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("directory")));
    QFile text(path(QStringLiteral("text.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("This is text, whatever the name says.\n");
    text.close();
    QFile empty(path(QStringLiteral("empty.png")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile png(path(QStringLiteral("qrcode.png")));
    QVERIFY(png.open(QIODevice::ReadOnly));
    QFile truncated(path(QStringLiteral("truncated.png")));
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    // The first half keeps the signature and the header, so the file is still recognised as a PNG
    // and fails later, while its image data are read.
    truncated.write(png.read(png.size() / 2));
    truncated.close();

    // Ten frames a second: blank for 1 s, a QR code for 2 s (moving), blank for 1 s, a Code 128
    // for 2 s, blank for 0.5 s.
    const QImage qr = code(QRCode, QStringLiteral("VIDEO ONE"), 5);
    const QImage linear = code(Code128, QStringLiteral("VIDEO TWO"), 3);
    // The counts are frames at ten a second, so the QR code is on from 1 to 3 s and the Code 128
    // from 4 to 6 s, the ranges run_data() expects. The QR code has two entries of one second
    // because it jumps to another place; it must still be reported once.
    const QString failure = VideoClip::write(path(QStringLiteral("clip.webm")),
                                             {{10, {}, {}},
                                              {10, qr, {60, 60}},
                                              {10, qr, {360, 140}},
                                              {10, {}, {}},
                                              {20, linear, {60, 120}},
                                              {5, {}, {}}});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QFile whole(path(QStringLiteral("clip.webm")));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // Red on dark blue filling the picture, after half a second of white: found on every frame,
    // so reported once.
    QImage darkFrame(640, 360, QImage::Format_RGB32);
    darkFrame.fill(Qt::darkBlue);
    QPainter(&darkFrame)
        .drawImage(200, 60,
                   coloured(QRCode, QStringLiteral("DARK VIDEO"), Qt::red, Qt::darkBlue, 5));
    // Five white frames and twenty dark ones: the code is visible from 0.5 to 2.5 s, the range its
    // row gives.
    const QString darkFailure =
        VideoClip::write(path(QStringLiteral("dark.webm")), {{5, {}, {}}, {20, darkFrame, {0, 0}}});
    QVERIFY2(darkFailure.isEmpty(), qPrintable(darkFailure));

    // A clip cut short within its header.
    QFile cut(path(QStringLiteral("cut.webm")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(300));
    cut.close();

    // Hostile files: sizes that would take gigabytes, SVGs that reach out, codes and names
    // holding terminal escapes, animated images.
    write(QStringLiteral("huge.png"), pngDeclaring(QSize(65000, 65000)));
    // 65000 × 65000 is 4,225,000,000. Multiplied in signed 32 bits that would wrap to a negative
    // number, which no upper limit would stop, so this size tests the arithmetic of the budget as
    // well.
    write(QStringLiteral("huge.jpg"), jpegDeclaring(QSize(65000, 65000)));
    write(QStringLiteral("huge.svg"), svg(QString(), QSize(30000, 30000)));
    // A readable picture with a code in it: if the program followed the reference in local.svg,
    // the SVG would give a code line of its own and its row would fail.
    const QString qrPath = path(QStringLiteral("qrcode.png"));
    write(QStringLiteral("local.svg"),
          svg(QStringLiteral("<image x=\"0\" y=\"0\" width=\"200\" height=\"200\" "
                             "xlink:href=\"%1\"/>")
                  .arg(qrPath)));
    // The plain href spelling, one group down, beside the xlink:href at the top level in
    // local.svg.
    write(QStringLiteral("stdin.svg"),
          svg(QStringLiteral("<g><image width=\"10\" height=\"10\" href=\"/dev/stdin\"/></g>")));
    write(
        QStringLiteral("fileurl.svg"),
        svg(QStringLiteral("<image width=\"10\" height=\"10\" href=\"file://%1\"/>").arg(qrPath)));
    // Spaces and quotes within url( ) in an attribute; the next file has the name in capitals and
    // unquoted in a style sheet. A search for one exact spelling would miss one of them.
    write(QStringLiteral("style.svg"),
          svg(QStringLiteral("<rect width=\"10\" height=\"10\" "
                             "style=\"fill: url( '%1' )\"/>")
                  .arg(qrPath)));
    write(QStringLiteral("sheet.svg"),
          svg(QStringLiteral("<style>rect { fill: URL(/dev/stdin) }</style><rect width=\"9\" "
                             "height=\"9\"/>")));
    // The path stands in the entity and not in the href, so a look at the attribute's text alone
    // would not show it. The row expects the declaration itself to be refused.
    write(QStringLiteral("entity.svg"),
          "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY where \"/dev/stdin\">]>\n"
              + svg(QStringLiteral("<image width=\"10\" height=\"10\" href=\"&where;\"/>")));
    // The SVG is 200 × 200 and well within the budget; the size that matters is that of the PNG in
    // its data: URL.
    write(QStringLiteral("within.svg"),
          svg(QStringLiteral("<image width=\"10\" height=\"10\" href=\"%1\"/>")
                  .arg(dataUrl(pngDeclaring(QSize(65000, 65000)), "image/png"))));
    write(QStringLiteral("nested.svg"),
          svg(QStringLiteral("<image width=\"10\" height=\"10\" href=\"%1\"/>")
                  .arg(dataUrl(svg(QString()), "image/svg+xml"))));
    // The counterpart to the refused files: an image in a data: URL, a reference to an id in the
    // same file and some text, with a code that has to be read.
    const QImage qrImage = onWhite({code(QRCode, QStringLiteral("SVG DATA"))});
    // %1 and %2 stand twice, and arg() replaces both places at once. The SVG gets the picture's
    // own size, so the code is drawn unscaled.
    write(QStringLiteral("data.svg"),
          svg(QStringLiteral("<defs><rect id=\"r\" width=\"5\" height=\"5\"/></defs>"
                             "<rect width=\"%1\" height=\"%2\" fill=\"white\"/>"
                             "<use xlink:href=\"#r\"/><text x=\"5\" y=\"20\">words</text>"
                             "<image width=\"%1\" height=\"%2\" xlink:href=\"%3\"/>")
                  .arg(qrImage.width())
                  .arg(qrImage.height())
                  .arg(dataUrl(encoded(qrImage, "PNG"), "image/png")),
              qrImage.size()));
    write(QStringLiteral("compressed.svgz"), gzip(svg(QString())));
    // An icon whose directory declares 16 × 16 while the PNG inside it is 300 × 200.
    QImage inside(300, 200, QImage::Format_RGB32);
    inside.fill(Qt::white);
    const QByteArray insidePng = encoded(inside, "PNG");
    QByteArray icon("\x00\x00\x01\x00\x01\x00" // an icon file of one image
                    "\x10\x10\x00\x00\x01\x00\x20\x00",
                    14); // 16 × 16, one plane, 32 bits
    // The picture begins after 6 bytes of header and one 16-byte entry, hence the offset 22. Both
    // numbers are stored lowest byte first.
    for (const quint32 value : {quint32(insidePng.size()), quint32(22)}) { // length, offset
        for (int i = 0; i < 4; ++i) {
            icon += char(value >> (8 * i));
        }
    }
    // Its row allows 1000 pixels: the declared 16 × 16 = 256 would pass, while the 300 × 200 =
    // 60000 of the PNG within must not.
    write(QStringLiteral("liar.ico"), icon + insidePng);
    // The text holds one sequence that sets a terminal's title and one that clears the screen,
    // between two letters that show where the content begins and ends.
    save(QStringLiteral("escapes.png"),
         onWhite({code(QRCode, QStringLiteral("A\x1b]0;owned\x07\x1b[2JB"))}));
    // The newline in the name would break an output line in two if it were printed as it is.
    save(QStringLiteral("name\x1b[2J\n.png"), onWhite({code(QRCode, QStringLiteral("NAMED"))}));
    // U+1F4A9: the second half of its UTF-16 form has the value of an escaped byte 0xa9.
    save(QStringLiteral("pile \U0001f4a9.png"), onWhite({code(QRCode, QStringLiteral("PILE"))}));

    // Three frames: blank, a QR code, a Code 128.
    QImage white(360, 240, QImage::Format_RGB32);
    white.fill(Qt::white);
    // Cheap copies that share their pixels until a painter opens one, which then gets its own;
    // white stays blank for the first frame.
    QImage first = white, second = white;
    QPainter(&first).drawImage(40, 40, code(QRCode, QStringLiteral("FRAME ONE")));
    QPainter(&second).drawImage(20, 60, code(Code128, QStringLiteral("FRAME TWO"), 2));
    // The blank frame goes first, so the expected numbers #1 and #2 show that a frame without a
    // code is counted.
    write(QStringLiteral("animated.gif"), gif({white, first, second}));
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::white);
    // One frame more than the 1000 its row names as the limit; at one pixel each, the count alone
    // is what is too large.
    write(QStringLiteral("manyframes.gif"),
          gif(QList<QImage>() << QVector<QImage>(1001, dot).toList()));
    // Eleven pixels in all, just past the 10 that a budget of 1 allows for all frames together.
    write(QStringLiteral("elevenframes.gif"), gif(QVector<QImage>(11, dot).toList()));
    write(QStringLiteral("oneframe.gif"), gif({first}));
    // Nothing opens this FIFO for writing, so an ordinary blocking open for reading would wait for
    // ever.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);

    for (const Photo &photo : photos()) {
        QVector<QImage> codes;
        // Drawn four times the minimum, larger than the flat pictures above, to leave detail after
        // the blur and the slant.
        for (const Photo::Code &symbol : photo.codes) {
            codes.append(code(symbol.type, QLatin1String(symbol.text), 4));
        }
        const QImage picture = PhotoLike::render(codes, photo.look);
        // For the JPG files the quality decides how much detail is lost; for PNG it affects only
        // the compression.
        save(QLatin1String(photo.file), picture, photo.format, 90);
        // For a person to look at.
        picture.save(TestUtil::picturePath(QLatin1String("scantool-") + QLatin1String(photo.file)),
                     photo.format, 90);
    }
}

// A row gives the arguments, a file for standard input, whether the output is JSON, the expected
// lines with how to match them, and the exact error lines and status. JSON rows also state their
// lines in the plain form, since run() converts the output before it compares.
void TestScanTool::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input"); // a file name for standard input, or none
    QTest::addColumn<bool>("json");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<int>("match");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<int>("exitCode");

    const QString d = m_dir.path() + QLatin1Char('/');
    // Makes FILE: FORMAT: TEXT, the line the program prints and fromJson() rebuilds, so one
    // expectation serves both forms.
    const auto found = [&](const QString &file, const char *format, const QString &text) {
        return d + file + QLatin1String(": ") + QLatin1String(format) + QLatin1String(": ") + text;
    };
    // Takes the name as the program was given it, without adding the directory, because the
    // standard input rows pass "-".
    const auto error = [&](const QString &file, const QString &reason) {
        return QStringLiteral("zolvar-scan: ") + file + QLatin1String(": ") + reason;
    };
    const QString tryHelp = QStringLiteral("Try 'zolvar-scan --help' for more information.");
    const QStringList none;

    struct Symbol
    {
        const char *file;
        const char *format;
        const char *text;
    };
    const Symbol symbols[] = {
        {"qrcode.png", "QRCode", "QR TEXT"},     {"datamatrix.png", "DataMatrix", "DM TEXT"},
        {"aztec.png", "Aztec", "AZTEC TEXT"},    {"code39.png", "Code39", "CODE39"},
        {"code93.png", "Code93", "CODE93"},      {"code128.png", "Code128", "Code 128"},
        {"pdf417.png", "PDF417", "PDF TEXT"},    {"ean13.png", "EAN13", "4006381333931"},
        {"dark.png", "QRCode", "LIGHT ON DARK"}, {"colour.png", "Aztec", "DARK BLUE ON YELLOW"},
        {"rotated.png", "Code128", "TURNED"},    {"grey.png", "DataMatrix", "GREY"},
        {"photo.jpg", "QRCode", "JPEG"},
    };
    // The file name doubles as the row's name, so a failure points at the picture.
    for (const Symbol &symbol : symbols) {
        const QString file = QLatin1String(symbol.file);
        QTest::newRow(symbol.file)
            << QStringList {d + file} << QString() << false
            << QStringList {found(file, symbol.format, QLatin1String(symbol.text))} << int(Exactly)
            << none << 0;
    }

    const QString several = d + QLatin1String("several.png");
    // The --formats row further down picks entries 0 and 2 from this list, so its order matters
    // even though run() accepts the lines in any order.
    const QStringList all = {
        found(QStringLiteral("several.png"), "QRCode", QStringLiteral("FIRST")),
        found(QStringLiteral("several.png"), "PDF417", QStringLiteral("SECOND")),
        found(QStringLiteral("several.png"), "Code128", QStringLiteral("THIRD"))};
    QTest::newRow("several codes")
        << QStringList {several} << QString() << false << all << int(Exactly) << none << 0;
    // Two identical lines are expected. Comparing line by line cannot tell one from two; the count
    // that comes with Exactly does.
    QTest::newRow("the same code twice")
        << QStringList {d + QLatin1String("twice.png")} << QString() << false
        << QStringList(
               QVector<QString>(
                   2, found(QStringLiteral("twice.png"), "Code128", QStringLiteral("TWICE")))
                   .toList())
        << int(Exactly) << none << 0;
    QTest::newRow("several codes, json") << QStringList {QStringLiteral("--json"), several}
                                         << QString() << true << all << int(Exactly) << none << 0;
    // Binary content travels as base64 bytes (turned back into Latin-1 text here to compare).
    QTest::newRow("binary content, json")
        << QStringList {QStringLiteral("--json"), d + QLatin1String("binary.png")} << QString()
        << true
        << QStringList {found(QStringLiteral("binary.png"), "QRCode",
                              QString::fromLatin1(QByteArray("\x00\x01\x80\xff\xfe binary", 12)))}
        << int(Exactly) << none << 0;
    // A match of 1 asks for one line that is among the three, without fixing which code the
    // program finds first.
    QTest::newRow("--first") << QStringList {QStringLiteral("--first"), several} << QString()
                             << false << all << 1 << none << 0;
    QTest::newRow("--formats=LIST, any case")
        << QStringList {QStringLiteral("--formats=qrcode,CODE128"), several} << QString() << false
        << QStringList {all[0], all[2]} << int(Exactly) << none << 0;
    // The value as an argument of its own, and a filter that fits none of the codes: no output, no
    // error line, and the status 1 of a file without a code.
    QTest::newRow("--formats LIST, none there")
        << QStringList {QStringLiteral("--formats"), QStringLiteral("Aztec,ean13"), several}
        << QString() << false << none << int(Exactly) << none << 1;
    QTest::newRow("--raw") << QStringList {QStringLiteral("--raw"), several} << QString() << false
                           << QStringList {QStringLiteral("FIRST"), QStringLiteral("SECOND"),
                                           QStringLiteral("THIRD")}
                           << int(Exactly) << none << 0;
    // The reader options. Rows marked so need the scanner library's side of the option.
    const QString extended = d + QLatin1String("code39extended.png");
    QTest::newRow("Code 39 as it is")
        << QStringList {extended} << QString() << false
        << QStringList {found(QStringLiteral("code39extended.png"), "Code39",
                              QStringLiteral("ZOLVAR +S+C+A+N"))}
        << int(Exactly) << none << 0;
    QTest::newRow("--code39-extended (library)")
        << QStringList {QStringLiteral("--code39-extended"), extended} << QString() << false
        << QStringList {found(QStringLiteral("code39extended.png"), "Code39",
                              QStringLiteral("ZOLVAR scan"))}
        << int(Exactly) << none << 0;
    const QString ean = d + QLatin1String("ean13.png");
    const QStringList eanLine = {
        found(QStringLiteral("ean13.png"), "EAN13", QStringLiteral("4006381333931"))};
    QTest::newRow("--ean-addon=read, none there")
        << QStringList {QStringLiteral("--ean-addon=read"), ean} << QString() << false << eanLine
        << int(Exactly) << none << 0;
    // With "read" a missing add-on changes nothing, as the row above shows; with "require" the
    // same picture counts as having no code, so the status is 1.
    QTest::newRow("--ean-addon=require, none there (library)")
        << QStringList {QStringLiteral("--ean-addon=require"), ean} << QString() << false << none
        << int(Exactly) << none << 1;
    // Exactly three lines, so a code must not be listed a second time on account of another
    // reader.
    QTest::newRow("--thorough, found by the first reader")
        << QStringList {QStringLiteral("--thorough"), QStringLiteral("--json"), several}
        << QString() << true << all << int(Exactly) << none << 0;
    // Wrong usage gives a reason, the hint and status 2, and the good file named on the same line
    // is not scanned.
    QTest::newRow("--ean-addon=sometimes")
        << QStringList {QStringLiteral("--ean-addon=sometimes"), ean} << QString() << false << none
        << int(Exactly)
        << QStringList {QStringLiteral("zolvar-scan: --ean-addon takes ignore, read or require, "
                                       "not 'sometimes'"),
                        tryHelp}
        << 2;
    QTest::newRow("-j 0") << QStringList {QStringLiteral("-j"), QStringLiteral("0"), ean}
                          << QString() << false << none << int(Exactly)
                          << QStringList {QStringLiteral("zolvar-scan: -j takes a whole number "
                                                         "from 1 to 256, not '0'"),
                                          tryHelp}
                          << 2;
    QTest::newRow("-j x") << QStringList {QStringLiteral("-jx"), ean} << QString() << false << none
                          << int(Exactly)
                          << QStringList {QStringLiteral("zolvar-scan: -j takes a whole number "
                                                         "from 1 to 256, not 'x'"),
                                          tryHelp}
                          << 2;
    QTest::newRow("--max-pixels=0")
        << QStringList {QStringLiteral("--max-pixels=0"), ean} << QString() << false << none
        << int(Exactly)
        << QStringList {QStringLiteral("zolvar-scan: --max-pixels takes a whole number of pixels, "
                                       "1 or more, not '0'"),
                        tryHelp}
        << 2;

    // Codes seen through a camera: each exactly once, in both forms.
    for (const Photo &photo : photos()) {
        QStringList codes;
        for (const Photo::Code &symbol : photo.codes) {
            codes.append(
                found(QLatin1String(photo.file), symbol.format, QLatin1String(symbol.text)));
        }
        const QString file = d + QLatin1String(photo.file);
        QTest::newRow(photo.file) << QStringList {file} << QString() << false << codes
                                  << int(Exactly) << none << 0;
        QTest::newRow(qPrintable(QLatin1String(photo.file) + QLatin1String(", json")))
            << QStringList {QStringLiteral("--json"), file} << QString() << true << codes
            << int(Exactly) << none << 0;
    }

    QTest::newRow("standard input")
        << QStringList {QStringLiteral("-")} << d + QLatin1String("qrcode.png") << false
        << QStringList {QStringLiteral("-: QRCode: QR TEXT")} << int(Exactly) << none << 0;
    QTest::newRow("no code") << QStringList {d + QLatin1String("blank.png")} << QString() << false
                             << none << int(Exactly) << none << 1;
    // One file without a code is enough for status 1, although the other file's code was found and
    // printed.
    QTest::newRow("one file without a code")
        << QStringList {d + QLatin1String("qrcode.png"), d + QLatin1String("blank.png")}
        << QString() << false
        << QStringList {found(QStringLiteral("qrcode.png"), "QRCode", QStringLiteral("QR TEXT"))}
        << int(Exactly) << none << 1;

    // The clip: each code once, at a time while it was shown.
    const QString clip = d + QLatin1String("clip.webm");
    // The time ranges leave room for frames dropped while decoding: a code may be noticed late,
    // but not after it has gone.
    const QStringList video = {clip + QLatin1String("@{1-3}: QRCode: VIDEO ONE"),
                               clip + QLatin1String("@{4-6}: Code128: VIDEO TWO")};
    QTest::newRow("video") << QStringList {clip} << QString() << false << video << int(Exactly)
                           << none << 0;
    QTest::newRow("video, light on dark")
        << QStringList {d + QLatin1String("dark.webm")} << QString() << false
        << QStringList {d + QLatin1String("dark.webm@{0.5-2.5}: QRCode: DARK VIDEO")}
        << int(Exactly) << none << 0;
    // The clip is played in full once; the image rows cover --json and --formats, which take
    // the same path for a video. --first ends the clip at its first code.
    QTest::newRow("video, --first, json")
        << QStringList {QStringLiteral("--first"), QStringLiteral("--json"), clip} << QString()
        << true << QStringList {video[0]} << int(Exactly) << none << 0;

    // Bad input: a line naming the file and the reason, status 2, the other files still read.
    const QString missing = d + QLatin1String("missing.png");
    QTest::newRow("missing file") << QStringList {missing} << QString() << false << none
                                  << int(Exactly)
                                  << QStringList {error(missing, QStringLiteral("no such file"))}
                                  << 2;
    QTest::newRow("missing file among good ones")
        << QStringList {missing, d + QLatin1String("qrcode.png")} << QString() << false
        << QStringList {found(QStringLiteral("qrcode.png"), "QRCode", QStringLiteral("QR TEXT"))}
        << int(Exactly) << QStringList {error(missing, QStringLiteral("no such file"))} << 2;
    QTest::newRow("text file") << QStringList {d + QLatin1String("text.png")} << QString() << false
                               << none << int(Exactly)
                               << QStringList {error(
                                      d + QLatin1String("text.png"),
                                      QStringLiteral("not an image, a PDF or a video"))}
                               << 2;
    QTest::newRow("truncated PNG")
        << QStringList {d + QLatin1String("truncated.png")} << QString() << false << none
        << int(Exactly)
        << QStringList {error(d + QLatin1String("truncated.png"),
                              QStringLiteral("cannot read the image: Unable to read image data"))}
        << 2;
    QTest::newRow("video cut short")
        << QStringList {d + QLatin1String("cut.webm")} << QString() << false << none << int(Exactly)
        << QStringList {error(d + QLatin1String("cut.webm"),
                              QStringLiteral("cannot play the video: not a playable video"))}
        << 2;
    QTest::newRow("empty file") << QStringList {d + QLatin1String("empty.png")} << QString()
                                << false << none << int(Exactly)
                                << QStringList {error(d + QLatin1String("empty.png"),
                                                      QStringLiteral("empty file"))}
                                << 2;
    QTest::newRow("empty standard input")
        << QStringList {QStringLiteral("-")} << QString() << false << none << int(Exactly)
        << QStringList {error(QStringLiteral("-"), QStringLiteral("empty input"))} << 2;
    // The same bytes as in the "text file" row get another message here: standard input is read as
    // an image, while a named file may be a PDF or a video too.
    QTest::newRow("text on standard input")
        << QStringList {QStringLiteral("-")} << d + QLatin1String("text.png") << false << none
        << int(Exactly)
        << QStringList {error(QStringLiteral("-"),
                              QStringLiteral("cannot read the image: Unsupported image format"))}
        << 2;
    QTest::newRow("directory") << QStringList {d + QLatin1String("directory")} << QString() << false
                               << none << int(Exactly)
                               << QStringList {error(d + QLatin1String("directory"),
                                                     QStringLiteral("is a directory (use -r to "
                                                                    "read the files in it)"))}
                               << 2;

    // The command line.
    QTest::newRow("--help") << QStringList {QStringLiteral("--help")} << QString() << false
                            << QStringList {QStringLiteral("Usage: zolvar-scan [OPTIONS] FILE...")}
                            << int(Contains) << none << 0;
    // Help wins over the file argument: the missing file is not reported and the status is 0.
    QTest::newRow("-h") << QStringList {QStringLiteral("-h"), missing} << QString() << false
                        << QStringList {QStringLiteral("Usage: zolvar-scan [OPTIONS] FILE...")}
                        << int(Contains) << none << 0;
    QTest::newRow("--version") << QStringList {QStringLiteral("--version")} << QString() << false
                               << QStringList {QStringLiteral("zolvar-scan " ZOLVAR_VERSION_STRING)}
                               << int(Exactly) << none << 0;
    QTest::newRow("-V") << QStringList {QStringLiteral("-V")} << QString() << false
                        << QStringList {QStringLiteral("zolvar-scan " ZOLVAR_VERSION_STRING)}
                        << int(Exactly) << none << 0;
    // Quiet: the codes as ever, no line for the file that cannot be read, and its status.
    QTest::newRow("-q, missing file among good ones")
        << QStringList {QStringLiteral("-q"), missing, d + QLatin1String("qrcode.png")} << QString()
        << false
        << QStringList {found(QStringLiteral("qrcode.png"), "QRCode", QStringLiteral("QR TEXT"))}
        << int(Exactly) << none << 2;
    QTest::newRow("--quiet, text file")
        << QStringList {QStringLiteral("--quiet"), d + QLatin1String("text.png")} << QString()
        << false << none << int(Exactly) << none << 2;
    QTest::newRow("no file") << QStringList() << QString() << false << none << int(Exactly)
                             << QStringList {QStringLiteral("zolvar-scan: no FILE given"), tryHelp}
                             << 2;
    QTest::newRow("unknown option")
        << QStringList {QStringLiteral("--bogus"), several} << QString() << false << none
        << int(Exactly)
        << QStringList {QStringLiteral("zolvar-scan: Unknown option 'bogus'."), tryHelp} << 2;
    QTest::newRow("unknown format")
        << QStringList {QStringLiteral("--formats=qrcode,nope"), several} << QString() << false
        << none << int(Exactly)
        << QStringList {QStringLiteral("zolvar-scan: unknown format 'nope' (valid: ") + ValidFormats
                            + QLatin1Char(')'),
                        tryHelp}
        << 2;
    QTest::newRow("--formats without a value")
        << QStringList {several, QStringLiteral("--formats")} << QString() << false << none
        << int(Exactly)
        << QStringList {QStringLiteral("zolvar-scan: Missing value after '--formats'."), tryHelp}
        << 2;
    QTest::newRow("--raw with --json")
        << QStringList {QStringLiteral("--raw"), QStringLiteral("--json"), several} << QString()
        << false << none << int(Exactly)
        << QStringList {QStringLiteral("zolvar-scan: --raw and --json cannot be used together"),
                        tryHelp}
        << 2;
}

// Runs the program once for a row and compares output, errors and status. With Contains the
// expected lines merely have to appear; otherwise no unexpected line is allowed and the count has
// to fit, and Exactly also wants each expected line present.
void TestScanTool::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(bool, json);
    QFETCH(QStringList, output);
    QFETCH(int, match);
    QFETCH(QStringList, errors);
    QFETCH(int, exitCode);

    const TestUtil::ProgramRun run = runTool(arguments, input);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QStringList actual = lines(run.output);
    // Turned into the plain form first, so that the matching below need not know about JSON.
    if (json) {
        for (QString &line : actual) {
            QString problem;
            line = fromJson(line, &problem);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }
    const QString shown = actual.join(QLatin1Char('\n'));
    const auto expected = [&](const QString &line) {
        return std::any_of(output.begin(), output.end(),
                           [&](const QString &want) { return lineMatches(want, line); });
    };
    const auto present = [&](const QString &want) {
        return std::any_of(actual.begin(), actual.end(),
                           [&](const QString &line) { return lineMatches(want, line); });
    };
    if (match == Contains) {
        QVERIFY2(std::all_of(output.begin(), output.end(), present), qPrintable(shown));
    } else {
        QVERIFY2(std::all_of(actual.begin(), actual.end(), expected), qPrintable(shown));
        QCOMPARE(actual.size(), match == Exactly ? output.size() : match);
        // Needed beside the count: with A and B expected, the output A, A has two lines that are
        // both known, and only this check notices that B is missing.
        if (match == Exactly) {
            QVERIFY2(std::all_of(output.begin(), output.end(), present), qPrintable(shown));
        }
    }
    // The error lines are compared in order and in full, so a stray warning fails the row as well.
    QCOMPARE(lines(run.errors), errors);
    QCOMPARE(run.exitCode, exitCode);
}

// The reader options as flags for the scanner, the budget and the job count, as parsed.
void TestScanTool::options_data()
{
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<int>("options"); // ImageScanOptions; -1: a usage error
    QTest::addColumn<qint64>("maxPixels");
    QTest::addColumn<int>("jobs");

    using O = ImageScanOption;
    const QString p = QStringLiteral("zolvar-scan");
    const QString a = QStringLiteral("a.png");
    const qint64 budget = ZolvarTools::ScanArguments::DefaultMaxPixels;
    // 0 stands for no -j on the line. A user cannot ask for it, as the "-j 0" row shows, so the
    // two cases stay apart.
    QTest::newRow("none") << QStringList {p, a} << 0 << budget << 0;
    QTest::newRow("all") << QStringList {p,
                                         QStringLiteral("--first"),
                                         QStringLiteral("--code39-extended"),
                                         QStringLiteral("--ean-addon=read"),
                                         QStringLiteral("--thorough"),
                                         a}
                         << int(O::FirstOnly | O::Code39Extended | O::EanAddOnRead
                                | O::SecondReader)
                         << budget << 0;
    // Requiring an add-on sets the flag for reading one too.
    QTest::newRow("--ean-addon require implies read")
        << QStringList {p, QStringLiteral("--ean-addon"), QStringLiteral("require"), a}
        << int(O::EanAddOnRead | O::EanAddOnRequire) << budget << 0;
    QTest::newRow("--ean-addon=ignore")
        << QStringList {p, QStringLiteral("--ean-addon=ignore"), a} << 0 << budget << 0;
    // Unlike the names in --formats, this option's values must be in lower case.
    QTest::newRow("--ean-addon=READ")
        << QStringList {p, QStringLiteral("--ean-addon=READ"), a} << -1 << budget << 0;
    QTest::newRow("--ean-addon=") << QStringList {p, QStringLiteral("--ean-addon="), a} << -1
                                  << budget << 0;
    QTest::newRow("--max-pixels") << QStringList {p, QStringLiteral("--max-pixels=1"), a} << 0
                                  << qint64(1) << 0;
    // Past the 4,294,967,295 of 32 bits, so the value has to be parsed and kept in 64.
    QTest::newRow("--max-pixels large")
        << QStringList {p, QStringLiteral("--max-pixels"), QStringLiteral("9000000000"), a} << 0
        << qint64(9000000000) << 0;
    QTest::newRow("--max-pixels 0")
        << QStringList {p, QStringLiteral("--max-pixels=0"), a} << -1 << budget << 0;
    QTest::newRow("--max-pixels -5")
        << QStringList {p, QStringLiteral("--max-pixels=-5"), a} << -1 << budget << 0;
    // Qt's and the C library's number conversions accept a plus sign, so this row needs a stricter
    // check than those.
    QTest::newRow("--max-pixels +5")
        << QStringList {p, QStringLiteral("--max-pixels=+5"), a} << -1 << budget << 0;
    QTest::newRow("--max-pixels past 64 bits")
        << QStringList {p, QStringLiteral("--max-pixels=99999999999999999999"), a} << -1 << budget
        << 0;
    QTest::newRow("-j 3") << QStringList {p, QStringLiteral("-j"), QStringLiteral("3"), a} << 0
                          << budget << 3;
    // Three spellings of one setting in these rows: the value as the next argument, joined to the
    // letter, and joined with an equals sign.
    QTest::newRow("-j3") << QStringList {p, QStringLiteral("-j3"), a} << 0 << budget << 3;
    QTest::newRow("-j=3") << QStringList {p, QStringLiteral("-j=3"), a} << 0 << budget << 3;
    QTest::newRow("--j 3") << QStringList {p, QStringLiteral("--j"), QStringLiteral("3"), a} << 0
                           << budget << 3;
    // 256 is still allowed and 257, in the next row, is not.
    QTest::newRow("--jobs=256") << QStringList {p, QStringLiteral("--jobs=256"), a} << 0 << budget
                                << 256;
    QTest::newRow("--jobs=257") << QStringList {p, QStringLiteral("--jobs=257"), a} << -1 << budget
                                << 0;
    QTest::newRow("-j 0") << QStringList {p, QStringLiteral("-j"), QStringLiteral("0"), a} << -1
                          << budget << 0;
    QTest::newRow("-j x") << QStringList {p, QStringLiteral("-jx"), a} << -1 << budget << 0;
    QTest::newRow("-j 1.5") << QStringList {p, QStringLiteral("--jobs=1.5"), a} << -1 << budget
                            << 0;
}

void TestScanTool::options()
{
    QFETCH(QStringList, line);
    QFETCH(int, options);
    QFETCH(qint64, maxPixels);
    QFETCH(int, jobs);

    const ZolvarTools::ScanArguments arguments = parsed(line);
    // A usage error ends the check here, so the budget and job count in such rows are placeholders
    // that are not compared.
    if (options < 0) {
        QCOMPARE(int(arguments.action), int(ZolvarTools::ScanArguments::UsageError));
        QVERIFY(!arguments.error.isEmpty());
        return;
    }
    QCOMPARE(int(arguments.action), int(ZolvarTools::ScanArguments::Scan));
    QCOMPARE(int(ZolvarTools::imageScanOptions(arguments)), options);
    QCOMPARE(arguments.maxPixels, maxPixels);
    QCOMPARE(arguments.jobs, jobs);
}

// Each hostile file gets its defined lines and status, within a minute even under the
// sanitizers (a pixel bomb took 8 s and 7 GB, an SVG naming /dev/stdin never ended), with
// standard input left open so that a read of it would show as a hang.
void TestScanTool::hostile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("output"); // exactly these lines, in this order
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<int>("exitCode");

    const QString d = m_dir.path() + QLatin1Char('/');
    const QStringList none;
    // Adds the directory itself, unlike its namesake in run_data(), so these rows pass bare file
    // names.
    const auto error = [&](const QString &file, const QString &reason) {
        return QStringLiteral("zolvar-scan: ") + d + file + QLatin1String(": ") + reason;
    };
    const auto over = [&](const QString &file, int width, int height, qint64 budget) {
        return error(file,
                     QStringLiteral("the image is %1 × %2 pixels, over the budget of %3 "
                                    "(--max-pixels)")
                         .arg(width)
                         .arg(height)
                         .arg(budget));
    };
    const qint64 budget = ZolvarTools::ScanArguments::DefaultMaxPixels;
    // Several rows name this good file after a refused one: its line in the output proves that the
    // program went on.
    const QString qrPath = d + QLatin1String("qrcode.png");
    const QString qrLine = qrPath + QLatin1String(": QRCode: QR TEXT");

    QTest::newRow("PNG declaring 65000 × 65000")
        << QStringList {d + QLatin1String("huge.png")} << none
        << QStringList {over(QStringLiteral("huge.png"), 65000, 65000, budget)} << 2;
    QTest::newRow("JPEG declaring 65000 × 65000")
        << QStringList {d + QLatin1String("huge.jpg")} << none
        << QStringList {over(QStringLiteral("huge.jpg"), 65000, 65000, budget)} << 2;
    QTest::newRow("SVG of 30000 × 30000")
        << QStringList {d + QLatin1String("huge.svg")} << none
        << QStringList {over(QStringLiteral("huge.svg"), 30000, 30000, budget)} << 2;
    // Two arguments beginning with "-" have a special meaning in hostile(): the second is not
    // passed on but fed to standard input. The error line therefore names "-".
    QTest::newRow("a huge PNG on standard input is refused too")
        << QStringList {QStringLiteral("-"), d + QLatin1String("huge.png")} << none
        << QStringList {QStringLiteral("zolvar-scan: -: the image is 65000 × 65000 pixels, over "
                                       "the budget of 100000000 (--max-pixels)")}
        << 2;
    // The width and height are read back from the file, so the row holds whatever size the code
    // was drawn in.
    QTest::newRow("--max-pixels lowers the budget")
        << QStringList {QStringLiteral("--max-pixels=1000"), qrPath, d + QLatin1String("huge.svg")}
        << none
        << QStringList {QStringLiteral("zolvar-scan: %1: the image is %2 × %3 pixels, over the "
                                       "budget of 1000 (--max-pixels)")
                            .arg(qrPath)
                            .arg(QImage(qrPath).width())
                            .arg(QImage(qrPath).height()),
                        over(QStringLiteral("huge.svg"), 30000, 30000, 1000)}
        << 2;
    // A budget of exactly the image's pixel count lets it through: the limit itself is allowed.
    QTest::newRow("--max-pixels at the image's size")
        << QStringList {QStringLiteral("--max-pixels=%1")
                            .arg(qint64(QImage(qrPath).width()) * QImage(qrPath).height()),
                        qrPath}
        << QStringList {qrLine} << none << 0;

    // Refused by the size of the image the entry holds, read before decoding.
    QTest::newRow("icon decoding larger than it declares")
        << QStringList {QStringLiteral("--max-pixels=1000"), d + QLatin1String("liar.ico")} << none
        << QStringList {error(QStringLiteral("liar.ico"),
                              QStringLiteral("the image is 300 × 200 pixels, over the "
                                             "budget of 1000 (--max-pixels)"))}
        << 2;

    const auto refused = [&](const QString &file, const QString &reason) {
        return error(file, QStringLiteral("refusing the SVG: ") + reason);
    };
    QTest::newRow("SVG naming a local image")
        << QStringList {d + QLatin1String("local.svg"), qrPath} << QStringList {qrLine}
        << QStringList {refused(QStringLiteral("local.svg"),
                                QStringLiteral("it refers to '%1'").arg(qrPath))}
        << 2;
    QTest::newRow("SVG naming /dev/stdin")
        << QStringList {d + QLatin1String("stdin.svg")} << none
        << QStringList {refused(QStringLiteral("stdin.svg"),
                                QStringLiteral("it refers to '/dev/stdin'"))}
        << 2;
    QTest::newRow("SVG naming a file: URL")
        << QStringList {d + QLatin1String("fileurl.svg")} << none
        << QStringList {refused(QStringLiteral("fileurl.svg"),
                                QStringLiteral("it refers to 'file://%1'").arg(qrPath))}
        << 2;
    QTest::newRow("SVG style url()")
        << QStringList {d + QLatin1String("style.svg")} << none
        << QStringList {refused(QStringLiteral("style.svg"),
                                QStringLiteral("it refers to '%1'").arg(qrPath))}
        << 2;
    QTest::newRow("SVG style sheet url()")
        << QStringList {d + QLatin1String("sheet.svg")} << none
        << QStringList {refused(QStringLiteral("sheet.svg"),
                                QStringLiteral("it refers to '/dev/stdin'"))}
        << 2;
    QTest::newRow("SVG entity") << QStringList {d + QLatin1String("entity.svg")} << none
                                << QStringList {refused(QStringLiteral("entity.svg"),
                                                        QStringLiteral("it declares entities"))}
                                << 2;
    QTest::newRow("SVG with a huge PNG within")
        << QStringList {d + QLatin1String("within.svg")} << none
        << QStringList {refused(QStringLiteral("within.svg"),
                                QStringLiteral("an image within is over the pixel budget"))}
        << 2;
    QTest::newRow("SVG with an SVG within")
        << QStringList {d + QLatin1String("nested.svg")} << none
        << QStringList {refused(QStringLiteral("nested.svg"),
                                QStringLiteral("it holds an SVG image within"))}
        << 2;
    QTest::newRow("compressed SVG")
        << QStringList {d + QLatin1String("compressed.svgz")} << none
        << QStringList {error(QStringLiteral("compressed.svgz"),
                              QStringLiteral("compressed SVG is not read; decompress it first"))}
        << 2;
    // data: URLs, #references and text are the SVG's own: read.
    QTest::newRow("SVG with its own image, a use and text")
        << QStringList {d + QLatin1String("data.svg")}
        << QStringList {d + QLatin1String("data.svg: QRCode: SVG DATA")} << none << 0;

    // Terminal escapes in a code and in names.
    QTest::newRow("code holding terminal escapes")
        << QStringList {d + QLatin1String("escapes.png")}
        << QStringList {d + QLatin1String("escapes.png: QRCode: A\\x1b]0;owned\\x07\\x1b[2JB")}
        << none << 0;
    // --raw passes the content on unchanged, control characters included.
    QTest::newRow("code holding terminal escapes, --raw")
        << QStringList {QStringLiteral("--raw"), d + QLatin1String("escapes.png")}
        << QStringList {QStringLiteral("A\x1b]0;owned\x07\x1b[2JB")} << none << 0;
    // The "json: " in front is put there by hostile(), which first checks the raw line for control
    // characters and then shows the decoded text.
    QTest::newRow("code holding terminal escapes, --json")
        << QStringList {QStringLiteral("--json"), QStringLiteral("--formats=qrcode"),
                        d + QLatin1String("escapes.png")}
        << QStringList {QStringLiteral("json: A\x1b]0;owned\x07\x1b[2JB")} << none << 0;
    QTest::newRow("name holding terminal escapes")
        << QStringList {d + QLatin1String("name\x1b[2J\n.png")}
        << QStringList {d + QLatin1String("name\\x1b[2J\\n.png: QRCode: NAMED")} << none << 0;
    QTest::newRow("name beyond U+FFFF")
        << QStringList {d + QStringLiteral("pile \U0001f4a9.png")}
        << QStringList {d + QStringLiteral("pile \U0001f4a9.png: QRCode: PILE")} << none << 0;
    QTest::newRow("missing name holding terminal escapes")
        << QStringList {d + QLatin1String("gone\x1b]0;x\x07.png")} << none
        << QStringList {QStringLiteral("zolvar-scan: ") + d
                        + QLatin1String("gone\\x1b]0;x\\x07.png: no such file")}
        << 2;
    QTest::newRow("C1 control in a name")
        << QStringList {d + QStringLiteral("c1\u009b2J.png")} << none
        << QStringList {QStringLiteral("zolvar-scan: ") + d
                        + QLatin1String("c1\\u009b2J.png: no such file")}
        << 2;

    QTest::newRow("FIFO that no one writes to")
        << QStringList {d + QLatin1String("fifo"), qrPath} << QStringList {qrLine}
        << QStringList {error(QStringLiteral("fifo"), QStringLiteral("empty input"))} << 2;

    // Frames, numbered from 0.
    const QString animated = d + QLatin1String("animated.gif");
    QTest::newRow("animated GIF") << QStringList {animated}
                                  << QStringList {animated + QLatin1String("#1: QRCode: FRAME ONE"),
                                                  animated
                                                      + QLatin1String("#2: Code128: FRAME TWO")}
                                  << none << 0;
    QTest::newRow("animated GIF, --first")
        << QStringList {QStringLiteral("--first"), animated}
        << QStringList {animated + QLatin1String("#1: QRCode: FRAME ONE")} << none << 0;
    // The frame number counts frames and not codes, so with the QR code filtered out the Code 128
    // is still in frame 2.
    QTest::newRow("animated GIF, --json")
        << QStringList {QStringLiteral("--json"), QStringLiteral("--formats=code128"), animated}
        << QStringList {QStringLiteral("json frame 2: FRAME TWO")} << none << 0;
    QTest::newRow("GIF of one frame has no number")
        << QStringList {d + QLatin1String("oneframe.gif")}
        << QStringList {d + QLatin1String("oneframe.gif: QRCode: FRAME ONE")} << none << 0;
    QTest::newRow("GIF of too many frames")
        << QStringList {d + QLatin1String("manyframes.gif")} << none
        << QStringList {error(QStringLiteral("manyframes.gif"),
                              QStringLiteral("the image has 1001 frames, more than 1000"))}
        << 2;
    // Each frame is within the budget of one pixel; it is the sum of 11 that passes the 10 allowed
    // for the whole animation. The next row doubles the budget, and the same file is read, with
    // status 1 because it is blank.
    QTest::newRow("GIF frames over the budget together")
        << QStringList {QStringLiteral("--max-pixels=1"), d + QLatin1String("elevenframes.gif")}
        << none
        << QStringList {error(QStringLiteral("elevenframes.gif"),
                              QStringLiteral("the image's 11 frames of 1 × 1 pixels are over the "
                                             "budget of 10 pixels for all frames"))}
        << 2;
    QTest::newRow("GIF frames within the budget together")
        << QStringList {QStringLiteral("--max-pixels=2"), d + QLatin1String("elevenframes.gif")}
        << none << none << 1;
}

// Runs one row with a time limit. Unlike run() it compares the output lines in order, since frames
// and files have a fixed sequence here.
void TestScanTool::hostile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, output);
    QFETCH(QStringList, errors);
    QFETCH(int, exitCode);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Fixes the language and encoding of the messages, whatever the environment of the test.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setProgram(QStringLiteral(ZOLVAR_SCAN_TOOL));
    QString input;
    // Takes the file name off the argument list, so the program sees just "-" and the file's bytes
    // arrive on its standard input.
    if (arguments.size() == 2 && arguments.first() == QLatin1String("-")) {
        input = arguments.takeLast();
    }
    process.setArguments(arguments);
    process.start();
    QVERIFY(process.waitForStarted());
    if (!input.isEmpty()) {
        QByteArray bytes;
        QVERIFY(TestUtil::readFile(input, &bytes));
        process.write(bytes);
        // The program reads to the end of its input, which comes only when this end is closed; the
        // bytes already queued are still written.
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("still running after a minute");
    }
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QStringList actual = lines(process.readAllStandardOutput());
    if (arguments.contains(QLatin1String("--json"))) {
        for (QString &line : actual) {
            // Safe on a terminal: JSON escapes every control character.
            QVERIFY2(
                std::none_of(line.begin(), line.end(),
                             [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }),
                qPrintable(line));
            // Decoded again to show that the escaped line still carries the original content.
            const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
            QString shown = QStringLiteral("json");
            if (object.contains(QLatin1String("frame"))) {
                shown +=
                    QStringLiteral(" frame %1").arg(object.value(QLatin1String("frame")).toInt());
            }
            // The text, or the bytes where the reader gives no text (the content is the same).
            line = shown + QLatin1String(": ")
                + (object.contains(QLatin1String("text"))
                       ? object.value(QLatin1String("text")).toString()
                       : QString::fromUtf8(QByteArray::fromBase64(
                           object.value(QLatin1String("bytes")).toString().toLatin1())));
        }
    }
    QCOMPARE(actual, output);
    QCOMPARE(lines(process.readAllStandardError()), errors);
    QCOMPARE(process.exitCode(), exitCode);
}

// Output order, standard error and the exit status are the same whatever -j says: files in
// argument order, each one's codes together, a video among the images (played on the main
// thread), errors and files without a code between.
void TestScanTool::jobs_data()
{
    // The extra arguments compared with the single-threaded run; an empty list leaves the number
    // of threads to the program.
    QTest::addColumn<QStringList>("jobs");
    QTest::newRow("-j 2") << QStringList {QStringLiteral("-j"), QStringLiteral("2")};
    QTest::newRow("-j 8") << QStringList {QStringLiteral("-j8")};
    QTest::newRow("one per core") << QStringList();
}

void TestScanTool::jobs()
{
    QFETCH(QStringList, jobs);
    const QString d = m_dir.path() + QLatin1Char('/');
    QStringList files;
    for (int round = 0; round < 3; ++round) {
        // Files with one code, several, none, and errors in turn, three rounds of them, so that
        // slow and quick files lie side by side and finish out of order.
        for (const char *name :
             {"several.png", "blank.png", "missing.png", "qrcode.png", "animated.gif", "huge.png",
              "text.png", "code39.png", "photo.jpg", "datamatrix.png", "twice.png"}) {
            files.append(d + QLatin1String(name));
        }
    }
    // Goes between animated.gif and huge.png of the first round, with pictures still to come after
    // it.
    files.insert(5, d + QLatin1String("dark.webm"));
    // --formats keeps the order of codes within one image to one per symbology.
    const QStringList options = {QStringLiteral("--first")};
    // One thread, run once for all rows.
    if (m_alone.exitCode < 0) {
        // A negative exit code marks the reference run as still to be made; later rows reuse it.
        m_alone = runTool(QStringList {QStringLiteral("-j1")} + options + files, QString());
    }
    const TestUtil::ProgramRun &alone = m_alone;
    const TestUtil::ProgramRun together = runTool(jobs + options + files, QString());
    QCOMPARE(alone.exitStatus, QProcess::NormalExit);
    // Both kinds of trouble occur: blank.png alone would mean 1 and the unreadable files mean 2,
    // and 2 prevails.
    QCOMPARE(alone.exitCode, 2);

    // The one-thread run is in argument order: each output line's file comes no earlier than
    // the one before it, and every file with a code is there.
    const QStringList output = lines(alone.output);
    int at = 0;
    for (const QString &line : output) {
        // The search begins at the current entry and not at the start, so a line whose file lies
        // only further back finds nothing and fails the check below.
        const int next =
            int(std::find_if(files.begin() + at, files.end(),
                             [&](const QString &file) { return line.startsWith(file); })
                - files.begin());
        QVERIFY2(next < files.size(), qPrintable(line));
        at = next;
    }
    // Seven of the eleven files in a round hold a code and --first leaves one line for each, so
    // three rounds and the video make 22.
    QCOMPARE(output.size(), 3 * 7 + 1);
    // missing.png, huge.png and text.png give one error line each in every round, nine in all.
    QCOMPARE(lines(alone.errors).size(), 3 * 3);

    QCOMPARE(together.exitStatus, QProcess::NormalExit);
    QCOMPARE(together.exitCode, alone.exitCode);
    // A video's times vary with the frames dropped while busy.
    const auto untimed = [](QStringList lines) {
        lines.replaceInStrings(QRegularExpression(QStringLiteral("@[0-9.]+: ")),
                               QStringLiteral("@TIME: "));
        return lines;
    };
    QCOMPARE(untimed(lines(together.output)), untimed(output));
    QCOMPARE(lines(together.errors), lines(alone.errors));
}

// Output that cannot be written is an error of its own, status 3, not a success; a closed pipe
// too, with a message rather than a silent death by SIGPIPE.
void TestScanTool::lostOutput_data()
{
    QTest::addColumn<QString>("output"); // "pipe": a pipe whose reading end is closed
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    const QString qr = m_dir.filePath(QStringLiteral("qrcode.png"));
    const QString full = QStringLiteral("zolvar-scan: cannot write the output: No space left on "
                                        "device");
    const QString pipe = QStringLiteral("zolvar-scan: cannot write the output: Broken pipe");
    QTest::newRow("/dev/full") << QStringLiteral("/dev/full") << QStringList {qr} << full;
    // Three results from two threads, none of which can be written, must still give a single error
    // line.
    QTest::newRow("/dev/full, --json, -j 2")
        << QStringLiteral("/dev/full")
        << QStringList {QStringLiteral("--json"), QStringLiteral("-j2"), qr, qr, qr} << full;
    // The one row without a message: the status alone, 3, tells that the help was lost.
    QTest::newRow("/dev/full, --help")
        << QStringLiteral("/dev/full") << QStringList {QStringLiteral("--help")} << QString();
    // Here the output fails while a video is handled, with another file still waiting.
    QTest::newRow("/dev/full, a video")
        << QStringLiteral("/dev/full")
        << QStringList {m_dir.filePath(QStringLiteral("dark.webm")), qr} << full;
    QTest::newRow("closed pipe") << QStringLiteral("pipe") << QStringList {qr, qr} << pipe;
}

void TestScanTool::lostOutput()
{
    QFETCH(QString, output);
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    int fd = -1;
    if (output == QLatin1String("pipe")) {
        // The reading end is closed before the program starts, so its first write already meets a
        // broken pipe and the result does not depend on timing.
        int ends[2];
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
        ::close(ends[0]);
        fd = ends[1];
    } else {
        // /dev/full opens like any file and refuses each write for lack of space, which makes a
        // full disk without filling one.
        fd = ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CLOEXEC);
    }
    QVERIFY(fd >= 0);
    QList<QByteArray> bytes;
    for (const QString &argument : arguments) {
        bytes.append(argument.toUtf8());
    }
    const Spawned run = spawnTool(bytes, fd);
    ::close(fd);
    QVERIFY2(run.exited, run.errors.constData());
    // 3 is apart from 1 for no code and 2 for bad input or usage, so a script can tell lost output
    // from both.
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(lines(run.errors), error.isEmpty() ? QStringList() : QStringList {error});
}

// A name that is not UTF-8 is the file it names (Qt 5 would turn its bytes into U+FFFD), and it
// is shown with those bytes as escapes.
void TestScanTool::byteNames()
{
    const QByteArray directory = QFile::encodeName(m_dir.path()) + '/';
    // 0xe9 would begin a longer UTF-8 sequence but a space follows it, and 0xff and 0xfe do not
    // occur in UTF-8 at all, so the name has no faithful form as a QString.
    const QByteArray name = directory + "caf\xe9 \xff\xfe.png";
    QByteArray png;
    QVERIFY(TestUtil::readFile(m_dir.filePath(QStringLiteral("qrcode.png")), &png));
    // Opened through the C library, which takes the name as bytes; QFile would want a QString.
    std::FILE *file = std::fopen(name.constData(), "wb");
    QVERIFY(file);
    QCOMPARE(std::fwrite(png.constData(), 1, size_t(png.size()), file), size_t(png.size()));
    QCOMPARE(std::fclose(file), 0);

    QTemporaryFile output;
    QVERIFY(output.open());
    const QByteArray missing = directory + "gone\xff.png";
    const Spawned run = spawnTool({name, missing}, output.handle());
    QVERIFY2(run.exited, run.errors.constData());
    QCOMPARE(run.exitCode, 2);
    // The program moved the shared file position to the end of its output.
    output.seek(0);
    // The backslashes are doubled here, so the expected line holds the four characters \xe9 and
    // not the byte.
    QCOMPARE(output.readAll(), directory + "caf\\xe9 \\xff\\xfe.png: QRCode: QR TEXT\n");
    QCOMPARE(run.errors, "zolvar-scan: " + directory + "gone\\xff.png: no such file\n");
    std::remove(name.constData());
}

// Images decoded at once hold no more than the budget: a second share waits while the first
// holds it all, and goes on once it is released; one larger than the whole waits for none.
void TestScanTool::pixelBudget()
{
    // The first share leaves 40 of the 100, too few for the 60 the second thread asks for, so that
    // thread has to wait inside the constructor.
    ZolvarTools::PixelBudget budget(100);
    std::atomic<bool> taken {false};
    // On the heap so that it can be given back in the middle of the test, while the other thread
    // waits.
    auto first = std::make_unique<ZolvarTools::PixelBudget::Share>(&budget, 60);
    std::thread second([&] {
        const ZolvarTools::PixelBudget::Share share(&budget, 60);
        taken = true;
    });
    // Time for the second thread to reach its wait. On a slow machine it may not have started yet;
    // the check then passes without showing anything, but it does not fail wrongly.
    QThread::msleep(200);
    QVERIFY(!taken);
    // Has to come before join(): the thread ends only after it has got its share, so joining first
    // would wait for ever.
    first.reset();
    second.join();
    QVERIFY(taken);
    {
        // 40 and 60 fill the budget to the last pixel without waiting. That also shows that the
        // second thread gave its share back, or this would hang.
        const ZolvarTools::PixelBudget::Share small(&budget, 40);
        const ZolvarTools::PixelBudget::Share rest(&budget, 60);
    }
    // The block above has released its shares, so the budget is free again and even a request
    // beyond the whole of it must return at once.
    const ZolvarTools::PixelBudget::Share huge(&budget, 1000000);
}

// The parser as a fuzz target calls it: never exiting, every outcome a defined value.
void TestScanTool::arguments_data()
{
    // A row is a whole command line with the program's name first. Files, formats, --first and the
    // output form are compared for the action Scan alone; in the other rows they are fillers.
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("formats");
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("output");

    using A = ZolvarTools::ScanArguments;
    const QString p = QStringLiteral("zolvar-scan");
    QTest::newRow("empty") << QStringList() << int(A::UsageError) << QStringList() << 0 << false
                           << int(A::Lines);
    QTest::newRow("files") << QStringList {p, QStringLiteral("a.png"), QStringLiteral("-")}
                           << int(A::Scan)
                           << QStringList {QStringLiteral("a.png"), QStringLiteral("-")} << 0
                           << false << int(A::Lines);
    // Names in mixed case, with a space after the comma.
    QTest::newRow("--formats=") << QStringList {p, QStringLiteral("--formats=QRCODE, ean13"),
                                                QStringLiteral("a")}
                                << int(A::Scan) << QStringList {QStringLiteral("a")}
                                << int(Format::QRCode | Format::EAN13) << false << int(A::Lines);
    // The second --formats adds to the first instead of replacing it.
    QTest::newRow("--formats twice")
        << QStringList {p, QStringLiteral("--formats"), QStringLiteral("aztec"),
                        QStringLiteral("--formats=upce"), QStringLiteral("a")}
        << int(A::Scan) << QStringList {QStringLiteral("a")} << int(Format::Aztec | Format::UPCE)
        << false << int(A::Lines);
    // The writer's type names, and the flags that ZXing 1.4 does not read (they find nothing).
    QTest::newRow("--formats by zolvar's types")
        << QStringList {p, QStringLiteral("--formats=itf14,GS1-128,upca"), QStringLiteral("a")}
        << int(A::Scan) << QStringList {QStringLiteral("a")}
        << int(Format::ITF | Format::Code128 | Format::UPCA) << false << int(A::Lines);
    QTest::newRow("--formats of newer readers")
        << QStringList {p,
                        QStringLiteral("--formats=microqrcode,RMQRCode,dxfilmedge,"
                                       "DataBarLimited"),
                        QStringLiteral("a")}
        << int(A::Scan) << QStringList {QStringLiteral("a")}
        << int(Format::MicroQRCode | Format::RMQRCode | Format::DXFilmEdge | Format::DataBarLimited)
        << false << int(A::Lines);
    QTest::newRow("NoFormat is no symbology")
        << QStringList {p, QStringLiteral("--formats=NoFormat"), QStringLiteral("a")}
        << int(A::UsageError) << QStringList() << 0 << false << int(A::Lines);
    // A trailing comma leaves an empty name at the end, which is refused and not skipped.
    QTest::newRow("empty name") << QStringList {p, QStringLiteral("--formats=qrcode,"),
                                                QStringLiteral("a")}
                                << int(A::UsageError) << QStringList() << 0 << false
                                << int(A::Lines);
    QTest::newRow("--first --json")
        << QStringList {p, QStringLiteral("--first"), QStringLiteral("--json"), QStringLiteral("a")}
        << int(A::Scan) << QStringList {QStringLiteral("a")} << 0 << true << int(A::Json);
    // Behind the two dashes even --json is a file name, so the output stays raw.
    QTest::newRow("-- ends the options")
        << QStringList {p, QStringLiteral("--raw"), QStringLiteral("--"), QStringLiteral("--json")}
        << int(A::Scan) << QStringList {QStringLiteral("--json")} << 0 << false << int(A::Raw);
    // The unknown option after --version still counts: the line is read to its end before an
    // action is chosen.
    QTest::newRow("--version") << QStringList {p, QStringLiteral("--version"),
                                               QStringLiteral("--bogus-later")}
                               << int(A::UsageError) << QStringList() << 0 << false
                               << int(A::Lines);
    // Both are valid, and help prevails although it comes second.
    QTest::newRow("--help first") << QStringList {p, QStringLiteral("--version"),
                                                  QStringLiteral("--help")}
                                  << int(A::Help) << QStringList() << 0 << false << int(A::Lines);
    // In "-hj" the h takes no value and the j takes the next argument, so 3 is not a file.
    QTest::newRow("a cluster: -h, then -j with the next argument")
        << QStringList {p, QStringLiteral("-hj"), QStringLiteral("3")} << int(A::Help)
        << QStringList() << 0 << false << int(A::Lines);
    // In "-jh" the rest of the word is the value of j; "h" is not a number, so this is an error
    // and no request for help.
    QTest::newRow("a cluster: -j with the rest as its value")
        << QStringList {p, QStringLiteral("-jh"), QStringLiteral("a")} << int(A::UsageError)
        << QStringList() << 0 << false << int(A::Lines);
    QTest::newRow("value on a flag")
        << QStringList {p, QStringLiteral("--first=yes"), QStringLiteral("a")} << int(A::UsageError)
        << QStringList() << 0 << false << int(A::Lines);
}

void TestScanTool::arguments()
{
    QFETCH(QStringList, line);
    QFETCH(int, action);
    QFETCH(QStringList, files);
    QFETCH(int, formats);
    QFETCH(bool, first);
    QFETCH(int, output);

    const ZolvarTools::ScanArguments arguments = parsed(line);
    QCOMPARE(int(arguments.action), action);
    // An error text has to be present exactly when the action is a usage error.
    QCOMPARE(arguments.error.isEmpty(), action != ZolvarTools::ScanArguments::UsageError);
    if (action == ZolvarTools::ScanArguments::Scan) {
        QCOMPARE(arguments.files, files);
        QCOMPARE(int(arguments.formats), formats);
        QCOMPARE(arguments.first, first);
        QCOMPARE(int(arguments.output), output);
    }
}

// ScanFound by fuzz_scantool_arguments: errors quote what was given, and a newline in it made the
// usage error two lines. Control characters are shown as escapes.
void TestScanTool::errorLines_data()
{
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<QString>("error");
    const QString p = QStringLiteral("zolvar-scan");
    // The newline comes back as a backslash and an n, which keeps the message on one line.
    QTest::newRow("unknown format")
        << QStringList {p, QStringLiteral("--formats=qr\ncode"), QStringLiteral("a")}
        << QStringLiteral("unknown format 'qr\\ncode' (valid: ") + ValidFormats + QLatin1Char(')');
    QTest::newRow("unknown option")
        << QStringList {p, QStringLiteral("--j\tx\x1b"), QStringLiteral("a")}
        << QStringLiteral("Unknown option 'j\\tx\\x1b'.");
    // One dash begins a cluster of letters; the whole line is read before it is judged.
    QTest::newRow("unknown letters") << QStringList {p, QStringLiteral("-xy"), QStringLiteral("a")}
                                     << QStringLiteral("Unknown options: x, y.");
    // One letter of two UTF-8 bytes: it has to be reported as one option and not as two broken
    // halves.
    QTest::newRow("unknown letter past ASCII")
        << QStringList {p, QStringLiteral("-\u00e9"), QStringLiteral("a")}
        << QStringLiteral("Unknown option '\u00e9'.");
    // The j is last and nothing follows it, so its value is missing; the message quotes the
    // argument as typed and not the letter.
    QTest::newRow("a cluster's last letter without its value")
        << QStringList {p, QStringLiteral("a"), QStringLiteral("-hj")}
        << QStringLiteral("Missing value after '-hj'.");
    // The x is unknown as well, but the value given to a flag is what gets reported.
    QTest::newRow("a value after a flag in a cluster")
        << QStringList {p, QStringLiteral("-xh=5"), QStringLiteral("a")}
        << QStringLiteral("Unexpected value after '-xh'.");
    QTest::newRow("a value problem before unknown names")
        << QStringList {p, QStringLiteral("--bogus"), QStringLiteral("--first=1"),
                        QStringLiteral("--bogus2"), QStringLiteral("a")}
        << QStringLiteral("Unexpected value after '--first'.");
}

void TestScanTool::errorLines()
{
    QFETCH(QStringList, line);
    QFETCH(QString, error);
    const ZolvarTools::ScanArguments arguments = parsed(line);
    QCOMPARE(int(arguments.action), int(ZolvarTools::ScanArguments::UsageError));
    QCOMPARE(arguments.error, error);
}

// The layer's compacted style reads a line as Qt's own parser does in that mode, which
// zolvar-scan used before: the same options with the same values, the same words, and on
// failure the same unknown names or the same argument whose value is wrong. Lines of up to six
// words drawn from tricky ones, the same lines every run.
void TestScanTool::parserAsQt()
{
    using ZolvarTools::CommandLine;
    // Each id must equal the option's position in qtOptions below, as the comparison uses one
    // number for both.
    const QVector<ZolvarTools::OptionDeclaration> declarations = {
        {0, {"-h", "--help"}, false},
        {1, {"--first"}, false},
        {2, {"--formats"}, true},
        {3, {"-j", "--jobs"}, true},
    };
    const QStringList vocabulary = {
        QStringLiteral("-h"),
        QStringLiteral("--help"),
        QStringLiteral("--first"),
        QStringLiteral("--formats"),
        QStringLiteral("--formats=a,b"),
        QStringLiteral("-j"),
        QStringLiteral("-j3"),
        QStringLiteral("-j=4"),
        QStringLiteral("--j"),
        QStringLiteral("--h"),
        QStringLiteral("-hj"),
        QStringLiteral("-jh"),
        QStringLiteral("-xh=5"),
        QStringLiteral("-x=j"),
        QStringLiteral("-x=h"),
        QStringLiteral("-h="),
        QStringLiteral("-"),
        QStringLiteral("--"),
        QStringLiteral("---"),
        QStringLiteral("--=x"),
        QStringLiteral("-xy"),
        QStringLiteral("-\u00e9"),
        QStringLiteral("--first=1"),
        QStringLiteral("--bogus=1"),
        QStringLiteral("-="),
        QStringLiteral("-h-"),
        QStringLiteral("file"),
        QString(),
        QStringLiteral("--jobs=2"),
        QStringLiteral("-hh"),
    };
    // The standard fixes this generator's sequence, and plain remainders are used because the
    // library's distributions may differ between implementations; so the lines are the same on
    // every platform.
    std::mt19937 random(4711);
    for (int round = 0; round < 5000; ++round) {
        QStringList words;
        // Between 0 and 6 words, so the empty line is tried too.
        const int count = int(random() % 7);
        for (int i = 0; i < count; ++i) {
            words.append(vocabulary.at(int(random() % uint(vocabulary.size()))));
        }
        QCommandLineParser qt;
        qt.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        // The third argument is what makes Qt expect a value: the options without a value name are
        // flags. The loop below tests the same property to decide whether to compare values.
        const QList<QCommandLineOption> qtOptions = {
            QCommandLineOption(QStringList {QStringLiteral("h"), QStringLiteral("help")}),
            QCommandLineOption(QStringLiteral("first")),
            QCommandLineOption(QStringLiteral("formats"), QString(), QStringLiteral("LIST")),
            QCommandLineOption(QStringList {QStringLiteral("j"), QStringLiteral("jobs")}, QString(),
                               QStringLiteral("N")),
        };
        qt.addOptions(qtOptions);
        // parse() skips its first entry as the program's name, while CommandLine::parse() is given
        // the bare words.
        const bool parsed = qt.parse(QStringList {QStringLiteral("zolvar-scan")} + words);

        QList<QByteArray> bytes;
        for (const QString &word : words) {
            bytes.append(word.toUtf8());
        }
        const CommandLine line = CommandLine::parse(declarations, bytes, CommandLine::Compacted);
        const QString shownLine = words.join(QLatin1String(" | "));
        QCOMPARE(line.problems.isEmpty(), parsed);
        if (!parsed) {
            QStringList unknown;
            QString valueProblem;
            for (const CommandLine::Problem &problem : line.problems) {
                if (problem.error == CommandLine::UnknownOption) {
                    unknown.append(QString::fromUtf8(problem.name));
                } else {
                    valueProblem = QString::fromUtf8(problem.argument);
                }
            }
            const QString error = qt.errorText();
            if (error.startsWith(QLatin1String("Unknown option"))) {
                // Qt names unknown options only if no value was wrong, so a value problem on this
                // side would mean that the two parsers judge the line differently.
                QVERIFY2(valueProblem.isEmpty(), qPrintable(shownLine));
                QCOMPARE(qt.unknownOptionNames(), unknown);
            } else {
                // The quotes make sure that the whole argument is matched and not a part of a
                // longer one. Unknown names are not compared here, because Qt's message is about
                // the value.
                QVERIFY2(error.contains(QLatin1Char('\'') + valueProblem + QLatin1Char('\'')),
                         qPrintable(shownLine + QLatin1String(": ") + error));
            }
            continue;
        }
        for (int id = 0; id < qtOptions.size(); ++id) {
            QStringList values;
            bool set = false;
            for (const CommandLine::Option &option : line.options) {
                if (option.id == id) {
                    set = true;
                    values.append(QString::fromUtf8(option.value));
                }
            }
            // Set or not is compared for flags and value options alike; the values follow, in the
            // order given, for those that take one.
            QVERIFY2(qt.isSet(qtOptions.at(id)) == set, qPrintable(shownLine));
            if (!qtOptions.at(id).valueName().isEmpty()) {
                QCOMPARE(values, qt.values(qtOptions.at(id)));
            }
        }
        QStringList lineWords;
        for (const QByteArray &word : line.words) {
            lineWords.append(ZolvarTools::decodeArgument(word));
        }
        // The words have to agree in order as well, including an empty one and a single dash.
        QCOMPARE(lineWords, qt.positionalArguments());
    }
}

// No display is needed: the pictures are painted into images in memory and the program runs as a
// process of its own.
QTEST_GUILESS_MAIN(TestScanTool)

#include "tst_scantool.moc"
