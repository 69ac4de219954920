/*
 * Tests ReedSolomon::encode against literal bit strings and by algebra: message plus check words,
 * read as one polynomial, must be zero at successive powers of 2 in the field, one root per check
 * word. The field value handed to the coder doubles as the reduction polynomial of the helpers
 * here. Random messages come from seeded generators, so a failure repeats with the same bits. The
 * remaining tests cover leftover bits after the last whole symbol and coders used on several
 * threads.
 */
#include "bitstring.h"
#include "bitvector_p.h"
#include "reedsolomon_p.h"

#include <QRandomGenerator>
#include <QtTest>

#include <thread>
#include <vector>

using namespace Zolvar;

namespace {

// Field arithmetic done the slow way (shift-and-add with reduction), independent of the coder's
// log tables, so that a wrong table cannot hide itself.
int gfMultiply(int a, int b, int polynom, int width)
{
    // Both factors must be below 1 << width, and polynom must include bit width itself, since the
    // XOR has to clear that bit after a shift. With polynom 19 and width 4, 9 times 2 shifts 9 to
    // 18, which becomes 18 ^ 19 = 1.
    int product = 0;
    while (b != 0) {
        if (b & 1) {
            product ^= a;
        }
        b >>= 1;
        a <<= 1;
        if (a & (1 << width)) {
            a ^= polynom;
        }
    }
    return product;
}

// The polynomial whose coefficients are @p symbols, highest degree first, evaluated at x.
int evaluate(const QVector<int> &symbols, int x, int polynom, int width)
{
    // Horner's scheme: the value so far moves up one degree, then the next symbol is added, which
    // in these fields is XOR. Symbols 5 and 12 at x = 2 and width 4 give 5, then 10 ^ 12 = 6.
    int value = 0;
    for (const int s : symbols) {
        value = gfMultiply(value, x, polynom, width) ^ s;
    }
    return value;
}

QVector<int> symbolsOf(const BitVector &v, int width)
{
    QVector<int> symbols;
    // The bound leaves out trailing bits that do not fill a symbol: 10 bits at width 4 give two
    // symbols.
    for (int i = 0; i + width <= v.size(); i += width) {
        symbols.append(v.valueAtMSB(i, width));
    }
    return symbols;
}

} // namespace

class TestReedSolomon : public QObject
{
    Q_OBJECT

private slots:
    void knownCheckWords_data();
    void knownCheckWords();
    void checkWordsMakeRootsZero_data();
    void checkWordsMakeRootsZero();
    void partialSymbolIsIgnored_data();
    void partialSymbolIsIgnored();
    void sharedTablesFromManyThreads();
};

void TestReedSolomon::knownCheckWords_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("gf16, 5 and 12") << int(ReedSolomon::GF16) << 5 << QByteArray("0101 1100")
                                    << QByteArray("0001 1100 0010 1100 1101");
    // Without a whole symbol the check words are zero, yet the result must keep its full length,
    // here 5 symbols of 4 bits.
    QTest::newRow("gf16, empty") << int(ReedSolomon::GF16) << 5 << QByteArray()
                                 << QByteArray("0000 0000 0000 0000 0000");
    QTest::newRow("gf16, shorter than a symbol")
        << int(ReedSolomon::GF16) << 2 << QByteArray("101") << QByteArray("0000 0000");
    // The mode message of a one-layer compact symbol holding three code words.
    QTest::newRow("gf16, mode message") << int(ReedSolomon::GF16) << 5 << QByteArray("0000 0010")
                                        << QByteArray("0101 1000 1100 0100 0010");
}

void TestReedSolomon::knownCheckWords()
{
    QFETCH(int, field);
    QFETCH(int, count);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);

    const ReedSolomon rs(field, count);
    const BitVector result = rs.encode(TestUtil::fromBitString(message));
    QCOMPARE(result.size(), TestUtil::fromBitString(expected).size());
    QVERIFY(result == TestUtil::fromBitString(expected));
}

void TestReedSolomon::checkWordsMakeRootsZero_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("messageSymbols");

    const struct
    {
        const char *name;
        ReedSolomon::GF field;
        int width;
    } fields[] = {
        {"gf16", ReedSolomon::GF16, 4},      {"gf64", ReedSolomon::GF64, 6},
        {"gf256", ReedSolomon::GF256, 8},    {"gf1024", ReedSolomon::GF1024, 10},
        {"gf4096", ReedSolomon::GF4096, 12},
    };
    for (const auto &f : fields) {
        // A code word holds at most 2^width - 1 symbols, data and check together. Only GF16 meets
        // this cap: its 15 symbols leave 14, 10 and 1 for data, while the larger fields take 40.
        const int maxSymbols = (1 << f.width) - 1;
        for (const int count : {1, 5, 14}) {
            const int messageSymbols = qMin(40, maxSymbols - count);
            QTest::addRow("%s, %d check, %d data", f.name, count, messageSymbols)
                << int(f.field) << f.width << count << messageSymbols;
        }
    }
    QTest::newRow("gf4096, 300 check") << int(ReedSolomon::GF4096) << 12 << 300 << 900;
    QTest::newRow("gf1024, 200 check") << int(ReedSolomon::GF1024) << 10 << 200 << 600;
}

void TestReedSolomon::checkWordsMakeRootsZero()
{
    QFETCH(int, field);
    QFETCH(int, width);
    QFETCH(int, count);
    QFETCH(int, messageSymbols);

    QRandomGenerator random(quint32(field * 1000 + count));
    BitVector message;
    for (int i = 0; i < messageSymbols; ++i) {
        message.appendMSB(int(random.bounded(1u << width)), width);
    }

    const ReedSolomon rs(field, count);
    const BitVector check = rs.encode(message);
    QCOMPARE(check.size(), count * width);

    // The check words are the low-order coefficients, so they go last: evaluate takes the first
    // symbol as the highest degree.
    BitVector codeWord = message;
    codeWord.append(check);
    const QVector<int> symbols = symbolsOf(codeWord, width);

    int root = 1;
    for (int i = 1; i <= count; ++i) {
        // Multiplying before the check makes the roots 2^1 to 2^count; 2^0 is not among them.
        root = gfMultiply(root, 2, field, width);
        QCOMPARE(evaluate(symbols, root, field, width), 0);
    }
}

void TestReedSolomon::partialSymbolIsIgnored_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("width");

    QTest::newRow("gf16") << int(ReedSolomon::GF16) << 4;
    QTest::newRow("gf64") << int(ReedSolomon::GF64) << 6;
    QTest::newRow("gf256") << int(ReedSolomon::GF256) << 8;
    QTest::newRow("gf1024") << int(ReedSolomon::GF1024) << 10;
    QTest::newRow("gf4096") << int(ReedSolomon::GF4096) << 12;
}

void TestReedSolomon::partialSymbolIsIgnored()
{
    QFETCH(int, field);
    QFETCH(int, width);

    QRandomGenerator random {quint32(field)};
    BitVector whole;
    for (int i = 0; i < 7; ++i) {
        whole.appendMSB(int(random.bounded(1u << width)), width);
    }
    BitVector longer = whole;
    // One bit short of a symbol, all ones: at width 4 the value 7 in 3 bits. Encoding them as an
    // eighth symbol would shift the other seven up one degree.
    longer.appendMSB((1 << (width - 1)) - 1, width - 1);

    const ReedSolomon rs(field, 6);
    const BitVector expected = rs.encode(whole);
    QVERIFY(rs.encode(longer) == expected);
    // Guards the comparison above, which two empty or all-zero results would also pass.
    QVERIFY(expected != BitVector() && symbolsOf(expected, width) != QVector<int>(6, 0));
}

// The tables and generators are built on first use and shared: coders for the same field and
// count made on several threads at once, in different orders, all compute the same, correct
// check words. No other test here uses these counts, so the first use happens in the threads.
void TestReedSolomon::sharedTablesFromManyThreads()
{
    const int field = ReedSolomon::GF4096;
    const int width = 12;
    const int firstCount = 500;
    const int counts = 12;
    const int threads = 8;
    QRandomGenerator random(4096);
    BitVector message;
    for (int i = 0; i < 400; ++i) {
        message.appendMSB(int(random.bounded(1u << width)), width);
    }

    // Sized in full beforehand, so that each thread writes only to its own row and nothing is
    // reallocated while they run.
    std::vector<std::vector<BitVector>> results(threads, std::vector<BitVector>(counts));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < counts; ++i) {
                // The step of 5 gives each thread its own starting count, 0, 5, 10, 3, 8, 1, 6 and
                // 11, and the modulo takes it through all 12.
                const int c = (i + t * 5) % counts;
                results[size_t(t)][size_t(c)] = ReedSolomon(field, firstCount + c).encode(message);
            }
        });
    }
    for (std::thread &worker : workers) {
        // Joined before any check: a failing QCOMPARE returns from the method, and destroying a
        // joinable std::thread ends the process.
        worker.join();
    }

    for (int c = 0; c < counts; ++c) {
        QCOMPARE(results[0][size_t(c)].size(), (firstCount + c) * width);
        for (int t = 1; t < threads; ++t) {
            QVERIFY(results[size_t(t)][size_t(c)] == results[0][size_t(c)]);
        }
    }
    // Agreement alone could hide a shared error, so the smallest and largest counts, 500 and 511,
    // are also tested at their roots.
    for (const int c : {0, counts - 1}) {
        BitVector codeWord = message;
        codeWord.append(results[0][size_t(c)]);
        const QVector<int> symbols = symbolsOf(codeWord, width);
        int root = 1;
        for (int i = 1; i <= firstCount + c; ++i) {
            root = gfMultiply(root, 2, field, width);
            QCOMPARE(evaluate(symbols, root, field, width), 0);
        }
    }
}

QTEST_APPLESS_MAIN(TestReedSolomon)
#include "tst_reedsolomon.moc"
