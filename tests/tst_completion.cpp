// The bash completions of the programs, run in bash over the words of a command line as bash
// splits them (--option=value at the '=').
#include "testutil.h"

#include <QtTest>

class TestCompletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completes_data();
    void completes();
};

void TestCompletion::completes_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("words"); // the last is the one being completed
    QTest::addColumn<QStringList>("expected");
    const QString scan =
        QStringLiteral(ZOLVAR_SOURCE_DIR "/src/scan-tool/zolvar-scan.bash-completion");
    const QString scanFunction = QStringLiteral("_zolvar_scan");
    const auto words = [](const char *line) {
        return QString::fromLatin1(line).split(QLatin1Char(' '));
    };
    // Format names in any case, as the program takes them.
    QTest::newRow("--formats qr") << scan << scanFunction << words("zolvar-scan --formats qr")
                                  << QStringList {QStringLiteral("QRCode")};
    QTest::newRow("--formats=qr") << scan << scanFunction << words("zolvar-scan --formats = qr")
                                  << QStringList {QStringLiteral("QRCode")};
    QTest::newRow("after a comma")
        << scan << scanFunction << words("zolvar-scan --formats qrcode,ean1")
        << QStringList {QStringLiteral("qrcode,EAN13")};
    QTest::newRow("options") << scan << scanFunction << words("zolvar-scan --qu")
                             << QStringList {QStringLiteral("--quiet")};
}

void TestCompletion::completes()
{
    QFETCH(QString, script);
    QFETCH(QString, function);
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    // The programs on the PATH, as the completion asks them for their names.
    const QString program =
        QStringLiteral("PATH=\"$1:$2:$PATH\"; source \"$3\"; shift 3; COMP_WORDS=(\"$@\"); "
                       "COMP_CWORD=$(($# - 1)); %1; printf '%s\\n' \"${COMPREPLY[@]}\"")
            .arg(function);
    QStringList arguments {QStringLiteral("-c"),
                           program,
                           QStringLiteral("bash"),
                           QStringLiteral(ZOLVAR_TOOL_DIR),
                           QStringLiteral(ZOLVAR_SCAN_TOOL_DIR),
                           script};
    // An empty word is the one being completed after a space.
    arguments += words;
    const TestUtil::ProgramRun run = TestUtil::runProgram(QStringLiteral("bash"), arguments);
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QStringList offered =
        QString::fromUtf8(run.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    offered.sort();
    QCOMPARE(offered, expected);
}

QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"
