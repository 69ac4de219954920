#include "barcodeinvariants.h"
#include "testutil.h"
#include "zolvar.h"

#include <QRandomGenerator>
#include <QtTest>

#include <thread>
#include <vector>

namespace {

// Random requests: every type (and two values outside the enumeration), with options or
// without, text or bytes of up to 300 units, random colours, sizes and ratios, all drawn from
// one seed so a failure reproduces. @p input is what the request was read from, before the
// data of the digit strings replaced its own.
TestUtil::BarcodeRequest randomRequest(QRandomGenerator &random, QByteArray *input)
{
    input->resize(8 + 2 * 4 + 8 + int(random.bounded(300)));
    for (char &c : *input) {
        c = char(random.bounded(256));
    }
    const int kind = random.bounded(3);
    if (kind == 1) {
        // Favour text that the symbologies can mostly encode, so that most rows draw something.
        for (int i = 26; i < input->size(); ++i) {
            (*input)[i] = char(0x20 + random.bounded(0x5F));
        }
    }
    TestUtil::BarcodeRequest request = TestUtil::requestFromBytes(*input);
    if (kind == 2) {
        // Digits of the lengths the retail codes and ITF-14 take, whose rows carry text, guard
        // bars or bearer bars.
        static const int lengths[] = {6, 7, 8, 11, 12, 13, 14};
        request.asText = true;
        request.text.clear();
        for (int i = lengths[random.bounded(7)]; i > 0; --i) {
            request.text += QChar(u'0' + random.bounded(10));
        }
    }
    return request;
}

struct Outcome
{
    int drawn = 0;
    QString failure;
};

Outcome runRequests(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    Outcome outcome;
    for (int i = 0; i < count && outcome.failure.isEmpty(); ++i) {
        QByteArray input;
        const TestUtil::BarcodeRequest request = randomRequest(random, &input);
        const QString violation = TestUtil::barcodeInvariantViolation(request);
        if (!violation.isEmpty()) {
            outcome.failure =
                QStringLiteral("seed %1, request %2 (type %3, input %4): %5")
                    .arg(seed)
                    .arg(i)
                    .arg(request.type)
                    .arg(QString::fromLatin1(input.toHex()) + QLatin1Char(' ') + request.text,
                         violation);
        }
        if (request.type >= 1 && request.type <= Zolvar::Codabar) {
            ++outcome.drawn;
        }
    }
    return outcome;
}

} // namespace

class TestStress : public QObject
{
    Q_OBJECT

private slots:
    void thousandBarcodes_data();
    void thousandBarcodes();
    void barcodesOnSeveralThreads();
};

void TestStress::thousandBarcodes_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 20261221") << 20261221u;
}

void TestStress::thousandBarcodes()
{
    QFETCH(quint32, seed);
    const Outcome outcome = runRequests(seed, 1000);
    QVERIFY2(outcome.failure.isEmpty(), qPrintable(outcome.failure));
    QVERIFY2(outcome.drawn > 700, qPrintable(QString::number(outcome.drawn)));
}

// The library keeps no shared state between objects: each thread uses its own barcodes at the
// same time as the others (run under ThreadSanitizer through the "threaded" label).
void TestStress::barcodesOnSeveralThreads()
{
    constexpr int threadCount = 4;
    std::vector<Outcome> outcomes(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t, &outcomes]() { outcomes[t] = runRequests(100 + t, 250); });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (const Outcome &outcome : outcomes) {
        QVERIFY2(outcome.failure.isEmpty(), qPrintable(outcome.failure));
    }
}

QTEST_GUILESS_MAIN(TestStress)
#include "tst_stress.moc"
