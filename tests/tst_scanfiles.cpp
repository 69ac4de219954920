// zolvar-scan on every kind of file a user has: WebP, multi-page TIFF, PDF (drawn here with
// QPdfWriter, or written by hand where a file must be odd: a huge page, a password, a damaged
// file, ten thousand pages, a stream kept in another file) and directories with -r. The built
// program runs over a table in a directory of files made here (standard output, standard error,
// exit status); the new options have parser rows.
#include "scanarguments_p.h"
#include "videoclip.h"

#include <abstractbarcode.h>
#include <zolvar.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zolvar;

namespace {

struct Run
{
    int exitCode = -1;
    QStringList output;
    QStringList errors;
};

QStringList lines(const QByteArray &bytes)
{
    QStringList result = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty()) {
        result.removeLast();
    }
    return result;
}

// The program run in @p directory, so that it names files as the rows do, with @p input on its
// standard input.
Run runIn(const QString &directory, const QList<QByteArray> &arguments, const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(directory);
    QStringList words;
    for (const QByteArray &argument : arguments) {
        // Names that are not UTF-8 pass as the bytes they are through the locale's decoding.
        words.append(QFile::decodeName(argument));
    }
    process.start(QStringLiteral(ZOLVAR_SCAN_TOOL), words);
    Run run;
    if (!process.waitForStarted(-1)) {
        run.errors = QStringList {process.errorString()};
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = lines(process.readAllStandardOutput());
    run.errors = lines(process.readAllStandardError());
    return run;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QImage code(BarcodeType type, const QString &text)
{
    return VideoClip::code(int(type), text, 4);
}

QImage onWhite(const QImage &image)
{
    QImage picture(image.size() + QSize(80, 80), QImage::Format_Grayscale8);
    picture.fill(Qt::white);
    QPainter(&picture).drawImage(40, 40, image);
    return picture;
}

void putLittleEndian(QByteArray *bytes, quint32 value, int length)
{
    for (int i = 0; i < length; ++i) {
        bytes->append(char(value >> (8 * i)));
    }
}

// A TIFF of one grey, uncompressed page per image, each IFD linked to the next. A page with a
// @p declared size says that size while it holds its image's pixels only.
QByteArray multiPageTiff(const QList<QImage> &pages, const QMap<int, QSize> &declared = {})
{
    QByteArray bytes("II*\0", 4);
    int link = bytes.size();
    putLittleEndian(&bytes, 0, 4);
    for (int number = 0; number < pages.size(); ++number) {
        const QImage page = pages.at(number).convertToFormat(QImage::Format_Grayscale8);
        const int data = bytes.size();
        for (int y = 0; y < page.height(); ++y) {
            bytes.append(reinterpret_cast<const char *>(page.constScanLine(y)), page.width());
        }
        if (bytes.size() % 2) {
            bytes.append('\0');
        }
        const quint32 ifd = quint32(bytes.size());
        for (int i = 0; i < 4; ++i) {
            bytes[link + i] = char(ifd >> (8 * i));
        }
        const QSize size = declared.value(number, page.size());
        struct Entry
        {
            quint16 tag, type;
            quint32 value;
        };
        // Tags in ascending order; type 3 is SHORT, 4 LONG.
        const Entry entries[] = {{256, 4, quint32(size.width())},
                                 {257, 4, quint32(size.height())},
                                 {258, 3, 8}, // bits per sample
                                 {259, 3, 1}, // no compression
                                 {262, 3, 1}, // black is zero
                                 {273, 4, quint32(data)}, // strip offset
                                 {277, 3, 1}, // samples per pixel
                                 {278, 4, quint32(size.height())}, // rows per strip
                                 {279, 4, quint32(page.width() * page.height())}};
        putLittleEndian(&bytes, sizeof entries / sizeof *entries, 2);
        for (const Entry &entry : entries) {
            putLittleEndian(&bytes, entry.tag, 2);
            putLittleEndian(&bytes, entry.type, 2);
            putLittleEndian(&bytes, 1, 4);
            putLittleEndian(&bytes, entry.value, 4);
        }
        link = bytes.size();
        putLittleEndian(&bytes, 0, 4);
    }
    return bytes;
}

// A PDF of @p objects, numbered from 1, with its cross-reference table; @p trailer is added to
// the trailer's dictionary, whose /Root is object 1.
QByteArray handPdf(const QList<QByteArray> &objects, const QByteArray &trailer = QByteArray())
{
    QByteArray bytes("%PDF-1.4\n");
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(bytes.size());
        bytes += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int table = bytes.size();
    bytes += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const int offset : std::as_const(offsets)) {
        bytes += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    bytes += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R "
        + trailer + " >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return bytes;
}

QByteArray stream(const QByteArray &dictionary, const QByteArray &content)
{
    return "<< " + dictionary + " /Length " + QByteArray::number(content.size()) + " >>\nstream\n"
        + content + "\nendstream";
}

// @p count pages of @p box sharing one empty content stream.
QByteArray pagesPdf(int count, const QByteArray &box)
{
    QList<QByteArray> objects {"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                               stream(QByteArray(), QByteArray())};
    QByteArray kids;
    for (int i = 0; i < count; ++i) {
        kids += QByteArray::number(i + 4) + " 0 R ";
        objects.append("<< /Type /Page /Parent 2 0 R /Contents 3 0 R >>");
    }
    objects[1] = "<< /Type /Pages /MediaBox " + box + " /Count " + QByteArray::number(count)
        + " /Kids [" + kids + "] >>";
    return handPdf(objects);
}

// Pages drawn by the library onto a PDF writer, letter-sized: each page's codes one under the
// other, as vectors.
void drawLabel(const QList<QList<QPair<BarcodeType, QString>>> &pages, QByteArray *bytes)
{
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF());
    writer.setResolution(300);
    QPainter painter(&writer);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.newPage();
        }
        // ZXing 1.4 looks for a Data Matrix outwards from the picture's centre, and misses a
        // small one in the corner of a whole page: a page of one code has it in the middle.
        const bool alone = pages.at(i).size() == 1;
        qreal y = 150;
        for (const auto &symbol : pages.at(i)) {
            std::unique_ptr<AbstractBarcode> barcode(createBarcode(symbol.first));
            barcode->setData(symbol.second);
            const qreal module = 12; // 1 mm
            const QSizeF size = barcode->trueMinimumSize() * module;
            const qreal height =
                barcode->dimensions() == AbstractBarcode::OneDimension ? 300 : size.height();
            QRectF target(150, y, size.width() + 160, height + 160);
            if (alone) {
                target.moveCenter(
                    QRectF(QPointF(), QSizeF(writer.width(), writer.height())).center());
            }
            QVERIFY(barcode->paint(&painter, target, module));
            y += height + 400;
        }
    }
    painter.end();
}

QByteArray labelPdf(const QList<QList<QPair<BarcodeType, QString>>> &pages)
{
    QByteArray bytes;
    drawLabel(pages, &bytes);
    return bytes;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

QString fixtures()
{
    return QStringLiteral(ZOLVAR_SHARED_FIXTURES_DIR "/reader/");
}

} // namespace

class TestScanFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void run_data();
    void run();
    void webpPhoto();
    void arguments_data();
    void arguments();

private:
    QTemporaryDir m_dir;
};

void TestScanFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString d = m_dir.path() + QLatin1Char('/');
    const QImage qr = onWhite(code(BarcodeType::QRCode, QStringLiteral("QR ONE")));
    const auto qrOf = [](const char *text) {
        return onWhite(code(BarcodeType::QRCode, QLatin1String(text)));
    };

    // WebP and TIFF as Qt's image format plugins write them, where they are there.
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    if (formats.contains("webp")) {
        QVERIFY(write(d + QLatin1String("code.webp"), encoded(qrOf("WEBP CODE"), "webp")));
    }
    if (formats.contains("tiff")) {
        QVERIFY(write(d + QLatin1String("one.tiff"), encoded(qrOf("TIFF CODE"), "tiff")));
    }
    // Three pages, the middle one blank; a copy whose middle page declares 20000 × 20000.
    QImage blank(200, 200, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    const QList<QImage> pages {qrOf("PAGE ZERO"), blank, qrOf("PAGE TWO")};
    QVERIFY(write(d + QLatin1String("pages.tiff"), multiPageTiff(pages)));
    QImage small(10, 10, QImage::Format_Grayscale8);
    small.fill(Qt::gray);
    QImage grey(100, 100, QImage::Format_Grayscale8);
    grey.fill(Qt::gray);
    QList<QImage> greyPages {small};
    for (int i = 0; i < 11; ++i) {
        greyPages.append(grey);
    }
    QVERIFY(write(d + QLatin1String("grey-pages.tiff"), multiPageTiff(greyPages)));
    QVERIFY(write(d + QLatin1String("huge-page.tiff"),
                  multiPageTiff(pages, {{1, QSize(20000, 20000)}})));

    // PDF: a label of two pages drawn by the library, and one page of a single code.
    const QByteArray label = labelPdf({{{BarcodeType::QRCode, QStringLiteral("LABEL QR")},
                                        {BarcodeType::Code128, QStringLiteral("ZV-0001")}},
                                       {{BarcodeType::DataMatrix, QStringLiteral("PAGE TWO")}}});
    QVERIFY(label.startsWith("%PDF-"));
    QVERIFY(write(d + QLatin1String("label.pdf"), label));
    // Named as an image: what it holds counts.
    QVERIFY(write(d + QLatin1String("label.png"), label));
    QVERIFY(write(d + QLatin1String("one.pdf"),
                  labelPdf({{{BarcodeType::QRCode, QStringLiteral("ONE PAGE")}}})));
    // Half of it: Poppler may rebuild what is left, but the pages' objects are gone.
    QVERIFY(write(d + QLatin1String("truncated.pdf"), label.left(label.size() / 2)));
    QVERIFY(write(d + QLatin1String("garbage.pdf"), "%PDF-1.4\nthis is not a PDF at all\n"));
    // 200 inches a side: 60000 × 60000 pixels at 300 dpi.
    QVERIFY(write(d + QLatin1String("enormous.pdf"), pagesPdf(1, "[0 0 14400 14400]")));
    QVERIFY(write(d + QLatin1String("many.pdf"), pagesPdf(10001, "[0 0 10 10]")));
    QVERIFY(write(d + QLatin1String("limit.pdf"), pagesPdf(10000, "[0 0 1 1]")));
    // The standard security handler with a user password that is not empty: nothing can be
    // read without it.
    const QByteArray key = QByteArray(32, '\x5a').toHex();
    QVERIFY(
        write(d + QLatin1String("encrypted.pdf"),
              handPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                       "<< /Type /Pages /MediaBox [0 0 100 100] /Count 1 /Kids [3 0 R] >>",
                       "<< /Type /Page /Parent 2 0 R >>",
                       "<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + key + "> /U <" + key + "> >>"},
                      "/Encrypt 4 0 R /ID [<00112233445566778899aabbccddeeff> "
                      "<00112233445566778899aabbccddeeff>]")));
    // An image whose pixels the PDF says are in another file, which holds a QR code: a reader
    // that followed the name would find it.
    const QImage outside = qrOf("OUTSIDE");
    QByteArray pixels;
    for (int y = 0; y < outside.height(); ++y) {
        pixels.append(reinterpret_cast<const char *>(outside.constScanLine(y)), outside.width());
    }
    QVERIFY(write(d + QLatin1String("outside.gray"), pixels));
    const QByteArray width = QByteArray::number(outside.width());
    const QByteArray height = QByteArray::number(outside.height());
    // The same page with the pixels inside it, which is read: the image itself is fine.
    const auto imagePdf = [&](const QByteArray &where, const QByteArray &content) {
        return handPdf(
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + " " + height
                 + "] /Contents 4 0 R /Resources << /XObject << /Im 5 0 R >> >> >>",
             stream(QByteArray(), width + " 0 0 " + height + " 0 0 cm /Im Do"),
             stream("/Type /XObject /Subtype /Image /Width " + width + " /Height " + height
                        + " /ColorSpace /DeviceGray /BitsPerComponent 8" + where,
                    content)});
    };
    QVERIFY(write(d + QLatin1String("external.pdf"),
                  imagePdf(" /F (" + QFile::encodeName(d) + "outside.gray)", QByteArray())));
    QVERIFY(write(d + QLatin1String("internal.pdf"), imagePdf(QByteArray(), pixels)));

    // Directories: names in byte order (upper case first, a name that is not UTF-8 last), a
    // hidden file, a text file and a pipe to pass over, a link back up the tree.
    QVERIFY(QDir(d).mkpath(QStringLiteral("shots/sub/deeper")));
    QVERIFY(QDir(d).mkpath(QStringLiteral("empty")));
    QVERIFY(QDir(d).mkpath(QStringLiteral("mixed")));
    QVERIFY(qr.save(d + QLatin1String("shots/a.png")));
    QVERIFY(qrOf("UPPER").save(d + QLatin1String("shots/Z.png")));
    QVERIFY(qrOf("HIDDEN").save(d + QLatin1String("shots/.hidden.png")));
    QVERIFY(write(d + QLatin1String("shots/notes.txt"), "not a picture\n"));
    QVERIFY(write(d + QLatin1String("shots/sub/page.pdf"),
                  labelPdf({{{BarcodeType::QRCode, QStringLiteral("IN PDF")}}})));
    QVERIFY(qrOf("DEEP").save(d + QLatin1String("shots/sub/deeper/deep.png")));
    const QByteArray latin1 = QFile::encodeName(d) + "shots/caf\xe9.png";
    // By its bytes: Qt 5 would decode the name into U+FFFD.
    const QByteArray png = encoded(qrOf("LATIN1"), "png");
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, png.constData(), size_t(png.size())), ssize_t(png.size()));
    ::close(fd);
    QCOMPARE(::symlink("..", (QFile::encodeName(d) + "shots/sub/up").constData()), 0);
    QCOMPARE(::mkfifo((QFile::encodeName(d) + "shots/pipe").constData(), 0600), 0);
    QVERIFY(write(d + QLatin1String("mixed/broken.png"),
                  QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x')));
    QVERIFY(write(d + QLatin1String("mixed/readme"), "text\n"));
    QVERIFY(write(d + QLatin1String("notes.txt"), "not a picture\n"));
}

// QTemporaryDir cannot remove a name that Qt decodes into U+FFFD.
void TestScanFiles::cleanupTestCase()
{
    ::unlink((QFile::encodeName(m_dir.path()) + "/shots/caf\xe9.png").constData());
}

void TestScanFiles::run_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("input"); // a file of the directory for standard input
    QTest::addColumn<QByteArray>("needs"); // an image format the row needs from Qt
    QTest::addColumn<bool>("ordered"); // the lines in this order, else in any
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QStringList>("errors"); // a line ending in * matches any line so begun
    QTest::addColumn<int>("status");
    const QString none;
    const QStringList nothing;
    const auto error = [](const QString &line) {
        return QStringList {QStringLiteral("zolvar-scan: ") + line};
    };

    QTest::newRow("WebP") << QList<QByteArray> {"code.webp"} << none << QByteArray("webp") << false
                          << QStringList {QStringLiteral("code.webp: QRCode: WEBP CODE")} << nothing
                          << 0;
    QTest::newRow("TIFF of one page")
        << QList<QByteArray> {"one.tiff"} << none << QByteArray("tiff") << false
        << QStringList {QStringLiteral("one.tiff: QRCode: TIFF CODE")} << nothing << 0;
    // Without jumping, Qt's reader gives page 0 three times.
    QTest::newRow("TIFF of three pages")
        << QList<QByteArray> {"pages.tiff"} << none << QByteArray("tiff") << false
        << QStringList {QStringLiteral("pages.tiff#0: QRCode: PAGE ZERO"),
                        QStringLiteral("pages.tiff#2: QRCode: PAGE TWO")}
        << nothing << 0;
    QTest::newRow("TIFF pages, --first")
        << QList<QByteArray> {"--first", "pages.tiff"} << none << QByteArray("tiff") << false
        << QStringList {QStringLiteral("pages.tiff#0: QRCode: PAGE ZERO")} << nothing << 0;
    QTest::newRow("TIFF page over the budget")
        << QList<QByteArray> {"huge-page.tiff"} << none << QByteArray("tiff") << false
        << QStringList {QStringLiteral("huge-page.tiff#0: QRCode: PAGE ZERO")}
        << error(QStringLiteral("huge-page.tiff: frame 1 of the image is 20000 × 20000 pixels, "
                                "over the budget of 100000000 (--max-pixels)"))
        << 2;
    // Each page within --max-pixels, but page 10 takes all frames past ten times that; the
    // first page is small, so that the count times its size does not tell.
    QTest::newRow("TIFF pages over what all frames may have")
        << QList<QByteArray> {"--max-pixels", "10000", "grey-pages.tiff"} << none
        << QByteArray("tiff") << false << nothing
        << error(QStringLiteral("grey-pages.tiff: frame 10 of the image is 100 × 100 pixels, "
                                "over what is left of the budget for all frames"))
        << 2;

    const QStringList label {QStringLiteral("label.pdf#0: QRCode: LABEL QR"),
                             QStringLiteral("label.pdf#0: Code128: ZV-0001"),
                             QStringLiteral("label.pdf#1: DataMatrix: PAGE TWO")};
    QTest::newRow("PDF of two pages") << QList<QByteArray> {"label.pdf"} << none << QByteArray()
                                      << false << label << nothing << 0;
    QTest::newRow("PDF, --first") << QList<QByteArray> {"--first", "label.pdf"} << none
                                  << QByteArray() << false
                                  << QStringList {QStringLiteral("label.pdf#0: *")} << nothing << 0;
    QTest::newRow("PDF, --formats DataMatrix")
        << QList<QByteArray> {"--formats", "DataMatrix", "label.pdf"} << none << QByteArray()
        << false << QStringList {label.at(2)} << nothing << 0;
    QStringList renamed = label;
    renamed.replaceInStrings(QStringLiteral("label.pdf"), QStringLiteral("label.png"));
    QTest::newRow("PDF named .png") << QList<QByteArray> {"label.png"} << none << QByteArray()
                                    << false << renamed << nothing << 0;
    QStringList piped = label;
    piped.replaceInStrings(QStringLiteral("label.pdf"), QStringLiteral("-"));
    QTest::newRow("PDF on standard input") << QList<QByteArray> {"-"} << QStringLiteral("label.pdf")
                                           << QByteArray() << false << piped << nothing << 0;
    // Documents rendered on several threads at once, printed in the order given.
    QTest::newRow("PDFs, -j4") << QList<QByteArray> {"-j4", "label.pdf", "one.pdf", "label.png"}
                               << none << QByteArray() << false
                               << label + QStringList {QStringLiteral("one.pdf: QRCode: ONE PAGE")}
            + renamed << nothing
                               << 0;
    QTest::newRow("PDF of one page: no number")
        << QList<QByteArray> {"one.pdf"} << none << QByteArray() << false
        << QStringList {QStringLiteral("one.pdf: QRCode: ONE PAGE")} << nothing << 0;
    QTest::newRow("PDF at --dpi 150")
        << QList<QByteArray> {"--dpi", "150", "one.pdf"} << none << QByteArray() << false
        << QStringList {QStringLiteral("one.pdf: QRCode: ONE PAGE")} << nothing << 0;
    // A letter page is 2550 × 3300 pixels at 300 dpi, 1700 × 2200 at 200.
    QTest::newRow("PDF page over the budget at 300 dpi")
        << QList<QByteArray> {"--max-pixels", "8000000", "one.pdf"} << none << QByteArray() << false
        << nothing
        << error(QStringLiteral("one.pdf: page 0 of the PDF is 612 × 792 points, 2550 × 3300 "
                                "pixels at 300 dpi, over the budget of 8000000 pixels "
                                "(--max-pixels, --dpi)"))
        << 2;
    QTest::newRow("PDF page within the budget at 200 dpi")
        << QList<QByteArray> {"--max-pixels", "8000000", "--dpi=200", "one.pdf"} << none
        << QByteArray() << false << QStringList {QStringLiteral("one.pdf: QRCode: ONE PAGE")}
        << nothing << 0;
    QTest::newRow("PDF page of 200 inches")
        << QList<QByteArray> {"enormous.pdf"} << none << QByteArray() << false << nothing
        << error(QStringLiteral("enormous.pdf: page 0 of the PDF is 14400 × 14400 points, 60000 "
                                "× 60000 pixels at 300 dpi, over the budget of 100000000 pixels "
                                "(--max-pixels, --dpi)"))
        << 2;
    QTest::newRow("PDF of 10001 pages")
        << QList<QByteArray> {"many.pdf"} << none << QByteArray() << false << nothing
        << error(QStringLiteral("many.pdf: the PDF has 10001 pages, more than 10000")) << 2;
    QTest::newRow("PDF of 10000 pages") << QList<QByteArray> {"limit.pdf"} << none << QByteArray()
                                        << false << nothing << nothing << 1;
    QTest::newRow("PDF cut in half")
        << QList<QByteArray> {"truncated.pdf"} << none << QByteArray() << false << nothing
        << error(QStringLiteral("truncated.pdf: cannot read the PDF: *")) << 2;
    QTest::newRow("not a PDF after its header")
        << QList<QByteArray> {"garbage.pdf"} << none << QByteArray() << false << nothing
        << error(QStringLiteral("garbage.pdf: cannot read the PDF: *")) << 2;
    QTest::newRow("encrypted PDF")
        << QList<QByteArray> {"encrypted.pdf", "one.pdf"} << none << QByteArray() << false
        << QStringList {QStringLiteral("one.pdf: QRCode: ONE PAGE")}
        << error(QStringLiteral("encrypted.pdf: the PDF is encrypted")) << 2;
    QTest::newRow("PDF holding an image")
        << QList<QByteArray> {"internal.pdf"} << none << QByteArray() << false
        << QStringList {QStringLiteral("internal.pdf: QRCode: OUTSIDE")} << nothing << 0;
    QTest::newRow("PDF naming a file outside") << QList<QByteArray> {"external.pdf"} << none
                                               << QByteArray() << false << nothing << nothing << 1;

    // Directories.
    const QStringList shots {QStringLiteral("shots/.hidden.png: QRCode: HIDDEN"),
                             QStringLiteral("shots/Z.png: QRCode: UPPER"),
                             QStringLiteral("shots/a.png: QRCode: QR ONE"),
                             QStringLiteral("shots/caf\\xe9.png: QRCode: LATIN1"),
                             QStringLiteral("shots/sub/deeper/deep.png: QRCode: DEEP"),
                             QStringLiteral("shots/sub/page.pdf: QRCode: IN PDF")};
    QTest::newRow("-r") << QList<QByteArray> {"-r", "shots"} << none << QByteArray() << true
                        << shots << nothing << 0;
    QStringList slashed = shots;
    slashed.replaceInStrings(QStringLiteral("shots/"), QStringLiteral("./shots/"));
    QTest::newRow("--recursive, a name ending in /")
        << QList<QByteArray> {"--recursive", "./shots/"} << none << QByteArray() << true << slashed
        << nothing << 0;
    QTest::newRow("-r, -j1") << QList<QByteArray> {"-rj1", "shots"} << none << QByteArray() << true
                             << shots << nothing << 0;
    QTest::newRow("-r, a directory through a link")
        << QList<QByteArray> {"-r", "shots/sub/up/sub/deeper"} << none << QByteArray() << true
        << QStringList {QStringLiteral("shots/sub/up/sub/deeper/deep.png: QRCode: DEEP")} << nothing
        << 0;
    QTest::newRow("directory without -r")
        << QList<QByteArray> {"shots", "one.pdf"} << none << QByteArray() << false
        << QStringList {QStringLiteral("one.pdf: QRCode: ONE PAGE")}
        << error(QStringLiteral("shots: is a directory (use -r to read the files in it)")) << 2;
    QTest::newRow("-r, an image that cannot be read")
        << QList<QByteArray> {"-r", "mixed"} << none << QByteArray() << false << nothing
        << error(QStringLiteral("mixed/broken.png: cannot read the image: *")) << 2;
    QTest::newRow("-r, an empty directory")
        << QList<QByteArray> {"-r", "empty", "one.pdf"} << none << QByteArray() << false
        << QStringList {QStringLiteral("one.pdf: QRCode: ONE PAGE")} << nothing << 0;
    QTest::newRow("-r, a text file named")
        << QList<QByteArray> {"-r", "notes.txt"} << none << QByteArray() << false << nothing
        << error(QStringLiteral("notes.txt: not an image, a "
                                "PDF or a video"))
        << 2;
    QTest::newRow("-r, a file not there")
        << QList<QByteArray> {"-r", "missing"} << none << QByteArray() << false << nothing
        << error(QStringLiteral("missing: no such file")) << 2;
}

void TestScanFiles::run()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, input);
    QFETCH(QByteArray, needs);
    QFETCH(bool, ordered);
    QFETCH(QStringList, output);
    QFETCH(QStringList, errors);
    QFETCH(int, status);
    if (!needs.isEmpty() && !QImageReader::supportedImageFormats().contains(needs)) {
        QSKIP(qPrintable(QStringLiteral("Qt reads no %1 here: scripts/setup installs Qt's image "
                                        "format plugins")
                             .arg(QString::fromLatin1(needs))));
    }
    QByteArray bytes;
    if (!input.isEmpty()) {
        QFile file(m_dir.filePath(input));
        QVERIFY(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    const Run run = runIn(m_dir.path(), arguments, bytes);
    const QString shown = QStringLiteral("output:\n") + run.output.join(QLatin1Char('\n'))
        + QStringLiteral("\nerrors:\n") + run.errors.join(QLatin1Char('\n'));
    const auto matches = [](const QString &expected, const QString &actual) {
        return expected.endsWith(QLatin1Char('*')) ? actual.startsWith(expected.chopped(1))
                                                   : actual == expected;
    };
    const auto same = [&](QStringList expected, QStringList actual, bool inOrder) {
        if (!inOrder) {
            expected.sort();
            actual.sort();
        }
        if (expected.size() != actual.size()) {
            return false;
        }
        for (int i = 0; i < expected.size(); ++i) {
            if (!matches(expected.at(i), actual.at(i))) {
                return false;
            }
        }
        return true;
    };
    QVERIFY2(same(output, run.output, ordered), qPrintable(shown));
    QVERIFY2(same(errors, run.errors, false), qPrintable(shown));
    QCOMPARE(run.exitCode, status);
}

// The photo is read as an image: with the codes that ZXing 1.4 reads without failing (its
// DataBar reader ends the process on this photo), it finds none, and says nothing.
void TestScanFiles::webpPhoto()
{
    if (!QImageReader::supportedImageFormats().contains("webp")) {
        QSKIP("Qt reads no webp here: scripts/setup installs Qt's image format plugins");
    }
    if (!QFile::exists(fixtures() + QLatin1String("databar-photo.webp"))) {
        QSKIP("no shared fixtures: /work/shared/fixtures/reader/databar-photo.webp is missing");
    }
    const Run run =
        runIn(fixtures(), {"--formats", "QRCode,Code128", "databar-photo.webp"}, QByteArray());
    QCOMPARE(run.errors, QStringList());
    QCOMPARE(run.output, QStringList());
    QCOMPARE(run.exitCode, 1);
    // Its twin in PNG reads the same: the WebP was decoded, not refused.
    const Run png =
        runIn(fixtures(), {"--formats", "QRCode,Code128", "databar-photo.png"}, QByteArray());
    QCOMPARE(png.exitCode, run.exitCode);
}

void TestScanFiles::arguments_data()
{
    QTest::addColumn<QList<QByteArray>>("line");
    QTest::addColumn<QString>("error"); // empty: a scan
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("recursive");

    const QString dpiError = QStringLiteral("--dpi takes a whole number from 10 to 2400, not '%1'");
    QTest::newRow("defaults") << QList<QByteArray> {"a.pdf"} << QString() << 300 << false;
    QTest::newRow("--dpi 10") << QList<QByteArray> {"--dpi", "10", "a.pdf"} << QString() << 10
                              << false;
    QTest::newRow("--dpi=2400") << QList<QByteArray> {"--dpi=2400", "a.pdf"} << QString() << 2400
                                << false;
    QTest::newRow("--dpi given twice")
        << QList<QByteArray> {"--dpi", "72", "--dpi", "600", "a.pdf"} << QString() << 600 << false;
    QTest::newRow("--dpi 9") << QList<QByteArray> {"--dpi", "9", "a.pdf"} << dpiError.arg(9) << 0
                             << false;
    QTest::newRow("--dpi 2401") << QList<QByteArray> {"--dpi", "2401", "a.pdf"}
                                << dpiError.arg(2401) << 0 << false;
    QTest::newRow("--dpi 0") << QList<QByteArray> {"--dpi=0", "a.pdf"} << dpiError.arg(0) << 0
                             << false;
    QTest::newRow("--dpi -300") << QList<QByteArray> {"--dpi=-300", "a.pdf"} << dpiError.arg(-300)
                                << 0 << false;
    QTest::newRow("--dpi 300.5") << QList<QByteArray> {"--dpi", "300.5", "a.pdf"}
                                 << dpiError.arg(QStringLiteral("300.5")) << 0 << false;
    QTest::newRow("--dpi without a value")
        << QList<QByteArray> {"a.pdf", "--dpi"} << QStringLiteral("Missing value after '--dpi'.")
        << 0 << false;
    QTest::newRow("-r") << QList<QByteArray> {"-r", "shots"} << QString() << 300 << true;
    QTest::newRow("--recursive") << QList<QByteArray> {"--recursive", "shots"} << QString() << 300
                                 << true;
    QTest::newRow("-rj2") << QList<QByteArray> {"-rj2", "shots"} << QString() << 300 << true;
    QTest::newRow("-r takes no value")
        << QList<QByteArray> {"--recursive=yes", "shots"}
        << QStringLiteral("Unexpected value after '--recursive'.") << 0 << false;
    QTest::newRow("-r alone") << QList<QByteArray> {"-r"} << QStringLiteral("no FILE given") << 0
                              << false;
}

void TestScanFiles::arguments()
{
    QFETCH(QList<QByteArray>, line);
    QFETCH(QString, error);
    QFETCH(int, dpi);
    QFETCH(bool, recursive);
    const ZolvarTools::ScanArguments parsed = ZolvarTools::parseScanArguments(line);
    QCOMPARE(parsed.error, error);
    QCOMPARE(parsed.action,
             error.isEmpty() ? ZolvarTools::ScanArguments::Scan
                             : ZolvarTools::ScanArguments::UsageError);
    if (error.isEmpty()) {
        QCOMPARE(parsed.dpi, dpi);
        QCOMPARE(parsed.recursive, recursive);
    }
}

QTEST_MAIN(TestScanFiles)
#include "tst_scanfiles.moc"
