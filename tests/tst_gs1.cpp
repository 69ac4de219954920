#include "aztecencoder_p.h"
#include "barcodeoptions.h"
#include "code128barcode_p.h"
#include "encodability.h"
#include "gs1_p.h"
#include "qrfnc1_p.h"
#include "zolvar.h"

#include "bitstring.h"
#include "code128symbols.h"
#include "testutil.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

using namespace Zolvar;

namespace {

// Tables write FNC1 between elements as '|', which no element's data can hold.
QByteArray withSeparators(const QString &text)
{
    QByteArray bytes = text.toLatin1();
    bytes.replace('|', Gs1::Separator);
    return bytes;
}

// The mod-10 check digit written out again from its definition, apart from the library's:
// from the right, the digits weigh 3, 1, 3, ...; the check digit tops their sum up to a ten.
int checkDigitOf(const QString &digits)
{
    int sum = 0;
    int weight = 3;
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        sum += (digits.at(i).unicode() - '0') * weight;
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

std::unique_ptr<AbstractBarcode> gs1Barcode(BarcodeType type, const QString &data)
{
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    if (barcode) {
        BarcodeOptions options;
        options.setGs1(true);
        barcode->setOptions(options);
        barcode->setData(data);
    }
    return barcode;
}

// The image a reader is given: scaled so that every module has a few pixels, with white around.
QImage readableImage(AbstractBarcode &barcode)
{
    const QSizeF natural = barcode.trueMinimumSize();
    const bool linear = barcode.dimensions() == AbstractBarcode::OneDimension;
    return barcode.toImage(QSizeF(natural.width() * 3, linear ? 80 : natural.height() * 4));
}

} // namespace

class TestGs1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void problems_data();
    void problems();
    void anyText();
    void longText();
    void checkDigits_data();
    void checkDigits();
    void every82Character();
    void code128Symbols_data();
    void code128Symbols();
    void aztecBits();
    void roundTrip_data();
    void roundTrip();
    void qrCodeVersions_data();
    void qrCodeVersions();
    void qrCodeTooLarge();
    void qrCodeChosenVersionAndLevel_data();
    void qrCodeChosenVersionAndLevel();
    void qrCodeFromThreads();
    void withOtherOptions_data();
    void withOtherOptions();
    void zbarReadsGs1128_data();
    void zbarReadsGs1128();
    void malformedDrawsNothing_data();
    void malformedDrawsNothing();
    void optionOffKeepsTheSymbol();

private:
    QString m_zbarimg;
    QTemporaryDir m_dir;
};

void TestGs1::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_zbarimg = TestUtil::zbarimg();
    QVERIFY2(!m_zbarimg.isEmpty(), TestUtil::ZbarimgMissing);
}

void TestGs1::parse_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("data"); // '|' for each FNC1 between elements

    // 01 and 17 have lengths fixed by their first two digits: no FNC1 after them; 10 comes last.
    QTest::newRow("GTIN, expiry, batch") << QStringLiteral("(01)09506000134352(17)201225(10)ABC123")
                                         << QStringLiteral("010950600013435217201225"
                                                           "10ABC123");
    QTest::newRow("batch before GTIN: FNC1 after the batch")
        << QStringLiteral("(10)ABC123(01)09506000134352")
        << QStringLiteral("10ABC123|0109506000134352");
    QTest::newRow("SSCC alone") << QStringLiteral("(00)106141411234567897")
                                << QStringLiteral("00106141411234567897");
    QTest::newRow("two variable fields")
        << QStringLiteral("(21)12345(10)LOT-7/B") << QStringLiteral("2112345|10LOT-7/B");
    // 422 is always three digits, but 42 is not among the predefined lengths: FNC1 follows.
    QTest::newRow("fixed length, not predefined") << QStringLiteral("(422)528(01)09506000134352")
                                                  << QStringLiteral("422528|0109506000134352");
    QTest::newRow("GSIN, fixed, not predefined") << QStringLiteral("(402)95060001343520000(10)X")
                                                 << QStringLiteral("40295060001343520000|10X");
    QTest::newRow("net weight with decimal place")
        << QStringLiteral("(01)09506000134352(3103)000189(21)1")
        << QStringLiteral("01095060001343523103000189"
                          "211");
    QTest::newRow("GLN ship to, then serial") << QStringLiteral("(410)9506000134352(21)A")
                                              << QStringLiteral("4109506000134352"
                                                                "21A");
    QTest::newRow("GDTI without serial")
        << QStringLiteral("(253)9506000134352") << QStringLiteral("2539506000134352");
    QTest::newRow("GDTI with serial") << QStringLiteral("(253)9506000134352ABC-17(90)x")
                                      << QStringLiteral("2539506000134352ABC-17|90x");
    QTest::newRow("postcode with country")
        << QStringLiteral("(421)826SW1A") << QStringLiteral("421826SW1A");
    QTest::newRow("harvest dates, six and twelve digits")
        << QStringLiteral("(7007)201224(7007)201224") << QStringLiteral("7007201224|7007201224");
    QTest::newRow("day 00: end of the month")
        << QStringLiteral("(15)210200") << QStringLiteral("15210200");
    QTest::newRow("leap day") << QStringLiteral("(11)240229") << QStringLiteral("11240229");
    QTest::newRow("GRAI with serial")
        << QStringLiteral("(8003)09506000134352S/N-1") << QStringLiteral("800309506000134352S/N-1");
    QTest::newRow("component id in the set of 39")
        << QStringLiteral("(8010)AB#-/09(8011)12") << QStringLiteral("8010AB#-/09|801112");
    QTest::newRow("internal, 90 characters") << QStringLiteral("(99)")
            + QString(90, QLatin1Char('z')) << QStringLiteral("99") + QString(90, QLatin1Char('z'));
    QTest::newRow("the same AI twice with the same data")
        << QStringLiteral("(10)A(10)A") << QStringLiteral("10A|10A");
    // The last digit of 31nn to 36nn is the place of the decimal point, 0 to 5.
    QTest::newRow("net weight, five decimal places")
        << QStringLiteral("(3105)000123") << QStringLiteral("3105000123");
    // DD 00 is a month without a day in the dates of 11 to 17 only.
    QTest::newRow("expiry month without a day")
        << QStringLiteral("(17)251200") << QStringLiteral("17251200");
    QTest::newRow("harvest dates, from and to")
        << QStringLiteral("(7007)250101250131") << QStringLiteral("7007250101250131");
    QTest::newRow("production date and hour")
        << QStringLiteral("(8008)25010112") << QStringLiteral("800825010112");
    QTest::newRow("production date, hour, minutes and seconds")
        << QStringLiteral("(8008)250101235959") << QStringLiteral("8008250101235959");
    QTest::newRow("test by date and time")
        << QStringLiteral("(7011)2501012359") << QStringLiteral("70112501012359");
    QTest::newRow("certification scheme and reference")
        << QStringLiteral("(7230)EMA1") << QStringLiteral("7230EMA1");
}

void TestGs1::parse()
{
    QFETCH(QString, input);
    QFETCH(QString, data);
    const Gs1::ElementString parsed = Gs1::parse(input);
    QVERIFY2(parsed.isValid(), qPrintable(parsed.problem));
    QCOMPARE(TestUtil::printable(parsed.data()), TestUtil::printable(withSeparators(data)));
    QCOMPARE(parsed.bracketForm(), input);
    QCOMPARE(gs1Problem(input), QString());
}

void TestGs1::problems_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("problem");

    QTest::newRow("empty") << QString()
                           << QStringLiteral("GS1 data is empty; it takes AIs in brackets, each "
                                             "followed by its data, such as "
                                             "(01)09506000134352(10)ABC123");
    QTest::newRow("no bracket first")
        << QStringLiteral("0109506000134352")
        << QStringLiteral("GS1 data starts with an AI in brackets, such as (01), not with '0'");
    QTest::newRow("no closing bracket")
        << QStringLiteral("(01") << QStringLiteral("AI (01 has no closing bracket");
    QTest::newRow("no closing bracket before the next AI")
        << QStringLiteral("(01)09506000134352(17201225(10)A")
        << QStringLiteral("AI (17201225 has no closing bracket");
    QTest::newRow("empty brackets")
        << QStringLiteral("()1") << QStringLiteral("() is not an AI; an AI is two to four digits");
    QTest::newRow("one digit") << QStringLiteral("(1)23")
                               << QStringLiteral("(1) is not an AI; an AI is two to four digits");
    QTest::newRow("five digits") << QStringLiteral(
        "(31030)000189") << QStringLiteral("(31030) is not an AI; an AI is two to four digits");
    QTest::newRow("letters") << QStringLiteral("(0A)1")
                             << QStringLiteral("(0A) is not an AI; an AI is two to four digits");
    QTest::newRow("control character between brackets, shown escaped")
        << QStringLiteral("(0\x1b[)1")
        << QStringLiteral("(0\\u001b[) is not an AI; an AI is two to four digits");
    QTest::newRow("unknown two digits")
        << QStringLiteral("(14)201225") << QStringLiteral("AI (14) is unknown");
    QTest::newRow("unknown three digits")
        << QStringLiteral("(418)9506000134352") << QStringLiteral("AI (418) is unknown");
    QTest::newRow("unknown four digits, beyond a range")
        << QStringLiteral("(3170)000100") << QStringLiteral("AI (3170) is unknown");
    QTest::newRow("no data") << QStringLiteral("(01)09506000134352(10)")
                             << QStringLiteral("AI (10) has no data");
    QTest::newRow("no data in the middle")
        << QStringLiteral("(10)(21)5") << QStringLiteral("AI (10) has no data");
    QTest::newRow("GTIN too short")
        << QStringLiteral("(01)0950600013435") << QStringLiteral("AI (01) takes 14 digits, not 13");
    QTest::newRow("GTIN too long") << QStringLiteral("(01)095060001343521")
                                   << QStringLiteral("AI (01) takes 14 digits, not 15");
    QTest::newRow("batch too long")
        << QStringLiteral("(10)") + QString(21, QLatin1Char('A'))
        << QStringLiteral("AI (10) takes at most 20 characters, not 21");
    QTest::newRow("harvest date between six and twelve")
        << QStringLiteral("(7007)20122") << QStringLiteral("AI (7007) takes 6 or 12 digits, not 5");
    QTest::newRow("harvest dates, one digit over")
        << QStringLiteral("(7007)2501011")
        << QStringLiteral("AI (7007) takes 6 or 12 digits, not 7");
    QTest::newRow("production date and hour, odd minutes")
        << QStringLiteral("(8008)250101121")
        << QStringLiteral("AI (8008) takes 8, 10 or 12 digits, not 9");
    QTest::newRow("test by date, half a time")
        << QStringLiteral("(7011)25010112")
        << QStringLiteral("AI (7011) takes 6 or 10 digits, not 8");
    QTest::newRow("certification without a reference")
        << QStringLiteral("(7239)62")
        << QStringLiteral("AI (7239) takes 3 to 30 characters, not 2");
    QTest::newRow("decimal place beyond 5")
        << QStringLiteral("(3109)000123") << QStringLiteral("AI (3109) is unknown");
    QTest::newRow("imperial measure, decimal place beyond 5")
        << QStringLiteral("(3697)000123") << QStringLiteral("AI (3697) is unknown");
    QTest::newRow("a closing bracket in the data")
        << QStringLiteral("(10)A)B")
        << QStringLiteral("AI (10) has ')' in its data (character 2), which the bracket form "
                          "cannot hold");
    QTest::newRow("GDTI too short") << QStringLiteral("(253)950600013435")
                                    << QStringLiteral("AI (253) takes 13 to 30 characters, not 12");
    QTest::newRow("letter in a GTIN")
        << QStringLiteral("(01)0950600013A352")
        << QStringLiteral("AI (01) takes only digits, not 'A' (character 11 of its data)");
    QTest::newRow("letter in a count")
        << QStringLiteral("(30)12x")
        << QStringLiteral("AI (30) takes only digits, not 'x' (character 3 of its data)");
    QTest::newRow("letter in the number part of a GDTI")
        << QStringLiteral("(253)95060001343X2")
        << QStringLiteral("AI (253) takes only digits in its first 13, not 'X' (character 12 "
                          "of its data)");
    QTest::newRow("letter in the amount after the currency")
        << QStringLiteral("(3912)97812a")
        << QStringLiteral("AI (3912) takes only digits after its first 3, not 'a' (character "
                          "6 of its data)");
    QTest::newRow("space in a batch")
        << QStringLiteral("(10)AB C")
        << QStringLiteral("AI (10) takes only the 82 characters of the GS1 set, not ' ' "
                          "(character 3 of its data)");
    QTest::newRow("letter beyond ASCII")
        << QStringLiteral("(21)caf\u00e9")
        << QStringLiteral("AI (21) takes only the 82 characters of the GS1 set, not '\u00e9' "
                          "(character 4 of its data)");
    QTest::newRow("control character, shown as its code point")
        << QStringLiteral("(21)A\x1d"
                          "B")
        << QStringLiteral("AI (21) takes only the 82 characters of the GS1 set, not U+001D "
                          "(character 2 of its data)");
    QTest::newRow("character beyond the BMP")
        << QStringLiteral("(21)A\U0001F600")
        << QStringLiteral("AI (21) takes only the 82 characters of the GS1 set, not U+1F600 "
                          "(character 2 of its data)");
    QTest::newRow("@ is not in the set")
        << QStringLiteral("(90)a@b")
        << QStringLiteral("AI (90) takes only the 82 characters of the GS1 set, not '@' "
                          "(character 2 of its data)");
    QTest::newRow("lower case in the set of 39")
        << QStringLiteral("(8010)ab")
        << QStringLiteral("AI (8010) takes only digits, capital letters and # - /, not 'a' "
                          "(character 1 of its data)");
    QTest::newRow("GTIN check digit")
        << QStringLiteral("(01)09506000134353")
        << QStringLiteral("AI (01) has the check digit 3 where 2 is right");
    QTest::newRow("second element's check digit")
        << QStringLiteral("(01)09506000134352(414)9506000134350")
        << QStringLiteral("AI (414) has the check digit 0 where 2 is right");
    QTest::newRow("month 13") << QStringLiteral("(17)201325")
                              << QStringLiteral("AI (17) has 201325, which is not a date YYMMDD");
    QTest::newRow("month 00") << QStringLiteral("(11)200015")
                              << QStringLiteral("AI (11) has 200015, which is not a date YYMMDD");
    QTest::newRow("30 February") << QStringLiteral(
        "(17)240230") << QStringLiteral("AI (17) has 240230, which is not a date YYMMDD");
    QTest::newRow("29 February of a common year")
        << QStringLiteral("(17)230229")
        << QStringLiteral("AI (17) has 230229, which is not a date YYMMDD");
    QTest::newRow("date of a date and time")
        << QStringLiteral("(7003)2012321200")
        << QStringLiteral("AI (7003) has 201232, which is not a date YYMMDD");
    QTest::newRow("harvest date that is none")
        << QStringLiteral("(7007)999999")
        << QStringLiteral("AI (7007) has 999999, which is not a date YYMMDD");
    QTest::newRow("second harvest date that is none")
        << QStringLiteral("(7007)250101251301")
        << QStringLiteral("AI (7007) has 251301, which is not a date YYMMDD");
    QTest::newRow("day 00 of a first freeze date")
        << QStringLiteral("(7006)250100")
        << QStringLiteral("AI (7006) has 250100, which is not a date YYMMDD");
    QTest::newRow("hour 25")
        << QStringLiteral("(7003)2501012599")
        << QStringLiteral("AI (7003) has 2501012599, which is not a date and time YYMMDDHHMM");
    QTest::newRow("minute 60 of a delivery time")
        << QStringLiteral("(4324)2501012360")
        << QStringLiteral("AI (4324) has 2501012360, which is not a date and time YYMMDDHHMM");
    QTest::newRow("hour 24 of a production date")
        << QStringLiteral("(8008)25010124")
        << QStringLiteral("AI (8008) has 25010124, which is not a date and hour YYMMDDHH");
    QTest::newRow("second 60") << QStringLiteral("(8008)250101125960")
                               << QStringLiteral(
                                      "AI (8008) has 5960, which is not minutes and seconds MMSS");
    QTest::newRow("time 24:00 of a test by date")
        << QStringLiteral("(7011)2501012400")
        << QStringLiteral("AI (7011) has 2400, which is not a time HHMM");
    QTest::newRow("flag that is neither 0 nor 1")
        << QStringLiteral("(4321)2")
        << QStringLiteral("AI (4321) has 2, which is not a flag, 0 or 1");
    QTest::newRow("the same AI twice with different data")
        << QStringLiteral("(10)A(21)1(10)B")
        << QStringLiteral("AI (10) appears twice with different data");
}

void TestGs1::problems()
{
    QFETCH(QString, input);
    QFETCH(QString, problem);
    const Gs1::ElementString parsed = Gs1::parse(input);
    QVERIFY(!parsed.isValid());
    QCOMPARE(parsed.problem, problem);
    QCOMPARE(gs1Problem(input), problem);
    QVERIFY(parsed.data().isEmpty());
    QVERIFY(parsed.bracketForm().isEmpty());
}

// Over many texts made of the characters that matter to the parser: a valid string comes back
// in the same bracket form, every other gets one printable line that names an AI, or says that
// there is none to name.
void TestGs1::anyText()
{
    const QString alphabet = QStringLiteral("(((())0123456789017ABz%-_\x1b\u00e9 ");
    quint32 state = 2024;
    int valid = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        state = state * 1664525u + 1013904223u;
        const int length = int(state >> 27);
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            text += alphabet.at(int((state >> 16) % quint32(alphabet.size())));
        }
        // Most random texts fail at once; one in four starts as an element does.
        if (round % 4 == 0) {
            text.prepend(QStringLiteral("(10)"));
        }
        const Gs1::ElementString parsed = Gs1::parse(text);
        if (parsed.isValid()) {
            ++valid;
            QCOMPARE(parsed.bracketForm(), text);
            QCOMPARE(Gs1::parse(parsed.bracketForm()).data(), parsed.data());
            continue;
        }
        const QString &problem = parsed.problem;
        QVERIFY2(problem.startsWith(QLatin1String("AI (")) || problem.startsWith(QLatin1String("("))
                     || problem.startsWith(QLatin1String("GS1 data")),
                 qPrintable(problem));
        for (const QChar c : problem) {
            QVERIFY2(c.isPrint(), TestUtil::printable(text.toUtf8()).constData());
        }
        QVERIFY(parsed.data().isEmpty());
    }
    // The texts reach the checks behind the brackets, not only the first ones.
    QVERIFY2(valid > 100, qPrintable(QString::number(valid)));
}

// Texts far beyond any symbol's capacity are parsed in time linear in their length: a hundred
// thousand elements, all the same AI, and a valid one that ends in a problem.
void TestGs1::longText()
{
    QString text;
    for (int i = 0; i < 100000; ++i) {
        text += QStringLiteral("(10)A");
    }
    QVERIFY(gs1Problem(text).isEmpty());
    QCOMPARE(Gs1::parse(text).elements.size(), std::size_t(100000));
    text += QStringLiteral("(10)B");
    QCOMPARE(gs1Problem(text), QStringLiteral("AI (10) appears twice with different data"));
    const auto barcode = gs1Barcode(Code128, text);
    QVERIFY(barcode->toImage(QSizeF(100000, 100)).isNull());
}

void TestGs1::checkDigits_data()
{
    QTest::addColumn<QString>("ai");
    QTest::addColumn<QString>("number"); // without its check digit
    QTest::addColumn<QString>("after"); // what follows the check digit in the element

    // Well-known numbers first (a GS1 example GTIN, the EAN-13 of a pen, the EAN-13 that
    // examples print), then a number of each length for every AI that carries a check digit.
    QTest::newRow("01 GS1 example")
        << QStringLiteral("01") << QStringLiteral("0950600013435") << QString();
    QTest::newRow("01 pen") << QStringLiteral("01") << QStringLiteral("0400638133393") << QString();
    QTest::newRow("01 example") << QStringLiteral("01") << QStringLiteral("0590123412345")
                                << QString();
    QTest::newRow("00") << QStringLiteral("00") << QStringLiteral("10614141123456789") << QString();
    QTest::newRow("02") << QStringLiteral("02") << QStringLiteral("1950600013435") << QString();
    QTest::newRow("03") << QStringLiteral("03") << QStringLiteral("7123456789012") << QString();
    QTest::newRow("253") << QStringLiteral("253") << QStringLiteral("950600013435")
                         << QStringLiteral("SERIAL");
    QTest::newRow("255") << QStringLiteral("255") << QStringLiteral("950600013435")
                         << QStringLiteral("42");
    QTest::newRow("402") << QStringLiteral("402") << QStringLiteral("9506000134352000")
                         << QString();
    for (int ai = 410; ai <= 417; ++ai) {
        QTest::newRow(qPrintable(QString::number(ai)))
            << QString::number(ai) << QStringLiteral("%1").arg(950600013430 + ai) << QString();
    }
    QTest::newRow("8003") << QStringLiteral("8003") << QStringLiteral("0950600013435")
                          << QStringLiteral("R1");
    QTest::newRow("8006") << QStringLiteral("8006") << QStringLiteral("0950600013435")
                          << QStringLiteral("0102");
    QTest::newRow("8017") << QStringLiteral("8017") << QStringLiteral("95060001343578901")
                          << QString();
    QTest::newRow("8018") << QStringLiteral("8018") << QStringLiteral("95060001343578902")
                          << QString();
    QTest::newRow("8026") << QStringLiteral("8026") << QStringLiteral("0950600013435")
                          << QStringLiteral("0203");
}

// The right check digit is taken and named; each of the nine wrong ones is refused.
void TestGs1::checkDigits()
{
    QFETCH(QString, ai);
    QFETCH(QString, number);
    QFETCH(QString, after);
    const int right = checkDigitOf(number);
    for (int digit = 0; digit <= 9; ++digit) {
        const QString element = QStringLiteral("(%1)%2%3%4").arg(ai, number).arg(digit).arg(after);
        const QString problem = gs1Problem(element);
        if (digit == right) {
            QVERIFY2(problem.isEmpty(), qPrintable(element + QStringLiteral(": ") + problem));
        } else {
            QCOMPARE(problem,
                     QStringLiteral("AI (%1) has the check digit %2 where %3 is right")
                         .arg(ai)
                         .arg(digit)
                         .arg(right));
        }
    }
}

// The set of 82 is exactly these characters: every one is taken, every other ASCII character
// is named.
void TestGs1::every82Character()
{
    const QString set = QStringLiteral("!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_"
                                       "abcdefghijklmnopqrstuvwxyz");
    QCOMPARE(set.size(), 82);
    for (int c = 0; c < 128; ++c) {
        const QChar ch(c);
        // '(' would open the next AI, and ')' is refused as the bracket form's: both are
        // checked in rows of their own.
        if (ch == QLatin1Char('(') || ch == QLatin1Char(')')) {
            continue;
        }
        const QString element = QStringLiteral("(90)A") + ch;
        const QString problem = gs1Problem(element);
        QVERIFY2(problem.isEmpty() == set.contains(ch),
                 qPrintable(QStringLiteral("character %1: %2").arg(c).arg(problem)));
    }
}

void TestGs1::code128Symbols_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QList<int>>("values"); // start, FNC1, data; check and stop follow

    // 105 Start C, 102 FNC1, 100 latch B, 99 latch C.
    QTest::newRow("GTIN and batch, all digits in set C")
        << QStringLiteral("(01)09506000134352(10)AB")
        << QList<int> {105, 102, 1, 9, 50, 60, 0, 13, 43, 52, 10, 100, 33, 34};
    // 101 latch A: the separator counts as a character of set A in the look-ahead.
    QTest::newRow("separator in set A, then set C again")
        << QStringLiteral("(10)12345(11)201225")
        << QList<int> {105, 102, 10, 12, 34, 101, 21, 102, 99, 11, 20, 12, 25};
    QTest::newRow("separator in set C")
        << QStringLiteral("(21)1234(10)1") << QList<int> {105, 102, 21, 12, 34, 102, 10, 100, 17};
    // 104 Start B: the data starts with letters after two digits.
    QTest::newRow("short digits first: start B")
        << QStringLiteral("(90)Ab") << QList<int> {104, 102, 25, 16, 33, 66};
}

// The symbol values of GS1-128, read from the modules by the tests' own Code 128 table.
void TestGs1::code128Symbols()
{
    QFETCH(QString, input);
    QFETCH(QList<int>, values);
    const QString modules =
        TestUtil::bitString(Code128Barcode::encodeGs1(Gs1::parse(input).data()));
    QList<int> read = TestUtil::Code128Symbols::readSymbols(modules);
    QVERIFY(!read.isEmpty());
    const int check = read.takeLast();
    QCOMPARE(read, values);
    QCOMPARE(check, int(TestUtil::Code128Symbols::checkOf(values)));
}

// FLG(0) as the Aztec code writes it: P/S and the FLG code with three zero bits, in first
// position from Upper and in the middle from Digit mode.
void TestGs1::aztecBits()
{
    // "90A|91B": P/S 00000, FLG 00000, 000; latch D 11110, 9 1011, 0 0010; latch U 1110 (no
    // shift, since FLG(0) follows), A 00010; P/S 00000, FLG 00000, 000; latch D 11110, 9 1011,
    // 1 0011; shift U 1111, B 00011.
    const QString expected = QStringLiteral("00000"
                                            "00000"
                                            "000"
                                            "11110"
                                            "1011"
                                            "0010"
                                            "1110"
                                            "00010"
                                            "00000"
                                            "00000"
                                            "000"
                                            "11110"
                                            "1011"
                                            "0011"
                                            "1111"
                                            "00011");
    QCOMPARE(
        TestUtil::bitString(AztecCode::aztecEncodeGs1(withSeparators(QStringLiteral("90A|91B")))),
        expected);
}

void TestGs1::roundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("identifier"); // the symbology identifier of GS1 content
    QTest::addColumn<QString>("text"); // ZXing's text: the data, each FNC1 between as GS ('|')

    const struct
    {
        BarcodeType type;
        const char *name;
        const char *identifier;
    } symbologies[] = {
        {Code128, "GS1-128", "]C1"},
        {DataMatrix, "GS1 DataMatrix", "]d2"},
        {QRCode, "GS1 QR Code", "]Q3"},
        {Aztec, "GS1 Aztec", "]z1"},
    };
    const struct
    {
        const char *name;
        const char *input;
        const char *text;
    } strings[] = {
        {"GTIN, expiry, batch", "(01)09506000134352(17)201225(10)ABC123",
         "010950600013435217201225"
         "10ABC123"},
        {"batch first", "(10)ABC123(01)09506000134352", "10ABC123|0109506000134352"},
        {"SSCC", "(00)106141411234567897", "00106141411234567897"},
        {"three variable fields", "(21)xyz-1(240)A/B(91)%_", "21xyz-1|240A/B|91%_"},
        {"weight and price", "(3103)000189(3922)1299(422)528",
         "3103000189"
         "39221299|422528"},
    };
    for (const auto &symbology : symbologies) {
        for (const auto &string : strings) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(symbology.name),
                                                                  QLatin1String(string.name))))
                << int(symbology.type) << QString::fromLatin1(string.input)
                << QString::fromLatin1(symbology.identifier) << QString::fromLatin1(string.text);
        }
    }
}

void TestGs1::roundTrip()
{
    QFETCH(int, type);
    QFETCH(QString, input);
    QFETCH(QString, identifier);
    QFETCH(QString, text);
    const auto barcode = gs1Barcode(BarcodeType(type), input);
    QVERIFY(barcode);
    QCOMPARE(barcode->options().check(BarcodeType(type)), QString());
    const EncodeCheck check = checkEncodable(BarcodeType(type), input, barcode->options());
    QVERIFY2(check.isExact(), qPrintable(check.reason()));
    const QImage image = readableImage(*barcode);
    QVERIFY(!image.isNull());
    // For a person to look at: one picture per symbology and string.
    const QString name =
        QString::fromLatin1(QTest::currentDataTag())
            .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    QVERIFY(image.save(TestUtil::picturePath(QStringLiteral("gs1-%1.png").arg(name))));
    const TestUtil::Decoded decoded = TestUtil::decode(image, TestUtil::zxingFormat(type), 20);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.symbologyIdentifier, identifier);
    QVERIFY(decoded.gs1);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(withSeparators(text)));
    QCOMPARE(decoded.text, QString::fromLatin1(withSeparators(text)));
}

void TestGs1::qrCodeVersions_data()
{
    QTest::addColumn<QString>("element"); // one element, repeated
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("smallestVersion"); // at least this large, so the row tests what it says

    const QString lower = QStringLiteral("(91)") + QString(90, QLatin1Char('q'));
    const QString upper = QStringLiteral("(91)") + QString(90, QLatin1Char('Q'));
    const QString digits = QStringLiteral("(01)09506000134352");
    QTest::newRow("8-bit, version 1") << QStringLiteral("(91)a") << 1 << 1;
    // Version 10 on: the counts of every mode are longer.
    QTest::newRow("8-bit, longer counts") << lower << 3 << 10;
    // Beyond what level Q holds: the fallback ends at L; version 27 on, longer counts again.
    QTest::newRow("8-bit, level L, version 27 on") << lower << 25 << 27;
    QTest::newRow("alphanumeric, separators as %") << upper << 2 << 5;
    QTest::newRow("alphanumeric, version 27 on") << upper << 30 << 27;
    QTest::newRow("numeric, no separators") << digits << 150 << 27;
    QTest::newRow("mixed modes") << QStringLiteral("(10)ab1234567890123(21)XY") << 20 << 10;
    // A '%' of the data keeps it out of alphanumeric mode, where it would be written twice.
    QTest::newRow("percent sign") << QStringLiteral("(240)60%01") << 1 << 1;
    QTest::newRow("percent sign between capitals") << QStringLiteral("(240)AB%CD(21)1%") << 3 << 1;
}

// Symbols of every range of versions and of more than one block size: FNC1 first is written
// into libqrencode's own layout (blocks, mask), so ZXing reads what it would read from
// libqrencode's symbol of the same data.
void TestGs1::qrCodeVersions()
{
    QFETCH(QString, element);
    QFETCH(int, copies);
    QFETCH(int, smallestVersion);
    QString input;
    for (int i = 0; i < copies; ++i) {
        input += element;
    }
    const Gs1::ElementString parsed = Gs1::parse(input);
    QVERIFY2(parsed.isValid(), qPrintable(parsed.problem));
    const auto barcode = gs1Barcode(QRCode, input);
    const QSizeF natural = barcode->trueMinimumSize();
    // 4 modules of quiet zone on each side; version v is 17 + 4v modules wide.
    const int version = (int(natural.width()) - 8 - 17) / 4;
    QVERIFY2(version >= smallestVersion, qPrintable(QString::number(version)));
    const TestUtil::Decoded decoded =
        TestUtil::decode(barcode->toImage(natural * 3), ZXing::BarcodeFormat::QRCode, 20);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.symbologyIdentifier, QStringLiteral("]Q3"));
    QVERIFY(decoded.gs1);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(parsed.data()));
}

// More than version 40 holds at level L: nothing is drawn, and nothing breaks.
void TestGs1::qrCodeTooLarge()
{
    QString input;
    for (int i = 0; i < 40; ++i) {
        input += QStringLiteral("(91)") + QString(90, QLatin1Char('q'));
    }
    QVERIFY(gs1Problem(input).isEmpty());
    const auto barcode = gs1Barcode(QRCode, input);
    QVERIFY(barcode->toImage(QSizeF(2000, 2000)).isNull());
    QCOMPARE(barcode->trueMinimumSize(), QSizeF(0, 0));
}

void TestGs1::qrCodeChosenVersionAndLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("smallestVersion");
    QTest::addColumn<int>("version");

    // The data needs version 1 at L and M, 2 at Q and H.
    QTest::newRow("L, any") << int(QR_ECLEVEL_L) << 0 << 1;
    QTest::newRow("H, any") << int(QR_ECLEVEL_H) << 0 << 2;
    QTest::newRow("M, at least 7: version information") << int(QR_ECLEVEL_M) << 7 << 7;
    QTest::newRow("H, at least 10: longer counts") << int(QR_ECLEVEL_H) << 10 << 10;
    QTest::newRow("Q, at least 40") << int(QR_ECLEVEL_Q) << 40 << 40;
}

// The level and smallest version that QR Code's own options pass on.
void TestGs1::qrCodeChosenVersionAndLevel()
{
    QFETCH(int, level);
    QFETCH(int, smallestVersion);
    QFETCH(int, version);
    const QByteArray data = Gs1::parse(QStringLiteral("(01)09506000134352(10)AB1")).data();
    std::unique_ptr<QRcode, void (*)(QRcode *)> code(
        QrFnc1::encode(QrFnc1::gs1Segments(data), QRecLevel(level), smallestVersion), QRcode_free);
    QVERIFY(code);
    QCOMPARE(code->version, version);
    // Bit 0 of each of libqrencode's module bytes is its colour.
    QImage image(code->width + 8, code->width + 8, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if (code->data[y * code->width + x] & 1) {
                image.setPixel(x + 4, y + 4, qRgb(0, 0, 0));
            }
        }
    }
    const TestUtil::Decoded decoded =
        TestUtil::decode(image.scaled(image.size() * 4), ZXing::BarcodeFormat::QRCode, 0);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.symbologyIdentifier, QStringLiteral("]Q3"));
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(data));
}

// Barcodes of their own on several threads at once share what is learnt of libqrencode's
// symbols (one cache of capacities): each thread draws the same symbols as this one.
void TestGs1::qrCodeFromThreads()
{
    QStringList inputs;
    for (int copies = 1; copies <= 12; ++copies) {
        QString input;
        for (int i = 0; i < copies; ++i) {
            input += QStringLiteral("(91)") + QString(copies * 7, QLatin1Char('q'));
        }
        inputs << input;
    }
    const auto draw = [&inputs] {
        QVector<QImage> images;
        for (const QString &input : inputs) {
            const auto barcode = gs1Barcode(QRCode, input);
            images << barcode->toImage(barcode->trueMinimumSize());
        }
        return images;
    };
    enum { Threads = 4 };
    QVector<QImage> drawn[Threads];
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&drawn, &draw, t] { drawn[t] = draw(); });
        }
        for (std::thread &thread : threads) {
            thread.join();
        }
    }
    const QVector<QImage> here = draw();
    for (const QImage &image : here) {
        QVERIFY(!image.isNull());
    }
    for (const QVector<QImage> &images : drawn) {
        QCOMPARE(images, here);
    }
}

void TestGs1::withOtherOptions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("errorCorrection");
    QTest::addColumn<QString>("symbolSize");
    QTest::addColumn<QString>("encodation");
    QTest::addColumn<bool>("rectangle");
    // The symbol's width and height, quiet zone left out; 0 x 0 where the options only ask for
    // a larger (1) or smaller (-1) symbol than GS1 alone draws.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("direction");

    const QString gtin = QStringLiteral("(01)09506000134352(17)201225(10)ABC123");
    // 26 digits and 6 alphanumeric characters after FNC1 are 151 bits, 19 code words: more than
    // version 2-H holds (16), less than 3-H (26).
    QTest::newRow("QR Code, level H") << int(QRCode) << gtin << QStringLiteral("H") << QString()
                                      << QString() << false << 29 << 29 << 0;
    QTest::newRow("QR Code, level L, version 12")
        << int(QRCode) << gtin << QStringLiteral("L") << QStringLiteral("12") << QString() << false
        << 65 << 65 << 0;
    QTest::newRow("Data Matrix, 32 x 32")
        << int(DataMatrix) << gtin << QString() << QStringLiteral("32x32") << QString() << false
        << 32 << 32 << 0;
    QTest::newRow("Data Matrix, rectangle")
        << int(DataMatrix) << gtin << QString() << QString() << QString() << true << 36 << 12 << 0;
    // Lower-case letters take a code word each in ASCII, two thirds of one in Text encodation.
    QTest::newRow("Data Matrix, best encodation")
        << int(DataMatrix) << QStringLiteral("(91)abcdefghijklmnopqrstuvwxyzabcdefghijkl")
        << QString() << QString() << QStringLiteral("best") << false << 0 << 0 << -1;
    QTest::newRow("Aztec, full of 4 layers")
        << int(Aztec) << gtin << QString() << QStringLiteral("full-4") << QString() << false << 31
        << 31 << 0;
    QTest::newRow("Aztec, 80 percent check words")
        << int(Aztec) << gtin << QStringLiteral("80") << QString() << QString() << false << 0 << 0
        << 1;
}

// GS1 data takes the other options of its symbology: the size they ask for, and still GS1
// content when read.
void TestGs1::withOtherOptions()
{
    QFETCH(int, type);
    QFETCH(QString, input);
    QFETCH(QString, errorCorrection);
    QFETCH(QString, symbolSize);
    QFETCH(QString, encodation);
    QFETCH(bool, rectangle);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, direction);
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(type)));
    BarcodeOptions options;
    options.setGs1(true);
    options.setErrorCorrection(errorCorrection);
    options.setSymbolSize(symbolSize);
    options.setEncodation(encodation);
    options.setRectangle(rectangle);
    barcode->setOptions(options);
    barcode->setData(input);
    QCOMPARE(options.check(BarcodeType(type)), QString());
    const QSizeF natural = barcode->trueMinimumSize();
    QVERIFY(!natural.isEmpty());
    if (direction == 0) {
        // Each symbology's quiet zone: 4 modules for QR Code, 2 for Data Matrix, none for Aztec.
        const int quiet = type == QRCode ? 8 : type == DataMatrix ? 4 : 0;
        QCOMPARE(natural, QSizeF(width + quiet, height + quiet));
    } else {
        const QSizeF alone = gs1Barcode(BarcodeType(type), input)->trueMinimumSize();
        QVERIFY2(
            direction > 0 ? natural.width() > alone.width() : natural.width() < alone.width(),
            qPrintable(QStringLiteral("%1 against %2").arg(natural.width()).arg(alone.width())));
    }
    const TestUtil::Decoded decoded =
        TestUtil::decode(barcode->toImage(natural * 4), TestUtil::zxingFormat(type), 20);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QVERIFY(decoded.gs1);
    QCOMPARE(TestUtil::printable(decoded.bytes), TestUtil::printable(Gs1::parse(input).data()));
}

void TestGs1::zbarReadsGs1128_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("zbarLine");

    // zbar writes FNC1 between elements as GS ('|' here), and nothing for the first one.
    QTest::newRow("GTIN, expiry, batch") << QStringLiteral("(01)09506000134352(17)201225(10)ABC123")
                                         << QStringLiteral("CODE-128:010950600013435217201225"
                                                           "10ABC123");
    QTest::newRow("batch first") << QStringLiteral("(10)ABC123(01)09506000134352")
                                 << QStringLiteral("CODE-128:10ABC123|0109506000134352");
}

void TestGs1::zbarReadsGs1128()
{
    QFETCH(QString, input);
    QFETCH(QString, zbarLine);
    const auto barcode = gs1Barcode(Code128, input);
    const QImage image = readableImage(*barcode);
    QVERIFY(!image.isNull());
    const TestUtil::ProgramRun run =
        TestUtil::zbarOnPaper(m_zbarimg, image, m_dir.filePath(QStringLiteral("gs1-128.png")));
    QCOMPARE(TestUtil::printable(run.output.trimmed()),
             TestUtil::printable(withSeparators(zbarLine)));
    QCOMPARE(run.exitCode, 0);
}

void TestGs1::malformedDrawsNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("input");

    for (const BarcodeType type : {Code128, DataMatrix, QRCode, Aztec}) {
        const QString name = barcodeTypeName(type);
        QTest::newRow(qPrintable(name + QStringLiteral(": check digit")))
            << int(type) << QStringLiteral("(01)09506000134353");
        QTest::newRow(qPrintable(name + QStringLiteral(": no brackets")))
            << int(type) << QStringLiteral("0109506000134352");
        QTest::newRow(qPrintable(name + QStringLiteral(": unknown AI")))
            << int(type) << QStringLiteral("(14)201225");
    }
}

// With the option set, data that is no element string draws nothing, while the options
// themselves are fine: the parser's message is what says why.
void TestGs1::malformedDrawsNothing()
{
    QFETCH(int, type);
    QFETCH(QString, input);
    const auto barcode = gs1Barcode(BarcodeType(type), input);
    QCOMPARE(barcode->options().check(BarcodeType(type)), QString());
    QVERIFY(!gs1Problem(input).isEmpty());
    // The question a front end asks before it draws gets the parser's line as its reason.
    const EncodeCheck check = checkEncodable(BarcodeType(type), input, barcode->options());
    QVERIFY(!check.isEncodable());
    QCOMPARE(check.problem(), EncodeCheck::Unencodable);
    QCOMPARE(check.reason(), gs1Problem(input));
    QCOMPARE(checkEncodable(BarcodeType(type), input.toLatin1(), barcode->options()).reason(),
             gs1Problem(input));
    // Without the option the same text is just text.
    QVERIFY(checkEncodable(BarcodeType(type), input, BarcodeOptions()).isEncodable());
    QCOMPARE(barcode->trueMinimumSize(), QSizeF(0, 0));
    QVERIFY(barcode->toImage(QSizeF(1000, 1000)).isNull());
    // The same text as bytes is refused the same way.
    barcode->setData(input.toLatin1());
    QVERIFY(barcode->toImage(QSizeF(1000, 1000)).isNull());
    // A valid string drawn afterwards by the same object.
    barcode->setData(QStringLiteral("(01)09506000134352"));
    QVERIFY(!barcode->toImage(QSizeF(1000, 1000)).isNull());
}

// Without the option the same text is plain data, brackets and all.
void TestGs1::optionOffKeepsTheSymbol()
{
    const QString input = QStringLiteral("(01)09506000134352(10)A");
    for (const BarcodeType type : {Code128, DataMatrix, QRCode, Aztec}) {
        std::unique_ptr<AbstractBarcode> plain(createBarcode(type));
        plain->setData(input);
        const QImage image = readableImage(*plain);
        const TestUtil::Decoded decoded = TestUtil::decode(image, TestUtil::zxingFormat(type), 20);
        QVERIFY2(decoded.valid, qPrintable(barcodeTypeName(type)));
        QCOMPARE(decoded.text, input);
        QVERIFY(!decoded.gs1);
        // And GS1 mode draws another symbol.
        const auto gs1 = gs1Barcode(type, input);
        const QImage gs1Image = readableImage(*gs1);
        QVERIFY(!gs1Image.isNull());
        QVERIFY(gs1Image != image);
    }
}

QTEST_MAIN(TestGs1)
#include "tst_gs1.moc"
