/*
 * Checks Aztec encoding, the choice of layout and the painting of symbols, both stage by stage and
 * through AztecBarcode as a whole. Data becomes a bit message in aztecEncode(), chooseLayout()
 * turns that into stuffed and padded code words for a compact or full-range symbol, and the
 * painting functions place bits on a canvas. Stage tests feed bit vectors straight into one stage.
 * Whole-symbol tests render one pixel per module, and many of them scale the image up and read it
 * back with ZXing. The symbol size changes at single message bits, so helpers build data of an
 * exact or limited bit length.
 */
#include "aztecbarcode_p.h"
#include "aztecencoder_p.h"
#include "azteclayout_p.h"
#include "aztecpainter_p.h"
#include "bitvector_p.h"
#include "encodability.h"
#include "symbol_p.h"
#include "testutil.h"
#include "zolvar.h"
#include "zxingcompat_p.h"

#include <QtTest>

#include <memory>

using namespace Zolvar;

// Qt Test stores column values as QVariant, so addColumn() and QFETCH need the type declared to
// Qt's meta-type system.
Q_DECLARE_METATYPE(Zolvar::BitVector)

namespace {

// The outer edge of each full-range layer on the 151-module canvas (index: layers − 1).
const int full_layer_offset[] = {66, 64, 62, 60, 57, 55, 53, 51, 49, 47, 45, 42, 40, 38, 36, 34,
                                 32, 30, 28, 25, 23, 21, 19, 17, 15, 13, 10, 8,  6,  4,  2,  0};

// The core of a compact symbol, finder pattern and mode message ring, is 11 modules wide, and a
// layer adds two modules on either side: 1 layer gives 15, 4 layers give 27.
int compactSize(int layers)
{
    return 11 + 4 * layers;
}

// Takes the unused margin off both sides of the canvas: 4 layers give 151 - 2 * 60 = 31. Offsets
// in the table fall by 2, the width of a layer, or by 3 where the layer takes in a reference grid
// line, as from 60 to 57. The index is not checked, so layers must lie between 1 and 32.
int fullSize(int layers)
{
    return 151 - 2 * full_layer_offset[layers - 1];
}

// Decides by a grey threshold, which suits black on white. Two dark colours would both count as
// dark.
bool isDark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

bool isDark(const Symbol &symbol, int x, int y)
{
    return symbol.isDark(x, y);
}

// Writes one line of text per row, so that an expected symbol can stand in the source as a
// readable map.
QByteArray modules(const QImage &image)
{
    QByteArray rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            rows += isDark(image, x, y) ? '1' : '0';
        }
        rows += '\n';
    }
    return rows;
}

// Upper-case letters, then a latch to digits and 1 to 5 digits: exactly @p bits message bits.
QByteArray dataOfBits(int bits)
{
    // A letter takes 5 bits, the latch to digits 5 and a digit 4. The number of digits fixes the
    // remainder modulo 5, and letters fill the rest. For 81 bits, 4 digits leave (81 - 5 - 16) / 5
    // = 12 letters: 60 + 5 + 16 = 81. From 25 bits on, the number of letters cannot become
    // negative.
    int digits = 1;
    while ((4 * digits - bits) % 5 != 0) {
        ++digits;
    }
    const int letters = (bits - 5 - 4 * digits) / 5;
    QByteArray data;
    for (int i = 0; i < letters; ++i) {
        data += char('A' + i % 26);
    }
    for (int i = 0; i < digits; ++i) {
        data += char('0' + i);
    }
    return data;
}

// Whole repetitions of @p unit (and then single bytes of it) as long as the message stays within
// @p maxBits bits.
QByteArray fillTo(const QByteArray &unit, int maxBits)
{
    QByteArray data;
    // The whole data is encoded again at each step, because the cost of a unit depends on the mode
    // the encoder is in when it arrives. The unit must not be empty: the message would not grow
    // and the loop would not end.
    while (AztecCode::aztecEncode(data + unit).size() <= maxBits) {
        data += unit;
    }
    // Single bytes narrow the gap that is left. The loop stops at the first one that does not fit,
    // so the result stays whole units followed by the beginning of one.
    for (const char c : unit) {
        if (AztecCode::aztecEncode(data + c).size() > maxBits) {
            break;
        }
        data += c;
    }
    return data;
}

// ZXing 1.4's reader takes padding long enough to form a shift code (a binary shift, or an
// upper-case shift in Digit mode) for the start of data, and then reads past the end of the
// message: it reports bytes that were never encoded. Round-trip data is trimmed to keep the
// padding below four bits, clear of that reader fault. ZXing 2 reads the data as it stands.
QByteArray clearOfReaderPadding(const QByteArray &data)
{
    if (ZXING_VERSION_MAJOR >= 2) {
        return data;
    }
    const int bits = AztecCode::aztecEncode(data).size();
    // The unchanged data is tried first. After that, up to 7 bytes are cut from the end and up to
    // three letters added, which shifts the message length in small steps. No candidate may have a
    // longer message than the original, so the caller's bit limit still holds.
    for (int trimmed = 0; trimmed < 8 && trimmed < data.size(); ++trimmed) {
        for (const char *suffix : {"", "A", "AB", "ABC"}) {
            const QByteArray candidate = data.left(data.size() - trimmed) + suffix;
            const BitVector message = AztecCode::aztecEncode(candidate);
            if (message.size() <= bits && AztecCode::chooseLayout(message).paddingBits < 4) {
                return candidate;
            }
        }
    }
    // With no suitable candidate the empty array makes roundTrip() fail at its first check, so the
    // row cannot pass without testing anything.
    return QByteArray();
}

QByteArray binaryUnit()
{
    // Gives the 128 high bytes and a NUL after each of the 8 values divisible by 16, 136 bytes in
    // all. The Aztec character modes have no codes for these bytes, so they go through binary
    // shifts, and the NULs expose code that stops at a string terminator.
    QByteArray unit;
    for (int b = 0x80; b <= 0xFF; ++b) {
        unit += char(b);
        if (b % 16 == 0) {
            unit += '\0';
        }
    }
    return unit;
}

QImage render(const QByteArray &data, bool asText)
{
    AztecBarcode barcode;
    if (asText) {
        // The pointer and length form keeps NUL bytes.
        barcode.setData(QString::fromLatin1(data.constData(), data.size()));
    } else {
        barcode.setData(data);
    }
    // The true minimum size means one pixel per module, which lets tests address modules by pixel
    // position.
    return barcode.toImage(barcode.trueMinimumSize());
}

// A failed check returns from this helper alone and not from the calling test, so the call belongs
// at the end of a test.
void verifyRoundTrip(const QImage &natural, const QByteArray &data)
{
    // A whole factor and Qt's default fast transformation keep the module edges sharp. Symbols
    // wider than 100 modules get 3 pixels per module, so the largest becomes 151 * 3 = 453 pixels
    // wide.
    const int scale = natural.width() > 100 ? 3 : 4;
    const QImage scaled = natural.scaled(natural.size() * scale);
    const TestUtil::Decoded decoded = TestUtil::decode(scaled, ZXing::BarcodeFormat::Aztec, 12);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.format, ZXing::BarcodeFormat::Aztec);
    // Bytes are compared instead of text, because text would depend on the character set the
    // reader assumes for values above 127.
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(data));
}

} // namespace

class TestAztec : public QObject
{
    Q_OBJECT

private slots:
    void abcSymbol();
    void layoutChoice_data();
    void layoutChoice();
    void sizeBoundaries_data();
    void sizeBoundaries();
    void roundTrip_data();
    void roundTrip();
    void textAndBytesAgree_data();
    void textAndBytesAgree();
    void damagedSymbolStillReads_data();
    void damagedSymbolStillReads();
    void dataLayersFillDistinctModules_data();
    void dataLayersFillDistinctModules();
    void fullGrid();
    void colours_data();
    void colours();
};

// Pins a whole symbol module by module. A change to encoding, check words, mode message or
// placement fails here even where a reader's error correction would still accept the symbol.
void TestAztec::abcSymbol()
{
    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(Aztec));
    barcode->setData(QStringLiteral("ABC"));
    const QImage image = barcode->toImage(QSizeF(15, 15));
    QCOMPARE(image.size(), QSize(15, 15));
    QCOMPARE(image.format(), QImage::Format_RGB32);

    // Row 7 passes through the centre: columns 3 to 11 alternate from dark to dark, which is the
    // finder pattern cut through its middle.
    const QByteArray expected = "000101001110110\n"
                                "000101100110010\n"
                                "011100000010100\n"
                                "001111111111111\n"
                                "000100000001010\n"
                                "111101111101001\n"
                                "000101000101111\n"
                                "100101010101011\n"
                                "010101000101111\n"
                                "110101111101101\n"
                                "111100000001011\n"
                                "010111111111110\n"
                                "000000011000000\n"
                                "001111000100001\n"
                                "000000111100011\n";
    QCOMPARE(modules(image), expected);
    // modules() sees nothing but a threshold, so this loop makes sure that the pixels are pure
    // black or pure white.
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255));
        }
    }
    QCOMPARE(barcode->minimumSize(), QSizeF(60, 60));
}

void TestAztec::layoutChoice_data()
{
    QTest::addColumn<BitVector>("message");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("layers");
    QTest::addColumn<int>("codeWordSize");
    QTest::addColumn<int>("codeWords");
    QTest::addColumn<int>("paddingBits");

    // Alternating bits are never stuffed: n bits make ceil(n / w) code words.
    const auto alternating = [](int bits) {
        BitVector v;
        for (int i = 0; i < bits; ++i) {
            v.appendBit(i % 2 == 0);
        }
        return v;
    };
    // Most rows sit on either side of a limit, and the limit goes by message bits: 468 and 469
    // bits both make 59 words of 8 bits, yet the second leaves the compact range. Code words have
    // 6 bits up to 2 layers, 8 up to 8, 10 up to 22 and 12 beyond, so one more layer can change
    // the word size as well.
    const struct
    {
        int bits;
        bool compact;
        int layers;
        int codeWordSize;
    } sizes[] = {
        {1, true, 1, 6},       {80, true, 1, 6},       {81, true, 2, 6},      {184, true, 2, 6},
        {185, true, 3, 8},     {468, true, 4, 8},      {469, false, 4, 8},    {1478, false, 8, 8},
        {1479, false, 9, 10},  {5543, false, 18, 10},  {5544, false, 19, 10}, {7860, false, 22, 10},
        {7861, false, 23, 12}, {15375, false, 32, 12},
    };
    for (const auto &size : sizes) {
        // Rounds up: 81 bits make (81 + 5) / 6 = 14 words, which hold 84 bits, so 3 bits are
        // padding.
        const int words = (size.bits + size.codeWordSize - 1) / size.codeWordSize;
        QTest::addRow("%d bits", size.bits)
            << alternating(size.bits) << size.compact << size.layers << size.codeWordSize << words
            << words * size.codeWordSize - size.bits;
    }
    // Zero layers marks the null layout; the test returns before it compares the remaining
    // columns.
    QTest::newRow("15376 bits: too large") << alternating(15376) << false << 0 << 0 << 0 << 0;

    // Zeros get a stuff bit after every w - 1 of them: 7 zero bits per 8-bit code word. The
    // last w - 1 bits or fewer are copied unstuffed and completed by padding.
    const auto zeros = [](int bits) {
        BitVector v;
        for (int i = 0; i < bits; ++i) {
            v.appendBit(false);
        }
        return v;
    };
    // 63 words take 7 zeros each, 441 bits. The last 7 bits are copied and get 1 padding bit,
    // which makes 64 words. With one zero more, 64 words are stuffed and a single bit remains,
    // completed by 7 padding bits as word 65.
    QTest::newRow("448 zeros: 64 words, compact 4") << zeros(448) << true << 4 << 8 << 64 << 1;
    // 65 code words: more than the compact mode message can count, so the full-range symbol
    // that the message would fit anyway takes it.
    QTest::newRow("449 zeros: 65 words, full 4") << zeros(449) << false << 4 << 8 << 65 << 7;
}

void TestAztec::layoutChoice()
{
    QFETCH(BitVector, message);
    QFETCH(bool, compact);
    QFETCH(int, layers);
    QFETCH(int, codeWordSize);
    QFETCH(int, codeWords);
    QFETCH(int, paddingBits);

    const AztecCode::Layout layout = AztecCode::chooseLayout(message);
    QCOMPARE(layout.layerCount, layers);
    if (layers == 0) {
        QVERIFY(layout.isNull());
        return;
    }
    QCOMPARE(layout.compact, compact);
    QCOMPARE(layout.codeWordSize, codeWordSize);
    QCOMPARE(layout.dataCodeWords(), codeWords);
    QCOMPARE(layout.paddingBits, paddingBits);
    // The layout carries its code words along. Stuffing the message again at the chosen word size
    // must give the same bits, padding included.
    QCOMPARE(layout.codeWords, AztecCode::bitStuffAndPad(message, codeWordSize));
    QCOMPARE(layout.size(), compact ? compactSize(layers) : fullSize(layers));
    // At least one check word is left.
    QVERIFY(layout.capacity() / codeWordSize > codeWords);
}

// Takes the limits of layoutChoice_data() from 80 bits up to the largest symbol, adds the one
// between compact 3 and 4, and runs real data through to the drawn image. Size 0 marks data that
// no symbol can take.
void TestAztec::sizeBoundaries_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("size");

    QTest::newRow("80, compact 1") << 80 << compactSize(1);
    QTest::newRow("81, compact 2") << 81 << compactSize(2);
    QTest::newRow("184, compact 2") << 184 << compactSize(2);
    QTest::newRow("185, compact 3") << 185 << compactSize(3);
    QTest::newRow("314, compact 3") << 314 << compactSize(3);
    QTest::newRow("315, compact 4") << 315 << compactSize(4);
    QTest::newRow("468, compact 4") << 468 << compactSize(4);
    QTest::newRow("469, full 4") << 469 << fullSize(4);
    QTest::newRow("5543, full 18") << 5543 << fullSize(18);
    QTest::newRow("5544, full 19") << 5544 << fullSize(19);
    QTest::newRow("15375, full 32") << 15375 << fullSize(32);
    QTest::newRow("15376, too large") << 15376 << 0;
}

void TestAztec::sizeBoundaries()
{
    QFETCH(int, bits);
    QFETCH(int, size);

    const QByteArray data = dataOfBits(bits);
    // Checks the premise of the row: if the encoder produced another length than dataOfBits()
    // planned, the data would miss the limit and the size below would prove nothing.
    QCOMPARE(AztecCode::aztecEncode(data).size(), bits);

    AztecBarcode barcode;
    barcode.setData(QString::fromLatin1(data));
    if (size == 0) {
        // Refused by the check before the encoder, which would warn.
        QVERIFY(!checkEncodable(Aztec, QString::fromLatin1(data)).isEncodable());
        QVERIFY(barcode.toImage(QSizeF(1000, 1000)).isNull());
        QCOMPARE(barcode.minimumSize(), QSizeF(-1, -1));
        return;
    }
    // The request is exactly as wide as the expected symbol. A larger symbol would give a null
    // image and a smaller one its own size, so a wrong number of layers is caught in both
    // directions.
    const QImage image = barcode.toImage(QSizeF(size, size));
    QCOMPARE(image.size(), QSize(size, size));
    verifyRoundTrip(image, data);
}

void TestAztec::roundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("asText");
    QTest::addColumn<int>("size");

    // The units lead the encoder through upper case, lower case, mixed, punctuation and digit
    // modes and through binary shifts. Full stop, comma or colon with a space, and CR with LF, are
    // pairs that Aztec encodes as a single code.
    const struct
    {
        const char *name;
        QByteArray unit;
        bool asText;
    } kinds[] = {
        {"text", "The quick brown fox jumps over the lazy dog. ", true},
        {"punctuation", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~, . : ", true},
        {"digits", "0123456789 3.14159, 2718281828 ", true},
        {"mixed case", "aBcDeFgHiJkLmNoPqRsTuVwXyZ AbC", true},
        {"CR LF", "line one\r\nLINE 2\r\n\r\n\r\r\n", true},
        {"binary", binaryUnit(), false},
    };
    // Message bits that need exactly the given number of layers.
    const struct
    {
        bool compact;
        int layers;
        // The limit for fillTo(), set below the point where the next size begins: 78, where
        // compact 1 ends at 80 bits. The filled message must also be too long for the next smaller
        // symbol, which the size check in roundTrip() confirms.
        int maxBits;
    } targets[] = {
        {true, 1, 78},     {true, 2, 182},    {true, 3, 312},     {true, 4, 420},
        {false, 5, 720},   {false, 8, 1460},  {false, 12, 2790},  {false, 16, 4510},
        {false, 20, 6630}, {false, 23, 8480}, {false, 27, 11290}, {false, 32, 15370},
    };
    // Each of the 6 kinds meets each of the 12 targets, which gives 72 rows.
    for (const auto &kind : kinds) {
        for (const auto &target : targets) {
            const int size = target.compact ? compactSize(target.layers) : fullSize(target.layers);
            QTest::addRow("%s, %s %d", kind.name, target.compact ? "compact" : "full",
                          target.layers)
                << clearOfReaderPadding(fillTo(kind.unit, target.maxBits)) << kind.asText << size;
        }
    }
    // So many zero bits that stuffing gives more code words than a compact mode message can
    // count; the full-range symbol of 4 layers must take them.
    for (const int length : {53, 54, 55}) {
        QTest::addRow("%d NUL bytes", length)
            << QByteArray(length, '\0') << false << (length < 54 ? compactSize(4) : fullSize(4));
    }
    // Eight equal bits in a row, zeros here and ones in the next row, bring bit stuffing into play
    // even with the 6-bit code words of the smallest symbol.
    QTest::newRow("single NUL") << QByteArray(1, '\0') << false << compactSize(1);
    QTest::newRow("single high byte") << QByteArray("\xff") << false << compactSize(1);
}

void TestAztec::roundTrip()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, asText);
    QFETCH(int, size);

    // clearOfReaderPadding() returns an empty array when it finds no usable data.
    QVERIFY(!data.isEmpty());
    const QImage image = render(data, asText);
    QCOMPARE(image.size(), QSize(size, size));
    verifyRoundTrip(image, data);
}

void TestAztec::textAndBytesAgree_data()
{
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("letters") << QByteArray("Hello, World. 42");
    QTest::newRow("control characters") << QByteArray("\x01\x02\x1b\x7f\r\n\x0e\t");
    QTest::newRow("NUL bytes") << QByteArray("A\0B\0\0C", 6);
    QTest::newRow("Latin-1") << QByteArray("caf\xe9 \xfc\xdf\xa9");
}

void TestAztec::textAndBytesAgree()
{
    QFETCH(QByteArray, data);

    const QImage fromText = render(data, true);
    // Two null images would compare equal, so the first one is checked on its own.
    QVERIFY(!fromText.isNull());
    QCOMPARE(fromText, render(data, false));
}

void TestAztec::damagedSymbolStillReads_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("flips");

    // The text takes 55 bits, or 10 of the 17 code words in this symbol. Reed-Solomon correction
    // spends two check words on a wrong word at an unknown place, so the 7 that are left can
    // repair 3 words, and 2 flips stay within that.
    QTest::newRow("compact 1") << QByteArray("HELLO WORLD") << 2;
    QTest::newRow("compact 3") << fillTo("Error correction 101. ", 300) << 4;
    QTest::newRow("full 10") << fillTo("Error correction 101. ", 2300) << 12;
    QTest::newRow("full 32") << fillTo(binaryUnit(), 15000) << 40;
}

void TestAztec::damagedSymbolStillReads()
{
    QFETCH(QByteArray, data);
    QFETCH(int, flips);

    QImage image = render(data, false);
    QVERIFY(!image.isNull());
    const int size = image.width();
    // Modules of the outermost layer's top row, spread out so that each lands in another code
    // word; columns on reference grid lines are left alone.
    const int offset = (151 - size) / 2;
    int flipped = 0;
    for (int x = 1; x < size - 2 && flipped < flips; x += 3) {
        if (size > 27 && (x + offset - 75) % 16 == 0) {
            continue;
        }
        image.setPixel(x, 0, isDark(image, x, 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        ++flipped;
    }
    // Makes sure that the row was long enough for the planned damage; with fewer flips the test
    // would claim more than it shows.
    QCOMPARE(flipped, flips);
    verifyRoundTrip(image, data);
}

void TestAztec::dataLayersFillDistinctModules_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("layers");
    QTest::addColumn<int>("capacity");

    for (int layers = 1; layers <= 4; ++layers) {
        QTest::addRow("compact %d", layers) << true << layers << (88 + 16 * layers) * layers;
    }
    // Layers 12 and 27 each take in a reference grid line, and 11 and 26 are the last ones before
    // it, so an error in stepping over a line shows up between neighbouring rows.
    for (const int layers : {1, 2, 11, 12, 13, 26, 27, 32}) {
        QTest::addRow("full %d", layers) << false << layers << (112 + 16 * layers) * layers;
    }
}

void TestAztec::dataLayersFillDistinctModules()
{
    QFETCH(bool, compact);
    QFETCH(int, layers);
    QFETCH(int, capacity);

    // All-ones data beyond the capacity: every data module dark, the surplus ignored, nothing
    // drawn over the core, the mode message ring or the reference grid.
    BitVector ones;
    for (int i = 0; i < capacity + 50; ++i) {
        ones.appendBit(true);
    }
    // The canvas has the size of the largest symbol of its kind, and symbols with fewer layers lie
    // centred on it.
    const int canvasSize = compact ? 27 : 151;
    const int c = canvasSize / 2;
    Symbol canvas = Symbol::matrix(canvasSize, canvasSize, 0);
    if (compact) {
        AztecCode::paintCompactData(&canvas, ones, layers);
    } else {
        AztecCode::paintFullData(&canvas, ones, layers);
    }

    const int symbolSize = compact ? compactSize(layers) : fullSize(layers);
    const int edge = (canvasSize - symbolSize) / 2;
    // The distance from the centre to the mode message ring: 5 in the 11-module compact core, 7 in
    // the 15-module core of a full-range symbol.
    const int core = compact ? 5 : 7;
    int count = 0;
    for (int y = 0; y < canvasSize; ++y) {
        for (int x = 0; x < canvasSize; ++x) {
            if (!isDark(canvas, x, y)) {
                continue;
            }
            ++count;
            QVERIFY(x >= edge && y >= edge && x < edge + symbolSize && y < edge + symbolSize);
            // The larger of the two axis distances is constant along a square ring, so this keeps
            // data out of the whole core, corners included.
            QVERIFY(qMax(qAbs(x - c), qAbs(y - c)) > core);
            if (!compact) {
                QVERIFY((x - c) % 16 != 0 && (y - c) % 16 != 0);
            }
        }
    }
    // Each bit needs a module of its own. Two bits on the same module would leave the count below
    // the capacity, and a surplus bit drawn on a free module would raise it.
    QCOMPARE(count, capacity);
}

void TestAztec::fullGrid()
{
    Symbol canvas = Symbol::matrix(151, 151, 0);
    AztecCode::paintFullGrid(&canvas);

    // Grid lines lie 16 apart from the centre at 75, and 75 itself is left out because the core
    // interrupts it. Modules are dark at odd positions, and the lines have odd positions too, so
    // both expect dark where they cross.
    for (const int line : {11, 27, 43, 59, 91, 107, 123, 139}) {
        for (int t = 0; t < 151; ++t) {
            const bool expected = t % 2 == 1 && t < 150;
            QCOMPARE(isDark(canvas, t, line), expected);
            QCOMPARE(isDark(canvas, line, t), expected);
        }
    }
    // Inside the core the grid gives way to the finder pattern; the mode message ring is light.
    QVERIFY(!isDark(canvas, 75, 68));
    QVERIFY(!isDark(canvas, 68, 75));
    QVERIFY(!isDark(canvas, 75, 82));
    QVERIFY(!isDark(canvas, 82, 75));
    QVERIFY(!isDark(canvas, 75, 70));
    // Finder rings are dark at even distances from the centre: row 69 is 6 away and dark, row 70
    // is 5 away and light.
    QVERIFY(isDark(canvas, 75, 69));
    // The ring's corners tell a reader the orientation, so they must differ: the top left one is
    // dark and the bottom left one light.
    QVERIFY(isDark(canvas, 68, 68));
    QVERIFY(!isDark(canvas, 68, 82));

    // Whatever mode message is drawn, the ring keeps the grid lines' crossings light.
    BitVector ones;
    for (int i = 0; i < 40; ++i) {
        ones.appendBit(true);
    }
    AztecCode::paintFullModeMessage(&canvas, ones);
    QVERIFY(!isDark(canvas, 75, 68));
    QVERIFY(!isDark(canvas, 82, 75));
    QVERIFY(!isDark(canvas, 75, 82));
    QVERIFY(!isDark(canvas, 68, 75));
    // With all bits set, the ends of the top side are dark. Its ten bits lie at columns 70 to 74
    // and 76 to 80, on both sides of the light crossing at 75.
    QVERIFY(isDark(canvas, 70, 68));
    QVERIFY(isDark(canvas, 80, 68));
}

// For black at alpha 128 over white, a channel becomes 255 * (255 - 128) / 255 = 127, the dark
// value expected in the second row.
void TestAztec::colours_data()
{
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QRgb>("dark");
    QTest::addColumn<QRgb>("light");

    QTest::newRow("red on dark blue")
        << QColor(200, 0, 0) << QColor(0, 0, 60) << qRgb(200, 0, 0) << qRgb(0, 0, 60);
    // The canvas has no alpha: a translucent foreground is blended over the background once,
    // a translucent background is taken without its alpha.
    QTest::newRow("translucent foreground")
        << QColor(0, 0, 0, 128) << QColor(Qt::white) << qRgb(127, 127, 127) << qRgb(255, 255, 255);
    QTest::newRow("translucent background")
        << QColor(Qt::black) << QColor(0, 255, 0, 10) << qRgb(0, 0, 0) << qRgb(0, 255, 0);
}

void TestAztec::colours()
{
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(QRgb, dark);
    QFETCH(QRgb, light);

    const QByteArray data = "Colours 123";
    // The dark modules are looked up in a black on white symbol of the same data. The coloured
    // image cannot supply them: qGray() gives 68 for the red and less for the dark blue, both
    // below the threshold of 128.
    const QImage reference = render(data, true);

    AztecBarcode barcode;
    barcode.setData(QString::fromLatin1(data));
    barcode.setForegroundColor(foreground);
    barcode.setBackgroundColor(background);
    const QImage coloured = barcode.toImage(barcode.trueMinimumSize());
    QCOMPARE(coloured.size(), reference.size());
    QCOMPARE(coloured.format(), QImage::Format_RGB32);
    for (int y = 0; y < coloured.height(); ++y) {
        for (int x = 0; x < coloured.width(); ++x) {
            QCOMPARE(coloured.pixel(x, y), isDark(reference, x, y) ? dark : light);
        }
    }
}

// Runs without an application object, so a test added here cannot count on an event loop or on
// QCoreApplication.
QTEST_APPLESS_MAIN(TestAztec)
#include "tst_aztec.moc"
