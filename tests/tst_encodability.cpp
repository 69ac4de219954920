/*
 * Checks the answer checkEncodable() gives before anything is drawn against what is then really
 * drawn. For a type and a text or byte array it gives a problem, a position, a reason and a
 * capacity; the tests compare these with a table, then give the same data to a barcode object and
 * see whether a symbol comes out and, where asked, what a reader gets from it. A second path calls
 * some encoders directly, past the query, to show that the stated limits are the encoders' own.
 * Texts and byte arrays are kept apart throughout, because trimming, counting and capacity can
 * differ between them.
 */
#include "datamatrixbarcode_p.h"
#include "encodability.h"
#include "pdf417barcode_p.h"
#include "qrcodebarcode_p.h"
#include "testutil.h"
#include "zolvar.h"
#include "zxingonedbarcode_p.h"

#include <QtTest>

#include <memory>

using namespace Zolvar;

// Qt Test keeps the columns as variants, so an enumeration used in addColumn() and QFETCH() has to
// be declared as a metatype, at global scope and before its first use.
Q_DECLARE_METATYPE(Zolvar::BarcodeType)
Q_DECLARE_METATYPE(Zolvar::EncodeCheck::Problem)

namespace {

// What a capacity row expects of the barcode object. It travels through the table as an int, and
// so needs no metatype.
enum Drawn {
    NotDrawn, // the barcode object draws nothing
    IsDrawn, // it draws a symbol
    Unchecked, // too large to draw in a test, or beyond what the bound promises
};

// Makes a variant that holds a QString, even for a null string. The type inside the variant is
// what later picks the text or the bytes overload of setData(), so one column can carry both
// kinds.
QVariant text(const QString &value)
{
    return QVariant(value);
}

QVariant bytes(const QByteArray &value)
{
    return QVariant(value);
}

} // namespace

// The capacity rows probe the limits, the problem rows the wording and the content, and the
// encoder rows whether the limits are real. The last test covers a barcode class that the query
// does not know.
class TestEncodability : public QObject
{
    Q_OBJECT

private slots:
    void capacity_data();
    void capacity();
    void problems_data();
    void problems();
    void refusedAsTheEncoderWould_data();
    void refusedAsTheEncoderWould();
    void ownBarcodeClassIsNotChecked();
};

// Every symbology at its capacity, in its most compact data, and one past it.
void TestEncodability::capacity_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<int>("drawn");

    // Digits are what several of these symbologies pack most tightly, so a run of them reaches the
    // largest count.
    const auto digits = [](int count) { return QString(count, QLatin1Char('7')); };
    const auto row = [](const char *name, BarcodeType type, const QVariant &data, bool fits,
                        qint64 capacity, Drawn drawn) {
        QTest::newRow(name) << type << data << fits << capacity << int(drawn);
    };

    row("QR Code text at the limit", QRCode, text(digits(7089)), true, 7089, IsDrawn);
    row("QR Code text one past", QRCode, text(digits(7090)), false, 7089, NotDrawn);
    // Trimmed white space does not count; UTF-8 does.
    row("QR Code text trimmed to the limit", QRCode,
        text(QStringLiteral("  ") + digits(7089) + QLatin1Char(' ')), true, 7089, IsDrawn);
    // Each é is two bytes in UTF-8: 3544 of them make 7088 bytes, and the two letters bring it to
    // 7090, one past the limit. Counted in characters the text would be 3546 long and seem to fit.
    row("QR Code text in UTF-8 one past", QRCode,
        text(QString(3544, QChar(0xe9)) + QLatin1Char('a') + QLatin1Char('b')), false, 7089,
        NotDrawn);
    row("QR Code bytes at the limit", QRCode, bytes(digits(7089).toLatin1()), true, 7089, IsDrawn);
    row("QR Code bytes one past", QRCode, bytes(digits(7090).toLatin1()), false, 7089, NotDrawn);
    // The refusal must come from the query, before an encoder is given five million characters to
    // work through.
    row("QR Code 5 MB", QRCode, text(digits(5000000)), false, 7089, NotDrawn);

    // The text limit of 1200 is far below the 3116 of byte arrays, so the two kinds need their own
    // rows.
    row("Data Matrix text at the limit", DataMatrix, text(digits(1200)), true, 1200, IsDrawn);
    // Counted before trimming.
    row("Data Matrix text one past", DataMatrix, text(digits(1200) + QLatin1Char(' ')), false, 1200,
        NotDrawn);
    // ZXing 1.4 does not read the largest symbols; drawn is what is checked.
    row("Data Matrix bytes at the limit", DataMatrix, bytes(digits(3116).toLatin1()), true, 3116,
        IsDrawn);
    row("Data Matrix bytes one past", DataMatrix, bytes(digits(3117).toLatin1()), false, 3116,
        NotDrawn);

    // A bound no data can pass; below it the message decides, as it does for the encoder. The
    // latch to punctuation takes from the bound: 6146 characters of it fit, and are its capacity.
    row("Aztec text at the limit", Aztec, text(QString(QStringLiteral(". ")).repeated(3073)), true,
        6150, IsDrawn);
    // 6150 characters are at the bound but do not fit as this message, so the capacity in the
    // answer falls to the 6146 that would.
    row("Aztec text at the bound, past what its message holds", Aztec,
        text(QString(QStringLiteral(". ")).repeated(3075)), false, 6146, NotDrawn);
    // At 6151 characters the general bound refuses the text already, so the capacity is 6150
    // again.
    row("Aztec text one past", Aztec,
        text(QString(QStringLiteral(". ")).repeated(3075) + QLatin1Char('.')), false, 6150,
        NotDrawn);
    row("Aztec bytes one past", Aztec, bytes(QByteArray(6151, '\x80')), false, 6150, NotDrawn);
    row("Aztec digits drawn", Aztec, text(digits(3000)), true, 6150, IsDrawn);

    // The widest natural image; drawing it is left to the linear limits test.
    row("Code 39 at the limit", Code39, text(QString(5162216, QLatin1Char('A'))), true, 5162216,
        Unchecked);
    // One more letter is refused with the same capacity. From here to Code 128 the rows at the
    // limit are not drawn, because the images would be too large, while the refused ones are
    // checked to draw nothing.
    row("Code 39 one past", Code39, text(QString(5162217, QLatin1Char('A'))), false, 5162216,
        NotDrawn);
    // Characters left out do not count.
    row("Code 39 left-out characters do not count", Code39,
        text(QString(5162216, QLatin1Char('A')) + QStringLiteral("##")), true, 5162216, Unchecked);
    row("Code 93 at the limit", Code93, bytes(QByteArray(7456534, 'A')), true, 7456534, Unchecked);
    row("Code 93 one past", Code93, bytes(QByteArray(7456535, 'A')), false, 7456534, NotDrawn);
    row("Code 128 at the limit", Code128, bytes(QByteArray(12201600, '7')), true, 12201600,
        Unchecked);
    row("Code 128 one past", Code128, bytes(QByteArray(12201601, '7')), false, 12201600, NotDrawn);
    // All 13,000,000 bytes lie beyond ASCII and are left out. More bytes are given than the
    // 12,201,600 allowed, yet the length counted stays within the capacity and a symbol is still
    // drawn.
    row("Code 128 left-out bytes do not count", Code128, bytes(QByteArray(13000000, '\xe9')), true,
        12201600, IsDrawn);

    row("PDF417 text at the limit", PDF417, text(digits(2610)), true, 2610, IsDrawn);
    row("PDF417 text one past", PDF417, text(digits(2611)), false, 2610, NotDrawn);
    // The text holds 2611 UTF-16 units, of which the last two are one code point. The count is
    // thus 2610 and exactly at the limit; counting units would refuse it.
    row("PDF417 a pair of surrogates is one code point", PDF417,
        text(digits(2609) + QStringLiteral("\U0001F600")), true, 2610, Unchecked);
    row("PDF417 bytes at the limit", PDF417, bytes(digits(2604).toLatin1()), true, 2604, IsDrawn);
    row("PDF417 bytes one past", PDF417, bytes(digits(2605).toLatin1()), false, 2604, NotDrawn);

    row("EAN-13 at the limit", EAN13, text(QStringLiteral("4006381333931")), true, 13, IsDrawn);
    // Fourteen digits are too many for a symbology of fixed length. The problem may be WrongLength
    // here and not TooLong, which is why capacity() accepts either.
    row("EAN-13 one past", EAN13, text(QStringLiteral("40063813339310")), false, 13, NotDrawn);
}

void TestEncodability::capacity()
{
    QFETCH(BarcodeType, type);
    QFETCH(QVariant, data);
    QFETCH(bool, fits);
    QFETCH(qint64, capacity);
    QFETCH(int, drawn);

    const EncodeCheck check = checkEncodable(type, data);
    // The capacity is given for data that fits as well as for data that does not, so it is
    // compared before the two cases part.
    QCOMPARE(check.capacity(), capacity);
    QCOMPARE(check.isEncodable(), fits);
    if (fits) {
        QVERIFY(check.length() <= capacity);
    } else {
        // A refusal has to be about the length, with a length above the capacity and a reason that
        // names the capacity, so that a user can be told how much to take away.
        QVERIFY(check.problem() == EncodeCheck::TooLong
                || check.problem() == EncodeCheck::WrongLength);
        QVERIFY2(check.length() > capacity, qPrintable(QString::number(check.length())));
        QVERIFY2(check.reason().contains(QString::number(capacity)), qPrintable(check.reason()));
    }

    // Leaves before a barcode object is made, as drawing the widest linear symbols would take too
    // much memory and time for a test.
    if (drawn == Unchecked) {
        return;
    }
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    // setData() has an overload for each kind, and a byte array turned into a text would be
    // trimmed and counted by the other rules.
    if (data.userType() == QMetaType::QString) {
        barcode->setData(data.toString());
    } else {
        barcode->setData(data.toByteArray());
    }
    // The object's size is empty when it draws nothing, so this shows whether a symbol exists
    // without an image being scaled.
    QCOMPARE(!barcode->trueMinimumSize().isEmpty(), drawn == IsDrawn);
}

// Rows of data with the whole answer expected. The position counts from 0 and is -1 when no single
// character is to blame, while the reason counts from 1 for the reader: position 2 is "character
// 3".
void TestEncodability::problems_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<EncodeCheck::Problem>("problem");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("reason");
    // What a reader gets back from the symbol when it is drawn; null: nothing is drawn, or
    // the reader is not asked.
    QTest::addColumn<QByteArray>("decoded");

    const QString asciiOnly = QStringLiteral("it takes ASCII only");
    const QString code39Set = QStringLiteral("it takes A-Z, 0-9, space and - . $ / + %");
    // A null byte array, which decoded.isNull() tells from an empty one, marks the rows whose
    // symbol is not read back.
    const QByteArray none;

    QTest::newRow("QR Code exact")
        << QRCode << text(QStringLiteral("Grüße 東京")) << EncodeCheck::NoProblem << -1 << QString()
        << QByteArray("Grüße 東京");
    QTest::newRow("QR Code trimmed at the end")
        << QRCode << text(QStringLiteral("hi  ")) << EncodeCheck::Trimmed << 2
        << QStringLiteral("QR Code leaves out the white space around a text, from ' ' "
                          "(character 3) on")
        << QByteArray("hi");
    QTest::newRow("QR Code white space only")
        << QRCode << text(QStringLiteral("  \n")) << EncodeCheck::NoData << -1
        << QStringLiteral("there is no data to encode") << none;
    QTest::newRow("Data Matrix white space only")
        << DataMatrix << text(QStringLiteral("\t")) << EncodeCheck::NoData << -1
        << QStringLiteral("there is no data to encode") << none;
    // White space in a byte array is data and comes back from the reader, where the same text
    // would be trimmed and reported.
    QTest::newRow("QR Code bytes are not trimmed")
        << QRCode << bytes("  hi\n") << EncodeCheck::NoProblem << -1 << QString()
        << QByteArray("  hi\n");
    QTest::newRow("Data Matrix trimmed at the start")
        << DataMatrix << text(QStringLiteral("\thi")) << EncodeCheck::Trimmed << 0
        << QStringLiteral("Data Matrix leaves out the white space around a text, from '\\t' "
                          "(character 1) on")
        << QByteArray("hi");
    QTest::newRow("Aztec exact beyond Latin-1")
        << Aztec << text(QStringLiteral("né 東")) << EncodeCheck::NoProblem << -1 << QString()
        << QByteArray("né 東");
    // Half of a surrogate pair has no form in UTF-8, so a question mark takes its place and the
    // character after it is unharmed.
    QTest::newRow("Aztec replaces a lone surrogate")
        << Aztec << text(QStringLiteral("a") + QChar(0xd800) + QStringLiteral("東"))
        << EncodeCheck::Replaced << 1
        << QStringLiteral("Aztec would encode '\\ud800' (character 2) as '?'; it takes any text "
                          "or bytes")
        << QByteArray("a?東");
    QTest::newRow("Code 39 folds lower case")
        << Code39 << text(QStringLiteral("ZOLVAr")) << EncodeCheck::Folded << 5
        << QStringLiteral("Code 39 would encode 'r' (character 6) as 'R'; ") + code39Set
        << QByteArray("ZOLVAR");
    // The capital of the dotless i is a plain I, so a character from outside ASCII ends up within
    // Code 39's set and is folded, not dropped.
    QTest::newRow("Code 39 folds the dotless i")
        << Code39 << text(QStringLiteral("\u0131D")) << EncodeCheck::Folded << 0
        << QStringLiteral("Code 39 would encode 'ı' (character 1) as 'I'; ") + code39Set
        << QByteArray("ID");
    // The text has two problems, '#' left out at position 2 and 'c' folded at 3. The answer names
    // the first, while the symbol shows both: "ABC".
    QTest::newRow("Code 39 drops, the first problem counts")
        << Code39 << text(QStringLiteral("AB#c")) << EncodeCheck::Dropped << 2
        << QStringLiteral("Code 39 cannot encode '#' (character 3) and would leave it out; ")
            + code39Set
        << QByteArray("ABC");
    QTest::newRow("Code 39 control character shown as an escape")
        << Code39 << bytes("A\x1b") << EncodeCheck::Dropped << 1
        << QStringLiteral("Code 39 cannot encode '\\x1b' (character 2) and would leave it out; ")
            + code39Set
        << QByteArray("A");
    // Byte 0xff is shown as the Latin-1 character of the same number, so that the message stays
    // readable for byte arrays.
    QTest::newRow("Code 93 drops beyond ASCII")
        << Code93 << bytes("A\xff") << EncodeCheck::Dropped << 1
        << QStringLiteral("Code 93 cannot encode 'ÿ' (character 2) and would leave it out; ")
            + asciiOnly
        << QByteArray("A");
    // Both ü and ß are in Latin-1 and are left out, giving "Gre"; the position is that of the
    // first. The next row has a character outside Latin-1, which becomes '?' and is not left out.
    QTest::newRow("Code 128 drops Latin-1")
        << Code128 << text(QStringLiteral("Grüße")) << EncodeCheck::Dropped << 2
        << QStringLiteral("Code 128 cannot encode 'ü' (character 3) and would leave it out; ")
            + asciiOnly
        << QByteArray("Gre");
    QTest::newRow("Code 128 replaces beyond Latin-1")
        << Code128 << text(QStringLiteral("A€")) << EncodeCheck::Replaced << 1
        << QStringLiteral("Code 128 would encode '€' (character 2) as '?'; ") + asciiOnly
        << QByteArray("A?");
    QTest::newRow("Code 128 exact ASCII with controls")
        << Code128 << bytes("A\tb") << EncodeCheck::NoProblem << -1 << QString()
        << QByteArray("A\tb");
    // Beyond Latin-1 in UTF-8, announced by an ECI.
    QTest::newRow("PDF417 beyond Latin-1") << PDF417 << text(QStringLiteral("ab東\U0001F600"))
                                           << EncodeCheck::NoProblem << -1 << QString() << none;
    // A number cannot lose a digit and still mean the same, so a letter stops EAN-13 altogether
    // where the other linear symbologies would leave it out.
    QTest::newRow("EAN-13 letter")
        << EAN13 << text(QStringLiteral("40063813339X")) << EncodeCheck::Unencodable << 11
        << QStringLiteral("EAN-13 cannot encode 'X' (character 12); it "
                          "takes digits only")
        << none;
    QTest::newRow("EAN-13 too short")
        << EAN13 << bytes("12345") << EncodeCheck::WrongLength << -1
        << QStringLiteral("EAN-13 takes 12 digits, or 13 with the check digit; the data has 5")
        << none;
    // The first twelve digits, weighted 1 and 3 in turn, add up to 20 + 3 × 23 = 89, and 1 more
    // makes a multiple of ten. The check digit must be 1, and the position is that of the last
    // digit.
    QTest::newRow("EAN-13 wrong check digit")
        << EAN13 << text(QStringLiteral("4006381333932")) << EncodeCheck::WrongCheckDigit << 12
        << QStringLiteral("the check digit of the EAN-13 number 4006381333932 should be 1") << none;
    // With twelve digits the check digit is worked out and added, so the reader gets thirteen.
    // This does not count as a problem.
    QTest::newRow("EAN-13 twelve digits")
        << EAN13 << text(QStringLiteral("400638133393")) << EncodeCheck::NoProblem << -1
        << QString() << QByteArray("4006381333931");
    QTest::newRow("empty text") << QRCode << text(QString()) << EncodeCheck::NoData << -1
                                << QStringLiteral("there is no data to encode") << none;
    // The variant holds neither a text nor a byte array. It is not turned into "42" but treated as
    // no data.
    QTest::newRow("a number is no data") << Code128 << QVariant(42) << EncodeCheck::NoData << -1
                                         << QStringLiteral("there is no data to encode") << none;
    QTest::newRow("null type") << Null << text(QStringLiteral("hi")) << EncodeCheck::NoSymbology
                               << -1 << QStringLiteral("no symbology is chosen") << none;
    QTest::newRow("type outside the enumeration")
        << BarcodeType(100) << text(QStringLiteral("hi")) << EncodeCheck::NoSymbology << -1
        << QStringLiteral("no symbology is chosen") << none;
}

void TestEncodability::problems()
{
    QFETCH(BarcodeType, type);
    QFETCH(QVariant, data);
    QFETCH(EncodeCheck::Problem, problem);
    QFETCH(int, position);
    QFETCH(QString, reason);
    QFETCH(QByteArray, decoded);

    const EncodeCheck check = checkEncodable(type, data);
    QCOMPARE(check.problem(), problem);
    QCOMPARE(check.position(), position);
    QCOMPARE(check.reason(), reason);
    // Trimmed, folded, replaced and dropped data can be encoded and yet is not exact; exactness is
    // kept for an answer without any problem.
    QCOMPARE(check.isExact(), problem == EncodeCheck::NoProblem);
    // The answer is a value that callers may keep, so a copy has to give the same reason.
    const EncodeCheck copy = check;
    QCOMPARE(copy.reason(), reason);

    // What the barcode object draws agrees with the answer.
    // A barcode object takes only texts and byte arrays.
    std::unique_ptr<AbstractBarcode> barcode(createBarcode(type));
    // createBarcode() gives null for a type without a symbology, and a variant of another kind has
    // no setData() to go to. Both must have been refused by the query, and nothing is left to
    // draw.
    if (!barcode
        || (data.userType() != QMetaType::QString && data.userType() != QMetaType::QByteArray)) {
        QVERIFY(!check.isEncodable());
        return;
    }
    if (data.userType() == QMetaType::QString) {
        barcode->setData(data.toString());
    } else {
        barcode->setData(data.toByteArray());
    }
    const QImage image = barcode->toImage(barcode->minimumSize() * 4);
    // An image must come out exactly when the query says that the data can be encoded, and that
    // includes data which is changed or shortened on the way.
    QCOMPARE(!image.isNull(), check.isEncodable());
    if (decoded.isNull()) {
        return;
    }
    const TestUtil::Decoded result = TestUtil::decode(image, TestUtil::zxingFormat(type), 10);
    // A failed read ends the row here with the reader's own error, before the bytes are compared.
    QVERIFY2(result.valid, qPrintable(result.error));
    QCOMPARE(TestUtil::printable(result.bytes), TestUtil::printable(decoded));
}

namespace {

// A symbology's own encoder, past the barcode object and so past the query.
template<typename Symbology>
class Encoder : public Symbology
{
public:
    // Sets the data by its kind and returns what the symbology paints, which is a null image when
    // its encoder refuses. Deriving from the symbology gives access to paintImage(), and the calls
    // go through this-> because the base class depends on the template parameter.
    QImage encode(const QVariant &data)
    {
        if (data.userType() == QMetaType::QString) {
            this->setData(data.toString());
        } else {
            this->setData(data.toByteArray());
        }
        return this->paintImage(QSizeF());
    }
};

// Picks the encoder class for a type. A type not listed gives a null image, which
// refusedAsTheEncoderWould() takes as a failure at the limit, so a new row needs a case here as
// well.
QImage encodeDirectly(BarcodeType type, const QVariant &data)
{
    switch (type) {
    case QRCode:
        return Encoder<QRCodeBarcode>().encode(data);
    case DataMatrix:
        return Encoder<DataMatrixBarcode>().encode(data);
    case PDF417:
        return Encoder<Pdf417Barcode>().encode(data);
    case EAN13:
        return Encoder<ZXingOneDBarcode<ZXing::BarcodeFormat::EAN13>>().encode(data);
    default:
        return QImage();
    }
}

} // namespace

// Where the capacity is exact, the encoder itself draws the limit and refuses one past it: the
// query refuses nothing that would have been drawn.
void TestEncodability::refusedAsTheEncoderWould_data()
{
    // The rows hold data exactly at the limit; the test itself adds the digit that goes past it.
    // Symbologies whose capacity is just an upper bound do not belong here, because their encoder
    // may refuse data below it.
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QVariant>("data");

    const auto digits = [](int count) { return QString(count, QLatin1Char('7')); };
    QTest::newRow("QR Code text") << QRCode << text(digits(7089));
    QTest::newRow("QR Code bytes") << QRCode << bytes(digits(7089).toLatin1());
    QTest::newRow("Data Matrix bytes") << DataMatrix << bytes(digits(3116).toLatin1());
    QTest::newRow("PDF417 text") << PDF417 << text(digits(2610));
    QTest::newRow("PDF417 bytes") << PDF417 << bytes(digits(2604).toLatin1());
    QTest::newRow("EAN-13") << EAN13 << text(QStringLiteral("4006381333931"));
}

void TestEncodability::refusedAsTheEncoderWould()
{
    QFETCH(BarcodeType, type);
    QFETCH(QVariant, data);

    QVERIFY(checkEncodable(type, data).isEncodable());
    QVERIFY(!encodeDirectly(type, data).isNull());

    // One more digit.
    const QVariant longer = data.userType() == QMetaType::QString
        ? QVariant(data.toString() + QLatin1Char('7'))
        : QVariant(data.toByteArray() + '7');
    QVERIFY(!checkEncodable(type, longer).isEncodable());
    // The query and the encoder must both refuse. If the encoder still drew this, the stated
    // capacity would be too low.
    QVERIFY(encodeDirectly(type, longer).isNull());
}

void TestEncodability::ownBarcodeClassIsNotChecked()
{
    // An application's own symbology has no type: the query does not stand in its way.
    class Own : public AbstractBarcode
    {
    public:
        Own()
            : AbstractBarcode(TwoDimensions)
        { }

    protected:
        // Draws the same 3 × 3 image whatever the data or the size asked for, so the result
        // depends on nothing but whether painting is reached.
        QImage paintImage(const QSizeF &) override
        {
            QImage image(3, 3, QImage::Format_ARGB32);
            image.fill(Qt::white);
            return image;
        }
    };
    Own own;
    // Far more characters than the 7089 QR Code takes. If the length were checked for a class of
    // this kind, nothing would be painted and the size below would be empty instead of 3 × 3.
    own.setData(QString(100000, QLatin1Char('x')));
    QCOMPARE(own.trueMinimumSize(), QSizeF(3, 3));
}

QTEST_GUILESS_MAIN(TestEncodability)
#include "tst_encodability.moc"
