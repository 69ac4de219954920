/*
 * Checks Code 128 encoding from input bytes to symbol numbers and on to pixels. encode() yields a
 * row of modules, readSymbols() turns its bit string back into symbol numbers and checkOf()
 * recomputes the check symbol, so expectations are lists of start, data, set changes and check,
 * without the stop. The barcode object covers text conversion, sizes and images, and roundTrip()
 * has ZXing read those images as well. The trace test collects messages in a file-wide list
 * through a handler that it installs and takes out again.
 */
#include "bitstring.h"
#include "code128barcode_p.h"
#include "code128symbols.h"
#include "zolvar.h"

#include "testutil.h"

#include <QLoggingCategory>
#include <QtTest>

#include <memory>
#include <utility>

using namespace Zolvar;
using namespace TestUtil::Code128Symbols;

namespace {

// The modules of a natural image: foreground pixels between the ten-module quiet zones.
QString modulesOfImage(const QImage &image, QRgb bar)
{
    QString s;
    // Needs an image with one pixel per module; in a scaled one each module would be read several
    // times.
    for (int x = 10; x < image.width() - 10; ++x) {
        s += image.pixel(x, 0) == bar ? QLatin1Char('1') : QLatin1Char('0');
    }
    return s;
}

// The encoder leaves out bytes from 0x80 up, so this is the data a reader should get back.
QByteArray withoutHighBytes(const QByteArray &data)
{
    QByteArray out;
    for (const char c : data) {
        // char may be signed, and then 0xE9 would be negative and pass as less than 0x80; hence
        // the cast.
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        }
    }
    return out;
}

struct Captured
{
    QtMsgType type;
    QString category;
    QString message;
};
// A message handler is a plain function pointer and cannot carry state, so the messages go to this
// list. traces() clears it before it installs the handler.
QList<Captured> captured;

void captureMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    captured.append({type, QString::fromLatin1(context.category), message});
}

} // namespace

using Symbols = QList<int>;

class TestCode128 : public QObject
{
    Q_OBJECT

private slots:
    void symbols_data();
    void symbols();
    void emptyData();
    void longDataCheckSymbol();
    void millionDigits_data();
    void millionDigits();
    void text_data();
    void text();
    void sizes();
    void roundTrip_data();
    void roundTrip();
    void traces();
};

// Each list ends with the check symbol: the start value plus each later symbol times its position,
// modulo 103. For 42 that is 105 + 42 * 1 = 147, which leaves 44. Symbols 103, 104 and 105 start
// in set A, B and C; 101, 100 and 99 latch to them, and 98 shifts for one symbol. In set B a
// character is its code minus 32, and in set A a control character is its code plus 64.
void TestCode128::symbols_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Symbols>("expected");

    // clang-format off
    QTest::newRow("HELLO ABC") << QByteArray("HELLO ABC")
                               << Symbols{104, 40, 37, 44, 44, 47, 0, 33, 34, 35, 34};
    QTest::newRow("abc") << QByteArray("abc") << Symbols{104, 65, 66, 67, 90};
    QTest::newRow("ABC: tie picks B") << QByteArray("ABC") << Symbols{104, 33, 34, 35, 1};
    QTest::newRow("4") << QByteArray("4") << Symbols{104, 20, 21};
    QTest::newRow("42: whole data two digits") << QByteArray("42") << Symbols{105, 42, 44};
    QTest::newRow("422") << QByteArray("422") << Symbols{104, 20, 18, 18, 8};
    QTest::newRow("4223") << QByteArray("4223") << Symbols{105, 42, 23, 90};
    QTest::newRow("X00Y") << QByteArray("X00Y") << Symbols{104, 56, 16, 16, 57, 56};
    QTest::newRow("12345: odd run") << QByteArray("12345") << Symbols{105, 12, 34, 100, 21, 54};
    QTest::newRow("123456") << QByteArray("123456") << Symbols{105, 12, 34, 56, 44};
    QTest::newRow("1234AB") << QByteArray("1234AB") << Symbols{105, 12, 34, 100, 33, 34, 66};
    QTest::newRow("AB1234: run at the end") << QByteArray("AB1234")
                                            << Symbols{104, 33, 34, 99, 12, 34, 102};
    // Four digits between letters gain nothing from set C: 99, 12, 34, 100 is four symbols, as
    // many as the digits take in set B. Six digits take five symbols instead of six, and four
    // digits at the end need no latch back, so those rows do change set.
    QTest::newRow("A1234B: short middle run") << QByteArray("A1234B")
                                              << Symbols{104, 33, 17, 18, 19, 20, 34, 90};
    QTest::newRow("A123456B: long middle run") << QByteArray("A123456B")
                                               << Symbols{104, 33, 99, 12, 34, 56, 100, 34, 80};
    QTest::newRow("NUL") << QByteArray(1, '\0') << Symbols{103, 64, 64};
    // The length is given because the constructor would otherwise stop at the first NUL.
    QTest::newRow("NUL abc: latch B") << QByteArray("\0abc", 4)
                                      << Symbols{103, 64, 100, 65, 66, 67, 28};
    // Two controls in a row are worth a latch: 101, 64, 64 is one symbol shorter than shifting
    // twice. A single control between set B characters takes one shift.
    QTest::newRow("ab NUL NUL: latch A") << QByteArray("ab\0\0", 4)
                                         << Symbols{104, 65, 66, 101, 64, 64, 47};
    QTest::newRow("NUL ~ A NUL: shift to B") << QByteArray("\0~A\0", 4)
                                             << Symbols{103, 64, 98, 94, 33, 64, 67};
    QTest::newRow("{ NUL }: shift to A") << QByteArray("{\0}", 3)
                                         << Symbols{104, 91, 98, 64, 93, 28};
    QTest::newRow("a NUL b: tie shifts") << QByteArray("a\0b", 3)
                                         << Symbols{104, 65, 98, 64, 66, 100};
    // The literal is split because a hex escape takes in the hex digits that follow and would
    // swallow abc. The left-out byte still decides the start: the symbol begins in set A and has
    // to latch to B.
    QTest::newRow("E9 abc: start on a left-out byte") << QByteArray("\xE9" "abc")
                                                      << Symbols{103, 100, 65, 66, 67, 78};
    QTest::newRow("1234 E9 x") << QByteArray("1234\xE9" "x") << Symbols{105, 12, 34, 100, 88, 13};
    // Without data symbols the sum is the start value alone, and 103 modulo 103 is 0.
    QTest::newRow("E9 E9: nothing encodable") << QByteArray("\xE9\xE9") << Symbols{103, 0};
    QTest::newRow("FF first") << QByteArray("\xFF" "A") << Symbols{103, 33, 33};
    // clang-format on
}

void TestCode128::symbols()
{
    QFETCH(QByteArray, data);
    QFETCH(Symbols, expected);

    const ModuleRow modules = Code128Barcode::encode(data);
    // Symbols are 11 modules wide; the 13 are the stop pattern, which expected does not list.
    QCOMPARE(modules.size(), 11 * expected.size() + 13);
    QCOMPARE(readSymbols(TestUtil::bitString(modules)), expected);
    QCOMPARE(checkOf(expected.mid(0, expected.size() - 1)), qint64(expected.last()));
}

void TestCode128::emptyData()
{
    // Null and empty data both give no modules, not even a start and a stop.
    QCOMPARE(Code128Barcode::encode(QByteArray()).size(), 0);
    QCOMPARE(Code128Barcode::encode(QByteArray("")).size(), 0);

    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(Code128));
    barcode->setData(QString());
    QVERIFY(barcode->toImage(QSizeF(500, 50)).isNull());

    // Nothing encodable still gives a symbol: start, check and stop.
    barcode->setData(QByteArray("\xE9\xE9"));
    // Start and check take 2 * 11 modules, the stop 13 and the two quiet zones 20, which makes 55.
    QCOMPARE(barcode->trueMinimumSize(), QSizeF(55, 1));
}

void TestCode128::longDataCheckSymbol()
{
    // The weighted sum of this many symbols is far beyond the range of an int.
    const int count = 12000;
    const QByteArray data(count, 'z');
    Symbols expected {104};
    for (int i = 0; i < count; ++i) {
        // z is 90 in set B and the weights 1 to 12000 add up to 72006000, so the data alone brings
        // the sum to 6480540000.
        expected.append('z' - 32);
    }
    expected.append(int(checkOf(expected)));

    QCOMPARE(readSymbols(TestUtil::bitString(Code128Barcode::encode(data))), expected);
}

void TestCode128::millionDigits_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Symbols>("expected");

    // The look-ahead once recounted the rest of a digit run for every symbol: a run this long
    // took minutes. CTest runs this function alone with a timeout far below that.
    const int digits = 1 << 20;
    QByteArray run;
    run.reserve(digits + 1);
    for (int i = 0; i < digits; ++i) {
        run += char('0' + i % 10);
    }
    Symbols pairs;
    pairs.reserve(digits / 2);
    // The digits cycle from 0 to 9, so the pairs repeat 1, 23, 45, 67 and 89. The even count
    // leaves no digit over.
    for (int i = 0; i < digits; i += 2) {
        pairs.append((i % 10) * 10 + (i + 1) % 10);
    }

    Symbols whole {105};
    whole += pairs;
    whole.append(int(checkOf(whole)));
    QTest::newRow("2^20 digits: set C throughout") << run << whole;

    // One digit more between two letters: latch to C, and back to B for the odd last digit.
    run += '0';
    Symbols framed {104, 33, 99};
    framed += pairs;
    // 100 latches back to set B, 16 is the extra digit 0 (48 - 32) and 34 is the letter B.
    framed << 100 << 16 << 34;
    framed.append(int(checkOf(framed)));
    QTest::newRow("letter, 2^20 + 1 digits, letter") << "A" + run + "B" << framed;
}

void TestCode128::millionDigits()
{
    QFETCH(QByteArray, data);
    QFETCH(Symbols, expected);

    QCOMPARE(readSymbols(TestUtil::bitString(Code128Barcode::encode(data))), expected);
}

void TestCode128::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Symbols>("expected");

    // A character beyond Latin-1 becomes a question mark, which is 63 - 32 = 31 in set B. A
    // Latin-1 letter such as U+00E9 becomes a high byte instead and is left out.
    QTest::newRow("euro sign") << QStringLiteral("a\u20ACb") << Symbols {104, 65, 31, 66, 17};
    QTest::newRow("only beyond Latin-1") << QStringLiteral("\u0416") << Symbols {104, 31, 32};
    QTest::newRow("Latin-1 letter left out, start made on it")
        << QStringLiteral("\u00E9abc") << Symbols {103, 100, 65, 66, 67, 78};
    QTest::newRow("text before bytes")
        << QStringLiteral("HELLO ABC") << Symbols {104, 40, 37, 44, 44, 47, 0, 33, 34, 35, 34};
}

void TestCode128::text()
{
    QFETCH(QString, text);
    QFETCH(Symbols, expected);

    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(Code128));
    barcode->setData(text);
    const QImage image = barcode->toImage(barcode->trueMinimumSize());
    QCOMPARE(image.width(), 11 * expected.size() + 13 + 20);
    QCOMPARE(readSymbols(modulesOfImage(image, qRgb(0, 0, 0))), expected);
}

void TestCode128::sizes()
{
    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(Code128));
    QVERIFY(barcode);
    QCOMPARE(barcode->dimensions(), AbstractBarcode::OneDimension);
    barcode->setData(QStringLiteral("HELLO ABC"));

    // Nine characters, start and check are 11 symbols: 11 * 11 + 13 + 20 = 154.
    QCOMPARE(barcode->trueMinimumSize(), QSizeF(154, 1));
    QCOMPARE(barcode->minimumSize(), QSizeF(154, 10));
    // An argument of 1 gives two pixels per module, an argument of 2 gives one; the height stays
    // at 50.
    QCOMPARE(barcode->preferredSize(1), QSizeF(308, 50));
    QCOMPARE(barcode->preferredSize(2), QSizeF(154, 50));
    QCOMPARE(barcode->toImage(QSizeF(154, 10)).size(), QSize(154, 10));
    QCOMPARE(barcode->toImage(QSizeF(308, 50)).size(), QSize(308, 50));
    // One pixel cannot hold 154 modules, so the image is null.
    QVERIFY(barcode->toImage(QSizeF(1, 1)).isNull());
    QCOMPARE(barcode->toImage(QSizeF(154, 1)).format(), QImage::Format_ARGB32);
}

void TestCode128::roundTrip_data()
{
    QTest::addColumn<QByteArray>("data");

    // Runs of one to nine digits, odd and even, cover both sides of the lengths at which set C
    // pays off, in each position where the rule differs.
    for (int length = 1; length <= 9; ++length) {
        const QByteArray digits = QByteArray("918273645").left(length);
        QTest::addRow("%d digits alone", length) << digits;
        QTest::addRow("%d digits at the start", length) << digits + "ab";
        QTest::addRow("%d digits in the middle", length) << "Ab" + digits + "cD";
        QTest::addRow("%d digits at the end", length) << "\x01z" + digits;
        QTest::addRow("%d digits between controls", length) << "\t" + digits + "\r\n";
    }
    QByteArray controls;
    for (int c = 0; c < 32; ++c) {
        controls += char(c);
    }
    QByteArray printable;
    for (int c = 32; c < 128; ++c) {
        printable += char(c);
    }
    QByteArray pairs;
    // Padding 0 to 9 with a zero makes the 100 pairs one unbroken run of 200 digits, from 00 to
    // 99.
    for (int n = 0; n < 100; ++n) {
        pairs += QByteArray::number(n).rightJustified(2, '0');
    }
    QTest::newRow("every control character") << controls;
    QTest::newRow("every printable character and DEL") << printable;
    QTest::newRow("every digit pair") << pairs;
    QTest::newRow("controls, then lower case") << controls + "abcdefghijklmnopqrstuvwxyz";
    // The data holds several NULs, so its length of 16 has to be given.
    QTest::newRow("shifts both ways") << QByteArray("\0~A\0{\0}a\0b`\x1f_x\x7f\x05", 16);
    QTest::newRow("mixed case") << QByteArray("Hello World, hELLO wORLD!");
    QTest::newRow("latches around digits") << QByteArray("\x02"
                                                         "000000xyz0000\x03"
                                                         "00");
    QTest::newRow("high bytes left out") << QByteArray("ab\xE9\xFF"
                                                       "cd\x80"
                                                       "12\xA0"
                                                       "34");
    QTest::newRow("long mixed") << QByteArray("Code128 \t 0123456789 abcXYZ \x1b[0m").repeated(40);
}

void TestCode128::roundTrip()
{
    QFETCH(QByteArray, data);

    const std::unique_ptr<AbstractBarcode> barcode(createBarcode(Code128));
    barcode->setData(data);
    const QSizeF natural = barcode->trueMinimumSize();
    // ZXing's reader gives up on rows wider than about 32000 pixels.
    const int scale = qBound(1, 30000 / int(natural.width()), 3);
    const QImage image = barcode->toImage(QSizeF(natural.width() * scale, 40));
    QCOMPARE(image.size(), QSize(int(natural.width()) * scale, 40));

    const TestUtil::Decoded decoded = TestUtil::decode(image, ZXing::BarcodeFormat::Code128, 10);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.format, ZXing::BarcodeFormat::Code128);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(withoutHighBytes(data)));

    // The check symbol agrees with the symbols read back independently.
    const Symbols symbols = readSymbols(modulesOfImage(barcode->toImage(natural), qRgb(0, 0, 0)));
    // Guards the calls below, since last() must not be called on an empty list.
    QVERIFY(!symbols.isEmpty());
    QCOMPARE(checkOf(symbols.mid(0, symbols.size() - 1)), qint64(symbols.last()));
    // The test's own reader, which the fuzz target trusts where ZXing cannot read, agrees.
    bool ok = false;
    QCOMPARE(TestUtil::printable(decode(symbols, &ok)),
             TestUtil::printable(withoutHighBytes(data)));
    QVERIFY(ok);
    Symbols wrongCheck = symbols;
    // Adding 1 modulo 103 keeps the check symbol in its range, with 102 turning into 0, so the
    // reader has to reject it for the mismatch and not for an impossible value.
    wrongCheck.last() = (wrongCheck.last() + 1) % 103;
    decode(wrongCheck, &ok);
    QVERIFY(!ok);
}

void TestCode128::traces()
{
    const QByteArray data("a\0b", 3);
    // The checksum message carries the unreduced sum, 104 + 65 * 1 + 98 * 2 + 64 * 3 + 66 * 4 =
    // 821, while its pattern belongs to 821 % 103 = 100. The stop symbol has no message.
    const QStringList expected {
        QStringLiteral("start symbol: 104 %1").arg(patternOf(104)),
        QStringLiteral("data symbol: 65 %1").arg(patternOf(65)),
        QStringLiteral("op symbol: 98 %1").arg(patternOf(98)),
        QStringLiteral("data symbol: 64 %1").arg(patternOf(64)),
        QStringLiteral("data symbol: 66 %1").arg(patternOf(66)),
        QStringLiteral("checksum: 821 %1").arg(patternOf(100)),
    };

    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    Code128Barcode::encode(data);
    // encode() runs three times but one set of messages is expected: it has to be silent before
    // this rule is set and again once the rules are cleared.
    QLoggingCategory::setFilterRules(QStringLiteral("ovx.zolvar.debug=true"));
    Code128Barcode::encode(data);
    QLoggingCategory::setFilterRules(QString());
    Code128Barcode::encode(data);
    // The handler goes back before the comparisons, because a failing QCOMPARE returns at once and
    // would leave it installed.
    qInstallMessageHandler(previous);

    QStringList messages;
    for (const Captured &c : std::as_const(captured)) {
        QCOMPARE(c.type, QtDebugMsg);
        QCOMPARE(c.category, QStringLiteral("ovx.zolvar"));
        messages.append(c.message);
    }
    QCOMPARE(messages, expected);
}

QTEST_GUILESS_MAIN(TestCode128)
#include "tst_code128.moc"
