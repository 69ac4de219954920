// zolvar-scan against files built to mislead it: images that end before their pixels do (whose
// unread rows would hold the last image's memory), containers whose declared size is not the
// decoded one, names that differ by an invisible character, contents that are not UTF-8 or hold
// control characters, and characters that reorder a terminal's line. The checks are called
// in-process (as the fuzz targets call them) and the built program is run over the same files.
#include "argumentbytes_p.h"
#include "filescan_p.h"
#include "imagecheck_p.h"
#include "printable_p.h"
#include "scanoutput_p.h"
#include "shown_p.h"
#include "testutil.h"

#include <imagescan.h>
#include <zolvar.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Zolvar;
using namespace ZolvarTools;

namespace {

const QString Secret = QStringLiteral("SECRET 4711");

// @p data as @p type, four pixels a module, on white with a margin; GS1 when asked.
QImage codeImage(BarcodeType type, const QVariant &data, bool gs1 = false)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    BarcodeOptions options = barcode->options();
    options.setGs1(gs1);
    barcode->setOptions(options);
    if (data.userType() == QMetaType::QByteArray) {
        barcode->setData(data.toByteArray());
    } else {
        barcode->setData(data.toString());
    }
    const QImage code = barcode->toImage(barcode->trueMinimumSize() * 4);
    QImage picture(code.size() + QSize(80, 80), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).drawImage(40, 40, code);
    return picture;
}

QByteArray littleEndian(quint32 value, int length)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i) {
        bytes[i] = char(value >> (8 * i));
    }
    return bytes;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = char(value >> (8 * (3 - i)));
    }
    return bytes;
}

// A BMP of @p image with @p bits a pixel (1, 8, 24 or 32), rows from the bottom; @p compression
// and @p pixels replace its pixel data where given (run-length coding).
QByteArray bmp(const QImage &image, int bits, int compression = 0,
               const QByteArray &pixels = QByteArray())
{
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = (width * bits + 31) / 32 * 4;
    QByteArray palette;
    const QImage mono = image.convertToFormat(QImage::Format_Mono);
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (bits == 1) {
        for (const QRgb colour : mono.colorTable()) {
            palette += char(qBlue(colour));
            palette += char(qGreen(colour));
            palette += char(qRed(colour));
            palette += '\0';
        }
    } else if (bits == 8) {
        for (int i = 0; i < 256; ++i) {
            palette += QByteArray(3, char(i)) + '\0';
        }
    }
    QByteArray data = pixels;
    if (compression == 0) {
        for (int y = height - 1; y >= 0; --y) {
            QByteArray row(rowBytes, '\0');
            for (int x = 0; x < width; ++x) {
                if (bits == 1) {
                    row[x / 8] = char(row[x / 8] | (mono.pixelIndex(x, y) << (7 - x % 8)));
                } else if (bits == 8) {
                    row[x] = char(grey.constScanLine(y)[x]);
                } else {
                    const QRgb pixel = rgb.pixel(x, y);
                    const int at = x * bits / 8;
                    row[at] = char(qBlue(pixel));
                    row[at + 1] = char(qGreen(pixel));
                    row[at + 2] = char(qRed(pixel));
                    if (bits == 32) {
                        row[at + 3] = char(0xff);
                    }
                }
            }
            data += row;
        }
    }
    const int offset = 14 + 40 + palette.size();
    return "BM" + littleEndian(offset + data.size(), 4) + littleEndian(0, 4)
        + littleEndian(offset, 4) + littleEndian(40, 4) + littleEndian(width, 4)
        + littleEndian(height, 4) + littleEndian(1, 2) + littleEndian(bits, 2)
        + littleEndian(compression, 4) + littleEndian(data.size(), 4) + littleEndian(2835, 4)
        + littleEndian(2835, 4) + littleEndian(bits <= 8 ? palette.size() / 4 : 0, 4)
        + littleEndian(0, 4) + palette + data;
}

// An uncompressed 24-bit TGA of @p image with its footer, which Qt's reader wants; of the pixel
// data only @p share of it.
QByteArray tga(const QImage &image, double share = 1)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // An image identifier: without one the header reads as a CUR file's, which Qt's ICO
    // reader takes.
    QByteArray header(18, '\0');
    header[0] = 1;
    header[2] = 2;
    header.replace(12, 2, littleEndian(rgb.width(), 2));
    header.replace(14, 2, littleEndian(rgb.height(), 2));
    header[16] = 24;
    header[17] = 0x20; // top row first
    QByteArray data;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            data += char(qBlue(pixel));
            data += char(qGreen(pixel));
            data += char(qRed(pixel));
        }
    }
    return header + 'Z' + data.left(int(data.size() * share)) + QByteArray(8, '\0')
        + "TRUEVISION-XFILE." + '\0';
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type) + data;
    return bigEndian32(data.size()) + body + bigEndian32(TestUtil::crc32(body));
}

// A zlib stream of @p count zero bytes: one literal, then copies of 258 bytes from one back, in
// deflate's fixed codes (a code's bits go out from its most significant one).
QByteArray zeros(qint64 count)
{
    QByteArray stream("\x78\x01", 2);
    quint32 buffer = 0;
    int used = 0;
    const auto put = [&](quint32 value, int bits) {
        buffer |= value << used;
        used += bits;
        while (used >= 8) {
            stream += char(buffer & 0xff);
            buffer >>= 8;
            used -= 8;
        }
    };
    const auto code = [&](quint32 value, int bits) {
        quint32 reversed = 0;
        for (int i = 0; i < bits; ++i) {
            reversed |= ((value >> i) & 1u) << (bits - 1 - i);
        }
        put(reversed, bits);
    };
    put(1, 1); // the last block
    put(1, 2); // fixed codes
    qint64 left = count;
    for (; left > 0 && (left == count || left < 258); --left) {
        code(0x30, 8); // the literal 0
    }
    for (; left >= 258; left -= 258) {
        code(0xc5, 8); // length 258
        code(0, 5); // distance 1
    }
    for (; left > 0; --left) {
        code(0x30, 8);
    }
    code(0, 7); // the block's end
    if (used > 0) {
        put(0, 8 - used);
    }
    // Adler-32 of zeros: 1, and count times 1.
    return stream + bigEndian32(quint32(count % 65521) << 16 | 1u);
}

// A black 8-bit grey PNG of @p width × @p height pixels, small however large it is.
QByteArray blackPng(int width, int height)
{
    const QByteArray header =
        bigEndian32(width) + bigEndian32(height) + QByteArray("\x08\0\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", zeros(qint64(height) * (width + 1))) + pngChunk("IEND", QByteArray());
}

// An ICO of one entry whose directory says 16 × 16 and that holds @p png.
QByteArray icoHolding(const QByteArray &png)
{
    return littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(1, 2)
        + QByteArray("\x10\x10\0\0", 4) + littleEndian(1, 2) + littleEndian(32, 2)
        + littleEndian(png.size(), 4) + littleEndian(22, 4) + png;
}

// A GIF of one black 1 × 1 frame on a logical screen of @p width × @p height.
QByteArray gifOnScreen(int width, int height)
{
    return "GIF89a" + littleEndian(width, 2) + littleEndian(height, 2)
        + QByteArray("\x80\0\0\0\0\0\xff\xff\xff\x2c", 10) + littleEndian(0, 4) + littleEndian(1, 2)
        + littleEndian(1, 2) + QByteArray("\0\x02\x02\x44\x01\0\x3b", 7);
}

QByteArray svgWithImage(const QByteArray &href)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
           "width='100' height='100'><image width='100' height='100' xlink:href='"
        + href + "'/></svg>";
}

bool save(const QString &path, const QByteArray &bytes)
{
    return TestUtil::writeFile(path, bytes);
}

// The codes and the outcome of scanImageFile() on @p path, in this process.
struct InProcess
{
    ScanOutcome outcome;
    QStringList codes;
};

InProcess scanHere(const QString &path)
{
    InProcess result;
    result.outcome = scanImageFile(path, ScanArguments(), nullptr, [&](const ScanFound &found) {
        result.codes.append(found.result.hasText() ? found.result.text()
                                                   : shownBytes(found.result.binaryData()));
    });
    return result;
}

struct Run
{
    bool exited = false;
    int exitCode = -1;
    long maxRssKb = 0;
    QByteArray output;
    QByteArray errors;
};

// This test's program started as "--measure-memory FILE PROGRAM ARGUMENT...": runs PROGRAM and
// writes the most memory it held, in KB, to FILE. Started afresh, its own memory is small, and so
// is that of the process it forks, which the largest memory of its execution counts with.
int measureMemory(char **argv)
{
    const pid_t pid = ::fork();
    if (pid < 0) {
        return 126;
    }
    if (pid == 0) {
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage;
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            return 126;
        }
    }
    FILE *file = std::fopen(argv[0], "w");
    if (!file) {
        return 126;
    }
    std::fprintf(file, "%ld\n", usage.ru_maxrss);
    std::fclose(file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The program on @p arguments (as bytes, names need not be UTF-8) in @p directory, and the most
// memory it held; killed after a minute.
Run runMeasured(const QList<QByteArray> &arguments, const QString &directory)
{
    Run result;
    QTemporaryFile output, errors, memory;
    if (!output.open() || !errors.open() || !memory.open()) {
        return result;
    }
    QList<QByteArray> line = {QFile::encodeName(QCoreApplication::applicationFilePath()),
                              "--measure-memory", QFile::encodeName(memory.fileName()),
                              QByteArray(ZOLVAR_SCAN_TOOL)};
    line += arguments;
    std::vector<char *> argv;
    for (QByteArray &argument : line) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.handle(), 1);
    posix_spawn_file_actions_adddup2(&actions, errors.handle(), 2);
    const QByteArray here = QFile::encodeName(QDir::currentPath());
    if (::chdir(QFile::encodeName(directory).constData()) != 0) {
        return result;
    }
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (::chdir(here.constData()) != 0 || failed) {
        result.errors = "cannot start: " + QByteArray(std::strerror(failed));
        return result;
    }
    int status = 0;
    pid_t waited = 0;
    for (int tries = 0; tries < 600 && (waited = ::waitpid(pid, &status, WNOHANG)) == 0; ++tries) {
        QThread::msleep(100);
    }
    if (waited == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        result.errors = "still running after a minute";
        return result;
    }
    result.exited = WIFEXITED(status) && WEXITSTATUS(status) < 126;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    result.maxRssKb = memory.readAll().trimmed().toLong();
    output.seek(0);
    errors.seek(0);
    result.output = output.readAll();
    result.errors = errors.readAll();
    return result;
}

QJsonObject jsonLine(const QByteArray &line)
{
    return QJsonDocument::fromJson(line).object();
}

} // namespace

class TestScanHostile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase();
    void truncatedRefused_data();
    void truncatedRefused();
    void truncatedAfterCode_data();
    void truncatedAfterCode();
    void truncatedAfterCodeProgram();
    void runLengthFilled();
    void trueSizeBounded_data();
    void trueSizeBounded();
    void allocationLimit();
    void byteOrderMarkInName_data();
    void byteOrderMarkInName();
    void byteOrderMarkFileProgram();
    void readerContent_data();
    void readerContent();
    void exactOutput_data();
    void exactOutput();
    void jsonContent_data();
    void jsonContent();
    void reorderingEscaped_data();
    void reorderingEscaped();
    void reorderingEscapedProgram();
};

void TestScanHostile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QImage secret = codeImage(QRCode, Secret);
    QVERIFY(!secret.isNull());
    for (const int bits : {1, 8, 24, 32}) {
        QVERIFY(save(path(QStringLiteral("secret%1.bmp").arg(bits)), bmp(secret, bits)));
    }
    QVERIFY(save(path(QStringLiteral("secret.tga")), tga(secret)));
}

// What Qt's readers decode from a file that ends early, in each format that returns such a file
// as an image (PNG, JPEG, PPM, XPM, ICO and the others either fail or fill in what is missing).
void TestScanHostile::truncatedRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");
    const QImage secret = codeImage(QRCode, Secret);
    const auto header = [](int bits) { return 14 + 40 + (bits == 1 ? 8 : bits == 8 ? 1024 : 0); };
    for (const int bits : {1, 8, 24, 32}) {
        const QByteArray whole = bmp(secret, bits);
        const QByteArray name = QByteArray::number(bits) + "-bit BMP";
        QTest::newRow(name + ", whole") << whole << true;
        QTest::newRow(name + ", one row")
            << whole.left(header(bits) + (secret.width() * bits + 31) / 32 * 4) << false;
        QTest::newRow(name + ", half")
            << whole.left(header(bits) + (whole.size() - header(bits)) / 2) << false;
        QTest::newRow(name + ", a byte short") << whole.left(whole.size() - 1) << false;
    }
    QTest::newRow("TGA, whole") << tga(secret) << true;
    QTest::newRow("TGA, half") << tga(secret, 0.5) << false;
    QTest::newRow("TGA, no pixels") << tga(secret, 0) << false;
}

void TestScanHostile::truncatedRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    if (QByteArray(QTest::currentDataTag()).startsWith("TGA")
        && !QImageReader::supportedImageFormats().contains("tga")) {
        QSKIP("Qt reads no TGA here: its reader is in Qt's image format plugins");
    }
    const QString file = path(QStringLiteral("truncated"));
    QVERIFY(save(file, bytes));
    const InProcess result = scanHere(file);
    if (complete) {
        QCOMPARE(result.outcome.status, ScanOutcome::Found);
        QCOMPARE(result.codes, QStringList {Secret});
    } else {
        QCOMPARE(result.outcome.status, ScanOutcome::Unreadable);
        QCOMPARE(result.outcome.error,
                 QStringLiteral("cannot read the image: it ends before its pixels do"));
        QCOMPARE(result.codes, QStringList());
    }
}

// A file that ends a tenth of the way into its pixels comes right after the whole one, a code of
// its size and format whose freed pixels its unread rows would get; many times, as memory is not
// always reused.
void TestScanHostile::truncatedAfterCode_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("1-bit") << 1;
    QTest::newRow("8-bit") << 8;
    QTest::newRow("24-bit") << 24;
    QTest::newRow("32-bit") << 32;
}

void TestScanHostile::truncatedAfterCode()
{
    QFETCH(int, bits);
    const QString code = path(QStringLiteral("secret%1.bmp").arg(bits));
    QByteArray whole;
    QVERIFY(TestUtil::readFile(code, &whole));
    const QString cut = path(QStringLiteral("cut%1.bmp").arg(bits));
    QVERIFY(save(cut, whole.left(whole.size() / 10)));
    for (int round = 0; round < 20; ++round) {
        QCOMPARE(scanHere(code).codes, QStringList {Secret});
        const InProcess result = scanHere(cut);
        QCOMPARE(result.codes, QStringList());
        QCOMPARE(result.outcome.status, ScanOutcome::Unreadable);
    }
}

void TestScanHostile::truncatedAfterCodeProgram()
{
    QByteArray whole;
    QVERIFY(TestUtil::readFile(path(QStringLiteral("secret1.bmp")), &whole));
    QVERIFY(save(path(QStringLiteral("header_only.bmp")), whole.left(14 + 40 + 8 + 16)));
    QList<QByteArray> arguments {"-j", "1"};
    QByteArray expected;
    QByteArray expectedErrors;
    for (int round = 0; round < 30; ++round) {
        arguments += {"secret1.bmp", "header_only.bmp"};
        expected += "secret1.bmp: QRCode: " + Secret.toUtf8() + '\n';
        expectedErrors +=
            "zolvar-scan: header_only.bmp: cannot read the image: it ends before its pixels do\n";
    }
    const Run run = runMeasured(arguments, m_dir.path());
    QVERIFY2(run.exited, run.errors.constData());
    QCOMPARE(run.output, expected);
    QCOMPARE(run.errors, expectedErrors);
    QCOMPARE(run.exitCode, 2);
}

// A run-length coded BMP sets only the pixels of its runs: the rest is the first colour of its
// palette, not what was in memory, which is filled with another value first.
void TestScanHostile::runLengthFilled()
{
    const int size = 200;
    QByteArray runs;
    runs += char(100);
    runs += char(7); // a hundred pixels of colour 7 on the bottom row
    runs += QByteArray("\0\x01", 2); // the end of the picture, the rest never set
    QImage blank(size, size, QImage::Format_Grayscale8);
    const QByteArray bytes = bmp(blank, 8, 1, runs);
    for (int round = 0; round < 10; ++round) {
        {
            QImage stale(size, size, QImage::Format_Indexed8);
            stale.fill(0x5a);
        }
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QImageReader reader(&buffer);
        const ImageHeader header = readImageHeader(&buffer, reader.format());
        QVERIFY(header.refusal.isEmpty());
        QString error;
        const QImage image = readImage(&reader, header, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(image.pixelIndex(0, size - 1), 7);
        QCOMPARE(image.pixelIndex(99, size - 1), 7);
        int others = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = y == size - 1 ? 100 : 0; x < size; ++x) {
                others += image.pixelIndex(x, y) != 0;
            }
        }
        QCOMPARE(others, 0);
    }
}

// Files whose container declares a small image and decodes a huge one: refused by the size that
// is decoded, before decoding, so that the process never holds it.
void TestScanHostile::trueSizeBounded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("options");
    QTest::addColumn<QByteArray>("error");
    // 16000² grey pixels: 256 MB decoded, 1.6 MB as a PNG of one colour.
    const QByteArray png = blackPng(16000, 16000);
    const QByteArray overBudget = "the image is 16000 × 16000 pixels, over the budget of 100000000 "
                                  "(--max-pixels)";
    QTest::newRow("ICO entry of 16 × 16 holding a 16000² PNG")
        << "big.ico" << icoHolding(png) << QByteArrayList() << overBudget;
    QTest::newRow("GIF of 1 × 1 on a 10000² screen")
        << "screen.gif" << gifOnScreen(10000, 10000) << QByteArrayList {"--max-pixels", "1000000"}
        << QByteArray("the image is 10000 × 10000 pixels, over the budget of 1000000 "
                      "(--max-pixels)");
    const QByteArray within = "refusing the SVG: an image within is over the pixel budget";
    QTest::newRow("SVG, a PNG in a data: URL of text")
        << "text.svg" << svgWithImage("data:text/plain,x;base64," + png.toBase64())
        << QByteArrayList() << within;
    QTest::newRow("SVG, an ICO in a data: URL")
        << "icon.svg" << svgWithImage("data:image/x-icon;base64," + icoHolding(png).toBase64())
        << QByteArrayList() << within;
    QTest::newRow("SVG, a GIF in a data: URL")
        << "gif.svg"
        << svgWithImage("data:image/gif;base64," + gifOnScreen(10000, 10000).toBase64())
        << QByteArrayList {"--max-pixels", "1000000"} << within;
}

void TestScanHostile::trueSizeBounded()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, options);
    QFETCH(QByteArray, error);
    QVERIFY(save(path(name), bytes));
    ScanArguments arguments;
    if (!options.isEmpty()) {
        arguments.maxPixels = options.last().toLongLong();
    }
    const ScanOutcome outcome = scanImageFile(path(name), arguments, nullptr, {});
    QCOMPARE(outcome.status, ScanOutcome::Unreadable);
    QCOMPARE(outcome.error, QString::fromUtf8(error));
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the program's memory is measured without a sanitizer's own");
#endif
    const Run run = runMeasured(options + QByteArrayList {name.toUtf8()}, m_dir.path());
    QVERIFY2(run.exited, run.errors.constData());
    QCOMPARE(run.errors, "zolvar-scan: " + name.toUtf8() + ": " + error + '\n');
    QCOMPARE(run.exitCode, 2);
    // The image itself would take 100 MB or more.
    QVERIFY2(run.maxRssKb < 90 * 1024, qPrintable(QStringLiteral("%1 KB").arg(run.maxRssKb)));
}

// Qt 6's readers refuse to allocate more than the budget's pixels, eight bytes each, take.
void TestScanHostile::allocationLimit()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const int before = QImageReader::allocationLimit();
    limitImageAllocation(1000000);
    QCOMPARE(QImageReader::allocationLimit(), 8); // 7.6 MiB, and the part of one more
    limitImageAllocation(ScanArguments::DefaultMaxPixels);
    QCOMPARE(QImageReader::allocationLimit(), 763);
    limitImageAllocation(std::numeric_limits<qint64>::max());
    QCOMPARE(QImageReader::allocationLimit(), std::numeric_limits<int>::max());
    QImageReader::setAllocationLimit(before);
#else
    QSKIP("Qt 5's image readers have no allocation limit");
#endif
}

void TestScanHostile::byteOrderMarkInName_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");
    QTest::newRow("within") << QByteArray("x\xef\xbb\xbf.png") << 6;
    QTest::newRow("first") << QByteArray("\xef\xbb\xbfx.png") << 6;
    QTest::newRow("twice") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf") << 2;
    QTest::newRow("beside a byte that is not UTF-8") << QByteArray("\xff\xef\xbb\xbf") << 2;
}

// A name is its bytes: U+FEFF is a character like another, wherever it is.
void TestScanHostile::byteOrderMarkInName()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    const QString name = decodeArgument(bytes);
    QCOMPARE(name.size(), length);
    QVERIFY(name.contains(QChar(0xfeff)));
    QCOMPARE(encodeArgument(name), bytes);
    QVERIFY(printable(bytes).contains(QLatin1String("\\ufeff")));
    QVERIFY(shownBytes(bytes).contains(QLatin1String("\\ufeff")));
}

void TestScanHostile::byteOrderMarkFileProgram()
{
    const QByteArray marked("x\xef\xbb\xbf.png");
    QVERIFY(codeImage(QRCode, QStringLiteral("PLAIN NAME")).save(path(QStringLiteral("x.png"))));
    QVERIFY(save(path(QString::fromUtf8(marked)), [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        codeImage(QRCode, QStringLiteral("MARKED NAME")).save(&buffer, "PNG");
        return bytes;
    }()));
    const Run run = runMeasured({marked, "x.png"}, m_dir.path());
    QVERIFY2(run.exited, run.errors.constData());
    QCOMPARE(run.errors, QByteArray());
    QCOMPARE(run.output,
             QByteArray("x\\ufeff.png: QRCode: MARKED NAME\nx.png: QRCode: PLAIN NAME\n"));
    const Run json = runMeasured({"--json", marked}, m_dir.path());
    QVERIFY2(json.output.contains("\"file\":\"x\\ufeff.png\""), json.output.constData());
    QCOMPARE(jsonLine(json.output).value(QLatin1String("file")).toString(),
             QString::fromUtf8(marked));
}

// How the reader's result holds what the code holds: bytes that are not UTF-8 and that it read
// as UTF-8 (losing some) are binary content; text in a character set stays text.
void TestScanHostile::readerContent_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QVariant>("content");
    QTest::addColumn<bool>("gs1");
    const QByteArray notUtf8("caf\xc3\xa9\xed\xa0\x80");
    QTest::newRow("not UTF-8") << codeImage(QRCode, notUtf8) << QVariant(notUtf8) << false;
    QTest::newRow("Latin-1 text") << codeImage(QRCode, QByteArray("caf\xe9"))
                                  << QVariant(QStringLiteral("caf\u00e9")) << false;
    QTest::newRow("UTF-8 text") << codeImage(QRCode, QStringLiteral("caf\u00e9"))
                                << QVariant(QStringLiteral("caf\u00e9")) << false;
    QTest::newRow("GS1 QR Code") << codeImage(
        QRCode, QStringLiteral("(01)09506000134352(10)ABC123(21)X"), true)
                                 << QVariant(QByteArray("010950600013435210ABC123\x1d"
                                                        "21X"))
                                 << true;
}

void TestScanHostile::readerContent()
{
    QFETCH(QImage, image);
    QFETCH(QVariant, content);
    QFETCH(bool, gs1);
    const QVector<ScanResult> results = scanImage(image);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().content(), content);
    QCOMPARE(results.first().isGs1(), gs1);
}

// The three outputs of contents that are not plain text, as bytes.
void TestScanHostile::exactOutput_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("raw");
    const QByteArray notUtf8("caf\xc3\xa9\xed\xa0\x80");
    QTest::newRow("not UTF-8") << codeImage(QRCode, notUtf8)
                               << QByteArray("QRCode: caf\xc3\xa9\\xed\\xa0\\x80") << notUtf8;
    QTest::newRow("Latin-1 text") << codeImage(QRCode, QByteArray("caf\xe9"))
                                  << QByteArray("QRCode: caf\xc3\xa9") << QByteArray("caf\xc3\xa9");
    QTest::newRow("PDF417, a record separator") << codeImage(PDF417,
                                                             QByteArray("A\x1e"
                                                                        "B\xff"))
                                                << QByteArray("PDF417: A\\x1eB\\xff")
                                                << QByteArray("A\x1e"
                                                              "B\xff");
}

void TestScanHostile::exactOutput()
{
    QFETCH(QImage, image);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, raw);
    QVERIFY(image.save(path(QStringLiteral("exact.png"))));
    const Run lines = runMeasured({"exact.png"}, m_dir.path());
    QCOMPARE(lines.output, "exact.png: " + plain + '\n');
    const Run exact = runMeasured({"--raw", "exact.png"}, m_dir.path());
    QCOMPARE(exact.output, raw + '\n');
    QCOMPARE(exact.exitCode, 0);
}

// --json has a text always, bytes where the content is not exact text, and says GS1.
void TestScanHostile::jsonContent_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // null: no bytes field
    QTest::addColumn<bool>("gs1");
    QTest::newRow("text") << codeImage(QRCode, QStringLiteral("PLAIN")) << QStringLiteral("PLAIN")
                          << QByteArray() << false;
    const QByteArray notUtf8("caf\xc3\xa9\xed\xa0\x80");
    QTest::newRow("not UTF-8") << codeImage(QRCode, notUtf8)
                               << QStringLiteral("caf\u00e9\ufffd\ufffd\ufffd") << notUtf8 << false;
    QTest::newRow("PDF417, a record separator") << codeImage(PDF417,
                                                             QByteArray("A\x1e"
                                                                        "B"))
                                                << QStringLiteral("A\x1e"
                                                                  "B")
                                                << QByteArray("A\x1e"
                                                              "B")
                                                << false;
    const QByteArray gs1("010950600013435210ABC123\x1d"
                         "21X");
    QTest::newRow("GS1 QR Code") << codeImage(
        QRCode, QStringLiteral("(01)09506000134352(10)ABC123(21)X"), true)
                                 << QString::fromLatin1(gs1) << gs1 << true;
    QTest::newRow("GS1-128") << codeImage(Code128,
                                          QStringLiteral("(01)09506000134352(10)ABC123(21)X"), true)
                             << QString::fromLatin1(gs1) << gs1 << true;
}

void TestScanHostile::jsonContent()
{
    QFETCH(QImage, image);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, gs1);
    QVERIFY(image.save(path(QStringLiteral("json.png"))));
    const Run run = runMeasured({"--json", "json.png"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output.count('\n'), 1);
    const QJsonObject object = jsonLine(run.output);
    QCOMPARE(object.value(QLatin1String("text")).toString(), text);
    QCOMPARE(object.contains(QLatin1String("bytes")), !bytes.isNull());
    QCOMPARE(QByteArray::fromBase64(object.value(QLatin1String("bytes")).toString().toLatin1()),
             bytes.isNull() ? QByteArray("") : bytes);
    QCOMPARE(object.value(QLatin1String("gs1")).toBool(), gs1);
    QCOMPARE(object.contains(QLatin1String("gs1")), gs1);
}

void TestScanHostile::reorderingEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shownText");
    for (const char16_t c : {0x2028, 0x2029, 0x202a, 0x202b, 0x202c, 0x202d, 0x202e, 0x2066, 0x2067,
                             0x2068, 0x2069, 0x200e, 0x200f, 0x061c, 0xfeff}) {
        const QString hex = QString::number(c, 16).rightJustified(4, QLatin1Char('0'));
        QTest::newRow(qPrintable(QLatin1String("U+") + hex)) << QLatin1String("a") + QChar(c)
                + QLatin1String("b") << QLatin1String("a\\u") + hex + QLatin1String("b");
    }
    QTest::newRow("letters past ASCII") << QStringLiteral("caf\u00e9 \u05e9\u05dc\u05d5\u05dd")
                                        << QStringLiteral("caf\u00e9 \u05e9\u05dc\u05d5\u05dd");
    QTest::newRow("beyond U+FFFF") << QStringLiteral("\U0001f4a9") << QStringLiteral("\U0001f4a9");
    QTest::newRow("next to the separators")
        << QStringLiteral("\u2027\u202f\u2065\u206a") << QStringLiteral("\u2027\u202f\u2065\u206a");
}

// Characters that would move the rest of a line, or make one name read as another, are escaped.
void TestScanHostile::reorderingEscaped()
{
    QFETCH(QString, text);
    QFETCH(QString, shownText);
    QCOMPARE(shown(text), shownText);
}

void TestScanHostile::reorderingEscapedProgram()
{
    const QString text = QStringLiteral("INVOICE\u202eFDP.EXE\u2028NEXT");
    QVERIFY(codeImage(QRCode, text).save(path(QStringLiteral("bidi.png"))));
    const Run plain = runMeasured({"bidi.png"}, m_dir.path());
    QCOMPARE(plain.output, QByteArray("bidi.png: QRCode: INVOICE\\u202eFDP.EXE\\u2028NEXT\n"));
    const Run json = runMeasured({"--json", "bidi.png"}, m_dir.path());
    QVERIFY(json.output.contains("INVOICE\\u202eFDP.EXE\\u2028NEXT"));
    QCOMPARE(jsonLine(json.output).value(QLatin1String("text")).toString(), text);
    const Run raw = runMeasured({"--raw", "bidi.png"}, m_dir.path());
    QCOMPARE(raw.output, text.toUtf8() + '\n');
}

int main(int argc, char **argv)
{
    if (argc > 3 && std::strcmp(argv[1], "--measure-memory") == 0) {
        return measureMemory(argv + 2);
    }
    QGuiApplication application(argc, argv);
    TestScanHostile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_scanhostile.moc"
