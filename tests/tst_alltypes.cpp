#include "testutil.h"
#include "zolvar.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// The example window of every symbology: each type of barcodeTypes() gets a sample that it
// takes, in the order of the list, and the picture that --grab writes holds them.
class TestAllTypes : public QObject
{
    Q_OBJECT

private slots:
    void everyTypeShown();
};

void TestAllTypes::everyTypeShown()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("alltypes.png"));
    const TestUtil::ProgramRun run = TestUtil::runProgram(
        QStringLiteral(ZOLVAR_ALLTYPES), {QStringLiteral("--grab"), picture}, QByteArray());
    QVERIFY2(run.exitCode == 0, run.output.constData());
    QStringList lines = QString::fromUtf8(run.output).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    const QList<Zolvar::BarcodeType> types = Zolvar::barcodeTypes();
    QCOMPARE(lines.size(), types.size());
    for (int i = 0; i < types.size(); ++i) {
        const QString key = Zolvar::barcodeTypeKey(types.at(i));
        QVERIFY2(lines.at(i).startsWith(key + QStringLiteral(": ")), qPrintable(lines.at(i)));
        QVERIFY2(lines.at(i) != key + QStringLiteral(": -"),
                 qPrintable(key + QStringLiteral(" has no sample")));
    }
    const QImage image(picture);
    QVERIFY(!image.isNull());
    // Four columns of barcodes, each at least its minimum size.
    QVERIFY(image.width() > 4 * 40);
    QVERIFY(image.height() > (types.size() + 3) / 4 * 20);
}

QTEST_GUILESS_MAIN(TestAllTypes)
#include "tst_alltypes.moc"
