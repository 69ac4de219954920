// zolvar-scan plays no sound: a video's audio, where it has any, goes to no sound server or
// device, whatever GStreamer plugins are installed, and its codes are read as from a clip
// without sound. What the readers build is read from GStreamer's own debug log (a file: their
// standard error goes nowhere outside sanitizer builds); each element is told apart by its
// class as gst-inspect-1.0 names it.
#include "testutil.h"
#include "videoclip.h"

#include <zolvar.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList lines(const QByteArray &bytes)
{
    QStringList result = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty()) {
        result.removeLast();
    }
    return result;
}

// The factory names of the elements made while GStreamer logged to @p log, each once.
QStringList madeElements(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    static const QRegularExpression made(QStringLiteral("creating element \"([^\"]+)\""));
    QStringList names;
    QRegularExpressionMatchIterator match = made.globalMatch(QString::fromUtf8(file.readAll()));
    while (match.hasNext()) {
        const QString name = match.next().captured(1);
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

// An element's class ("Sink/Audio", "Codec/Decoder/Video"), as gst-inspect-1.0 names it.
QString elementClass(const QString &inspect, const QString &element)
{
    QProcess process;
    process.start(inspect, {element});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return QString();
    }
    static const QRegularExpression klass(QStringLiteral("^\\s*Klass\\s+(\\S+)\\s*$"),
                                          QRegularExpression::MultilineOption);
    return klass.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1);
}

} // namespace

class TestScanSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noSoundPlayed_data();
    void noSoundPlayed();

private:
    QTemporaryDir m_dir;
    QString m_inspect;
};

void TestScanSound::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_inspect = QStandardPaths::findExecutable(QStringLiteral("gst-inspect-1.0"));
    QVERIFY2(!m_inspect.isEmpty(), "gst-inspect-1.0 is missing (scripts/setup installs it)");
    // Half a second of white, then a QR code for two seconds.
    const QImage qr = VideoClip::code(Zolvar::QRCode, QStringLiteral("NO SOUND"), 5);
    for (const VideoClip::Sound sound : {VideoClip::Sound::None, VideoClip::Sound::Tone}) {
        const QString name =
            sound == VideoClip::Sound::None ? QStringLiteral("silent") : QStringLiteral("tone");
        const QString failure =
            VideoClip::write(m_dir.filePath(name + QStringLiteral(".webm")),
                             {{5, {}, {}}, {20, qr, {60, 60}}}, QSize(640, 360), sound);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
}

void TestScanSound::noSoundPlayed_data()
{
    QTest::addColumn<QString>("clip");
    // Qt 5's player makes its audio sink for every file, one without sound too.
    QTest::newRow("a clip without sound") << QStringLiteral("silent.webm");
    QTest::newRow("a clip with a sound track") << QStringLiteral("tone.webm");
}

void TestScanSound::noSoundPlayed()
{
    QFETCH(QString, clip);
    const QString log = m_dir.filePath(clip + QStringLiteral(".log"));
    // Only the program's own processes log: the clips are made before.
    qputenv("GST_DEBUG", "GST_ELEMENT_FACTORY:4");
    qputenv("GST_DEBUG_FILE", QFile::encodeName(log));
    qputenv("GST_DEBUG_NO_COLOR", "1");
    const TestUtil::ProgramRun run =
        TestUtil::runProgram(QStringLiteral(ZOLVAR_SCAN_TOOL), {m_dir.filePath(clip)});
    qunsetenv("GST_DEBUG");
    qunsetenv("GST_DEBUG_FILE");
    qunsetenv("GST_DEBUG_NO_COLOR");

    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(lines(run.errors), QStringList());
    QCOMPARE(run.exitCode, 0);
    const QStringList found = lines(run.output);
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.first().startsWith(m_dir.filePath(clip) + QLatin1Char('@'))
                 && found.first().endsWith(QStringLiteral(": QRCode: NO SOUND")),
             qPrintable(found.first()));

    const QStringList elements = madeElements(log);
    if (elements.isEmpty()) {
        QSKIP("GStreamer logged no element: the media backend plays without GStreamer (Qt 6's "
              "FFmpeg backend), or GStreamer was built without its debug log");
    }
    QMap<QString, QString> classes;
    for (const QString &element : elements) {
        classes.insert(element, elementClass(m_inspect, element));
    }
    // The log is the player's: it shows the video decoded.
    bool decoder = false;
    for (const QString &klass : classes) {
        decoder = decoder || klass.split(QLatin1Char('/')).contains(QStringLiteral("Decoder"));
    }
    QVERIFY2(decoder, qPrintable(elements.join(QStringLiteral(", "))));
    for (auto element = classes.cbegin(); element != classes.cend(); ++element) {
        const QStringList parts = element.value().split(QLatin1Char('/'));
        QVERIFY2(
            !(parts.contains(QStringLiteral("Sink")) && parts.contains(QStringLiteral("Audio"))),
            qPrintable(QStringLiteral("an audio sink was made: %1 (%2)")
                           .arg(element.key(), element.value())));
    }
}

QTEST_MAIN(TestScanSound)
#include "tst_scansound.moc"
