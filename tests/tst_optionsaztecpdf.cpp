// Aztec's and PDF417's options: every value through ZXing's reader, and what the reader cannot
// tell (layer counts, check-word shares, widths) read from the symbol itself.
#include "aztecbarcode_p.h"
#include "aztecencoder_p.h"
#include "azteclayout_p.h"
#include "barcodeoptions.h"
#include "encodability.h"
#include "pdf417barcode_p.h"
#include "testutil.h"
#include "zolvar.h"

#include <QtTest>

#include "zxingcompat_p.h"

#include <memory>

using namespace Zolvar;

Q_DECLARE_METATYPE(Zolvar::BarcodeType)
Q_DECLARE_METATYPE(Zolvar::BarcodeOptions)

namespace {

struct Drawn
{
    QImage natural; // one pixel per module; null when nothing is drawn
    QString problem; // BarcodeOptions::check()
};

Drawn draw(BarcodeType type, const QVariant &data, const BarcodeOptions &options)
{
    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    barcode->setOptions(options);
    if (data.userType() == QMetaType::QString) {
        barcode->setData(data.toString());
    } else {
        barcode->setData(data.toByteArray());
    }
    Drawn drawn;
    drawn.problem = options.check(type);
    const QSize size = barcode->trueMinimumSize().toSize();
    if (!size.isEmpty()) {
        drawn.natural = barcode->toImage(size);
    }
    return drawn;
}

BarcodeOptions aztecOptions(const QString &errorCorrection, const QString &symbolSize)
{
    BarcodeOptions options;
    options.setErrorCorrection(errorCorrection);
    options.setSymbolSize(symbolSize);
    return options;
}

bool isDark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Modules on a side of an Aztec symbol of @p layers layers: compact ones grow by 4 a layer,
// full-range ones by 4 and by 2 for each pair of reference grid lines (every 16 modules from the
// centre) that the layers reach.
int aztecSize(bool compact, int layers)
{
    if (compact) {
        return 11 + 4 * layers;
    }
    const int half = 7 + 2 * layers;
    int gridLines = 0;
    while (half + gridLines >= 16 * (gridLines + 1)) {
        ++gridLines;
    }
    return 2 * (half + gridLines) + 1;
}

// Data bits in the layers of a symbol, check words included.
int aztecLayerBits(bool compact, int layers)
{
    return ((compact ? 88 : 112) + 16 * layers) * layers;
}

int aztecCodeWordSize(int layers)
{
    return layers <= 2 ? 6 : layers <= 8 ? 8 : layers <= 22 ? 10 : 12;
}

struct ModeMessage
{
    int layers = 0;
    int dataCodeWords = 0;
};

// The layer count and data code-word count as the mode message around the finder states them:
// 7 bits a side of the compact ring at distance 5, 10 a side of the full-range ring at distance
// 7 (the middle module left out), clockwise from the top left.
ModeMessage readModeMessage(const QImage &natural, bool compact)
{
    const int c = natural.width() / 2;
    const int ring = compact ? 5 : 7;
    const int perSide = compact ? 7 : 10;
    QVector<bool> bits;
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < perSide; ++k) {
            int i = compact ? k - 3 : (k < 5 ? k - 5 : k - 4);
            const QPoint p = side == 0 ? QPoint(i, -ring)
                : side == 1            ? QPoint(ring, i)
                : side == 2            ? QPoint(-i, ring)
                                       : QPoint(-ring, -i);
            bits << isDark(natural, c + p.x(), c + p.y());
        }
    }
    const auto field = [&bits](int first, int count) {
        int value = 0;
        for (int k = first; k < first + count; ++k) {
            value = value * 2 + (bits.at(k) ? 1 : 0);
        }
        return value;
    };
    ModeMessage message;
    message.layers = (compact ? field(0, 2) : field(0, 5)) + 1;
    message.dataCodeWords = (compact ? field(2, 6) : field(5, 11)) + 1;
    return message;
}

// ZXing 1.4's reader takes padding of four bits or more at the end of the last code word for
// the start of more data and reports bytes that were never encoded. The text for a round trip
// is @p base with the shortest tail of digits that keeps the padding of the requested symbol
// below four bits.
QString clearOfReaderPadding(const QString &base, const AztecCode::LayoutRequest &request)
{
    QString text = base;
    for (int digit = 0; digit < 12; ++digit) {
        const AztecCode::Layout layout =
            AztecCode::chooseLayout(AztecCode::aztecEncode(text.toLatin1()), request);
        if (!layout.isNull() && layout.paddingBits < 4) {
            return text;
        }
        text += QChar('0' + digit % 10);
    }
    return QString();
}

TestUtil::Decoded readBack(const QImage &natural, ZXing::BarcodeFormat format)
{
    const int scale = natural.width() > 100 ? 3 : 4;
    return TestUtil::decode(natural.scaled(natural.size() * scale), format, 12);
}

// PDF417: the data columns from the width of the natural image, its 2-module margin included.
int columnsOf(const QImage &natural)
{
    return (natural.width() - 4 - 69) / 17;
}

// PDF417: the rows of the natural image, each several pixels high, margin left out: no two
// adjacent rows look alike.
int rowsOf(const QImage &natural)
{
    int rows = 0;
    for (int y = 2; y < natural.height() - 2; ++y) {
        bool differs = y == 2;
        for (int x = 0; x < natural.width() && !differs; ++x) {
            differs = isDark(natural, x, y) != isDark(natural, x, y - 1);
        }
        rows += differs ? 1 : 0;
    }
    return rows;
}

// PDF417's level as ZXing reports it: 1.4 the level, 2.x the check words' share of the code
// words in per cent, rounded down.
QString levelAsRead(int level, const QImage &natural)
{
#if ZXING_VERSION_MAJOR >= 2
    const int codeWords = rowsOf(natural) * columnsOf(natural);
    return QStringLiteral("%1%").arg(100 * (2 << level) / codeWords);
#else
    Q_UNUSED(natural)
    return QString::number(level);
#endif
}

BarcodeOptions pdf417Options(const QString &errorCorrection, int columns)
{
    BarcodeOptions options;
    options.setErrorCorrection(errorCorrection);
    options.setColumns(columns);
    return options;
}

} // namespace

class TestOptionsAztecPdf : public QObject
{
    Q_OBJECT

private slots:
    void aztecFixedSizes_data();
    void aztecFixedSizes();
    void aztecRanges_data();
    void aztecRanges();
    void aztecCheckShare_data();
    void aztecCheckShare();
    void aztecTooSmall_data();
    void aztecTooSmall();
    void aztecDamageWithinCheckWords_data();
    void aztecDamageWithinCheckWords();
    void aztecBeyondLatin1_data();
    void aztecBeyondLatin1();
    void aztecLatin1KeepsItsSymbol_data();
    void aztecLatin1KeepsItsSymbol();
    void aztecEciFlagBits();
    void pdf417Levels_data();
    void pdf417Levels();
    void pdf417AutoLevel_data();
    void pdf417AutoLevel();
    void pdf417Columns_data();
    void pdf417Columns();
    void pdf417ColumnsFull_data();
    void pdf417ColumnsFull();
    void badValues_data();
    void badValues();
    void capacities_data();
    void capacities();
    void aztecCapacityIsTheBound_data();
    void aztecCapacityIsTheBound();
    void pdf417CapacityIsTheBound_data();
    void pdf417CapacityIsTheBound();
    void defaultsAreUnchanged_data();
    void defaultsAreUnchanged();
#ifdef ZOLVAR_TOOL
    void toolWritesChineseAztec();
#endif
};

void TestOptionsAztecPdf::aztecFixedSizes_data()
{
    QTest::addColumn<QString>("symbolSize");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("layers");
    for (int layers = 1; layers <= 4; ++layers) {
        QTest::addRow("compact-%d", layers)
            << QStringLiteral("compact-%1").arg(layers) << true << layers;
    }
    for (int layers = 1; layers <= 32; ++layers) {
        QTest::addRow("full-%d", layers)
            << QStringLiteral("full-%1").arg(layers) << false << layers;
    }
}

// Every fixed size: the size of the image, the layer count and the data code words of its mode
// message, and the text back through ZXing.
void TestOptionsAztecPdf::aztecFixedSizes()
{
    QFETCH(QString, symbolSize);
    QFETCH(bool, compact);
    QFETCH(int, layers);

    AztecCode::LayoutRequest request;
    request.range =
        compact ? AztecCode::LayoutRequest::CompactOnly : AztecCode::LayoutRequest::FullOnly;
    request.layerCount = layers;
    const QString text = clearOfReaderPadding(QStringLiteral("Zolvar 12.0"), request);
    QVERIFY(!text.isEmpty());

    const Drawn drawn = draw(Aztec, text, aztecOptions(QString(), symbolSize));
    QCOMPARE(drawn.problem, QString());
    QVERIFY(!drawn.natural.isNull());
    QCOMPARE(drawn.natural.size(), QSize(aztecSize(compact, layers), aztecSize(compact, layers)));

    const ModeMessage mode = readModeMessage(drawn.natural, compact);
    QCOMPARE(mode.layers, layers);
    const int w = aztecCodeWordSize(layers);
    // The message takes 12 to 14 characters of 4 or 5 bits: 8 or 9 of the smallest code words,
    // fewer of the larger ones.
    QVERIFY2(mode.dataCodeWords >= 60 / w && mode.dataCodeWords <= 72 / w + 1,
             qPrintable(QString::number(mode.dataCodeWords)));

    const TestUtil::Decoded decoded = readBack(drawn.natural, ZXing::BarcodeFormat::Aztec);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, text);
}

void TestOptionsAztecPdf::aztecRanges_data()
{
    QTest::addColumn<QString>("symbolSize");
    QTest::addColumn<int>("messageBits");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("layers");

    // compact or full alone: the smallest symbol of that family that holds the message with the
    // usual share. 80 bits fit one compact layer and 81 need two; full-range layers hold 128,
    // 288, 480 bits, of which less than 77 % is message.
    QTest::newRow("compact, 80 bits") << QStringLiteral("compact") << 80 << true << 1;
    QTest::newRow("compact, 81 bits") << QStringLiteral("compact") << 81 << true << 2;
    QTest::newRow("compact, 468 bits") << QStringLiteral("compact") << 468 << true << 4;
    QTest::newRow("full, 80 bits") << QStringLiteral("full") << 80 << false << 1;
    QTest::newRow("full, 98 bits") << QStringLiteral("full") << 98 << false << 1;
    QTest::newRow("full, 99 bits") << QStringLiteral("full") << 99 << false << 2;
    QTest::newRow("full, 221 bits") << QStringLiteral("full") << 221 << false << 2;
    QTest::newRow("full, 222 bits") << QStringLiteral("full") << 222 << false << 3;
    QTest::newRow("FULL in capitals") << QStringLiteral("FULL") << 80 << false << 1;
    QTest::newRow("Compact-2 in capitals") << QStringLiteral("Compact-2") << 80 << true << 2;
}

void TestOptionsAztecPdf::aztecRanges()
{
    QFETCH(QString, symbolSize);
    QFETCH(int, messageBits);
    QFETCH(bool, compact);
    QFETCH(int, layers);

    // Upper-case letters, then a latch to digits and digits: exactly the bits asked for.
    int digits = 1;
    while ((4 * digits - messageBits) % 5 != 0) {
        ++digits;
    }
    QString text;
    for (int i = 0; i < (messageBits - 5 - 4 * digits) / 5; ++i) {
        text += QChar('A' + i % 26);
    }
    for (int i = 0; i < digits; ++i) {
        text += QChar('0' + i % 10);
    }
    QCOMPARE(AztecCode::aztecEncode(text.toLatin1()).size(), messageBits);

    const Drawn drawn = draw(Aztec, text, aztecOptions(QString(), symbolSize));
    QCOMPARE(drawn.problem, QString());
    QVERIFY(!drawn.natural.isNull());
    QCOMPARE(drawn.natural.width(), aztecSize(compact, layers));
    QCOMPARE(readModeMessage(drawn.natural, compact).layers, layers);
    // Whether ZXing reads it depends on the padding (see clearOfReaderPadding); the mode message
    // and the size above show the symbol chosen.
}

void TestOptionsAztecPdf::aztecCheckShare_data()
{
    QTest::addColumn<QString>("errorCorrection");
    QTest::addColumn<QString>("symbolSize");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("layers");

    // ABC: 15 message bits, 3 code words of 6 bits or 2 of 8. One compact layer has 17 code
    // words (14 check words, 82 %), two layers 40 (37, 92.5 %), three 51 of 8 bits (49, 96 %).
    const QString abc = QStringLiteral("ABC");
    QTest::newRow("ABC 5 %") << QStringLiteral("5") << QString() << abc << true << 1;
    QTest::newRow("ABC 82 %") << QStringLiteral("82") << QString() << abc << true << 1;
    QTest::newRow("ABC 83 %") << QStringLiteral("83") << QString() << abc << true << 2;
    QTest::newRow("ABC 92 %") << QStringLiteral("92") << QString() << abc << true << 2;
    QTest::newRow("ABC 93 %") << QStringLiteral("93") << QString() << abc << true << 3;
    QTest::newRow("ABC 95 %") << QStringLiteral("95") << QString() << abc << true << 3;
    QTest::newRow("ABC 95 %, full range")
        << QStringLiteral("95") << QStringLiteral("full") << abc << false << 3;
    // A longer text: 40 letters take 200 bits, 34 code words of 6 bits; the shares grow with
    // the layers.
    const QString letters = QStringLiteral("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG");
    for (const char *percent : {"5", "23", "40", "50", "60", "70", "80", "90", "95"}) {
        QTest::addRow("pangram %s %%", percent)
            << QString::fromLatin1(percent) << QString() << letters << false << 0;
    }
    QTest::newRow("pangram 50 % in full-12")
        << QStringLiteral("50") << QStringLiteral("full-12") << letters << false << 12;
}

// The share of check words is at least the percentage asked for, in the smallest symbol whose
// share is: the check words counted from the mode message and the layers' capacity.
void TestOptionsAztecPdf::aztecCheckShare()
{
    QFETCH(QString, errorCorrection);
    QFETCH(QString, symbolSize);
    QFETCH(QString, text);
    QFETCH(bool, compact);
    QFETCH(int, layers);

    const Drawn drawn = draw(Aztec, text, aztecOptions(errorCorrection, symbolSize));
    QCOMPARE(drawn.problem, QString());
    QVERIFY(!drawn.natural.isNull());
    // A row without a layer count says only that the symbol is the smallest one with the share;
    // the family shows in the finder: the ring at distance 5 is light in a full-range symbol
    // and holds the orientation marks of a compact one.
    const int c = drawn.natural.width() / 2;
    const bool isCompact = isDark(drawn.natural, c - 5, c - 5);
    if (layers != 0) {
        QCOMPARE(isCompact, compact);
    }
    const ModeMessage mode = readModeMessage(drawn.natural, isCompact);
    if (layers != 0) {
        QCOMPARE(mode.layers, layers);
    }
    QCOMPARE(drawn.natural.width(), aztecSize(isCompact, mode.layers));

    const int percent = errorCorrection.toInt();
    const auto codeWords = [](bool compactFamily, int l) {
        return aztecLayerBits(compactFamily, l) / aztecCodeWordSize(l);
    };
    const int all = codeWords(isCompact, mode.layers);
    const int check = all - mode.dataCodeWords;
    QVERIFY2(check * 100 >= percent * all,
             qPrintable(QStringLiteral("%1 of %2 code words check words").arg(check).arg(all)));
    // One layer fewer has too small a share for the same message (which needs at least as many
    // data code words there when they are no wider).
    if (layers == 0 && mode.layers > 1
        && aztecCodeWordSize(mode.layers - 1) == aztecCodeWordSize(mode.layers)) {
        const int smaller = codeWords(isCompact, mode.layers - 1);
        QVERIFY((smaller - mode.dataCodeWords) * 100 < percent * smaller);
    }

    const TestUtil::Decoded decoded = readBack(drawn.natural, ZXing::BarcodeFormat::Aztec);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, text);
    // ZXing 1.4 reports no error correction for Aztec: the share above is the evidence.
}

void TestOptionsAztecPdf::aztecTooSmall_data()
{
    QTest::addColumn<QString>("errorCorrection");
    QTest::addColumn<QString>("symbolSize");
    QTest::addColumn<int>("letters");
    QTest::addColumn<bool>("drawn");
    // One compact layer holds 80 message bits with the usual share: 16 letters take 80.
    QTest::newRow("compact-1, 15 letters")
        << QString() << QStringLiteral("compact-1") << 15 << true;
    QTest::newRow("compact-1, 16 letters")
        << QString() << QStringLiteral("compact-1") << 16 << true;
    QTest::newRow("compact-1, 17 letters")
        << QString() << QStringLiteral("compact-1") << 17 << false;
    // 93 letters, 465 bits, fit four compact layers (468); 94 do not, nor do they fit
    // "compact".
    QTest::newRow("compact-4, 93 letters")
        << QString() << QStringLiteral("compact-4") << 93 << true;
    QTest::newRow("compact-4, 94 letters")
        << QString() << QStringLiteral("compact-4") << 94 << false;
    QTest::newRow("compact, 94 letters") << QString() << QStringLiteral("compact") << 94 << false;
    QTest::newRow("any, 94 letters") << QString() << QString() << 94 << true;
    // 95 % of one compact layer's 17 code words leaves none for data.
    QTest::newRow("compact-1 at 95 %")
        << QStringLiteral("95") << QStringLiteral("compact-1") << 1 << false;
    // 50 %: 9 of the 17 words are check words, 8 are data, 48 bits: 9 letters take 45 bits in
    // 8 words, 10 letters 50 bits in 9.
    QTest::newRow("compact-1 at 50 %, 9 letters")
        << QStringLiteral("50") << QStringLiteral("compact-1") << 9 << true;
    QTest::newRow("compact-1 at 50 %, 10 letters")
        << QStringLiteral("50") << QStringLiteral("compact-1") << 10 << false;
    // The largest symbol at 95 %: 83 data words of 12 bits, 996 bits.
    QTest::newRow("full at 95 %, 190 letters") << QStringLiteral("95") << QString() << 190 << true;
    QTest::newRow("full at 95 %, 200 letters") << QStringLiteral("95") << QString() << 200 << false;
}

// Data that the symbol asked for cannot hold draws nothing, and no other symbol instead.
void TestOptionsAztecPdf::aztecTooSmall()
{
    QFETCH(QString, errorCorrection);
    QFETCH(QString, symbolSize);
    QFETCH(int, letters);
    QFETCH(bool, drawn);

    QString text;
    for (int i = 0; i < letters; ++i) {
        text += QChar('A' + i % 26);
    }
    // What does not fit is refused by the check, before the encoder would warn.
    QCOMPARE(checkEncodable(Aztec, text, aztecOptions(errorCorrection, symbolSize)).isEncodable(),
             drawn);
    const Drawn result = draw(Aztec, text, aztecOptions(errorCorrection, symbolSize));
    QCOMPARE(result.problem, QString());
    QCOMPARE(!result.natural.isNull(), drawn);
    if (drawn) {
        const TestUtil::Decoded decoded = readBack(result.natural, ZXing::BarcodeFormat::Aztec);
        QVERIFY2(decoded.valid, qPrintable(decoded.error));
        QCOMPARE(decoded.text.left(letters), text);
    }
}

void TestOptionsAztecPdf::aztecDamageWithinCheckWords_data()
{
    QTest::addColumn<QString>("errorCorrection");
    QTest::addColumn<QString>("symbolSize");
    for (const char *percent : {"23", "50", "80", "95"}) {
        QTest::addRow("%s %%", percent) << QString::fromLatin1(percent) << QString();
    }
    QTest::newRow("60 %, full range") << QStringLiteral("60") << QStringLiteral("full");
}

// The check words are real: as many damaged modules in the data layers as the reader may
// correct at the share asked for, each in a code word of its own at worst, still read.
void TestOptionsAztecPdf::aztecDamageWithinCheckWords()
{
    QFETCH(QString, errorCorrection);
    QFETCH(QString, symbolSize);

    const QString text = QStringLiteral("DAMAGED BUT READABLE 2026");
    const Drawn drawn = draw(Aztec, text, aztecOptions(errorCorrection, symbolSize));
    QVERIFY(!drawn.natural.isNull());
    const int c = drawn.natural.width() / 2;
    const bool compact = isDark(drawn.natural, c - 5, c - 5);
    const ModeMessage mode = readModeMessage(drawn.natural, compact);
    const int all = aztecLayerBits(compact, mode.layers) / aztecCodeWordSize(mode.layers);
    const int correctable = (all - mode.dataCodeWords) / 2;
    QVERIFY(correctable >= 1);

    // Data-layer modules: outside the finder and mode message, off the reference grid.
    QVector<QPoint> layerModules;
    const int core = compact ? 5 : 7;
    for (int y = 0; y < drawn.natural.height(); ++y) {
        for (int x = 0; x < drawn.natural.width(); ++x) {
            const int dx = x - c;
            const int dy = y - c;
            const bool onGrid = !compact && (dx % 16 == 0 || dy % 16 == 0);
            if (std::max(std::abs(dx), std::abs(dy)) > core && !onGrid) {
                layerModules << QPoint(x, y);
            }
        }
    }
    QImage damaged = drawn.natural.copy();
    const int step = layerModules.size() / correctable;
    for (int k = 0; k < correctable; ++k) {
        const QPoint p = layerModules.at(k * step + step / 2);
        damaged.setPixel(p, isDark(damaged, p.x(), p.y()) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    QVERIFY(damaged != drawn.natural);
    const TestUtil::Decoded decoded = readBack(damaged, ZXing::BarcodeFormat::Aztec);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, text);
}

void TestOptionsAztecPdf::aztecBeyondLatin1_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbolSize");

    QTest::newRow("Chinese") << QStringLiteral("中文测试") << QString();
    QTest::newRow("Latin-1 and Chinese") << QStringLiteral("Grüße aus 東京") << QString();
    QTest::newRow("Greek") << QStringLiteral("Καλημέρα") << QString();
    QTest::newRow("beyond the BMP") << QStringLiteral("ok \U0001F600 \U00020BB7") << QString();
    QTest::newRow("euro sign alone") << QStringLiteral("€") << QString();
    QTest::newRow("Chinese in full-5") << QStringLiteral("中文测试") << QStringLiteral("full-5");
    QTest::newRow("Chinese, long") << QStringLiteral("条形码测试，").repeated(40) << QString();
}

// A text beyond Latin-1 reads back exactly, as UTF-8 declared by ECI 26, and counts as
// encodable and exact.
void TestOptionsAztecPdf::aztecBeyondLatin1()
{
    QFETCH(QString, text);
    QFETCH(QString, symbolSize);

    const EncodeCheck check = checkEncodable(Aztec, text);
    QVERIFY2(check.isExact(), qPrintable(check.reason()));

    const Drawn drawn = draw(Aztec, text, aztecOptions(QString(), symbolSize));
    QVERIFY(!drawn.natural.isNull());
    const TestUtil::Decoded decoded = readBack(drawn.natural, ZXing::BarcodeFormat::Aztec);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, text);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(text.toUtf8()));
}

void TestOptionsAztecPdf::aztecLatin1KeepsItsSymbol_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QStringLiteral("HELLO ABC");
    QTest::newRow("Latin-1") << QStringLiteral("Grüße, ÿ und ©");
    QTest::newRow("U+00FF") << QStringLiteral("\u00ff");
}

// Text within Latin-1 gets no declaration: the same symbol as its Latin-1 bytes, read back as
// those bytes.
void TestOptionsAztecPdf::aztecLatin1KeepsItsSymbol()
{
    QFETCH(QString, text);
    const Drawn asText = draw(Aztec, text, BarcodeOptions());
    const Drawn asBytes = draw(Aztec, text.toLatin1(), BarcodeOptions());
    QVERIFY(!asText.natural.isNull());
    QCOMPARE(asText.natural, asBytes.natural);
    const TestUtil::Decoded decoded = readBack(asText.natural, ZXing::BarcodeFormat::Aztec);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(text.toLatin1()));
    QCOMPARE(decoded.text, text);
}

// FLG(n) as ISO/IEC 24778 writes it from Upper mode: P/S (0), FLG (0 in Punct), the digit
// count in 3 bits, each digit as a Digit-mode code (the digit + 2) in 4 bits.
void TestOptionsAztecPdf::aztecEciFlagBits()
{
    const struct
    {
        int eci;
        const char *bits;
    } rows[] = {
        {26, "00000 00000 010 0100 1000"},
        {3, "00000 00000 001 0101"},
        {899, "00000 00000 011 1010 1011 1011"},
        {123456, "00000 00000 110 0011 0100 0101 0110 0111 1000"},
    };
    for (const auto &row : rows) {
        const BitVector flag = AztecCode::aztecEciFlag(row.eci);
        QString bits;
        for (int i = 0; i < flag.size(); ++i) {
            bits += flag.at(i) ? QLatin1Char('1') : QLatin1Char('0');
        }
        QCOMPARE(bits, QString::fromLatin1(row.bits).remove(QLatin1Char(' ')));
    }
}

void TestOptionsAztecPdf::pdf417Levels_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<int>("level");
    for (int level = 0; level <= 8; ++level) {
        QTest::addRow("text, level %d", level)
            << QVariant(QStringLiteral("Zolvar PDF417 %1").arg(level)) << level;
    }
    QTest::newRow("bytes, level 5") << QVariant(QByteArray("\x00\x01\xfe\xff bytes", 10)) << 5;
    QTest::newRow("Chinese, level 7") << QVariant(QStringLiteral("中文测试")) << 7;
}

// Each level: ZXing reads the data back and reports the level; every level adds check words,
// 2^(level+1) of them, so that the symbols grow with it.
void TestOptionsAztecPdf::pdf417Levels()
{
    QFETCH(QVariant, data);
    QFETCH(int, level);

    const Drawn drawn = draw(PDF417, data, pdf417Options(QString::number(level), 0));
    QCOMPARE(drawn.problem, QString());
    QVERIFY(!drawn.natural.isNull());
    const TestUtil::Decoded decoded = readBack(drawn.natural, ZXing::BarcodeFormat::PDF417);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    if (data.userType() == QMetaType::QString) {
        QCOMPARE(decoded.text, data.toString());
    } else {
        QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(data.toByteArray()));
    }
    // Code words in the symbol: rows by columns, at least the check words.
    const int codeWords = rowsOf(drawn.natural) * columnsOf(drawn.natural);
    QCOMPARE(decoded.ecLevel, levelAsRead(level, drawn.natural));
    QVERIFY2(codeWords >= (2 << level) + 2, qPrintable(QString::number(codeWords)));
}

void TestOptionsAztecPdf::pdf417AutoLevel_data()
{
    QTest::addColumn<int>("letters");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("level");

    // Upper-case letters in text compaction, two to a code word: 2n letters are n data code
    // words. The recommendation: up to 40 level 2, to 160 level 3, to 320 level 4, to 863
    // level 5.
    QTest::newRow("1 code word") << 2 << 0 << 2;
    QTest::newRow("40 code words") << 80 << 0 << 2;
    QTest::newRow("41 code words") << 82 << 0 << 3;
    QTest::newRow("160 code words") << 320 << 0 << 3;
    QTest::newRow("161 code words") << 322 << 0 << 4;
    QTest::newRow("320 code words") << 640 << 0 << 4;
    QTest::newRow("321 code words") << 642 << 0 << 5;
    // The writer's own symbols hold 900 code words: 835 data words still fit level 5 there
    // (835 + 1 + 64 = 900); 836 take level 4.
    QTest::newRow("835 code words") << 1670 << 0 << 5;
    QTest::newRow("836 code words") << 1672 << 0 << 4;
    // A width of 30 columns has 928 code words: 863 data words at level 5, 864 at level 4.
    QTest::newRow("863 code words, 30 columns") << 1726 << 30 << 5;
    QTest::newRow("864 code words, 30 columns") << 1728 << 30 << 4;
    // One column of at most 90 rows: 60 data words take level 3 (60 + 1 + 16 = 77), 80 leave
    // room only for level 2 (80 + 1 + 8 = 89).
    QTest::newRow("60 code words, 1 column") << 120 << 1 << 3;
    QTest::newRow("80 code words, 1 column") << 160 << 1 << 2;
}

void TestOptionsAztecPdf::pdf417AutoLevel()
{
    QFETCH(int, letters);
    QFETCH(int, columns);
    QFETCH(int, level);

    QString text;
    for (int i = 0; i < letters; ++i) {
        text += QChar('A' + i % 26);
    }
    for (const QString &autoWord : {QStringLiteral("auto"), QStringLiteral("AUTO")}) {
        const Drawn drawn = draw(PDF417, text, pdf417Options(autoWord, columns));
        QCOMPARE(drawn.problem, QString());
        QVERIFY(!drawn.natural.isNull());
        if (columns != 0) {
            QCOMPARE(columnsOf(drawn.natural), columns);
        }
        const TestUtil::Decoded decoded = readBack(drawn.natural, ZXing::BarcodeFormat::PDF417);
        QVERIFY2(decoded.valid, qPrintable(decoded.error));
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.ecLevel, levelAsRead(level, drawn.natural));
    }
}

void TestOptionsAztecPdf::pdf417Columns_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("errorCorrection");
    for (int columns = 1; columns <= 30; ++columns) {
        QTest::addRow("%d columns", columns) << columns << QString();
    }
    QTest::newRow("4 columns, level 6") << 4 << QStringLiteral("6");
    QTest::newRow("12 columns, auto") << 12 << QStringLiteral("auto");
}

// Each width: the columns read back from the image's width, at least three rows, and ZXing
// reads the data.
void TestOptionsAztecPdf::pdf417Columns()
{
    QFETCH(int, columns);
    QFETCH(QString, errorCorrection);

    const QString text = QStringLiteral("Zolvar writes PDF417 in %1 columns").arg(columns);
    const Drawn drawn = draw(PDF417, text, pdf417Options(errorCorrection, columns));
    QCOMPARE(drawn.problem, QString());
    QVERIFY(!drawn.natural.isNull());
    QCOMPARE((drawn.natural.width() - 4 - 69) % 17, 0);
    QCOMPARE(columnsOf(drawn.natural), columns);
    const int rows = rowsOf(drawn.natural);
    QVERIFY2(rows >= 3 && rows <= 90, qPrintable(QString::number(rows)));
    const TestUtil::Decoded decoded = readBack(drawn.natural, ZXing::BarcodeFormat::PDF417);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, text);
    if (!errorCorrection.isEmpty() && errorCorrection != QLatin1String("auto")) {
        QCOMPARE(decoded.ecLevel, levelAsRead(errorCorrection.toInt(), drawn.natural));
    }
}

void TestOptionsAztecPdf::pdf417ColumnsFull_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("letters");
    QTest::addColumn<bool>("drawn");
    // One column of 90 rows at level 2: 90 - 1 - 8 = 81 data code words, 162 letters.
    QTest::newRow("1 column, 81 code words") << 1 << 162 << true;
    QTest::newRow("1 column, 82 code words") << 1 << 164 << false;
    // Two columns: 180 - 9 = 171.
    QTest::newRow("2 columns, 171 code words") << 2 << 342 << true;
    QTest::newRow("2 columns, 172 code words") << 2 << 344 << false;
    // Eleven columns are limited by the code words of a symbol, not by 90 rows: ZXing's writer
    // takes 929 in all (one more than the 928 the standard allows), 920 data words at level 2.
    QTest::newRow("11 columns, 920 code words") << 11 << 1840 << true;
    QTest::newRow("11 columns, 921 code words") << 11 << 1842 << false;
}

// Data that does not fit in 90 rows at the width asked for draws nothing.
void TestOptionsAztecPdf::pdf417ColumnsFull()
{
    QFETCH(int, columns);
    QFETCH(int, letters);
    QFETCH(bool, drawn);

    QString text;
    for (int i = 0; i < letters; ++i) {
        text += QChar('A' + i % 26);
    }
    const Drawn result = draw(PDF417, text, pdf417Options(QString(), columns));
    QCOMPARE(!result.natural.isNull(), drawn);
    if (drawn) {
        QCOMPARE(columnsOf(result.natural), columns);
        QVERIFY(rowsOf(result.natural) <= 90);
        const TestUtil::Decoded decoded = readBack(result.natural, ZXing::BarcodeFormat::PDF417);
        QVERIFY2(decoded.valid, qPrintable(decoded.error));
        QCOMPARE(decoded.text, text);
    }
}

void TestOptionsAztecPdf::badValues_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<BarcodeOptions>("options");
    QTest::addColumn<QString>("problem");

    const QString aztecPercent = QStringLiteral(
        "Aztec error correction %1 is not a percentage it takes; it takes 5 to 95, the least "
        "share of check words in percent");
    const QString aztecSizeText =
        QStringLiteral("Aztec symbol size %1 is not a size it has; it takes compact-1 to "
                       "compact-4, full-1 to full-32 (layers), or compact or full alone");
    for (const char *value : {"4", "96", "0", "-5", "+5", "5.5", "50%", " 50", "x", "1000000"}) {
        QTest::addRow("Aztec error correction '%s'", value)
            << Aztec << aztecOptions(QString::fromLatin1(value), QString())
            << aztecPercent.arg(QLatin1Char('\'') + QString::fromLatin1(value) + QLatin1Char('\''));
    }
    for (const char *value : {"compact-0", "compact-5", "full-0", "full-33", "full-", "full1",
                              "compact-01x", "medium", "15x15", "full-+3"}) {
        QTest::addRow("Aztec symbol size '%s'", value)
            << Aztec << aztecOptions(QString(), QString::fromLatin1(value))
            << aztecSizeText.arg(QLatin1Char('\'') + QString::fromLatin1(value)
                                 + QLatin1Char('\''));
    }
    QTest::newRow("Aztec control character shown as an escape")
        << Aztec << aztecOptions(QStringLiteral("5\x1b[2J"), QString())
        << aztecPercent.arg(QStringLiteral("'5\\x1b[2J'"));
    QTest::newRow("Aztec long value cut")
        << Aztec << aztecOptions(QString(), QString(50, QLatin1Char('f')))
        << aztecSizeText.arg(QLatin1Char('\'') + QString(32, QLatin1Char('f'))
                             + QStringLiteral("...'"));

    const QString pdfLevel = QStringLiteral("PDF417 error correction %1 is not a level; it takes "
                                            "0 to 8, or auto for the level its size recommends");
    for (const char *value : {"9", "-1", "10", "L", "automatic", "2 ", "02"}) {
        QTest::addRow("PDF417 error correction '%s'", value)
            << PDF417 << pdf417Options(QString::fromLatin1(value), 0)
            << pdfLevel.arg(QLatin1Char('\'') + QString::fromLatin1(value) + QLatin1Char('\''));
    }
    for (const int columns : {31, -1, 1000}) {
        QTest::addRow("PDF417 columns %d", columns)
            << PDF417 << pdf417Options(QString(), columns)
            << QStringLiteral("PDF417 columns %1 is not a width it takes; it takes 1 to 30 data "
                              "columns")
                   .arg(columns);
    }
    BarcodeOptions columns;
    columns.setColumns(4);
    QTest::newRow("Aztec has no columns")
        << Aztec << columns << QStringLiteral("Aztec has no columns option; PDF417 has it");
    BarcodeOptions size;
    size.setSymbolSize(QStringLiteral("compact-1"));
    QTest::newRow("PDF417 has no symbol size")
        << PDF417 << size
        << QStringLiteral("PDF417 has no symbol size option; QR Code, Data Matrix, Aztec have it");
}

// A value that cannot be read is named with what is taken, and nothing is drawn.
void TestOptionsAztecPdf::badValues()
{
    QFETCH(BarcodeType, type);
    QFETCH(BarcodeOptions, options);
    QFETCH(QString, problem);

    const Drawn drawn = draw(type, QStringLiteral("HELLO"), options);
    QCOMPARE(drawn.problem, problem);
    QVERIFY(drawn.natural.isNull());
}

void TestOptionsAztecPdf::capacities_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<bool>("isText");
    QTest::addColumn<qint64>("capacity");
    // Without options: the capacities that were always reported.
    QTest::newRow("Aztec") << Aztec << true << qint64(6150);
    QTest::newRow("PDF417 text") << PDF417 << true << qint64(2610);
    QTest::newRow("PDF417 bytes") << PDF417 << false << qint64(2604);
}

void TestOptionsAztecPdf::capacities()
{
    QFETCH(BarcodeType, type);
    QFETCH(bool, isText);
    QFETCH(qint64, capacity);
    const QVariant data = isText ? QVariant(QStringLiteral("0")) : QVariant(QByteArray("0"));
    QCOMPARE(checkEncodable(type, data).capacity(), capacity);
}

void TestOptionsAztecPdf::aztecCapacityIsTheBound_data()
{
    QTest::addColumn<QString>("errorCorrection");
    QTest::addColumn<QString>("symbolSize");
    QTest::addColumn<bool>("reached");
    // With the usual share the bound is exact: so many bits still fit. With a percentage it
    // counts whole data code words, which stuff bits can take from.
    QTest::newRow("no options") << QString() << QString() << true;
    QTest::newRow("compact-1") << QString() << QStringLiteral("compact-1") << true;
    QTest::newRow("compact-3") << QString() << QStringLiteral("compact-3") << true;
    QTest::newRow("compact") << QString() << QStringLiteral("compact") << true;
    QTest::newRow("full-7") << QString() << QStringLiteral("full-7") << true;
    QTest::newRow("50 %") << QStringLiteral("50") << QString() << false;
    QTest::newRow("95 %") << QStringLiteral("95") << QString() << false;
    QTest::newRow("23 %, compact-2")
        << QStringLiteral("23") << QStringLiteral("compact-2") << false;
}

// The capacity that encodability reports holds under the options: one bit more than its bound
// never fits the symbols they allow.
void TestOptionsAztecPdf::aztecCapacityIsTheBound()
{
    QFETCH(QString, errorCorrection);
    QFETCH(QString, symbolSize);
    QFETCH(bool, reached);

    const BarcodeOptions options = aztecOptions(errorCorrection, symbolSize);
    QCOMPARE(options.check(Aztec), QString());
    const qint64 capacity = aztecCapacity(options);
    // Pairs of punctuation, 5 bits for two characters, at the bound.
    const QByteArray pairs = QByteArray(". ").repeated(int(capacity / 2));
    const BitVector atBound = AztecCode::aztecEncode(pairs);
    QVERIFY(capacity * 5 / 2 - atBound.size() < 5);

    // The bound in bits, from the capacity back, and the message of one bit more: letters
    // after a latch to digits, as in aztecRanges.
    const auto messageOf = [](int bits) {
        int digits = 1;
        while ((4 * digits - bits) % 5 != 0) {
            ++digits;
        }
        QByteArray data;
        for (int i = 0; i < (bits - 5 - 4 * digits) / 5; ++i) {
            data += char('A' + i % 26);
        }
        for (int i = 0; i < digits; ++i) {
            data += char('0' + i % 10);
        }
        return AztecCode::aztecEncode(data);
    };
    AztecCode::LayoutRequest request;
    request.checkPercent = errorCorrection.toInt();
    const QString size = symbolSize;
    if (!size.isEmpty()) {
        request.range = size.startsWith(QLatin1String("compact"))
            ? AztecCode::LayoutRequest::CompactOnly
            : AztecCode::LayoutRequest::FullOnly;
        const int dash = size.indexOf(QLatin1Char('-'));
        request.layerCount = dash < 0 ? 0 : size.mid(dash + 1).toInt();
    }
    const int bound = AztecCode::largestMessage(request);
    QCOMPARE(capacity, qint64(bound) * 2 / 5);
    QVERIFY(AztecCode::chooseLayout(messageOf(bound + 1), request).isNull());
    if (reached) {
        QVERIFY(!AztecCode::chooseLayout(messageOf(bound), request).isNull());
    }
}

void TestOptionsAztecPdf::pdf417CapacityIsTheBound_data()
{
    QTest::addColumn<QString>("errorCorrection");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("isText");
    QTest::newRow("level 8") << QStringLiteral("8") << 0 << true;
    QTest::newRow("level 3") << QStringLiteral("3") << 0 << true;
    QTest::newRow("level 5, bytes") << QStringLiteral("5") << 0 << false;
    QTest::newRow("1 column") << QString() << 1 << true;
    QTest::newRow("3 columns, level 4") << QStringLiteral("4") << 3 << true;
    QTest::newRow("7 columns, bytes") << QString() << 7 << false;
}

// The capacity in digits is exact: so many digits draw, one more does not.
void TestOptionsAztecPdf::pdf417CapacityIsTheBound()
{
    QFETCH(QString, errorCorrection);
    QFETCH(int, columns);
    QFETCH(bool, isText);

    const BarcodeOptions options = pdf417Options(errorCorrection, columns);
    const qint64 capacity = pdf417Capacity(options, isText);
    QVERIFY(capacity > 0);
    const auto digits = [isText](qint64 count) {
        QByteArray data;
        for (qint64 i = 0; i < count; ++i) {
            data += char('0' + (i * 7 + 3) % 10);
        }
        return isText ? QVariant(QString::fromLatin1(data)) : QVariant(data);
    };
    const Drawn full = draw(PDF417, digits(capacity), options);
    QVERIFY(!full.natural.isNull());
    const TestUtil::Decoded decoded = readBack(full.natural, ZXing::BarcodeFormat::PDF417);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.bytes.size(), int(capacity));
    QVERIFY(draw(PDF417, digits(capacity + 1), options).natural.isNull());
}

void TestOptionsAztecPdf::defaultsAreUnchanged_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<BarcodeOptions>("options");

    const QVariant text(QStringLiteral("Zolvar 1.0 options"));
    QTest::newRow("Aztec, the share written out as no choice")
        << Aztec << text << aztecOptions(QString(), QString());
    QTest::newRow("PDF417 level 2 is the writer's own")
        << PDF417 << text << pdf417Options(QStringLiteral("2"), 0);
}

// Options that ask for what the symbology does anyway draw exactly its symbol.
void TestOptionsAztecPdf::defaultsAreUnchanged()
{
    QFETCH(BarcodeType, type);
    QFETCH(QVariant, data);
    QFETCH(BarcodeOptions, options);
    const Drawn plain = draw(type, data, BarcodeOptions());
    const Drawn chosen = draw(type, data, options);
    QVERIFY(!plain.natural.isNull());
    QCOMPARE(chosen.natural, plain.natural);
}

#ifdef ZOLVAR_TOOL
// zolvar writes a Chinese text as Aztec without --lossy, and the file reads back exactly.
void TestOptionsAztecPdf::toolWritesChineseAztec()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.png"));
    const QString text = QStringLiteral("中文测试");
    const TestUtil::ProgramRun run = TestUtil::runProgram(
        QStringLiteral(ZOLVAR_TOOL),
        {QStringLiteral("-t"), QStringLiteral("aztec"), QStringLiteral("-o"), path, text});
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.errors), QString());
    QCOMPARE(run.exitCode, 0);
    const QImage image(path);
    QVERIFY(!image.isNull());
    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::Aztec, 12);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, text);
}
#endif

QTEST_MAIN(TestOptionsAztecPdf)
#include "tst_optionsaztecpdf.moc"
