// Aztec content as the symbol holds it. ZXing 1.4's decoder reads past the end of its bits when
// the padding of the last code word forms a shift, and reports bytes from the heap; the scanner
// reads the symbol on its own (mode message, data code words, their check words) and reports
// what it holds. Here: the fixture that shows the fault, symbols the library writes of every
// compact size and many full ones with padding that forms a shift, damaged symbols, photo-like
// pictures, and the pieces (check words, message decoding, the fallback rule) on their own.
#include "aztecencoder_p.h"
#include "azteclayout_p.h"
#include "barcodeoptions.h"
#include "imagescan.h"
#include "reedsolomon_p.h"
#include "testutil.h"
#include "zolvar.h"

#include "aztecmessage.h"
#include "photolike.h"
#include "testframes.h"

#include "azteccontent_p.h"
#include "aztecsymbol_p.h"
#include "reedsolomoncheck_p.h"
#include "videoscannerframe_p.h"
#include "videoscannerworker_p.h"
#include "zxingreader_p.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(ZOLVAR_FIXTURES_DIR "/reader/") + name;
}

QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<bool> bitsOf(const BitVector &vector)
{
    std::vector<bool> bits;
    for (int i = 0; i < vector.size(); ++i) {
        bits.push_back(vector.at(i));
    }
    return bits;
}

// The bytes of a result, text as UTF-8.
QByteArray contentBytes(const ScanResult &result)
{
    return result.hasBinaryData() ? result.binaryData() : result.text().toUtf8();
}

// The symbol for @p data in @p symbolSize ("compact-3", "full-12"), one pixel a module.
QImage natural(const QByteArray &data, const QString &symbolSize)
{
    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(Aztec));
    BarcodeOptions options;
    options.setSymbolSize(symbolSize);
    barcode->setOptions(options);
    barcode->setData(data);
    return barcode->toImage(barcode->trueMinimumSize()).convertToFormat(QImage::Format_RGB32);
}

// Scaled up and set on a white ground, as a page shows it.
QImage onPaper(const QImage &natural)
{
    const int scale = natural.width() > 100 ? 3 : 4;
    QImage page(natural.size() * scale + QSize(40, 40), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(20, 20, natural.scaled(natural.size() * scale));
    return page;
}

// ZXing's result for the Aztec symbol in @p grey (light on dark when @p inverted), and what
// the scanner reads of the symbol at its corners.
struct Read
{
    ZXingCompat::Barcode zxing;
    AztecSymbol::Reading reading;
};

Read readAtZXingCorners(const QImage &grey, bool inverted = false)
{
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, grey.bytesPerLine());
    const ZXingCompat::ReaderOptions hints = ZXingReader::decodeHints(Format::Aztec);
    Read read;
    read.zxing = inverted ? ZXingReader::readInverted(view, hints) : ZXingReader::read(view, hints);
    if (read.zxing.isValid()) {
        std::array<QPointF, 4> corners;
        for (int i = 0; i < 4; ++i) {
            corners[size_t(i)] = QPointF(read.zxing.position()[i].x, read.zxing.position()[i].y);
        }
        read.reading = AztecSymbol::read(view, corners);
    }
    return read;
}

// Content for a symbol of @p range ("compact", "full") with @p layers whose message ends at
// least @p paddingBits ones of padding before its last code word's end, in the set that content
// of @p kind ends in: the padding's ones then form a binary shift (Upper after letters or a
// binary run) or a shift to Upper (Digit). Found by growing the content from @p from bytes.
QByteArray paddedContent(char kind, bool compact, int layers, int paddingBits, int from)
{
    AztecCode::LayoutRequest request;
    request.range =
        compact ? AztecCode::LayoutRequest::CompactOnly : AztecCode::LayoutRequest::FullOnly;
    request.layerCount = layers;
    for (int length = std::max(from, 1); length < 4000; ++length) {
        QByteArray data;
        for (int i = 0; i < length; ++i) {
            data += kind == 'b' ? char(0) : kind == 'd' ? char('0' + i % 10) : char('A' + i % 26);
        }
        const AztecCode::Layout layout =
            AztecCode::chooseLayout(AztecCode::aztecEncode(data), request);
        if (layout.isNull()) {
            break;
        }
        // A last code word that the padding would make all ones ends in a 0 instead, which
        // the reader takes for a stuff bit: one padding bit fewer.
        const bool lastIsOne = layout.codeWords.at(layout.codeWords.size() - 1);
        if (layout.paddingBits - (lastIsOne ? 0 : 1) >= paddingBits) {
            return data;
        }
    }
    return QByteArray();
}

} // namespace

class TestAztecRead : public QObject
{
    Q_OBJECT

private slots:
    void fixtureReadsExactly();
    void fixtureThroughScanTool_data();
    void fixtureThroughScanTool();
    void fixtureInVideoFrames_data();
    void fixtureInVideoFrames();
    void writtenSymbols_data();
    void writtenSymbols();
    void damagedSymbols_data();
    void damagedSymbols();
    void checkWordsCorrect_data();
    void checkWordsCorrect();
    void messageDecoding_data();
    void messageDecoding();
    void leastBits_data();
    void leastBits();
    void verdicts_data();
    void verdicts();
    void notASymbol();
    void photoLike_data();
    void photoLike();
};

void TestAztecRead::fixtureReadsExactly()
{
    const QByteArray expected = fixtureBytes(QStringLiteral("aztec-padding.txt"));
    const QImage image(fixture(QStringLiteral("aztec-padding.png")));
    if (image.isNull() || expected.isEmpty()) {
        QSKIP("the reader fixtures (/work/shared/fixtures/reader) are not on this machine");
    }
    QCOMPARE(expected.size(), 996);
    // The heap bytes ZXing adds differ from read to read: every read must give the same.
    for (int run = 0; run < 20; ++run) {
        const QVector<ScanResult> results = scanImage(image);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().format(), Format::Aztec);
        QVERIFY(results.first().hasBinaryData());
        QCOMPARE(results.first().binaryData(), expected);
    }

    // The result as ZXing gives it, and as the scanner reports it with the picture to check.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, grey.bytesPerLine());
    const ZXingCompat::Barcode zxing =
        ZXingReader::read(view, ZXingReader::decodeHints(Format::Aztec));
    QVERIFY(zxing.isValid());
#if ZXING_VERSION_MAJOR < 2
    // The fault itself: 1.4 reports 31 bytes more than the symbol holds.
    QCOMPARE(int(zxing.bytes().size()), 1027);
#endif
    QCOMPARE(ZXingReader::toScanResult(zxing, grey.height(), false, &view).binaryData(), expected);
}

void TestAztecRead::fixtureThroughScanTool_data()
{
    QTest::addColumn<QString>("jobs");
    QTest::newRow("one job") << QStringLiteral("1");
    QTest::newRow("four jobs") << QStringLiteral("4");
}

void TestAztecRead::fixtureThroughScanTool()
{
#ifndef ZOLVAR_SCAN_TOOL
    QSKIP("zolvar-scan is not built (ZOLVAR_BUILD_TOOLS is off)");
#else
    QFETCH(QString, jobs);
    const QByteArray expected = fixtureBytes(QStringLiteral("aztec-padding.txt"));
    const QString path = fixture(QStringLiteral("aztec-padding.png"));
    if (expected.isEmpty() || !QFile::exists(path)) {
        QSKIP("the reader fixtures (/work/shared/fixtures/reader) are not on this machine");
    }
    // The same file six times over: read at once by the jobs, each line the same content.
    const QStringList arguments {
        QStringLiteral("--raw"), QStringLiteral("-j"), jobs, path, path, path, path, path, path};
    const TestUtil::ProgramRun run =
        TestUtil::runProgram(QStringLiteral(ZOLVAR_SCAN_TOOL), arguments);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.errors, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, (expected + '\n').repeated(6));
#endif
}

void TestAztecRead::fixtureInVideoFrames_data()
{
    QTest::addColumn<bool>("flipped"); // rows bottom to top: the symbol is read mirrored

    QTest::newRow("upright") << false;
    QTest::newRow("vertically flipped") << true;
}

void TestAztecRead::fixtureInVideoFrames()
{
    QFETCH(bool, flipped);
    const QByteArray expected = fixtureBytes(QStringLiteral("aztec-padding.txt"));
    QImage image(fixture(QStringLiteral("aztec-padding.png")));
    if (image.isNull() || expected.isEmpty()) {
        QSKIP("the reader fixtures (/work/shared/fixtures/reader) are not on this machine");
    }
    // The worker checks the result against the frame while it is mapped.
    image = image.convertToFormat(QImage::Format_RGB32);
    if (flipped) {
        image = image.mirrored(false, true);
    }
    VideoScannerWorker worker;
    for (int run = 0; run < 5; ++run) {
        VideoScannerFrame frame(VideoFrames::Common::frame(image, VideoFrames::Common::RGB32),
                                flipped, Format::Aztec);
        const ScanResult result = worker.scanFrame(frame);
        QCOMPARE(result.format(), Format::Aztec);
        QCOMPARE(result.binaryData(), expected);
    }
}

void TestAztecRead::writtenSymbols_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("symbolSize");
    QTest::addColumn<int>("turn"); // quarter turns of the picture
    QTest::addColumn<bool>("inverted"); // light on dark
    QTest::addColumn<bool>("overRead"); // ZXing 1.4 reports more than the symbol holds

    // Every compact size and full sizes around the reference grid (layer 5 steps over the first
    // line, 12 has one through it) and the code-word sizes (6, 8, 10, 12 bits), each filled to
    // a third or more and then grown until the padding forms a shift. ZXing 1.4 stops at a
    // binary shift whose length is cut off; where a code word of 12 bits leaves 10 or 11 bits
    // of padding, they form a binary shift and its length (30 or 31), and it reads that many
    // bytes beyond its bits, as in the fixture.
    struct Size
    {
        bool compact;
        int layers;
    };
    const Size sizes[] = {{true, 1},   {true, 2},   {true, 3},   {true, 4},   {false, 1},
                          {false, 2},  {false, 3},  {false, 4},  {false, 5},  {false, 8},
                          {false, 9},  {false, 12}, {false, 22}, {false, 23}, {false, 24},
                          {false, 27}, {false, 32}};
    for (const Size &size : sizes) {
        const QString symbolSize = QStringLiteral("%1-%2")
                                       .arg(QLatin1String(size.compact ? "compact" : "full"))
                                       .arg(size.layers);
        const int capacityBytes = ((size.compact ? 88 : 112) + 16 * size.layers) * size.layers / 8;
        const bool wide = !size.compact && size.layers >= 23; // 12-bit code words
        // Binary runs (the fixture's kind) end in Upper, where five padding bits form a binary
        // shift; letters too. Digits end in Digit, where four form a shift to Upper.
        for (const char kind : {'b', 'u', 'd'}) {
            const int from = kind == 'b' ? capacityBytes / 3
                : kind == 'u'            ? capacityBytes / 2
                                         : capacityBytes;
            const int padding = kind == 'd' ? 4 : wide ? 10 : 5;
            const QByteArray data = paddedContent(kind, size.compact, size.layers, padding, from);
            QVERIFY2(!data.isEmpty(), qPrintable(symbolSize));
            QTest::addRow("%s %s", qPrintable(symbolSize),
                          kind == 'b'       ? "binary"
                              : kind == 'u' ? "letters"
                                            : "digits")
                << data << symbolSize << 0 << false << (wide && kind != 'd');
        }
    }
    // The symbol's own turn and mirror are found from its orientation marks, whatever the
    // picture's, and a light symbol on a dark ground reads as well.
    const QByteArray binary = paddedContent('b', true, 3, 5, 20);
    QTest::newRow("compact-3 turned once")
        << binary << QStringLiteral("compact-3") << 1 << false << false;
    QTest::newRow("compact-3 turned twice")
        << binary << QStringLiteral("compact-3") << 2 << false << false;
    QTest::newRow("compact-3 turned three times")
        << binary << QStringLiteral("compact-3") << 3 << false << false;
    QTest::newRow("compact-3 light on dark")
        << binary << QStringLiteral("compact-3") << 0 << true << false;
    const QByteArray letters = paddedContent('u', false, 24, 10, 900);
    QTest::newRow("full-24 turned once")
        << letters << QStringLiteral("full-24") << 1 << false << true;
    QTest::newRow("full-24 light on dark")
        << letters << QStringLiteral("full-24") << 0 << true << true;
}

void TestAztecRead::writtenSymbols()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, symbolSize);
    QFETCH(int, turn);
    QFETCH(bool, inverted);
    QFETCH(bool, overRead);

    QImage image = onPaper(natural(data, symbolSize));
    QVERIFY(!image.isNull());
    image = image.transformed(QTransform().rotate(90 * turn));
    if (inverted) {
        image.invertPixels();
    }

    // What the symbol itself holds, read from the picture at ZXing's corners.
    const Read read =
        readAtZXingCorners(image.convertToFormat(QImage::Format_Grayscale8), inverted);
    const ZXingCompat::Barcode &zxing = read.zxing;
    QVERIFY(zxing.isValid());
#if ZXING_VERSION_MAJOR < 2
    // The fault, where the row shows it: only its length is the same from run to run.
    if (overRead) {
        QVERIFY(int(zxing.bytes().size()) >= data.size() + 30);
    } else {
        QCOMPARE(int(zxing.bytes().size()), data.size());
    }
#else
    Q_UNUSED(overRead)
#endif
    const AztecSymbol::Reading &reading = read.reading;
    QVERIFY(reading.mode);
    QCOMPARE(QStringLiteral("%1-%2")
                 .arg(QLatin1String(reading.mode->compact ? "compact" : "full"))
                 .arg(reading.mode->layers),
             symbolSize);
    QVERIFY(reading.message);
    QCOMPARE(AztecContent::decode(*reading.message).bytes, data);

    // And the scanner's result.
    const QVector<ScanResult> results = scanImage(image, Format::Aztec);
    QCOMPARE(results.size(), 1);
    QCOMPARE(TestUtil::printable(contentBytes(results.first())), TestUtil::printable(data));
}

void TestAztecRead::damagedSymbols_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("symbolSize");
    QTest::addColumn<int>("flips");

    // A quarter of what the check words correct, in modules of the data layers: each flip
    // spoils at most one code word.
    QTest::newRow("compact-2") << paddedContent('b', true, 2, 5, 8) << QStringLiteral("compact-2")
                               << 2;
    QTest::newRow("compact-4") << paddedContent('u', true, 4, 5, 40) << QStringLiteral("compact-4")
                               << 4;
    QTest::newRow("full-6") << paddedContent('b', false, 6, 5, 100) << QStringLiteral("full-6")
                            << 8;
    QTest::newRow("full-16") << paddedContent('u', false, 16, 5, 600) << QStringLiteral("full-16")
                             << 20;
    // The padding ZXing 1.4 reads past, as in the fixture.
    QTest::newRow("full-24") << paddedContent('b', false, 24, 10, 700) << QStringLiteral("full-24")
                             << 40;
}

void TestAztecRead::damagedSymbols()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, symbolSize);
    QFETCH(int, flips);

    const QImage clean = natural(data, symbolSize);
    const int n = clean.width();
    const int c = n / 2;
    const bool compact = symbolSize.startsWith(QLatin1String("compact"));
    for (const quint32 seed : {1u, 2u, 3u}) {
        QImage damaged = clean;
        QRandomGenerator random(seed);
        QSet<QPair<int, int>> flipped;
        while (flipped.size() < flips) {
            const int x = int(random.bounded(n)), y = int(random.bounded(n));
            // Outside the core and off the reference grid: the reader needs those whole.
            const bool core = qMax(qAbs(x - c), qAbs(y - c)) <= (compact ? 5 : 7);
            const bool grid = !compact && ((x - c) % 16 == 0 || (y - c) % 16 == 0);
            if (core || grid || flipped.contains({x, y})) {
                continue;
            }
            flipped.insert({x, y});
            damaged.setPixel(
                x, y, qGray(damaged.pixel(x, y)) < 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
        const QImage page = onPaper(damaged);
        // Corrected by the check words, not kept as ZXing's for want of them.
        const Read read = readAtZXingCorners(page.convertToFormat(QImage::Format_Grayscale8));
        QVERIFY(read.reading.message);
        QCOMPARE(AztecContent::decode(*read.reading.message).bytes, data);
        const QVector<ScanResult> results = scanImage(page, Format::Aztec);
        QCOMPARE(results.size(), 1);
        QCOMPARE(TestUtil::printable(contentBytes(results.first())), TestUtil::printable(data));
    }
}

void TestAztecRead::checkWordsCorrect_data()
{
    QTest::addColumn<int>("field"); // the writer's ReedSolomon::GF
    QTest::addColumn<int>("symbolSize");
    QTest::addColumn<int>("dataWords");
    QTest::addColumn<int>("checkWords");

    QTest::newRow("GF(16) compact mode message") << int(ReedSolomon::GF16) << 4 << 2 << 5;
    QTest::newRow("GF(16) full mode message") << int(ReedSolomon::GF16) << 4 << 4 << 6;
    QTest::newRow("GF(64)") << int(ReedSolomon::GF64) << 6 << 20 << 12;
    QTest::newRow("GF(256)") << int(ReedSolomon::GF256) << 8 << 100 << 41;
    QTest::newRow("GF(1024)") << int(ReedSolomon::GF1024) << 10 << 500 << 200;
    QTest::newRow("GF(4096)") << int(ReedSolomon::GF4096) << 12 << 1000 << 437;
}

void TestAztecRead::checkWordsCorrect()
{
    QFETCH(int, field);
    QFETCH(int, symbolSize);
    QFETCH(int, dataWords);
    QFETCH(int, checkWords);

    // Words from the writer's encoder, an implementation of its own.
    QRandomGenerator random(7);
    BitVector message;
    for (int i = 0; i < dataWords; ++i) {
        message.appendMSB(int(random.bounded(1 << symbolSize)), symbolSize);
    }
    BitVector all = message;
    all.append(ReedSolomon(field, checkWords).encode(message));
    std::vector<int> words;
    for (int at = 0; at < all.size(); at += symbolSize) {
        words.push_back(all.valueAtMSB(at, symbolSize));
    }
    const auto checkField = ReedSolomonCheck::Field(field);
    std::vector<int> read = words;
    QCOMPARE(ReedSolomonCheck::correct(read, checkWords, checkField), 0);

    // Errors up to half the check words are corrected, wherever they are (the check words too).
    for (const int errors : {1, checkWords / 4, checkWords / 2}) {
        std::vector<int> spoilt = words;
        QSet<int> places;
        while (places.size() < errors) {
            places.insert(int(random.bounded(int(words.size()))));
        }
        for (const int place : places) {
            spoilt[size_t(place)] ^= 1 + int(random.bounded((1 << symbolSize) - 1));
        }
        QCOMPARE(ReedSolomonCheck::correct(spoilt, checkWords, checkField), errors);
        QVERIFY(spoilt == words);
    }

    // More than that is no correction that confirms a wrong word: either refused, or (rarely)
    // another code word, never the words unchanged but reported clean.
    std::vector<int> spoilt = words;
    for (int i = 0; i <= checkWords / 2; ++i) {
        spoilt[size_t(i)] ^= 1;
    }
    const std::vector<int> before = spoilt;
    const int corrected = ReedSolomonCheck::correct(spoilt, checkWords, checkField);
    QVERIFY(corrected != 0);
    if (corrected < 0) {
        QVERIFY(spoilt == before);
    } else {
        QVERIFY(spoilt != words);
    }

    // Words outside the field, or more words than the field allows, are refused.
    std::vector<int> outside = words;
    outside.back() = 1 << symbolSize;
    QCOMPARE(ReedSolomonCheck::correct(outside, checkWords, checkField), -1);
    std::vector<int> tooLong(size_t(1) << symbolSize, 0);
    QCOMPARE(ReedSolomonCheck::correct(tooLong, checkWords, checkField), -1);
}

void TestAztecRead::messageDecoding_data()
{
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("letters") << QByteArray("HELLO WORLD");
    QTest::newRow("mixed cases") << QByteArray("Hello, World. aBc: dEf");
    QTest::newRow("digits") << QByteArray("0123456789 3.14, 2.71");
    QTest::newRow("punctuation pairs") << QByteArray("a\r\nb. c, d: e!?{}");
    QTest::newRow("controls") << QByteArray("\x01\x1b@\\^_`|~\x7f");
    QTest::newRow("short binary") << QByteArray("\x80\xff\x00\x81", 4);
    QTest::newRow("long binary") << QByteArray(100, '\xa5');
    QTest::newRow("very long binary") << QByteArray(996, '\0');
    QTest::newRow("binary between letters") << QByteArray("ABC\xe9\xe8XYZ");
}

void TestAztecRead::messageDecoding()
{
    QFETCH(QByteArray, data);

    const std::vector<bool> bits = bitsOf(AztecCode::aztecEncode(data));
    // Against the tests' own decoder, which the writer's round trips already check.
    bool ok = false;
    QCOMPARE(TestUtil::decodeAztecMessage(bits, &ok), data);
    QVERIFY(ok);
    AztecContent::Decoded decoded = AztecContent::decode(bits);
    QCOMPARE(decoded.bytes, data);
    QVERIFY(decoded.valid);
    QVERIFY(!decoded.flagged);

    // Padding of ones after the message: whatever shift or binary shift it forms, and however
    // many bits of a length or of bytes follow, it adds nothing.
    for (int padding = 1; padding <= 11; ++padding) {
        std::vector<bool> padded = bits;
        padded.insert(padded.end(), size_t(padding), true);
        QCOMPARE(AztecContent::decode(padded).bytes, data);
    }
}

void TestAztecRead::leastBits_data()
{
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("digits") << QByteArray("0123456789");
    QTest::newRow("letters") << QByteArray("Hello World");
    QTest::newRow("pairs") << QByteArray(". , : \r\n. ");
    QTest::newRow("binary") << QByteArray(50, '\x90');
    QTest::newRow("everything") << QByteArray("A1b.\r\n\x01\xff: z");
}

void TestAztecRead::leastBits()
{
    QFETCH(QByteArray, data);

    // The writer's encoding of any content is at least the bound: it never undercuts it.
    QVERIFY(AztecContent::leastBits(data) <= AztecCode::aztecEncode(data).size());
    // And the bound counts every byte: at least 2.5 bits each.
    QVERIFY(2 * AztecContent::leastBits(data) >= 5 * qint64(data.size()));
}

void TestAztecRead::verdicts_data()
{
    QTest::addColumn<QByteArray>("held"); // what the data code words decode to
    QTest::addColumn<bool>("confirmed"); // whether the check words confirmed them
    QTest::addColumn<QByteArray>("zxing");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reported"); // for Replace

    const QByteArray zeros(996, '\0');
    const QByteArray longer = zeros + QByteArray(31, '\x55');
    QTest::newRow("same") << zeros << true << zeros << true << int(AztecSymbol::Verdict::Keep)
                          << QByteArray();
    QTest::newRow("ZXing's longer: cut")
        << zeros << true << longer << true << int(AztecSymbol::Verdict::Replace) << zeros;
    QTest::newRow("ZXing's shorter: the symbol's")
        << QByteArray("ABCDEF") << true << QByteArray("ABC") << true
        << int(AztecSymbol::Verdict::Replace) << QByteArray("ABCDEF");
    // GS1 or an extended channel: bytes not comparable one for one; the bound decides.
    QTest::newRow("not plain, within the bound")
        << QByteArray("ABC") << true << QByteArray("AB") << false << int(AztecSymbol::Verdict::Keep)
        << QByteArray();
    QTest::newRow("not plain, beyond the bound")
        << QByteArray("ABC") << true << QByteArray(10, '\xff') << false
        << int(AztecSymbol::Verdict::Reject) << QByteArray();
    QTest::newRow("differing bytes, beyond the bound")
        << QByteArray("ABC") << true << QByteArray("XYZWVUTS") << true
        << int(AztecSymbol::Verdict::Reject) << QByteArray();
    // Data words not confirmed: the data code words' bits bound the content.
    QTest::newRow("unconfirmed, within the data words")
        << zeros << false << zeros << true << int(AztecSymbol::Verdict::Keep) << QByteArray();
    QTest::newRow("unconfirmed, beyond the data words")
        << zeros << false << zeros + zeros << true << int(AztecSymbol::Verdict::Reject)
        << QByteArray();
}

void TestAztecRead::verdicts()
{
    QFETCH(QByteArray, held);
    QFETCH(bool, confirmed);
    QFETCH(QByteArray, zxing);
    QFETCH(bool, plain);
    QFETCH(int, kind);
    QFETCH(QByteArray, reported);

    const std::vector<bool> bits = bitsOf(AztecCode::aztecEncode(held));
    AztecSymbol::Reading reading;
    AztecSymbol::ModeMessage mode;
    mode.codeWordSize = 12;
    mode.dataCodeWords = int(bits.size() + 11) / 12 + 1;
    reading.mode = mode;
    if (confirmed) {
        reading.message = bits;
    }
    const AztecSymbol::Verdict verdict = AztecSymbol::verdict(reading, zxing, plain);
    QCOMPARE(int(verdict.kind), kind);
    QCOMPARE(verdict.bytes, reported);

    // Without even a mode message, only content beyond the largest symbol is refused.
    const AztecSymbol::Verdict unread = AztecSymbol::verdict({}, zxing, plain);
    QCOMPARE(int(unread.kind), int(AztecSymbol::Verdict::Keep));
    QCOMPARE(int(AztecSymbol::verdict({}, QByteArray(2500, '\xff'), plain).kind),
             int(AztecSymbol::Verdict::Reject));
}

void TestAztecRead::notASymbol()
{
    // Corners of no symbol, of a flat picture, of a tiny one, beyond the picture, or all in
    // one point: nothing is read, nothing is touched outside the view (the ASan build).
    QImage flat(64, 64, QImage::Format_Grayscale8);
    flat.fill(200);
    QImage noise(64, 64, QImage::Format_Grayscale8);
    QRandomGenerator random(3);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            noise.scanLine(y)[x] = uchar(random.bounded(256));
        }
    }
    const std::array<QPointF, 4> cornerSets[] = {
        {QPointF(0, 0), QPointF(64, 0), QPointF(64, 64), QPointF(0, 64)},
        {QPointF(-100, -100), QPointF(300, -100), QPointF(300, 300), QPointF(-100, 300)},
        {QPointF(30, 30), QPointF(30, 30), QPointF(30, 30), QPointF(30, 30)},
        {QPointF(0, 0), QPointF(2, 0), QPointF(2, 2), QPointF(0, 2)},
        {QPointF(1e9, 1e9), QPointF(-1e9, 1e9), QPointF(1e9, -1e9), QPointF(0, 0)},
    };
    for (const QImage &image : {flat, noise}) {
        const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                    ZXing::ImageFormat::Lum, image.bytesPerLine());
        for (const auto &corners : cornerSets) {
            const AztecSymbol::Reading reading = AztecSymbol::read(view, corners);
            QVERIFY(!reading.message);
        }
    }
}

void TestAztecRead::photoLike_data()
{
    QTest::addColumn<QString>("symbolSize");
    QTest::addColumn<int>("length"); // letters
    QTest::addColumn<double>("perspective");
    QTest::addColumn<double>("blur");
    QTest::addColumn<double>("noise");
    QTest::addColumn<double>("unevenLight");

    // Looks that ZXing 1.4 reads these symbols through; it reads none turned by other than
    // quarter turns, so those are left to the written symbols' turns above.
    for (const auto &[symbolSize, length] :
         {std::pair<QString, int>(QStringLiteral("compact-4"), 60),
          std::pair<QString, int>(QStringLiteral("full-6"), 150)}) {
        const QByteArray name = symbolSize.toLatin1();
        QTest::addRow("%s seen at an angle", name.constData())
            << symbolSize << length << 0.12 << 0.0 << 0.0 << 0.0;
        QTest::addRow("%s out of focus", name.constData())
            << symbolSize << length << 0.0 << 1.0 << 0.0 << 0.0;
        QTest::addRow("%s noisy", name.constData())
            << symbolSize << length << 0.0 << 0.0 << 10.0 << 0.0;
        QTest::addRow("%s unevenly lit", name.constData())
            << symbolSize << length << 0.0 << 0.0 << 0.0 << 0.5;
    }
}

void TestAztecRead::photoLike()
{
    QFETCH(QString, symbolSize);
    QFETCH(int, length);
    QFETCH(double, perspective);
    QFETCH(double, blur);
    QFETCH(double, noise);
    QFETCH(double, unevenLight);

    QByteArray data;
    for (int i = 0; i < length; ++i) {
        data += char('A' + i % 26);
    }
    const QImage symbol = natural(data, symbolSize);
    QVERIFY(!symbol.isNull());
    const QImage code = symbol.scaled(symbol.size() * qMax(2, 300 / symbol.width()));
    PhotoLike::Look look;
    look.perspective = perspective;
    look.blur = blur;
    look.noise = noise;
    look.unevenLight = unevenLight;
    const QImage photo = PhotoLike::render({code}, look, code.size() * 3 / 2 + QSize(100, 100));

    // Sampled through the perspective ZXing's corners give, and confirmed by the check words.
    const Read read = readAtZXingCorners(photo.convertToFormat(QImage::Format_Grayscale8));
    QVERIFY(read.zxing.isValid());
    QVERIFY(read.reading.message);
    QCOMPARE(AztecContent::decode(*read.reading.message).bytes, data);
    const QVector<ScanResult> results = scanImage(photo, Format::Aztec);
    QCOMPARE(results.size(), 1);
    QCOMPARE(contentBytes(results.first()), data);
}

QTEST_MAIN(TestAztecRead)
#include "tst_aztecread.moc"
