/*
 * Checks how ZXingUtil turns variants into wide strings and bit matrices into images, using Qt
 * Test's data-driven scheme. Each test slot is paired with a slot of the same name plus _data,
 * which fills a table; the framework then calls the test once for each row, and QFETCH reads that
 * row's columns by name. Inputs stay readable because small helpers build a matrix from text rows
 * and turn wide strings into plain numbers. Expected values are written as literals or come from a
 * shared colour table, so the tests do not repeat the conversion they check.
 */
#include "tables.h"
#include "zxingutil_p.h"

#include <QtTest>

#include <ZXing/BitMatrix.h>

#include <vector>

using namespace Zolvar;

// addColumn and QFETCH carry values through Qt's meta-type system, which needs this declaration,
// at global scope and ahead of the first use.
Q_DECLARE_METATYPE(std::vector<uint>)

namespace {

// Gives one number for each wchar_t, so a character above 0xFFFF can match a single expected
// element only where wchar_t is wider than 16 bits.
std::vector<uint> elements(const std::wstring &string)
{
    return std::vector<uint>(string.cbegin(), string.cend());
}

// A matrix from rows of '#' (set) and '.' (unset); all rows have the width of the first.
ZXing::BitMatrix matrixFrom(const QStringList &rows, int width)
{
    // BitMatrix takes width before height, and cells are addressed as x, y, while the text is
    // indexed row first. A row shorter than width would be read past its end.
    ZXing::BitMatrix matrix(width, rows.size());
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < width; ++x) {
            matrix.set(x, y, rows.at(y).at(x) == QLatin1Char('#'));
        }
    }
    return matrix;
}

} // namespace

class TestZXingUtil : public QObject
{
    Q_OBJECT

private slots:
    void toStdWString_data();
    void toStdWString();
    void toImage_data();
    void toImage();
    void emptyMatrix_data();
    void emptyMatrix();
};

void TestZXingUtil::toStdWString_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<std::vector<uint>>("expected");

    QTest::newRow("ASCII text") << QVariant(QStringLiteral("abc"))
                                << std::vector<uint> {'a', 'b', 'c'};
    QTest::newRow("ASCII bytes") << QVariant(QByteArray("abc"))
                                 << std::vector<uint> {'a', 'b', 'c'};
    // The explicit length keeps the bytes after the NUL; without it the array would end after
    // 0x80.
    QTest::newRow("high, NUL and DEL bytes")
        << QVariant(QByteArray("\x80\x00\x7f", 3)) << std::vector<uint> {0x80, 0x00, 0x7F};
    // Bytes from 0x80 up are negative where char is signed, so 0xFF must arrive as 255 and not
    // sign-extended to 0xFFFFFFFF.
    std::vector<uint> everyByte;
    QByteArray allBytes;
    for (uint b = 0; b < 256; ++b) {
        everyByte.push_back(b);
        allBytes.append(char(b));
    }
    QTest::newRow("every byte value") << QVariant(allBytes) << everyByte;
    // Bytes are never decoded: a UTF-8 sequence stays two elements.
    QTest::newRow("UTF-8 bytes stay bytes")
        << QVariant(QByteArray("\xc3\xa9")) << std::vector<uint> {0xC3, 0xA9};
    QTest::newRow("Latin-1 text") << QVariant(QString(QChar(0xE9))) << std::vector<uint> {0xE9};
    // QString holds this as the pair D83D DE00, which must be joined into the one element 0x1F600.
    QTest::newRow("text outside the BMP")
        << QVariant(QString::fromUcs4(U"\U0001F600")) << std::vector<uint> {0x1F600};
    QTest::newRow("mixed planes") << QVariant(QString::fromUcs4(U"a\U0001D11E\u4E2Db\U0010FFFF"))
                                  << std::vector<uint> {'a', 0x1D11E, 0x4E2D, 'b', 0x10FFFF};
    QTest::newRow("NUL inside text")
        << QVariant(QString(QLatin1String("a\0b", 3))) << std::vector<uint> {'a', 0, 'b'};
    QTest::newRow("lone high surrogate at the end")
        << QVariant(QString(QLatin1String("x")) + QChar(0xD83D)) << std::vector<uint> {'x', 0xFFFD};
    QTest::newRow("lone low surrogate")
        << QVariant(QString(QChar(0xDE00)) + QLatin1Char('x')) << std::vector<uint> {0xFFFD, 'x'};
    // A low surrogate followed by a high one forms no pair, so each half becomes its own U+FFFD.
    QTest::newRow("surrogates in the wrong order")
        << QVariant(QString(QChar(0xDE00)) + QChar(0xD83D)) << std::vector<uint> {0xFFFD, 0xFFFD};
    QTest::newRow("empty text") << QVariant(QString()) << std::vector<uint> {};
    QTest::newRow("empty bytes") << QVariant(QByteArray()) << std::vector<uint> {};
    // Convertible to a string, but neither text nor bytes.
    QTest::newRow("integer") << QVariant(42) << std::vector<uint> {};
    // QVariant can convert a list of exactly one string to that string, so this row tells a check
    // of the stored type from a check of convertibility.
    QTest::newRow("string list") << QVariant(QStringList {QStringLiteral("abc")})
                                 << std::vector<uint> {};
    QTest::newRow("invalid variant") << QVariant() << std::vector<uint> {};
}

void TestZXingUtil::toStdWString()
{
    QFETCH(QVariant, data);
    QFETCH(std::vector<uint>, expected);

    QCOMPARE(elements(ZXingUtil::toStdWString(data)), expected);
}

void TestZXingUtil::toImage_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<uint>("dark");
    QTest::addColumn<uint>("light");

    // Unequal sides expose swapped axes, and the second row differs from its mirror image.
    const QStringList threeByTwo {QStringLiteral("#.#"), QStringLiteral(".##")};
    for (const TestUtil::ColourPair &pair : TestUtil::colourPairs()) {
        QTest::newRow(pair.name) << threeByTwo << pair.foreground << pair.background
                                 << uint(pair.opaqueForeground) << uint(pair.opaqueBackground);
    }
    QTest::newRow("single set cell") << QStringList {QStringLiteral("#")} << QColor(Qt::black)
                                     << QColor(Qt::white) << 0xFF000000u << 0xFFFFFFFFu;
    // Wider than one 32-bit word, in case cells were read from packed storage.
    QTest::newRow("wide row") << QStringList {QStringLiteral("#.").repeated(20)
                                              + QStringLiteral("###")}
                              << QColor(Qt::black) << QColor(Qt::white) << 0xFF000000u
                              << 0xFFFFFFFFu;
}

void TestZXingUtil::toImage()
{
    QFETCH(QStringList, rows);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(uint, dark);
    QFETCH(uint, light);

    // first() needs at least one row, so matrices without rows are tested in emptyMatrix instead.
    const int width = rows.first().size();
    const QImage image = ZXingUtil::toImage(matrixFrom(rows, width), foreground, background);
    // A failed QCOMPARE leaves the function, so the pixel loop runs only on coordinates inside the
    // image.
    QCOMPARE(image.size(), QSize(width, rows.size()));
    // pixel() returns an ARGB value whatever the storage format, so the format needs its own
    // check.
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < width; ++x) {
            const uint expected = rows.at(y).at(x) == QLatin1Char('#') ? dark : light;
            QVERIFY2(image.pixel(x, y) == expected,
                     qPrintable(QStringLiteral("pixel %1,%2 is %3")
                                    .arg(x)
                                    .arg(y)
                                    .arg(image.pixel(x, y), 8, 16, QLatin1Char('0'))));
        }
    }
}

void TestZXingUtil::emptyMatrix_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("0 x 0") << 0 << 0;
    QTest::newRow("5 x 0") << 5 << 0;
    QTest::newRow("0 x 5") << 0 << 5;
}

void TestZXingUtil::emptyMatrix()
{
    QFETCH(int, width);
    QFETCH(int, height);

    const ZXing::BitMatrix matrix(width, height);
    // A zero in either dimension must give a null image, even when the other is 5.
    QVERIFY(ZXingUtil::toImage(matrix, Qt::black, Qt::white).isNull());
}

// QImage and QColor work without a GUI application object, so the tests need no display.
QTEST_GUILESS_MAIN(TestZXingUtil)
#include "tst_zxingutil.moc"
