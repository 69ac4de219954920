/*
 * Tests the Aztec encoder at the level of bits, without drawing a symbol. aztecEncode turns data
 * into a message of mode codes, and bitStuffAndPad cuts a message into code words. Both are
 * compared with bits listed in tables and then held to a general rule: the message must decode to
 * its data, and no code word may be all zeros or all ones. The last test compares the encoder's
 * debug trace, for which it replaces the process-wide message handler and logging rules for a
 * while.
 */
#include "aztecencoder_p.h"
#include "azteclayout_p.h"
#include "aztecmessage.h"
#include "bitstring.h"
#include "bitvector_p.h"

#include <QtTest>

using namespace Zolvar;

namespace {

// "code/width code/width …", each code written most significant bit first.
BitVector fromCodes(const QByteArray &codes)
{
    // The text "28/5 2/5" becomes 11100 00010.
    BitVector v;
    for (const QByteArray &pair : codes.split(' ')) {
        // Splitting yields an empty piece for empty input and after a trailing space, as in the
        // rows built with repeated(). Without the skip, parts.at(1) would reach past the end of
        // the list.
        if (pair.isEmpty()) {
            continue;
        }
        const QList<QByteArray> parts = pair.split('/');
        v.appendMSB(parts.at(0).toInt(), parts.at(1).toInt());
    }
    return v;
}

// Global because a Qt message handler is a plain function without a context of its own. traces()
// clears it for every row.
QByteArrayList captured;

void captureMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Messages of other types or categories are dropped while this handler is installed, not
    // passed on.
    if (type == QtDebugMsg && qstrcmp(context.category, "ovx.zolvar") == 0) {
        captured.append(message.toUtf8());
    }
}

QByteArray repeated(const QByteArray &unit, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        out += unit;
    }
    return out;
}

} // namespace

class TestAztecEncode : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void stuffing_data();
    void stuffing();
    void stuffedWordsAreNeverUniform_data();
    void stuffedWordsAreNeverUniform();
    void messageDecodesToData_data();
    void messageDecodesToData();
    void traces_data();
    void traces();
};

void TestAztecEncode::encode_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("codes");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("ABC") << QByteArray("ABC") << QByteArray("2/5 3/5 4/5");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("28/5 2/5 3/5 4/5");
    QTest::newRow("Abc") << QByteArray("Abc") << QByteArray("2/5 28/5 3/5 4/5");
    QTest::newRow("lower to punct")
        << QByteArray("a++") << QByteArray("28/5 2/5 29/5 30/5 16/5 16/5");
    QTest::newRow("digits") << QByteArray("42") << QByteArray("30/5 6/4 4/4");
    // Punctuation has no direct latch to digits, so the way leads through upper case: 31/5, then
    // 30/5, then 4-bit digits. The next row goes the other way and also returns to upper case
    // first, with 14/4.
    QTest::newRow("punct to digit")
        << QByteArray(">=90") << QByteArray("29/5 30/5 25/5 24/5 31/5 30/5 11/4 2/4");
    QTest::newRow("digit to punct")
        << QByteArray("81()") << QByteArray("30/5 10/4 3/4 14/4 29/5 30/5 13/5 14/5");
    QTest::newRow("mixed") << QByteArray("\n\a") << QByteArray("29/5 11/5 8/5");
    QTest::newRow("CR LF pairs") << QByteArray("\r\n\r\n") << QByteArray("29/5 30/5 2/5 2/5");
    QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QByteArray("29/5 30/5 1/5 2/5");
    QTest::newRow("binary") << QByteArray("\x80\x81") << QByteArray("31/5 2/5 128/8 129/8");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xfe escape.
    QTest::newRow("binary then lower") << QByteArray("\xff\xfe"
                                                     "b")
                                       << QByteArray("31/5 2/5 255/8 254/8 28/5 3/5");
    QTest::newRow("31 bytes") << repeated("\x80", 31) << "31/5 31/5 " + repeated("128/8 ", 31);
    // Up to 31 bytes, the length fits in the 5 bits after 31/5. From 32 on, those bits are 0 and
    // 11 more hold the length minus 31: 1 here, and 9 for the 40 bytes of the next row.
    QTest::newRow("32 bytes") << repeated("\x80", 32) << "31/5 0/5 1/11 " + repeated("128/8 ", 32);
    QTest::newRow("40 bytes") << repeated("\x80", 40) << "31/5 0/5 9/11 " + repeated("128/8 ", 40);
    QTest::newRow("punct shift at end") << QByteArray("K!") << QByteArray("12/5 0/5 6/5");
    QTest::newRow("upper shift from digit")
        << QByteArray("72E3") << QByteArray("30/5 9/4 4/4 15/4 6/5 5/4");
    QTest::newRow("space forward") << QByteArray("X Y") << QByteArray("25/5 1/5 26/5");
    // A comma and the space after it share punctuation code 4, behind a single shift 0/5. The lone
    // comma in the next row is code 17.
    QTest::newRow("comma space pair") << QByteArray("S, V") << QByteArray("20/5 0/5 4/5 23/5");
    QTest::newRow("lone comma") << QByteArray("P,Q") << QByteArray("17/5 0/5 17/5 18/5");
    QTest::newRow("dot backward") << QByteArray(".5") << QByteArray("30/5 13/4 7/4");
    QTest::newRow("comma forward") << QByteArray("1,2") << QByteArray("30/5 3/4 12/4 4/4");
    QTest::newRow("punct mixed upper")
        << QByteArray(">?@A") << QByteArray("29/5 30/5 25/5 26/5 31/5 29/5 20/5 29/5 2/5");
    QTest::newRow("dot before binary")
        << QByteArray("ABC.\0\0", 6)
        << QByteArray("2/5 3/5 4/5 29/5 30/5 19/5 31/5 31/5 2/5 0/8 0/8");
    QTest::newRow("CR latched") << QByteArray("A\rx")
                                << QByteArray("2/5 29/5 30/5 1/5 31/5 28/5 25/5");
    // The letter after the CR is upper case again, so a shift for one code (0/5) is enough. In the
    // row above, lower case follows, and the encoder latches instead.
    QTest::newRow("CR shifted") << QByteArray("A\rB") << QByteArray("2/5 0/5 1/5 3/5");
    // Byte 14 has no code in the character sets and goes as a binary run of one byte. Upper case
    // is still in force afterwards, so B needs no latch.
    QTest::newRow("byte 14") << QByteArray("A\x0e"
                                           "B")
                             << QByteArray("2/5 31/5 1/5 14/8 3/5");
    // Digit mode has no binary shift, so 14/4 goes back to upper case before 31/5.
    QTest::newRow("digit to binary")
        << QByteArray("1\x80") << QByteArray("30/5 3/4 14/4 31/5 1/5 128/8");
}

void TestAztecEncode::encode()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, codes);

    QCOMPARE(TestUtil::bitString(AztecCode::aztecEncode(data)),
             TestUtil::bitString(fromCodes(codes)));
}

void TestAztecEncode::stuffing_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QByteArray() << 4 << QByteArray();
    QTest::newRow("padded with ones") << QByteArray("10") << 4 << QByteArray("1011");
    QTest::newRow("padding would be all ones") << QByteArray("11") << 4 << QByteArray("1110");
    // 111 would start a word of ones, so a 0 is stuffed: 1110. Five zeros remain: three give 0001
    // with a stuffed 1, and the last two are padded to 0011.
    QTest::newRow("stuffed both ways")
        << QByteArray("1110 0000") << 4 << QByteArray("1110 0001 0011");
    QTest::newRow("tail copied unstuffed") << QByteArray("00 0000") << 4 << QByteArray("0001 0001");
    QTest::newRow("no stuffing needed")
        << QByteArray("010101 101010") << 6 << QByteArray("010101 101010");
    // Seven zeros and a stuffed 1 fill the first word. The eighth zero moves to a second word,
    // which padding completes.
    QTest::newRow("whole word of zeros")
        << QByteArray("00000000") << 8 << QByteArray("00000001 01111111");
}

void TestAztecEncode::stuffing()
{
    QFETCH(QByteArray, input);
    QFETCH(int, width);
    QFETCH(QByteArray, expected);

    QCOMPARE(TestUtil::bitString(AztecCode::bitStuffAndPad(TestUtil::fromBitString(input), width)),
             TestUtil::bitString(TestUtil::fromBitString(expected)));
}

void TestAztecEncode::stuffedWordsAreNeverUniform_data()
{
    QTest::addColumn<int>("width");
    for (const int w : {6, 8, 10, 12}) {
        QTest::addRow("%d bits", w) << w;
    }
}

void TestAztecEncode::stuffedWordsAreNeverUniform()
{
    QFETCH(int, width);

    // Long runs of equal bits with every possible tail length.
    for (int length = 0; length < 4 * width; ++length) {
        // Zeros have 1 bits stuffed in and ones have 0 bits. Ones also test the end of the
        // message, where padding with more ones must not complete a uniform word.
        for (const bool bit : {false, true}) {
            BitVector input;
            for (int i = 0; i < length; ++i) {
                input.appendBit(bit);
            }
            const BitVector out = AztecCode::bitStuffAndPad(input, width);
            QCOMPARE(out.size() % width, 0);
            QVERIFY(out.size() >= length);
            for (int i = 0; i < out.size(); i += width) {
                const int word = out.valueAtMSB(i, width);
                QVERIFY2(word != 0 && word != (1 << width) - 1,
                         qPrintable(QStringLiteral("length %1, word %2").arg(length).arg(i)));
            }
        }
    }
}

// The message read back by the test's own decoder of the standard's character sets: it covers
// what ZXing 1.4's reader gets wrong (GS, padding that forms a shift code), and it is what the
// encoder fuzz target checks every input with.
void TestAztecEncode::messageDecodesToData_data()
{
    QTest::addColumn<QByteArray>("data");

    QByteArray everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte += char(b);
    }
    QTest::newRow("upper") << QByteArray("HELLO WORLD");
    QTest::newRow("every set") << QByteArray("Ab1, x@Y. z: {q}\r\n~ 0.5 + 7");
    QTest::newRow("GS") << QByteArray("A\x1d"
                                      "B\x1d\x1d"
                                      "c");
    QTest::newRow("digits then shift") << QByteArray("12345A67890b");
    QTest::newRow("punctuation pairs") << QByteArray(". , : \r\n.,:");
    QTest::newRow("every byte") << everyByte;
    QTest::newRow("31 binary bytes") << QByteArray(31, '\x80');
    QTest::newRow("32 binary bytes") << QByteArray(32, '\x80');
    // One binary run can count at most 31 + 2047 = 2078 bytes, so these do not fit in a single
    // run.
    QTest::newRow("2100 binary bytes") << QByteArray(2100, '\xff');
    QTest::newRow("binary after lower") << QByteArray("abc\x80\x81xyz\x01");
    QTest::newRow("mixed controls") << QByteArray("\x01\x02\x1b\x1f@\\^_`|~\x7f");
}

void TestAztecEncode::messageDecodesToData()
{
    QFETCH(QByteArray, data);

    const BitVector message = AztecCode::aztecEncode(data);
    std::vector<bool> bits;
    for (const bool bit : message) {
        bits.push_back(bit);
    }
    bool ok = false;
    const QByteArray decoded = TestUtil::decodeAztecMessage(bits, &ok);
    QVERIFY(ok);
    QCOMPARE(decoded.toHex(' '), data.toHex(' '));
    // Cut short by one bit, the stream is no whole message.
    bits.pop_back();
    // The message carries no padding, so the bit removed belongs to its last code. pop_back needs
    // at least one bit, which is why the table must have no empty data.
    TestUtil::decodeAztecMessage(bits, &ok);
    QVERIFY(!ok);
}

void TestAztecEncode::traces_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArrayList>("messages");

    // A pair such as 31 5 is a code value and its width, as in the codes of encode_data.
    QTest::newRow("binary run") << QByteArray("\x80\x81")
                                << QByteArrayList {"latch 31 5", "binary length 2",
                                                   "binary data 128", "binary data 129"};
    QTest::newRow("forward search")
        << QByteArray("X Y")
        << QByteArrayList {"25 5", "special resolved to current mode by forward search", "1 5",
                           "26 5"};
    // The line "1 5 false 1" starts with the old and the new mode. false stands for a latch, so
    // "latch 30 5" follows, whereas true in the next row leads to "shift 0 5".
    QTest::newRow("backward search") << QByteArray(".5")
                                     << QByteArrayList {"special resolved by backward search",
                                                        "1 5 false 1", "latch 30 5", "13 4", "7 4"};
    // Upper (1) to Punct (4) for one code, the data ending after it.
    QTest::newRow("shift") << QByteArray("K!")
                           << QByteArrayList {"12 5", "1 4 true 1", "shift 0 5", "6 5"};
}

void TestAztecEncode::traces()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArrayList, messages);

    // The decisions are traced only while the category's debug output is on.
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    AztecCode::aztecEncode(data);
    // The same data is encoded before, during and after this rule is active. Messages from all
    // three calls land in captured, so the comparison holds only if the first and the last call
    // add none.
    QLoggingCategory::setFilterRules(QStringLiteral("ovx.zolvar.debug=true"));
    const BitVector traced = AztecCode::aztecEncode(data);
    QLoggingCategory::setFilterRules(QString());
    const BitVector quiet = AztecCode::aztecEncode(data);
    // Put back before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the capturing handler installed for the rows that follow.
    qInstallMessageHandler(previous);

    QCOMPARE(captured, messages);
    QCOMPARE(traced, quiet);
}

QTEST_APPLESS_MAIN(TestAztecEncode)
#include "tst_aztecencode.moc"
