/*
 * Checks how BitVector packs, reads back, compares and joins bits, and how
 * BarCodeUtil::barSequence turns characters into bools. Expectations are strings of 0 and 1 in
 * append order; TestUtil::fromBitString builds a vector from such a string and TestUtil::bitString
 * turns it back. The debug output adds a view of the stored bytes, where the first bit sits in the
 * lowest position of the first byte. Slots ending in _data fill the tables that their namesakes
 * fetch row by row.
 */
#include "barcodeutil_p.h"
#include "bitstring.h"
#include "bitvector_p.h"

#include <QtTest>

using namespace Zolvar;

namespace {

// The temporary QDebug is gone at the end of its statement, so s is complete when it is read.
// trimmed() drops a separator space that QDebug may leave; the quotes around the hex digits stay.
QString debugString(const BitVector &v)
{
    QString s;
    QDebug(&s) << v;
    return s.trimmed();
}

} // namespace

class TestBitVector : public QObject
{
    Q_OBJECT

private slots:
    void appends_data();
    void appends();
    void sizeAndClear();
    void valueAtMSB();
    void equality();
    void appendAtAnyAlignment();
    void appendToItself();
    void wholeValues_data();
    void wholeValues();
    void emptyIteration();
    void barSequence_data();
    void barSequence();
};

void TestBitVector::appends_data()
{
    QTest::addColumn<bool>("msb");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("debug");

    QTest::newRow("msb 5/3") << true << 5 << 3 << QStringLiteral("101") << QStringLiteral("\"05\"");
    // Most significant bit first, 0x80 starts with the 1, which lands in bit 0 of the byte and
    // prints as 01. The next row sends the lowest bit first, so the 1 arrives last, lands in bit 7
    // and prints as 80.
    QTest::newRow("msb 0x80/8") << true << 0x80 << 8 << QStringLiteral("10000000")
                                << QStringLiteral("\"01\"");
    QTest::newRow("lsb 0x80/8") << false << 0x80 << 8 << QStringLiteral("00000001")
                                << QStringLiteral("\"80\"");
    QTest::newRow("msb zero bits") << true << 0xFF << 0 << QString() << QStringLiteral("\"\"");
    // A count of zero or below appends nothing.
    QTest::newRow("lsb negative bits")
        << false << 0xFF << -3 << QString() << QStringLiteral("\"\"");
    // Bits above the count are ignored: 0xF5 cut to four bits is 0101, whose ones take positions 1
    // and 3, hence the byte 0a.
    QTest::newRow("msb only low bits")
        << true << 0xF5 << 4 << QStringLiteral("0101") << QStringLiteral("\"0a\"");
    QTest::newRow("msb 31 bits") << true << 0x40000001 << 31
                                 << QStringLiteral("1000000000000000000000000000001")
                                 << QStringLiteral("\"01000040\"");
}

void TestBitVector::appends()
{
    QFETCH(bool, msb);
    QFETCH(int, value);
    QFETCH(int, bits);
    QFETCH(QString, expected);
    QFETCH(QString, debug);

    BitVector v;
    if (msb) {
        v.appendMSB(value, bits);
    } else {
        v.appendLSB(value, bits);
    }
    QCOMPARE(v.size(), expected.size());
    QCOMPARE(TestUtil::bitString(v), expected);
    QCOMPARE(debugString(v), debug);
}

void TestBitVector::sizeAndClear()
{
    BitVector v;
    v.reserve(100);
    QCOMPARE(v.size(), 0);
    QCOMPARE(debugString(v), QStringLiteral("\"\""));
    // Eight of the nine bits fill the first byte and the last one opens a second: ff, then 01.
    v.appendMSB(0x1FF, 9);
    QCOMPARE(v.size(), 9);
    QCOMPARE(debugString(v), QStringLiteral("\"ff01\""));
    v.clear();
    QCOMPARE(v.size(), 0);
    QCOMPARE(debugString(v), QStringLiteral("\"\""));
    QVERIFY(v == BitVector());
}

void TestBitVector::valueAtMSB()
{
    const BitVector v = TestUtil::fromBitString(QStringLiteral("101"));
    QCOMPARE(v.valueAtMSB(0, 3), 5);
    // Two bits from index 1 are 01, which is 1. Counts of 0 and -1 read nothing and give 0.
    QCOMPARE(v.valueAtMSB(1, 2), 1);
    QCOMPARE(v.valueAtMSB(2, 0), 0);
    QCOMPARE(v.valueAtMSB(0, -1), 0);

    BitVector wide;
    wide.appendMSB(0x5A5A5A5, 28);
    wide.appendMSB(0x3, 2);
    QCOMPARE(wide.valueAtMSB(0, 28), 0x5A5A5A5);
    QCOMPARE(wide.valueAtMSB(28, 2), 3);
    // A hex digit is four bits, so skipping four bits of 5A5A5A5 and taking eight gives A5.
    QCOMPARE(wide.valueAtMSB(4, 8), 0xA5);
}

void TestBitVector::equality()
{
    BitVector a;
    a.appendMSB(1, 1);
    BitVector b;
    b.appendBit(true);
    QVERIFY(a == b);
    QVERIFY(!(a != b));

    BitVector c = TestUtil::fromBitString(QStringLiteral("10"));
    QCOMPARE(debugString(c), debugString(a)); // same storage byte 01 ...
    QVERIFY(a != c); // ... but not the same bits

    BitVector copy = c;
    copy.appendBit(true);
    QCOMPARE(TestUtil::bitString(c), QStringLiteral("10")); // copies are independent
    QCOMPARE(TestUtil::bitString(copy), QStringLiteral("101"));
}

void TestBitVector::appendAtAnyAlignment()
{
    const QString tail = QStringLiteral("1101001110101");
    // Offsets 0 to 17 start the tail at each bit position of a byte, with up to two whole bytes in
    // front of it.
    for (int offset = 0; offset <= 17; ++offset) {
        QString head;
        for (int i = 0; i < offset; ++i) {
            head += (i % 3) ? QLatin1Char('1') : QLatin1Char('0');
        }
        BitVector v = TestUtil::fromBitString(head);
        v.append(TestUtil::fromBitString(tail));
        QCOMPARE(TestUtil::bitString(v), head + tail);
        QVERIFY(v == TestUtil::fromBitString(head + tail)); // no stray bits past the size
    }
}

void TestBitVector::appendToItself()
{
    BitVector v = TestUtil::fromBitString(QStringLiteral("10110"));
    // The source grows while it is being read, so append has to stop at the five bits present at
    // the call.
    v.append(v);
    QCOMPARE(TestUtil::bitString(v), QStringLiteral("1011010110"));
}

void TestBitVector::wholeValues_data()
{
    QTest::addColumn<int>("offset");
    for (int offset = 0; offset < 8; ++offset) {
        QTest::addRow("offset %d", offset) << offset;
    }
    // With 29 bits in front, widths from 4 up run past bit 32, and width 32 ends at bit 61.
    QTest::newRow("offset 29") << 29;
}

// Values written and read whole, at every alignment and width, against the same bits one by one.
void TestBitVector::wholeValues()
{
    QFETCH(int, offset);

    // The top bit is set, so the int is negative. The loops below shift it as quint32 to bring in
    // zeros and not copies of the sign.
    const int value = int(0xB5A3C96Du);
    for (int width = 1; width <= 32; ++width) {
        QString head;
        for (int i = 0; i < offset; ++i) {
            head += (i % 3) ? QLatin1Char('1') : QLatin1Char('0');
        }
        QString msb = head;
        QString lsb = head;
        for (int i = width - 1; i >= 0; --i) {
            msb += ((quint32(value) >> i) & 1) ? QLatin1Char('1') : QLatin1Char('0');
        }
        for (int i = 0; i < width; ++i) {
            lsb += ((quint32(value) >> i) & 1) ? QLatin1Char('1') : QLatin1Char('0');
        }

        BitVector v = TestUtil::fromBitString(head);
        v.appendMSB(value, width);
        QCOMPARE(TestUtil::bitString(v), msb);
        QVERIFY(v == TestUtil::fromBitString(msb)); // no stray bits past the size
        // Shifting a 32-bit 1 by 32 is undefined, so the full width takes ~0u as its mask. A width
        // of 3 gives the mask 7, and 0x6D & 7 is 5.
        const int expected = int(quint32(value) & (width == 32 ? ~0u : (1u << width) - 1));
        QCOMPARE(v.valueAtMSB(offset, width), expected);

        BitVector w = TestUtil::fromBitString(head);
        w.appendLSB(value, width);
        QCOMPARE(TestUtil::bitString(w), lsb);
        QVERIFY(w == TestUtil::fromBitString(lsb));

        // Appending at this alignment, and a whole vector after it.
        BitVector joined = TestUtil::fromBitString(head);
        // v already begins with head, so the result holds head twice: offset 3 and width 5 make 3
        // + 3 + 5 bits.
        joined.append(v);
        QCOMPARE(TestUtil::bitString(joined), head + msb);
        QVERIFY(joined == TestUtil::fromBitString(head + msb));
    }
}

void TestBitVector::emptyIteration()
{
    const BitVector v;
    int visited = 0;
    // begin() and end() of an empty vector must compare equal, or the loop would run past the end.
    for (auto it = v.begin(); it != v.end(); ++it) {
        ++visited;
    }
    QCOMPARE(visited, 0);
}

void TestBitVector::barSequence_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("010010100") << QByteArray(
        "010010100") << QList<bool> {false, true, false, false, true, false, true, false, false};
    QTest::newRow("101011110") << QByteArray(
        "101011110") << QList<bool> {true, false, true, false, true, true, true, true, false};
    // The function gets a bare pointer without a length, so the count of nine is its own; the ones
    // after the ninth character must not show up.
    QTest::newRow("reads nine only")
        << QByteArray("0000000001111")
        << QList<bool> {false, false, false, false, false, false, false, false, false};
    QTest::newRow("other characters are false")
        << QByteArray("1x1 12101")
        << QList<bool> {true, false, true, false, true, false, true, false, true};
}

void TestBitVector::barSequence()
{
    QFETCH(QByteArray, table);
    QFETCH(QList<bool>, expected);
    QCOMPARE(BarCodeUtil::barSequence(table.constData()), expected);
}

QTEST_GUILESS_MAIN(TestBitVector)
#include "tst_bitvector.moc"
