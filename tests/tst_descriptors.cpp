/*
 * Holds the symbology descriptors against the places that repeat or use what they say: the type
 * enumeration, the factory, key lookup, the QML enumeration, the command-line tool and the README.
 * The main chain runs from a spelling such as "ecc=X size=41" through optionsOf() to problems()
 * and check(), whose answers are compared as short strings made by spelled(). The tool's rows then
 * check that the same kinds of problem reach standard error under the right flag. A hand-made
 * descriptor outside the enumeration shows that a symbology can be drawn and named from its
 * descriptor alone. The QML and tool tests are skipped when those parts are not built.
 */
#include "barcodeoptions.h"
#include "describedbarcode_p.h"
#include "encodability.h"
#include "symbol_p.h"
#include "symbologydescriptor_p.h"
#include "testutil.h"
#include "zolvar.h"

#ifdef ZOLVAR_TEST_QUICK
#include "barcodequickitem.h"
#endif

#include <QMetaEnum>
#include <QtTest>

#include <memory>
#include <set>
#include <string>

using namespace Zolvar;

using Problem = BarcodeOptions::OptionProblem;

Q_DECLARE_METATYPE(BarcodeOptions)

namespace {

// Options from a short spelling, "ecc=H size=24x24 rect": one word per option.
BarcodeOptions optionsOf(const QString &words)
{
    BarcodeOptions options;
    // An empty spelling gives no words at all, so the rows without options test a default
    // BarcodeOptions.
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = word.section(QLatin1Char('='), 0, 0);
        // Everything after the first '=' is the value: "size=24x24" gives "24x24", and a bare word
        // such as "rect" gives an empty value that its branch ignores.
        const QString value = word.section(QLatin1Char('='), 1);
        if (key == QLatin1String("ecc")) {
            options.setErrorCorrection(value);
        } else if (key == QLatin1String("size")) {
            options.setSymbolSize(value);
        } else if (key == QLatin1String("cols")) {
            options.setColumns(value.toInt());
        } else if (key == QLatin1String("enc")) {
            options.setEncodation(value);
        } else if (key == QLatin1String("rect")) {
            options.setRectangle(true);
        } else if (key == QLatin1String("eci")) {
            options.setEci(true);
        } else if (key == QLatin1String("check")) {
            options.setCheckCharacter(true);
        } else if (key == QLatin1String("gs1")) {
            options.setGs1(true);
        } else if (key == QLatin1String("text")) {
            options.setHumanReadableText(BarcodeOptions::ShowText);
        } else {
            // A misspelt word ends the whole run. Passed over, it would leave a row that tests
            // fewer options than it shows.
            qFatal("unknown option word %s", qPrintable(word));
        }
    }
    return options;
}

// A problem as "lacking:0x4" or "unreadable:0x12", for a comparison that shows both.
QString spelled(const Problem &problem)
{
    // The options are a set of flags printed as one hexadecimal mask. One problem about two
    // options is therefore one string, and cannot be mistaken for two problems of one option each.
    return QStringLiteral("%1:0x%2")
        .arg(problem.kind == Problem::Lacking ? QStringLiteral("lacking")
                                              : QStringLiteral("unreadable"))
        .arg(unsigned(problem.options), 0, 16);
}

// A symbology of no class of its own, as a generic engine's would be: a 3 × 3 checkerboard.
Symbol checkerboard(const AbstractBarcode &barcode)
{
    Q_UNUSED(barcode)
    Symbol symbol = Symbol::matrix(3, 3, 1);
    // Modules whose coordinates add up to an even number are dark: the four corners and the
    // centre, five of the nine. engineSymbologyDraws() relies on this pattern for its pixels.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            symbol.setModule(x, y, (x + y) % 2 == 0);
        }
    }
    return symbol;
}

// A data rule that accepts everything and records nothing in the check, so that drawing depends on
// the encoder alone.
bool anyData(DataCheck &check)
{
    Q_UNUSED(check)
    return true;
}

// The values are positional and must follow the order of SymbologyDescriptor's members. The type
// is borrowed from QR Code because the enumeration has none for this symbology; the tests hand the
// descriptor over directly and do not look it up by type. It keeps the pairings that
// registryFollowsTheEnumeration() asks of registered descriptors: no option rules with a count of
// 0, and no text option with NoText.
const SymbologyDescriptor engineSymbology {
    QRCode,
    "Engine",
    "Engine",
    "engine",
    nullptr,
    "Engine",
    AbstractBarcode::TwoDimensions,
    BarcodeOptions::NoOption,
    nullptr,
    0,
    anyData,
    "",
    "",
    "characters",
    "bytes",
    nullptr,
    checkerboard,
    nullptr,
    TextDefault::NoText,
    {QImage::Format_ARGB32, ColourAlpha::Opaque, ColourAlpha::Opaque},
    4,
    2,
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without the ending, which then runs once for each row and fetches its columns by
// name.
class TestDescriptors : public QObject
{
    Q_OBJECT

private slots:
    void registryFollowsTheEnumeration();
    void keys_data();
    void keys();
    void problemsNameTheirOptions_data();
    void problemsNameTheirOptions();
    void engineSymbologyDraws();
    void quickEnumerationMatches();
    void toolNamesTheFailingOption_data();
    void toolNamesTheFailingOption();
    void readmeAgrees();
};

// Every type of the enumeration has one descriptor, found by its type, and the object the
// factory makes for it is of that descriptor.
void TestDescriptors::registryFollowsTheEnumeration()
{
    const QList<BarcodeType> types = barcodeTypes();
    // A new symbology changes this count, and with it the first number past the end, 59, which is
    // used below and in quickEnumerationMatches().
    QCOMPARE(types.size(), 58);
    // The sets hold std::string so that duplicates are found by their characters; a set of const
    // char * would compare addresses and let two equal names pass.
    std::set<std::string> keys;
    std::set<std::string> enumNames;
    for (int i = 0; i < types.size(); ++i) {
        // The types run from 1 without a gap, in the order of the list. Null, which is 0, is not
        // among them.
        QCOMPARE(uint(types.at(i)), uint(i + 1));
        const SymbologyDescriptor *descriptor = symbology(types.at(i));
        QVERIFY(descriptor);
        QCOMPARE(uint(descriptor->type), uint(types.at(i)));
        // insert() reports false for a key that is already in the set, and the message then names
        // the duplicate.
        QVERIFY2(keys.insert(descriptor->key).second, descriptor->key);
        QVERIFY2(enumNames.insert(descriptor->enumName).second, descriptor->enumName);
        // A key is typed on a command line: lower case and digits only.
        for (const char *c = descriptor->key; *c; ++c) {
            QVERIFY2((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'), descriptor->key);
        }
        QVERIFY(descriptor->dataRule);
        QVERIFY(descriptor->encode);
        // A rule table and its length must be both present or both absent, since a count without a
        // table would send a loop through a null pointer.
        QCOMPARE(descriptor->optionRules == nullptr, descriptor->optionRuleCount == 0);
        // The text rule and the option go together.
        QCOMPARE(descriptor->text != TextDefault::NoText,
                 bool(descriptor->options & BarcodeOptions::HumanReadableText));
        QCOMPARE(BarcodeOptions::supported(descriptor->type), descriptor->options);
        QCOMPARE(barcodeTypeName(descriptor->type), QString::fromLatin1(descriptor->name));

        // The factory hands over a bare pointer that the caller owns.
        const std::unique_ptr<AbstractBarcode> barcode(createBarcode(descriptor->type));
        QVERIFY(barcode);
        QCOMPARE(barcode->dimensions(), descriptor->dimensions);
    }
    // Numbers cast to the type must be refused, not used as an index: 0 is Null, 59 is one past
    // the last, 255 and 256 are the edges of a byte (256 cut to one byte would be 0), and
    // 0xffffffff becomes 0 when one is added to it.
    for (const uint type : {0u, 59u, 255u, 256u, 0xffffffffu}) {
        QVERIFY(!symbology(BarcodeType(type)));
        QVERIFY(!createBarcode(BarcodeType(type)));
        QVERIFY(barcodeTypeKey(BarcodeType(type)).isEmpty());
        QVERIFY(barcodeTypeSummary(BarcodeType(type)).isEmpty());
    }
}

// Rows of a key as typed and the type it must give, with Null standing for a key that is not
// found. The refused keys each come close to a real one, by a space, a hyphen, a missing ending or
// a NUL.
void TestDescriptors::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<uint>("type");

    QTest::newRow("qrcode") << QStringLiteral("qrcode") << uint(QRCode);
    QTest::newRow("upper case") << QStringLiteral("QRCODE") << uint(QRCode);
    QTest::newRow("mixed case") << QStringLiteral("Ean13") << uint(EAN13);
    // One key is the beginning of another, so a lookup that stops at the first partial match would
    // give ITF here.
    QTest::newRow("itf14, not itf") << QStringLiteral("itf14") << uint(ITF14);
    QTest::newRow("itf") << QStringLiteral("ITF") << uint(ITF);
    QTest::newRow("last") << QStringLiteral("codabar") << uint(Codabar);
    // What spoils this key is the space at its end: case is ignored, but the text is not trimmed.
    QTest::newRow("the enumerator is no key") << QStringLiteral("QRCode ") << uint(Null);
    QTest::newRow("a person's name is no key") << QStringLiteral("EAN-13") << uint(Null);
    QTest::newRow("a prefix") << QStringLiteral("code") << uint(Null);
    QTest::newRow("empty") << QString() << uint(Null);
    // The literal keeps all seven characters, the NUL among them. A comparison that treated it as
    // a C string would see "qr" alone.
    QTest::newRow("NUL inside") << QStringLiteral("qr\0code") << uint(Null);
}

// barcodeTypeFromKey() finds each key in any case and nothing else; barcodeTypeKey() gives the
// key back.
void TestDescriptors::keys()
{
    QFETCH(QString, key);
    QFETCH(uint, type);

    QCOMPARE(uint(barcodeTypeFromKey(key)), type);
    if (type != Null) {
        // The registered keys are in lower case, so the key that comes back is the typed one
        // lowered: "Ean13" gives "ean13".
        QCOMPARE(barcodeTypeKey(BarcodeType(type)), key.toLower());
        QVERIFY(!barcodeTypeSummary(BarcodeType(type)).isEmpty());
    }
}

// Each row gives the options in the spelling of optionsOf() and the problems expected from them.
// The expected list is ordered, so the rows also fix which problem comes first and is therefore
// the one check() reports.
void TestDescriptors::problemsNameTheirOptions_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("expected"); // spelled() of each problem, in order

    const auto row = [](const char *name, BarcodeType type, const char *options,
                        const QStringList &expected) {
        QTest::newRow(name) << uint(type) << QString::fromLatin1(options) << expected;
    };
    // The message is left empty because spelled() does not use it; the wording is checked
    // elsewhere.
    const auto lacking = [](BarcodeOptions::Options options) {
        return spelled({Problem::Lacking, options, QString()});
    };
    const auto unreadable = [](BarcodeOptions::Options options) {
        return spelled({Problem::Unreadable, options, QString()});
    };
    using O = BarcodeOptions;

    row("no options", QRCode, "", {});
    row("values it takes", QRCode, "ecc=h size=40 eci gs1", {});
    row("QR level", QRCode, "ecc=X", {unreadable(O::ErrorCorrection)});
    row("QR level and version", QRCode, "ecc=X size=41",
        {unreadable(O::ErrorCorrection), unreadable(O::SymbolSize)});
    // Each of the two is good alone, as 24x24 is a size of Data Matrix and the rectangle is an
    // option it has. The fault lies in the pair, so one problem carries both flags.
    row("Data Matrix square and rectangle", DataMatrix, "size=24x24 rect",
        {unreadable(O::SymbolSize | O::Rectangle)});
    // A size that does not exist is a problem of the size alone; the clash with the rectangle is
    // not reported on top of it.
    row("Data Matrix no size at all and rectangle", DataMatrix, "size=9x9 rect",
        {unreadable(O::SymbolSize)});
    row("Data Matrix rectangle", DataMatrix, "size=12x36 rect", {});
    row("Data Matrix encodation and ECI", DataMatrix, "enc=base256 eci",
        {unreadable(O::Encodation), unreadable(O::Eci)});
    row("Aztec percent and size", Aztec, "ecc=1 size=full-33",
        {unreadable(O::ErrorCorrection), unreadable(O::SymbolSize)});
    // The widest PDF417 takes 30 columns. This row is one past it, and the next row uses 30 itself
    // to show that the limit is accepted.
    row("PDF417 columns", PDF417, "ecc=auto cols=31", {unreadable(O::Columns)});
    row("PDF417 level", PDF417, "ecc=9 cols=30", {unreadable(O::ErrorCorrection)});
    // What the type lacks is named first, in the order of Option; values then go unread.
    row("EAN-13 error correction", EAN13, "ecc=H text", {lacking(O::ErrorCorrection)});
    // The spelling has the rectangle first but the answer has the columns first: the order is the
    // library's and not that of the setters.
    row("Code 39 columns and rectangle", Code39, "rect cols=3 check",
        {lacking(O::Columns), lacking(O::Rectangle)});
    row("Aztec lacks columns, values unread", Aztec, "ecc=1 cols=3", {lacking(O::Columns)});
    // Null supports nothing, so a set option is lacking. With no option set there is nothing to
    // complain of, as the next row shows.
    row("no symbology", Null, "text", {lacking(O::HumanReadableText)});
    row("no symbology, no options", Null, "", {});
}

// problems() gives each problem with the options it is about, and check() is the first one's
// message; a problem about one option is the one that option alone has.
void TestDescriptors::problemsNameTheirOptions()
{
    QFETCH(uint, type);
    QFETCH(QString, options);
    QFETCH(QStringList, expected);

    const BarcodeOptions chosen = optionsOf(options);
    const QList<Problem> problems = chosen.problems(BarcodeType(type));
    QStringList found;
    for (const Problem &problem : problems) {
        found << spelled(problem);
        QVERIFY(!problem.message.isEmpty());
        // The tool prints the message as one line on standard error, so it must not hold a line
        // break.
        QVERIFY2(!problem.message.contains(QLatin1Char('\n')), qPrintable(problem.message));
    }
    // Comparing whole lists also catches a problem too many, one too few and a changed order.
    QCOMPARE(found, expected);
    QCOMPARE(chosen.check(BarcodeType(type)),
             problems.isEmpty() ? QString() : problems.first().message);

    for (const Problem &problem : problems) {
        // Taking one from a number and masking clears its lowest set bit, so the result is zero
        // when a single flag is set: 4 & 3 is 0, while 6 & 5 is 4. Problems about several options
        // are passed over, since no single option has them, and so are lacking options, which have
        // no value to try alone.
        if (problem.kind != Problem::Unreadable
            || (unsigned(problem.options) & (unsigned(problem.options) - 1)) != 0) {
            continue;
        }
        // The same option alone: the spelling's word for it.
        BarcodeOptions alone;
        // One flag is left at this point, so the mask can be read as a single Option.
        const auto option = BarcodeOptions::Option(unsigned(problem.options));
        switch (option) {
        case BarcodeOptions::ErrorCorrection:
            alone.setErrorCorrection(chosen.errorCorrection());
            break;
        case BarcodeOptions::SymbolSize:
            alone.setSymbolSize(chosen.symbolSize());
            break;
        case BarcodeOptions::Columns:
            alone.setColumns(chosen.columns());
            break;
        case BarcodeOptions::Encodation:
            alone.setEncodation(chosen.encodation());
            break;
        case BarcodeOptions::Eci:
            alone.setEci(chosen.eci());
            break;
        // A new row whose problem is about another single option needs a case of its own above;
        // without it the row fails here and is not silently left untested.
        default:
            QFAIL("a row with an option the loop does not know");
        }
        // Equal texts show that the message about one option does not change with the other
        // options set beside it.
        QCOMPARE(alone.check(BarcodeType(type)), problem.message);
    }
}

// A descriptor without a class of its own, as a generic engine's symbologies will be: the
// factory's generic barcode draws its encoder's symbol in its colour rule.
void TestDescriptors::engineSymbologyDraws()
{
    const std::unique_ptr<AbstractBarcode> barcode(createDescribed(engineSymbology));
    QVERIFY(barcode);
    // The borrowed type QRCode must not lead to the QR Code class: the generic class has to be
    // chosen by the descriptor.
    QVERIFY(dynamic_cast<DescribedBarcode *>(barcode.get()));
    QCOMPARE(barcode->dimensions(), AbstractBarcode::TwoDimensions);
    barcode->setData(QStringLiteral("anything"));
    // Half transparent on purpose. The descriptor asks for opaque colours, so the blue pixels
    // expected below have full alpha.
    barcode->setForegroundColor(QColor(0, 0, 255, 128));
    // Three modules and one light module on either side make five, so at this size a module is one
    // pixel.
    const QImage image = barcode->toImage(QSizeF(5, 5));
    QCOMPARE(image.size(), QSize(5, 5));
    // Opaque bars by the rule, the quiet zone light, the corners of the board dark.
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
    // Pixel (1, 1) is module (0, 0), sum 0 and dark; pixel (2, 1) is module (1, 0), sum 1 and
    // light; pixel (3, 3) is module (2, 2), sum 4 and dark.
    QCOMPARE(image.pixel(1, 1), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(2, 1), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(3, 3), qRgb(0, 0, 255));

    // Its names: the key and the aliases, in any case, and nothing more.
    const char *const aliases[] = {"engine-one", "E1", nullptr};
    // A copy, so that the shared constant keeps its null alias list for the last name check. The
    // copy holds just a pointer to the array, which has to live as long as it and must end in
    // nullptr.
    SymbologyDescriptor named = engineSymbology;
    named.aliases = aliases;
    // "e1" finds the alias "E1", so case is ignored on the descriptor's side as well as in the
    // typed key.
    for (const char *key : {"engine", "ENGINE", "engine-one", "e1"}) {
        QVERIFY2(isNamed(named, QString::fromLatin1(key)), key);
    }
    // Refused are the empty key, the beginnings "e" and "engine-", a name with a space after it
    // and a name with a character more.
    for (const char *key : {"", "engine-", "engine-one ", "e", "E12"}) {
        QVERIFY2(!isNamed(named, QString::fromLatin1(key)), key);
    }
    // With no alias list at all, the lookup must cope with the null pointer and still say no.
    QVERIFY(!isNamed(engineSymbology, QStringLiteral("e1")));

    // Without an encoder there is nothing to make.
    SymbologyDescriptor none = engineSymbology;
    none.encode = nullptr;
    QVERIFY(!createDescribed(none));
}

// The QML item's enumeration is written out for moc: its names and numbers are the
// descriptors', and no type is missing.
void TestDescriptors::quickEnumerationMatches()
{
#ifdef ZOLVAR_TEST_QUICK
    const QMetaEnum types = QMetaEnum::fromType<BarcodeQuickItem::BarcodeType>();
    // One more than the descriptors, for Null, which the QML enumeration has and barcodeTypes()
    // leaves out.
    QCOMPARE(types.keyCount(), int(barcodeTypes().size()) + 1);
    QCOMPARE(types.keyToValue("Null"), 0);
    for (const BarcodeType type : barcodeTypes()) {
        const SymbologyDescriptor *descriptor = symbology(type);
        bool found = false;
        // keyToValue() gives -1 for a name it does not have, so a missing enumerator already fails
        // here, with the expected number beside it.
        QCOMPARE(types.keyToValue(descriptor->enumName, &found), int(type));
        QVERIFY2(found, descriptor->enumName);
    }
    // A number from JavaScript that no descriptor has is no symbology.
    BarcodeQuickItem item;
    // A real type is set before each bad number, so that the Null read afterwards comes from the
    // setter and is not just the value the item started with.
    item.setBarcodeType(BarcodeQuickItem::Codabar);
    QCOMPARE(item.barcodeType(), BarcodeQuickItem::Codabar);
    item.setBarcodeType(BarcodeQuickItem::BarcodeType(59));
    QCOMPARE(item.barcodeType(), BarcodeQuickItem::Null);
    item.setBarcodeType(BarcodeQuickItem::ITF14);
    item.setBarcodeType(BarcodeQuickItem::BarcodeType(-1));
    QCOMPARE(item.barcodeType(), BarcodeQuickItem::Null);
#else
    QSKIP("built without the QML item (ZOLVAR_BUILD_QML=OFF)");
#endif
}

// Rows of a command line and the exact text on standard error. A flag is named before the message
// when one option is to blame, and left out when the fault lies in two together.
void TestDescriptors::toolNamesTheFailingOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // the line on standard error

    const auto row = [](const char *name, const QString &arguments, const char *error) {
        // The line is split at each space and no quotes are understood, so an argument in these
        // rows cannot hold a space itself.
        QTest::newRow(name) << arguments.split(QLatin1Char(' ')) << QString::fromUtf8(error);
    };
    // Of two values that fail, the one given last is named.
    row("version given last", QStringLiteral("--ecc X --symbol-size 99 x"),
        "zolvar: --symbol-size: QR Code symbol size '99' is not a version; it takes 1 to 40, the "
        "smallest version to use\n");
    // The same two bad values as in the row before, in the other order. The library's list of
    // problems does not change, so the tool has to remember the order of the flags.
    row("level given last", QStringLiteral("--symbol-size 99 --ecc X x"),
        "zolvar: --ecc: QR Code error correction 'X' is not a level; it takes L, M, Q or H\n");
    // Two that fail only together are neither's.
    row("square and rectangle", QStringLiteral("-t datamatrix --symbol-size 24x24 --rectangle x"),
        "zolvar: Data Matrix symbol size '24x24' is square, and the rectangle option asks for "
        "one of 8x18, 8x32, 12x26, 12x36, 16x36, 16x48\n");
    // An option the type lacks wins over a value, and the first in the library's order is
    // named by the flag that set it last.
    row("lacking", QStringLiteral("-t ean13 --text --ecc H 4006381333931"),
        "zolvar: --ecc: EAN-13 has no error correction option; QR Code, Aztec, PDF417 have it\n");
    // Here the flag order does not decide: --rectangle is typed first, but the columns come first
    // among the lacking options.
    row("lacking, first in order", QStringLiteral("-t code39 --rectangle --columns 3 --no-text A"),
        "zolvar: --columns: Code 39 has no columns option; PDF417 has it\n");
    // Both flags set the same option, and the later one has overwritten the earlier, so it is the
    // one named.
    row("lacking, the last flag", QStringLiteral("-t qrcode --text --no-text x"),
        "zolvar: --no-text: QR Code has no human-readable text option; Code 39, Code 93, Code "
        "128, EAN-13, EAN-8, UPC-A, UPC-E, ITF, ITF-14, Codabar have it\n");
    // The level 1 is a bad value for Aztec too, but values are not looked at while an option is
    // lacking.
    row("lacking before a bad value", QStringLiteral("-t aztec --ecc 1 --columns 3 x"),
        "zolvar: --columns: Aztec has no columns option; PDF417 has it\n");
    row("PDF417 columns", QStringLiteral("-t pdf417 --ecc 4 --columns 31 x"),
        "zolvar: --columns: PDF417 columns 31 is not a width it takes; it takes 1 to 30 data "
        "columns\n");
    row("type in upper case", QStringLiteral("-t EAN8 --check 1234567"),
        "zolvar: --check: EAN-8 has no check character option; Code 39 has it\n");
    // The hyphen makes this no key, even though it resembles the symbology's printed name; the
    // tool suggests the nearest key and does not accept the text.
    row("unknown type", QStringLiteral("-t ean-13 1"),
        "zolvar: unknown type 'ean-13'; did you mean ean13? --list-types names them all\n");
}

// zolvar's word on a symbology option, from the library's problems(): exit status 2, one line,
// and no file left.
void TestDescriptors::toolNamesTheFailingOption()
{
#ifdef ZOLVAR_TOOL
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    // The directory and what is in it are removed when the test returns, so a file left by one row
    // cannot be seen by the next.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString output = directory.filePath(QStringLiteral("out.png"));
    const TestUtil::ProgramRun run = TestUtil::runProgram(
        QStringLiteral(ZOLVAR_TOOL), QStringList {QStringLiteral("-o"), output} + arguments);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    // The error text is compared before the exit code because it tells more when a row fails.
    QCOMPARE(QString::fromUtf8(run.errors), error);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.output.isEmpty());
    QVERIFY(!QFile::exists(output));
#else
    QSKIP("built without the tools (ZOLVAR_BUILD_TOOLS=OFF)");
#endif
}

// The README's tables of symbologies name what the descriptors have: each row of the options
// table an option its symbology has, the retail table's types by their enumerators, and the QML
// example every enumerator in order.
void TestDescriptors::readmeAgrees()
{
    QByteArray bytes;
    QVERIFY(TestUtil::readFile(QStringLiteral(ZOLVAR_SOURCE_DIR "/README.md"), &bytes));
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // Takes the printed name or the enumerator, as the README's tables use both, and gives null
    // for a name of neither kind. The caller has to test for null before using the result.
    const auto byName = [](const QString &name) -> const SymbologyDescriptor * {
        for (auto it = symbologies().begin; it != symbologies().end; ++it) {
            if (name == QLatin1String((*it)->name) || name == QLatin1String((*it)->enumName)) {
                return *it;
            }
        }
        return nullptr;
    };
    // The options as BarcodeOptions names them: its setters without "set".
    const QHash<QString, BarcodeOptions::Option> optionNames {
        {QStringLiteral("errorCorrection"), BarcodeOptions::ErrorCorrection},
        {QStringLiteral("symbolSize"), BarcodeOptions::SymbolSize},
        {QStringLiteral("columns"), BarcodeOptions::Columns},
        {QStringLiteral("encodation"), BarcodeOptions::Encodation},
        {QStringLiteral("rectangle"), BarcodeOptions::Rectangle},
        {QStringLiteral("eci"), BarcodeOptions::Eci},
        {QStringLiteral("checkCharacter"), BarcodeOptions::CheckCharacter},
        {QStringLiteral("fullAscii"), BarcodeOptions::FullAscii},
        {QStringLiteral("gs1"), BarcodeOptions::Gs1},
        {QStringLiteral("humanReadableText"), BarcodeOptions::HumanReadableText},
    };
    // Gives the rows of the table under a header line, which must match in full. A header that is
    // not found gives an empty list.
    const auto rowsAfter = [&lines](const QString &header) {
        QList<QStringList> rows;
        const int at = int(lines.indexOf(header));
        // The rows start two lines below the header, past the line of dashes, and end at the first
        // line that does not begin with a bar.
        for (int i = at + 2;
             at >= 0 && i < lines.size() && lines.at(i).startsWith(QLatin1Char('|')); ++i) {
            QStringList cells = lines.at(i).split(QLatin1Char('|'));
            for (QString &cell : cells) {
                cell = cell.trimmed().remove(QLatin1Char('`'));
            }
            // The bar that opens a row leaves an empty cell before it. Dropping that cell makes
            // index 0 the first column: "| QR Code | `eci` |" gives "QR Code", "eci" and a last
            // empty cell.
            rows.append(cells.mid(1));
        }
        return rows;
    };

    const QList<QStringList> optionRows =
        rowsAfter(QStringLiteral("| Symbology | Option | Values | Without it |"));
    // A lower bound on the rows keeps the loop from passing on nothing when the header has been
    // reworded.
    QVERIFY(optionRows.size() >= 8);
    for (const QStringList &row : optionRows) {
        const SymbologyDescriptor *descriptor = byName(row.at(0));
        QVERIFY2(descriptor, qPrintable(row.at(0)));
        // Tested before value() is used, which would give a default option for a name the table
        // lacks and hide the real mistake.
        QVERIFY2(optionNames.contains(row.at(1)), qPrintable(row.at(1)));
        QVERIFY2(descriptor->options & optionNames.value(row.at(1)),
                 qPrintable(row.at(0) + QLatin1Char(' ') + row.at(1)));
    }

    const QList<QStringList> retailRows =
        rowsAfter(QStringLiteral("| Type | Takes | Check digit | Quiet zone (each side) |"));
    QVERIFY(retailRows.size() >= 6);
    for (const QStringList &row : retailRows) {
        const SymbologyDescriptor *descriptor = byName(row.at(0));
        // byName() also accepts the printed name, so the enumerator is compared once more:
        // "EAN-13" would be found but is not what this table must hold.
        QVERIFY2(descriptor && row.at(0) == QLatin1String(descriptor->enumName),
                 qPrintable(row.at(0)));
        QCOMPARE(descriptor->dimensions, AbstractBarcode::OneDimension);
    }

    // The example's comment goes on over the lines that are comments alone.
    QString example;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QLatin1String("barcodeType: Barcode.QRCode   // also"))) {
            example = lines.at(i);
            for (int k = i + 1;
                 k < lines.size() && lines.at(k).trimmed().startsWith(QLatin1String("//")); ++k) {
                // The lines are joined without a break. Words do not run together, since each
                // added line begins with white space or a slash.
                example += lines.at(k);
            }
        }
    }
    QStringList named;
    // Takes words of two or more letters and digits that begin with a capital. "Barcode.QRCode"
    // gives "Barcode", which is dropped below, and "QRCode"; "barcodeType" gives nothing, as its
    // capital stands inside a word. Any other capitalised word in the example's comment would
    // count as an enumerator and fail the test.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("\\b([A-Z][A-Za-z0-9]+)\\b")).globalMatch(example);
    while (it.hasNext()) {
        const QString word = it.next().captured(1);
        if (word != QLatin1String("Barcode")) {
            named << word;
        }
    }
    QStringList enumNames;
    for (auto d = symbologies().begin; d != symbologies().end; ++d) {
        enumNames << QString::fromLatin1((*d)->enumName);
    }
    // This also fails when the example was not found, as the list of names is then empty.
    QCOMPARE(named, enumNames);
}

QTEST_MAIN(TestDescriptors)
#include "tst_descriptors.moc"
