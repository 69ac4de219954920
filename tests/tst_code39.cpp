/*
 * Checks Code 39 images module by module and through a ZXing round trip. modules() compares whole
 * rows with patterns spelled out here, droppedAndFolded() checks that lower case and unsupported
 * characters give the same image as the reduced text, and roundTrip() has a shared helper read the
 * barcode back. The widths follow one rule: 45 modules for a symbol without data and 13 more for
 * each encoded character.
 */
#include "code39barcode_p.h"
#include "zolvar.h"

#include "linear.h"
#include "testutil.h"

#include <QtTest>

#include <memory>

using namespace Zolvar;

namespace {

using TestUtil::blackOnWhiteRow;

template<typename Data>
QImage naturalImage(const Data &data)
{
    return TestUtil::naturalImage<Code39Barcode>(data);
}

// Module patterns worked out by hand from the element table (narrow 1, wide 2 modules).
const QString quiet = QStringLiteral("0000000000");
// Patterns begin and end with a bar, so a space of one module has to keep neighbours apart.
const QString gap = QStringLiteral("0");
// The same pattern opens and closes the symbol. Of its nine elements three are wide: 6 * 1 + 3 * 2
// = 12 modules.
const QString startStop = QStringLiteral("100101101101");

} // namespace

class TestCode39 : public QObject
{
    Q_OBJECT

private slots:
    void modules_data();
    void modules();
    void droppedAndFolded_data();
    void droppedAndFolded();
    void roundTrip_data();
    void roundTrip();
};

void TestCode39::modules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("A") << QStringLiteral(
        "A") << quiet + startStop + gap + QStringLiteral("110101001011") + gap + startStop + quiet;
    QTest::newRow("0-%") << QStringLiteral("0-%")
                         << quiet + startStop + gap + QStringLiteral("101001101101") + gap
            + QStringLiteral("100101011011") + gap + QStringLiteral("101001001001") + gap
            + startStop + quiet;
    // Both cases of W share one pattern, and the space is an encoded character, not a gap.
    QTest::newRow("W w") << QStringLiteral("W w")
                         << quiet + startStop + gap + QStringLiteral("110011010101") + gap
            + QStringLiteral("100110101101") + gap + QStringLiteral("110011010101") + gap
            + startStop + quiet;
    // The start and stop pattern is the asterisk of Code 39, so an asterisk in the data is dropped
    // like the other two characters.
    QTest::newRow("nothing encodable")
        << QStringLiteral("@:*") << quiet + startStop + gap + startStop + quiet;
}

void TestCode39::modules()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const QImage image = naturalImage(text);
    QCOMPARE(image.height(), 1);
    QCOMPARE(blackOnWhiteRow(image), expected);
}

void TestCode39::droppedAndFolded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("equivalent");
    QTest::addColumn<int>("width");

    QTest::newRow("lower case") << QStringLiteral("abc") << QStringLiteral("ABC") << 84;
    QTest::newRow("asterisk") << QStringLiteral("A*B") << QStringLiteral("AB") << 71;
    QTest::newRow("at-signs") << QStringLiteral("@@@@") << QString() << 45;
    QTest::newRow("colons") << QStringLiteral("::") << QString() << 45;
    // The upper case of U+0131 is a plain I, so this letter is kept.
    QTest::newRow("dotless i") << QStringLiteral("\u0131") << QStringLiteral("I") << 58;
    // QString::toUpper() would make SS of the sharp s, but a width of 71 = 45 + 2 * 13 has room
    // for 1 and 2 alone.
    QTest::newRow("sharp s") << QStringLiteral("1\u00DF2") << QStringLiteral("12") << 71;
    QTest::newRow("outside Latin-1")
        << QStringLiteral("\u20AC-\U0001F600.") << QStringLiteral("-.") << 71;
    QTest::newRow("control characters")
        << QString::fromLatin1("\x01Z\x7F\t", 4) << QStringLiteral("Z") << 58;
    QTest::newRow("all 43") << QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz-. $/+%")
                            << QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%")
                            << 45 + 13 * 43;
}

void TestCode39::droppedAndFolded()
{
    QFETCH(QString, text);
    QFETCH(QString, equivalent);
    QFETCH(int, width);

    const QImage image = naturalImage(text);
    QCOMPARE(image.size(), QSize(width, 1));
    // Checks the table row itself. The frame is 10 + 12 + 1 + 12 + 10 = 45, and a character adds
    // 12 modules and a gap.
    QCOMPARE(width, 45 + 13 * equivalent.size());
    // With nothing left to encode, the row is compared with the spelled-out frame and not with a
    // second image from the same encoder.
    if (equivalent.isEmpty()) {
        QCOMPARE(blackOnWhiteRow(image), quiet + startStop + gap + startStop + quiet);
    } else {
        QCOMPARE(image, naturalImage(equivalent));
    }
}

void TestCode39::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("digits") << QStringLiteral("0123456789") << QStringLiteral("0123456789");
    QTest::newRow("letters") << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                             << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QTest::newRow("punctuation") << QStringLiteral("-. $/+%") << QStringLiteral("-. $/+%");
    QTest::newRow("lower case and dropped")
        << QStringLiteral("zolvar*code@39\u00DF") << QStringLiteral("ZOLVARCODE39");
    QTest::newRow("long") << QStringLiteral("HTTP/EXAMPLE.ORG/A-B+C%D $E 0123456789 XYZ")
                          << QStringLiteral("HTTP/EXAMPLE.ORG/A-B+C%D $E 0123456789 XYZ");
}

void TestCode39::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const QSizeF natural = TestUtil::verifyLinearRoundTrip<Code39Barcode>(
        Code39, ZXing::BarcodeFormat::Code39, text, expected, nullptr);
    // A failed check inside the helper does not end this function, so it has to return by itself.
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(natural, QSizeF(45 + 13 * expected.size(), 1));
}

QTEST_GUILESS_MAIN(TestCode39)
#include "tst_code39.moc"
