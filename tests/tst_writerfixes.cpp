// What the writer promises holds: --eci for a text with white space around it, GS1 QR Code's
// mask chosen by its penalty, no symbol that no reader reads, messages that name what is at
// fault, and checkEncodable() agreeing with what is drawn.
#include "gs1_p.h"
#include "qrfnc1_p.h"
#include "testutil.h"

#include <abstractbarcode.h>
#include <barcodeoptions.h>
#include <encodability.h>
#include <imagescan.h>
#include <zolvar.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <qrencode.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace Zolvar;

namespace {

std::unique_ptr<AbstractBarcode> barcodeOf(BarcodeType type, const QVariant &data,
                                           const BarcodeOptions &options = BarcodeOptions())
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    if (data.userType() == QMetaType::QString) {
        barcode->setData(data.toString());
    } else {
        barcode->setData(data.toByteArray());
    }
    barcode->setOptions(options);
    return barcode;
}

// The image at three pixels a module, bars at least 120 pixels high, or null when nothing is
// drawn.
QImage imageOf(AbstractBarcode &barcode)
{
    const QSizeF natural = barcode.trueMinimumSize();
    if (natural.isEmpty()) {
        return QImage();
    }
    return barcode.toImage(QSizeF(natural.width() * 3, std::max(natural.height() * 3, 120.0)));
}

// What zbarimg reads from @p image on white paper: the data of its one symbol (as UTF-8, where
// zbar converts a character set), and with @p xml the modifiers it names, such as GS1. zbar
// 0.23's XML spoils the base64 of bytes beyond ASCII: its plain output is read for those. (Later
// versions put the symbol's polygon before its data.)
struct ZbarRead
{
    QByteArray data;
    QString modifiers;
    QString errors;
};

ZbarRead zbarRead(const QString &zbarimg, const QImage &image, const QString &path, bool xml)
{
    ZbarRead read;
    QImage page(image.width() + 40, image.height() + 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.drawImage(20, 20, image);
    }
    if (!page.save(path)) {
        read.errors = QStringLiteral("cannot save ") + path;
        return read;
    }
    QStringList arguments {QStringLiteral("-q"), QStringLiteral("--nodbus"), path};
    if (xml) {
        arguments.prepend(QStringLiteral("--xml"));
    }
    const TestUtil::ProgramRun run = TestUtil::runProgram(zbarimg, arguments);
    if (!xml) {
        // "TYPE:data\n"
        const int colon = run.output.indexOf(':');
        if (run.exitCode != 0 || colon < 0 || !run.output.endsWith('\n')) {
            read.errors = QString::fromUtf8(run.errors + run.output);
        } else {
            read.data = run.output.mid(colon + 1, run.output.size() - colon - 2);
        }
        return read;
    }
    const QString output = QString::fromUtf8(run.output);
    const QRegularExpressionMatch symbol =
        QRegularExpression(QStringLiteral("<symbol ([^>]*)>.*?<data( format='base64')?[^>]*>"
                                          "<!\\[CDATA\\[(.*?)\\]\\]>"),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(output);
    if (!symbol.hasMatch()) {
        read.errors = QString::fromUtf8(run.errors) + output;
        return read;
    }
    read.modifiers = QRegularExpression(QStringLiteral("modifiers='([^']*)'"))
                         .match(symbol.captured(1))
                         .captured(1);
    read.data = symbol.captured(2).isEmpty()
        ? symbol.captured(3).toUtf8()
        : QByteArray::fromBase64(symbol.captured(3).trimmed().toLatin1());
    return read;
}

// --- QR Code's masks, written here from ISO/IEC 18004 apart from the library's. ---

// Whether mask @p mask darkens the module of row @p i, column @p j.
bool maskCondition(int mask, int i, int j)
{
    switch (mask) {
    case 0:
        return (i + j) % 2 == 0;
    case 1:
        return i % 2 == 0;
    case 2:
        return j % 3 == 0;
    case 3:
        return (i + j) % 3 == 0;
    case 4:
        return ((i / 2) + (j / 3)) % 2 == 0;
    case 5:
        return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// The 15-bit format word of a level (its two bits: L 01, M 00, Q 11, H 10) and a mask.
int formatWord(int levelBits, int mask)
{
    const int data = (levelBits << 3) | mask;
    // The remainder of data · x^10 divided by the generator 10100110111, bit by bit.
    int remainder = data << 10;
    const int generator = 0b10100110111;
    for (int degree = 14; degree >= 10; --degree) {
        if ((remainder >> degree) & 1) {
            remainder ^= generator << (degree - 10);
        }
    }
    return ((data << 10) | remainder) ^ 0b101010000010010;
}

// The row (x) and column (y) of format bit @p bit (bit 0 the least significant) in its copy
// @p copy: beside the upper left finder, bits 0-7 down column 8 (skipping the timing row 6) and
// bits 8-14 leftwards along row 8 (skipping the timing column 6); or bits 0-7 along row 8 from
// the right edge leftwards and bits 8-14 down column 8 to the bottom edge.
QPoint formatCell(int width, int copy, int bit)
{
    static const QPoint first[15] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
                                     {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0}};
    if (copy == 0) {
        return first[bit];
    }
    if (bit < 8) {
        return QPoint(8, width - 1 - bit);
    }
    return QPoint(width - 15 + bit, 8);
}

struct QrMatrix
{
    int width = 0;
    std::vector<bool> dark; // row by row
    std::vector<bool> function; // not a module of data or check words
    bool at(int row, int column) const { return dark[std::size_t(row * width + column)]; }
};

QrMatrix matrixOf(const QRcode &code)
{
    QrMatrix m;
    m.width = code.width;
    for (int k = 0; k < code.width * code.width; ++k) {
        m.dark.push_back(code.data[k] & 0x01);
        m.function.push_back(code.data[k] & 0x80);
    }
    return m;
}

// The level bits and mask the format information states, both copies alike; -1 when it states
// none of the 32.
int statedMask(const QrMatrix &m, int levelBits)
{
    int words[2] = {0, 0};
    for (int copy = 0; copy < 2; ++copy) {
        for (int bit = 0; bit < 15; ++bit) {
            const QPoint cell = formatCell(m.width, copy, bit);
            words[copy] |= int(m.at(cell.x(), cell.y())) << bit;
        }
    }
    if (words[0] != words[1]) {
        return -1;
    }
    for (int mask = 0; mask < 8; ++mask) {
        if (formatWord(levelBits, mask) == words[0]) {
            return mask;
        }
    }
    return -1;
}

// @p m with its data modules under @p to instead of @p from, and its format for @p to.
QrMatrix remasked(const QrMatrix &m, int levelBits, int from, int to)
{
    QrMatrix r = m;
    for (int row = 0; row < m.width; ++row) {
        for (int column = 0; column < m.width; ++column) {
            const std::size_t k = std::size_t(row * m.width + column);
            if (!m.function[k]) {
                r.dark[k] = (m.dark[k] != maskCondition(from, row, column))
                    != maskCondition(to, row, column);
            }
        }
    }
    const int word = formatWord(levelBits, to);
    for (int copy = 0; copy < 2; ++copy) {
        for (int bit = 0; bit < 15; ++bit) {
            const QPoint cell = formatCell(m.width, copy, bit);
            r.dark[std::size_t(cell.x() * m.width + cell.y())] = (word >> bit) & 1;
        }
    }
    return r;
}

// The penalty of ISO/IEC 18004 over rows and columns as strings of 0 and 1: N1 3 + (run − 5)
// for each run of 5 or more, N3 40 for each 1011101 with 0000 before or after it (the light
// quiet zone counting as light), N2 3 for each 2x2 block of a colour, N4 10 for each whole 5 %
// the dark share is away from half.
enum class FinderRule {
    Modules, // 1011101 itself, as ISO/IEC 18004 counts it and the library chooses by
    Ratio, // any multiple of it with light four times its module before or after, as libqrencode
};

// libqrencode's count of finder-like patterns in @p line: on its runs of a colour, a dark run of
// three units between runs of one unit each, light of four units (or an end of the line) before
// or after it.
int ratioFinders(const QString &line)
{
    std::vector<int> runs;
    if (line.startsWith(QLatin1Char('1'))) {
        runs.push_back(-1); // the runs start with a light one
    }
    for (int i = 0; i < line.size(); ++i) {
        if (i == 0 || line.at(i) != line.at(i - 1)) {
            runs.push_back(0);
        }
        ++runs.back();
    }
    const int n = int(runs.size());
    int found = 0;
    for (int i = 3; i < n - 2; i += 2) {
        if (runs[std::size_t(i)] % 3 != 0) {
            continue;
        }
        const int unit = runs[std::size_t(i)] / 3;
        if (runs[std::size_t(i - 2)] == unit && runs[std::size_t(i - 1)] == unit
            && runs[std::size_t(i + 1)] == unit && runs[std::size_t(i + 2)] == unit
            && (i == 3 || runs[std::size_t(i - 3)] >= 4 * unit || i + 4 >= n
                || runs[std::size_t(i + 3)] >= 4 * unit)) {
            ++found;
        }
    }
    return found;
}

int penalty(const QrMatrix &m, FinderRule finders = FinderRule::Modules)
{
    QStringList lines;
    for (int a = 0; a < m.width; ++a) {
        QString row;
        QString column;
        for (int b = 0; b < m.width; ++b) {
            row += m.at(a, b) ? QLatin1Char('1') : QLatin1Char('0');
            column += m.at(b, a) ? QLatin1Char('1') : QLatin1Char('0');
        }
        lines << row << column;
    }
    int total = 0;
    const QRegularExpression runs(QStringLiteral("0{5,}|1{5,}"));
    for (const QString &line : std::as_const(lines)) {
        auto it = runs.globalMatch(line);
        while (it.hasNext()) {
            total += 3 + int(it.next().capturedLength()) - 5;
        }
        if (finders == FinderRule::Ratio) {
            total += 40 * ratioFinders(line);
            continue;
        }
        const QString padded = QStringLiteral("0000") + line + QStringLiteral("0000");
        for (int at = padded.indexOf(QLatin1String("1011101")); at >= 0;
             at = padded.indexOf(QLatin1String("1011101"), at + 1)) {
            if (padded.mid(at - 4, 4) == QLatin1String("0000")
                || padded.mid(at + 7, 4) == QLatin1String("0000")) {
                total += 40;
            }
        }
    }
    int dark = 0;
    for (int row = 0; row < m.width; ++row) {
        for (int column = 0; column < m.width; ++column) {
            dark += m.at(row, column);
            if (row + 1 < m.width && column + 1 < m.width
                && m.at(row, column) == m.at(row + 1, column)
                && m.at(row, column) == m.at(row, column + 1)
                && m.at(row, column) == m.at(row + 1, column + 1)) {
                total += 3;
            }
        }
    }
    const double share = dark * 100.0 / (m.width * m.width);
    if (finders == FinderRule::Ratio) {
        // libqrencode rounds the share to a whole percentage first.
        total += 10 * (std::abs(int(std::lround(share)) - 50) / 5);
    } else {
        total += 10 * int(std::floor(std::fabs(share - 50) / 5));
    }
    return total;
}

// GS1 element strings of many lengths and modes: batches, serials, dates, weights, internal
// data in capitals, lower case and digits.
QStringList gs1Inputs()
{
    QStringList inputs;
    for (int i = 0; i < 80; ++i) {
        QString input;
        switch (i % 5) {
        case 0:
            input = QStringLiteral("(10)%1(21)%2")
                        .arg(QString::number(1000 + i * 37),
                             QString(i % 9 + 1, QLatin1Char('A' + i % 26)));
            break;
        case 1:
            input = QString::asprintf("(17)2%d%02d%02d(10)B%d", i % 10, i % 12 + 1, i % 28 + 1,
                                      i * 101);
            break;
        case 2:
            input = QStringLiteral("(91)") + QString(i + 1, QLatin1Char('a' + i % 26));
            break;
        case 3:
            input = QStringLiteral("(3103)%1(92)%2")
                        .arg(100000 + i * 911)
                        .arg(QString::number(qint64(i + 1) * 7919).repeated(i % 7 + 1));
            break;
        default:
            input = QStringLiteral("(240)X%1-Y/%2(93)%3")
                        .arg(i)
                        .arg(i * 3)
                        .arg(QStringLiteral("MIXed12").repeated(i % 11 + 1));
            break;
        }
        inputs << input;
    }
    return inputs;
}

} // namespace

class TestWriterFixes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void eciThroughZolvar_data();
    void eciThroughZolvar();
    void eciOfBytes_data();
    void eciOfBytes();
    void gs1QrMaskHasTheLowestPenalty_data();
    void gs1QrMaskHasTheLowestPenalty();
    void gs1QrMasksReadBack();
    void penaltyAgreesWithLibqrencode();
    void shortLinearRefused_data();
    void shortLinearRefused();
    void pdf417LevelLeavesNoRoom_data();
    void pdf417LevelLeavesNoRoom();
    void aztecCheckAgreesWithDrawing_data();
    void aztecCheckAgreesWithDrawing();

private:
    QString m_zbarimg;
    QTemporaryDir m_dir;
};

void TestWriterFixes::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_zbarimg = TestUtil::zbarimg();
    QVERIFY2(!m_zbarimg.isEmpty(), TestUtil::ZbarimgMissing);
}

void TestWriterFixes::eciThroughZolvar_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input"); // standard input; none when empty
    QTest::addColumn<QByteArray>("expected"); // the bytes the symbol holds
    QTest::addColumn<bool>("eci");

    const QByteArray word = QStringLiteral("Grüße").toUtf8();
    const QString eci = QStringLiteral("--eci");
    QTest::newRow("white space before")
        << QStringList {eci, QStringLiteral(" Grüße")} << QByteArray() << " " + word << true;
    QTest::newRow("white space after")
        << QStringList {eci, QStringLiteral("Grüße ")} << QByteArray() << word + " " << true;
    QTest::newRow("standard input, two newlines") << QStringList {eci} << word + "\n\n"
                                                  << word + "\n"
                                                  << true;
    QTest::newRow("standard input, a tab before") << QStringList {eci} << "\t" + word + "\n"
                                                  << "\t" + word << true;
    QTest::newRow("trimmed by nothing")
        << QStringList {eci, QStringLiteral("Grüße")} << QByteArray() << word << true;
    QTest::newRow("binary") << QStringList {eci, QStringLiteral("--binary")} << " " + word
                            << " " + word << true;
    // Without --eci nothing changes: the bytes whole, no ECI.
    QTest::newRow("no --eci") << QStringList {QStringLiteral(" Grüße")} << QByteArray()
                              << " " + word << false;
}

// What --eci promises holds for every input: ZXing sees the ECI, and zbar reads the text.
void TestWriterFixes::eciThroughZolvar()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(bool, eci);

    const QString output = m_dir.filePath(QStringLiteral("eci.png"));
    QFile::remove(output);
    const TestUtil::ProgramRun run = TestUtil::runProgram(
        QStringLiteral(ZOLVAR_TOOL),
        QStringList {QStringLiteral("-t"), QStringLiteral("qrcode"), QStringLiteral("-f"),
                     QStringLiteral("png"), QStringLiteral("-o"), output}
            + arguments,
        input);
    QCOMPARE(run.errors, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QImage image(output);
    QVERIFY(!image.isNull());
    const TestUtil::Decoded decoded =
        TestUtil::decode(image.scaled(image.size() * 3), ZXing::BarcodeFormat::QRCode, 20);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.hasEci, eci);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(expected));
    if (eci) {
        const QVector<ScanResult> scanned = scanImage(image.scaled(image.size() * 3));
        QCOMPARE(scanned.size(), 1);
        const ScanResult &result = scanned.first();
        QCOMPARE(result.hasBinaryData() ? result.binaryData() : result.text().toUtf8(), expected);
        // Without the ECI zbar guesses another character set; with it, it reads the text.
        const ZbarRead read = zbarRead(m_zbarimg, image.scaled(image.size() * 3),
                                       m_dir.filePath(QStringLiteral("eci-paper.png")), false);
        QVERIFY2(read.errors.isEmpty(), qPrintable(read.errors));
        QCOMPARE(TestUtil::printable(read.data), TestUtil::printable(expected));
    }
}

void TestWriterFixes::eciOfBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("eci");

    QTest::newRow("UTF-8 with white space") << QByteArray(" \xC3\xA9t\xC3\xA9 ") << true;
    QTest::newRow("four-byte UTF-8") << QByteArray("\xF0\x9F\x98\x80") << true;
    QTest::newRow("UTF-8 and a control byte") << QByteArray("\x01\xC3\xA9\x00z", 5) << true;
    QTest::newRow("the last code point") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("ASCII") << QByteArray(" plain ") << false;
    QTest::newRow("Latin-1") << QByteArray("\xE9t\xE9") << false;
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong of three bytes") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("cut short") << QByteArray("Gr\xC3") << false;
    QTest::newRow("a lone continuation byte") << QByteArray("a\x80") << false;
}

// With eci(), a byte array that is UTF-8 beyond ASCII goes after ECI 26 as a text does, with
// the capacity of such a text; other bytes go as before, whole.
void TestWriterFixes::eciOfBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, eci);

    BarcodeOptions options;
    options.setEci(true);
    const auto barcode = barcodeOf(QRCode, bytes, options);
    const QImage image = imageOf(*barcode);
    QVERIFY(!image.isNull());
    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::QRCode, 20);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.hasEci, eci);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(bytes));
    // Version 40-L: 2952 bytes after the ECI header, 7089 digits without.
    QCOMPARE(checkEncodable(QRCode, bytes, options).capacity(), eci ? 2952 : 7089);
    // The default is unchanged.
    const auto plain = barcodeOf(QRCode, bytes);
    const TestUtil::Decoded plainDecoded =
        TestUtil::decode(imageOf(*plain), ZXing::BarcodeFormat::QRCode, 20);
    QVERIFY2(plainDecoded.valid, qPrintable(plainDecoded.error));
    QVERIFY(!plainDecoded.hasEci);
}

void TestWriterFixes::gs1QrMaskHasTheLowestPenalty_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("levelBits"); // as the format information states it
    QTest::newRow("L") << int(QR_ECLEVEL_L) << 1;
    QTest::newRow("M") << int(QR_ECLEVEL_M) << 0;
    QTest::newRow("Q") << int(QR_ECLEVEL_Q) << 3;
    QTest::newRow("H") << int(QR_ECLEVEL_H) << 2;
}

// Over many GS1 inputs the format information states the mask whose symbol has the lowest
// penalty of the eight, and the masks chosen are not the placeholder's alone (0 and 3).
void TestWriterFixes::gs1QrMaskHasTheLowestPenalty()
{
    QFETCH(int, level);
    QFETCH(int, levelBits);

    QSet<int> masks;
    for (const QString &input : gs1Inputs()) {
        const Gs1::ElementString parsed = Gs1::parse(input);
        QVERIFY2(parsed.isValid(), qPrintable(input + QLatin1String(": ") + parsed.problem));
        std::unique_ptr<QRcode, void (*)(QRcode *)> code(
            QrFnc1::encode(QrFnc1::gs1Segments(parsed.data()), QRecLevel(level)), QRcode_free);
        QVERIFY2(code, qPrintable(input));
        const QrMatrix matrix = matrixOf(*code);
        const int mask = statedMask(matrix, levelBits);
        QVERIFY2(mask >= 0, qPrintable(input));
        masks.insert(mask);
        const int chosen = penalty(matrix);
        for (int other = 0; other < 8; ++other) {
            const int otherPenalty = penalty(remasked(matrix, levelBits, mask, other));
            if (other == mask) {
                QCOMPARE(otherPenalty, chosen);
            }
            QVERIFY2(chosen <= otherPenalty,
                     qPrintable(QStringLiteral("%1 (version %2): mask %3 has %4, mask %5 %6")
                                    .arg(input)
                                    .arg(code->version)
                                    .arg(mask)
                                    .arg(chosen)
                                    .arg(other)
                                    .arg(otherPenalty)));
        }
    }
    QVERIFY2(masks.size() >= 4, qPrintable(QString::number(masks.size())));
}

// Every one of them reads back, GS1 and whole: ZXing (]Q3) and zbar (its GS1 modifier).
void TestWriterFixes::gs1QrMasksReadBack()
{
    BarcodeOptions gs1;
    gs1.setGs1(true);
    for (const QString &input : gs1Inputs()) {
        const QByteArray data = Gs1::parse(input).data();
        const auto barcode = barcodeOf(QRCode, input, gs1);
        const QImage image = imageOf(*barcode);
        QVERIFY2(!image.isNull(), qPrintable(input));
        const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::QRCode, 20);
        QVERIFY2(decoded.valid, qPrintable(input + QLatin1String(": ") + decoded.error));
        QCOMPARE(decoded.symbologyIdentifier, QStringLiteral("]Q3"));
        QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(data));
        const QVector<ScanResult> scanned = scanImage(image);
        QCOMPARE(scanned.size(), 1);
        QVERIFY2(scanned.first().isGs1(), qPrintable(input));
        const ZbarRead read =
            zbarRead(m_zbarimg, image, m_dir.filePath(QStringLiteral("gs1-qr.png")), true);
        QVERIFY2(read.errors.isEmpty(), qPrintable(input + QLatin1String(": ") + read.errors));
        QVERIFY2(read.modifiers.contains(QLatin1String("GS1")), qPrintable(input));
        QCOMPARE(TestUtil::printable(read.data), TestUtil::printable(data));
    }
}

// The penalty computed here, format information and masks included, is libqrencode's too once
// finder-like patterns are counted as it counts them: for symbols it draws of itself, its mask
// has the lowest penalty of the eight. (It counts multiples of the pattern too, which ISO/IEC
// 18004's rule of four light modules does not.)
void TestWriterFixes::penaltyAgreesWithLibqrencode()
{
    static const int levelBits[] = {1, 0, 3, 2};
    int tried = 0;
    for (const QString &input : gs1Inputs()) {
        for (int level = QR_ECLEVEL_L; level <= QR_ECLEVEL_H; ++level) {
            std::unique_ptr<QRcode, void (*)(QRcode *)> code(
                QRcode_encodeString(input.toUtf8().constData(), 0, QRecLevel(level), QR_MODE_8, 1),
                QRcode_free);
            QVERIFY(code);
            const QrMatrix matrix = matrixOf(*code);
            const int mask = statedMask(matrix, levelBits[level]);
            QVERIFY2(mask >= 0, qPrintable(input));
            const int chosen = penalty(matrix, FinderRule::Ratio);
            for (int other = 0; other < 8; ++other) {
                const int otherPenalty =
                    penalty(remasked(matrix, levelBits[level], mask, other), FinderRule::Ratio);
                QVERIFY2(chosen <= otherPenalty,
                         qPrintable(QStringLiteral("%1 (version %2, level %3): mask %4 has %5, "
                                                   "mask %6 %7")
                                        .arg(input)
                                        .arg(code->version)
                                        .arg(level)
                                        .arg(mask)
                                        .arg(chosen)
                                        .arg(other)
                                        .arg(otherPenalty)));
            }
            ++tried;
        }
    }
    QCOMPARE(tried, 320);
}

void TestWriterFixes::shortLinearRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("reason"); // empty: encodable
    QTest::addColumn<QString>("zxing"); // what ZXing reads
    QTest::addColumn<QString>("zbar"); // what zbar reads

    const QString itf =
        QStringLiteral("ITF takes an even count of digits, 6 or more; the data has ");
    QTest::newRow("ITF 2 digits") << int(ITF) << QStringLiteral("itf") << QStringLiteral("12")
                                  << itf + QLatin1Char('2') << QString() << QString();
    QTest::newRow("ITF 4 digits") << int(ITF) << QStringLiteral("itf") << QStringLiteral("1234")
                                  << itf + QLatin1Char('4') << QString() << QString();
    QTest::newRow("ITF 6 digits") << int(ITF) << QStringLiteral("itf") << QStringLiteral("123456")
                                  << QString() << QStringLiteral("123456")
                                  << QStringLiteral("123456");
    QTest::newRow("ITF 8 digits") << int(ITF) << QStringLiteral("itf") << QStringLiteral("90123456")
                                  << QString() << QStringLiteral("90123456")
                                  << QStringLiteral("90123456");

    const QString codabar =
        QStringLiteral("Codabar takes 2 or more characters between start and stop; the data has ");
    QTest::newRow("Codabar AB") << int(Codabar) << QStringLiteral("codabar") << QStringLiteral("AB")
                                << codabar + QLatin1Char('0') << QString() << QString();
    QTest::newRow("Codabar A0A") << int(Codabar) << QStringLiteral("codabar")
                                 << QStringLiteral("A0A") << codabar + QLatin1Char('1') << QString()
                                 << QString();
    QTest::newRow("Codabar 7, framed by A")
        << int(Codabar) << QStringLiteral("codabar") << QStringLiteral("7")
        << codabar + QLatin1Char('1') << QString() << QString();
    QTest::newRow("Codabar C$D") << int(Codabar) << QStringLiteral("codabar")
                                 << QStringLiteral("C$D") << codabar + QLatin1Char('1') << QString()
                                 << QString();
    QTest::newRow("Codabar A01A") << int(Codabar) << QStringLiteral("codabar")
                                  << QStringLiteral("A01A") << QString() << QStringLiteral("01")
                                  << QStringLiteral("A01A");
    QTest::newRow("Codabar 42, framed by A")
        << int(Codabar) << QStringLiteral("codabar") << QStringLiteral("42") << QString()
        << QStringLiteral("42") << QStringLiteral("A42A");
}

// What no reader reads is refused alike by checkEncodable(), the barcode (a null image) and
// zolvar, with the lengths the symbology takes; the shortest symbols it draws read back.
void TestWriterFixes::shortLinearRefused()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, data);
    QFETCH(QString, reason);
    QFETCH(QString, zxing);
    QFETCH(QString, zbar);

    const EncodeCheck check = checkEncodable(BarcodeType(type), data);
    QCOMPARE(check.reason(), reason);
    QCOMPARE(check.isEncodable(), reason.isEmpty());
    const auto barcode = barcodeOf(BarcodeType(type), data);
    const QImage image = imageOf(*barcode);
    QCOMPARE(image.isNull(), !reason.isEmpty());

    const QString output = m_dir.filePath(key + QStringLiteral(".png"));
    QFile::remove(output);
    const TestUtil::ProgramRun run =
        TestUtil::runProgram(QStringLiteral(ZOLVAR_TOOL),
                             {QStringLiteral("-t"), key, QStringLiteral("-f"),
                              QStringLiteral("png"), QStringLiteral("-o"), output, data});
    if (!reason.isEmpty()) {
        QCOMPARE(QString::fromUtf8(run.errors),
                 QStringLiteral("zolvar: ") + reason + QLatin1Char('\n'));
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!QFile::exists(output));
        return;
    }
    QCOMPARE(run.errors, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QVector<ScanResult> scanned = scanImage(image);
    QCOMPARE(scanned.size(), 1);
    QCOMPARE(scanned.first().text(), zxing);
    const ZbarRead read =
        zbarRead(m_zbarimg, image, m_dir.filePath(key + QStringLiteral("-p.png")), false);
    QVERIFY2(read.errors.isEmpty(), qPrintable(read.errors));
    QCOMPARE(QString::fromUtf8(read.data), zbar);
}

void TestWriterFixes::pdf417LevelLeavesNoRoom_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("problem"); // empty: the symbol is drawn

    const auto problem = [](int level, const char *width, int codeWords, int lower, int columns) {
        return QStringLiteral("PDF417 error correction %1 with %2 leaves no room for data: a "
                              "symbol of that width holds %3 code words, and the level takes %4 "
                              "for checking; choose error correction %5 or lower, or %6 columns "
                              "or more")
            .arg(level)
            .arg(QString::fromLatin1(width))
            .arg(codeWords)
            .arg(2 << level)
            .arg(lower)
            .arg(columns);
    };
    QTest::newRow("6 with 1 column") << 6 << 1 << problem(6, "1 column", 90, 5, 2);
    QTest::newRow("5 with 1 column") << 5 << 1 << QString();
    QTest::newRow("6 with 2 columns") << 6 << 2 << QString();
    QTest::newRow("7 with 2 columns") << 7 << 2 << problem(7, "2 columns", 180, 6, 3);
    QTest::newRow("7 with 3 columns") << 7 << 3 << QString();
    QTest::newRow("8 with 1 column") << 8 << 1 << problem(8, "1 column", 90, 5, 6);
    QTest::newRow("8 with 5 columns") << 8 << 5 << problem(8, "5 columns", 450, 7, 6);
    QTest::newRow("8 with 6 columns") << 8 << 6 << QString();
}

// A level whose check words fill the width chosen is an option problem naming both, the level
// blamed, which zolvar prints after --ecc; where there is room the symbol reads back.
void TestWriterFixes::pdf417LevelLeavesNoRoom()
{
    QFETCH(int, level);
    QFETCH(int, columns);
    QFETCH(QString, problem);

    BarcodeOptions options;
    options.setErrorCorrection(QString::number(level));
    options.setColumns(columns);
    QCOMPARE(options.check(PDF417), problem);
    const QList<BarcodeOptions::OptionProblem> problems = options.problems(PDF417);
    QCOMPARE(problems.size(), problem.isEmpty() ? 0 : 1);
    if (!problem.isEmpty()) {
        QCOMPARE(problems.first().options,
                 BarcodeOptions::Options(BarcodeOptions::ErrorCorrection));
    }
    const QString data = QStringLiteral("1234");
    const auto barcode = barcodeOf(PDF417, data, options);
    const QImage image = imageOf(*barcode);
    QCOMPARE(image.isNull(), !problem.isEmpty());

    const QString output = m_dir.filePath(QStringLiteral("pdf417.png"));
    QFile::remove(output);
    const TestUtil::ProgramRun run = TestUtil::runProgram(
        QStringLiteral(ZOLVAR_TOOL),
        {QStringLiteral("-t"), QStringLiteral("pdf417"), QStringLiteral("--ecc"),
         QString::number(level), QStringLiteral("--columns"), QString::number(columns),
         QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-o"), output, data});
    if (!problem.isEmpty()) {
        QCOMPARE(QString::fromUtf8(run.errors),
                 QStringLiteral("zolvar: --ecc: ") + problem + QLatin1Char('\n'));
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!QFile::exists(output));
        return;
    }
    QCOMPARE(run.errors, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QVector<ScanResult> scanned = scanImage(image);
    QCOMPARE(scanned.size(), 1);
    QCOMPARE(scanned.first().text(), data);
}

void TestWriterFixes::aztecCheckAgreesWithDrawing_data()
{
    QTest::addColumn<QString>("errorCorrection");
    QTest::addColumn<QString>("symbolSize");
    QTest::addColumn<bool>("everyLength"); // else only around where the check stops

    const char *const sizes[] = {"compact-1", "compact-2", "compact-3", "compact-4",
                                 "full-1",    "full-2",    "full-3"};
    const char *const shares[] = {"", "5", "23", "50", "95"};
    for (const char *size : sizes) {
        for (const char *share : shares) {
            QTest::addRow("%s at %s %%", size, *share ? share : "the usual")
                << QString::fromLatin1(share) << QString::fromLatin1(size) << true;
        }
    }
    for (const char *share : shares) {
        QTest::addRow("any size at %s %%", *share ? share : "the usual")
            << QString::fromLatin1(share) << QString() << false;
    }
    QTest::newRow("compact at 95 %") << QStringLiteral("95") << QStringLiteral("compact") << true;
}

// For each kind of data and each length, checkEncodable() says encodable exactly when the
// barcode draws a symbol: 5 to 8 digits in compact-4 at 95 % among them, which the symbol does
// not hold (4 do).
void TestWriterFixes::aztecCheckAgreesWithDrawing()
{
    QFETCH(QString, errorCorrection);
    QFETCH(QString, symbolSize);
    QFETCH(bool, everyLength);

    BarcodeOptions options;
    options.setErrorCorrection(errorCorrection);
    options.setSymbolSize(symbolSize);
    QCOMPARE(options.check(Aztec), QString());
    BarcodeOptions gs1Options = options;
    gs1Options.setGs1(true);

    struct Kind
    {
        const char *name;
        QVariant (*make)(int length);
        bool gs1;
    };
    const Kind kinds[] = {
        {"digits", [](int n) { return QVariant(QString(n, QLatin1Char('7'))); }, false},
        {"capitals", [](int n) { return QVariant(QString(n, QLatin1Char('K'))); }, false},
        {"lower case", [](int n) { return QVariant(QString(n, QLatin1Char('k'))); }, false},
        {"punctuation pairs",
         [](int n) { return QVariant(QStringLiteral(". ").repeated(n).left(n)); }, false},
        {"mixed", [](int n) { return QVariant(QStringLiteral("Ab1.,xY9").repeated(n).left(n)); },
         false},
        {"bytes", [](int n) { return QVariant(QByteArray(n, '\xB5')); }, false},
        {"beyond Latin-1", [](int n) { return QVariant(QString(n, QChar(0x4E2D))); }, false},
        {"GS1",
         [](int n) { return QVariant(QStringLiteral("(91)") + QString(n, QLatin1Char('4'))); },
         true},
    };
    for (const Kind &kind : kinds) {
        const BarcodeOptions &used = kind.gs1 ? gs1Options : options;
        const int longest = kind.gs1 ? 90 : 4000; // AI (91) takes at most 90
        const auto agree = [&](int length) {
            const QVariant data = kind.make(length);
            const EncodeCheck check = checkEncodable(Aztec, data, used);
            const auto barcode = barcodeOf(Aztec, data, used);
            const bool drawn = !imageOf(*barcode).isNull();
            if (check.isEncodable() != drawn) {
                qWarning("%s, %d: check %s, drawn %d", kind.name, length,
                         qPrintable(check.reason()), int(drawn));
                return -1;
            }
            return drawn ? 1 : 0;
        };
        if (everyLength) {
            int refused = 0;
            for (int length = 1; length <= longest && refused < 3; ++length) {
                const int result = agree(length);
                QVERIFY(result >= 0);
                refused = result == 0 ? refused + 1 : 0;
            }
            continue;
        }
        // The longest the check takes, found by halving, and the lengths around it.
        int fits = 0;
        int fitsNot = longest + 1;
        while (fitsNot - fits > 1) {
            const int middle = (fits + fitsNot) / 2;
            (checkEncodable(Aztec, kind.make(middle), used).isEncodable() ? fits : fitsNot) =
                middle;
        }
        for (int length = std::max(1, fits - 2); length <= std::min(longest, fits + 3); ++length) {
            QVERIFY(agree(length) >= 0);
        }
    }
}

QTEST_MAIN(TestWriterFixes)
#include "tst_writerfixes.moc"
