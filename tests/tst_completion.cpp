// The bash completions of the programs, run in bash over the words of a command line as bash
// splits them (--option=value at the '=').
#include "symbologydescriptor_p.h"
#include "testutil.h"

#include <QtTest>

// Checks the completions in two ways: a table of command lines with the exact words expected, and
// a sweep over every symbology that derives the expected options from its descriptor. Both go
// through complete(), which starts a new bash for each command line.
class TestCompletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completes_data();
    void completes();
    void symbologyOptionsOfTheType();
};

namespace {

// What the completion offers for @p words (the last is the one being completed).
QStringList complete(const QString &script, const QString &function, const QStringList &words)
{
    // The programs on the PATH, as the completion asks them for their names.
    const QString program =
        QStringLiteral("PATH=\"$1:$2:$PATH\"; source \"$3\"; shift 3; COMP_WORDS=(\"$@\"); "
                       "COMP_CWORD=$(($# - 1)); %1; printf '%s\\n' \"${COMPREPLY[@]}\"")
            .arg(function);
    // After -c and the program, bash takes the next argument as $0, so the two tool directories
    // become $1 and $2 and the script $3. The shift by 3 then leaves just the words in $@. With
    // zolvar --type = ea, that is four words and a COMP_CWORD of 3, which points at ea.
    QStringList arguments {QStringLiteral("-c"),
                           program,
                           QStringLiteral("bash"),
                           QStringLiteral(ZOLVAR_TOOL_DIR),
                           QStringLiteral(ZOLVAR_SCAN_TOOL_DIR),
                           script};
    // An empty word is the one being completed after a space.
    arguments += words;
    const TestUtil::ProgramRun run = TestUtil::runProgram(QStringLiteral("bash"), arguments);
    // The failure is returned as if it were an offer, so the comparison in the caller prints
    // bash's own message. The exit code is that of the last command, printf, so a non-zero status
    // returned by the completion function does not count here.
    if (run.exitCode != 0) {
        return {QStringLiteral("bash failed: ") + QString::fromUtf8(run.errors)};
    }
    // With no offers, printf still prints one blank line; skipping empty parts turns that into an
    // empty list.
    QStringList offered =
        QString::fromUtf8(run.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The order in COMPREPLY is not part of the test, so callers must sort what they expect too.
    offered.sort();
    return offered;
}

const QString zolvarScript = QStringLiteral(ZOLVAR_SOURCE_DIR "/src/tools/zolvar.bash-completion");
const QString zolvarFunction = QStringLiteral("_zolvar");

} // namespace

void TestCompletion::completes_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("words"); // the last is the one being completed
    QTest::addColumn<QStringList>("expected");
    const QString scan =
        QStringLiteral(ZOLVAR_SOURCE_DIR "/src/scan-tool/zolvar-scan.bash-completion");
    const QString scanFunction = QStringLiteral("_zolvar_scan");
    // Empty parts are kept, so a trailing space counts: "zolvar --ecc " becomes zolvar, --ecc and
    // an empty word, which is the one completed.
    const auto words = [](const char *line) {
        return QString::fromLatin1(line).split(QLatin1Char(' '));
    };
    // Format names in any case, as the program takes them.
    QTest::newRow("--formats qr") << scan << scanFunction << words("zolvar-scan --formats qr")
                                  << QStringList {QStringLiteral("QRCode")};
    QTest::newRow("--formats=qr") << scan << scanFunction << words("zolvar-scan --formats = qr")
                                  << QStringList {QStringLiteral("QRCode")};
    // The offer repeats the names already typed, as it replaces the whole word: ean1 becomes EAN13
    // while qrcode, stays as written.
    QTest::newRow("after a comma")
        << scan << scanFunction << words("zolvar-scan --formats qrcode,ean1")
        << QStringList {QStringLiteral("qrcode,EAN13")};
    QTest::newRow("options") << scan << scanFunction << words("zolvar-scan --qu")
                             << QStringList {QStringLiteral("--quiet")};

    const auto list = [](const char *names) {
        return QString::fromLatin1(names).split(QLatin1Char(' '));
    };
    const QString &tool = zolvarScript;
    const QString &function = zolvarFunction;
    // Type names after --type=, and in any case, as zolvar takes them.
    QTest::newRow("zolvar --type ea")
        << tool << function << words("zolvar --type ea") << list("ean13 ean8");
    QTest::newRow("zolvar --type=ea")
        << tool << function << words("zolvar --type = ea") << list("ean13 ean8");
    // The word being completed is the = itself, with no name begun, so each type is expected. The
    // list is asked of the program, so a new type needs no change here.
    QTest::newRow("zolvar --type=")
        << tool << function << words("zolvar --type =")
        << QString::fromUtf8(TestUtil::runProgram(QStringLiteral(ZOLVAR_TOOL_DIR "/zolvar"),
                                                  {QStringLiteral("--list-types")})
                                 .output)
               .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QTest::newRow("zolvar -t UP") << tool << function << words("zolvar -t UP") << list("upca upce");
    // The options of the type on the line, qrcode without one.
    QTest::newRow("zolvar --e") << tool << function << words("zolvar --e") << list("--ecc --eci");
    QTest::newRow("datamatrix --e")
        << tool << function << words("zolvar -t datamatrix --e") << list("--encodation");
    QTest::newRow("--type=datamatrix --e")
        << tool << function << words("zolvar --type = datamatrix --e") << list("--encodation");
    // An empty list means that nothing may be offered: this type has no option beginning with --e.
    // The name is in capitals to show that case does not matter here either.
    QTest::newRow("ean13 --e") << tool << function << words("zolvar -t EAN13 --e") << QStringList();
    QTest::newRow("code39 --c") << tool << function << words("zolvar -t code39 --c")
                                << list("--check");
    // The later -t decides: qrcode would have added --eci to the offer.
    QTest::newRow("the last -t") << tool << function << words("zolvar -t qrcode -t pdf417 --e")
                                 << list("--ecc");
    // The --ecc values of the type.
    QTest::newRow("qrcode --ecc") << tool << function << words("zolvar --ecc ") << list("H L M Q");
    QTest::newRow("qrcode --ecc=")
        << tool << function << words("zolvar --ecc =") << list("H L M Q");
    QTest::newRow("pdf417 --ecc") << tool << function << words("zolvar -t pdf417 --ecc ")
                                  << list("0 1 2 3 4 5 6 7 8 auto");
    // After a lone -- the words are no longer options, so --e completes to nothing.
    QTest::newRow("after --") << tool << function << words("zolvar -- --e") << QStringList();
}

void TestCompletion::completes()
{
    QFETCH(QString, script);
    QFETCH(QString, function);
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    // complete() returns its offers sorted, so the row's list is put in the same order; the rows
    // may list words in whatever order reads best.
    expected.sort();
    QCOMPARE(complete(script, function, words), expected);
}

// For every type, the symbology options offered after "-t TYPE --" are those it takes: those of
// its descriptor, but for a flag that it refuses whatever it is (Data Matrix's --eci).
void TestCompletion::symbologyOptionsOfTheType()
{
    using Zolvar::BarcodeOptions;
    // Ties an option's name on the command line to its bit in the descriptor and, where the bit
    // alone does not settle it, to the setter used to try it out.
    struct Flag
    {
        const char *name;
        BarcodeOptions::Option option;
        // Null where the descriptor's bit is enough to expect the option.
        void (BarcodeOptions::*set)(bool);
    };
    // Only the options named here are compared, so a new symbology option needs a row. --text and
    // --no-text share a bit and are expected together or not at all.
    const Flag flags[] = {
        {"--ecc", BarcodeOptions::ErrorCorrection, nullptr},
        {"--symbol-size", BarcodeOptions::SymbolSize, nullptr},
        {"--columns", BarcodeOptions::Columns, nullptr},
        {"--encodation", BarcodeOptions::Encodation, nullptr},
        {"--rectangle", BarcodeOptions::Rectangle, &BarcodeOptions::setRectangle},
        {"--eci", BarcodeOptions::Eci, &BarcodeOptions::setEci},
        {"--check", BarcodeOptions::CheckCharacter, &BarcodeOptions::setCheckCharacter},
        {"--full-ascii", BarcodeOptions::FullAscii, &BarcodeOptions::setFullAscii},
        {"--gs1", BarcodeOptions::Gs1, &BarcodeOptions::setGs1},
        {"--text", BarcodeOptions::HumanReadableText, nullptr},
        {"--no-text", BarcodeOptions::HumanReadableText, nullptr},
    };
    // Used below to pick the symbology options out of everything the completion offers.
    QStringList all;
    for (const Flag &flag : flags) {
        all << QString::fromLatin1(flag.name);
    }
    for (auto it = Zolvar::symbologies().begin; it != Zolvar::symbologies().end; ++it) {
        const Zolvar::SymbologyDescriptor &descriptor = **it;
        QStringList expected;
        for (const Flag &flag : flags) {
            if (!(descriptor.options & flag.option)) {
                continue;
            }
            if (flag.set) {
                // Fresh options for each flag, so that a problem reported can come only from the
                // flag just switched on.
                BarcodeOptions options;
                (options.*flag.set)(true);
                // The type has the option's bit but refuses it when switched on, so the completion
                // must not offer it.
                if (!options.problems(descriptor.type).isEmpty()) {
                    continue;
                }
            }
            expected << QString::fromLatin1(flag.name);
        }
        expected.sort();
        QStringList offered;
        for (const QString &option :
             complete(zolvarScript, zolvarFunction,
                      {QStringLiteral("zolvar"), QStringLiteral("-t"),
                       QString::fromLatin1(descriptor.key), QStringLiteral("--")})) {
            // The prefix -- also brings up options that do not depend on the symbology; those are
            // dropped here.
            if (all.contains(option)) {
                offered << option;
            }
        }
        // Filtering kept the sorted order of complete(), so the two lists can be compared
        // directly. The message names the type, as the loop has no data rows to do so.
        QVERIFY2(
            offered == expected,
            qPrintable(QStringLiteral("%1: offered %2, takes %3")
                           .arg(QString::fromLatin1(descriptor.key), offered.join(QLatin1Char(' ')),
                                expected.join(QLatin1Char(' ')))));
    }
}

QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"
