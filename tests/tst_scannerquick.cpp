// The org.orvane.zolvar.scanner QML module through a real engine, and a real video pipeline:
// a clip made here from pictures drawn by the library, played by Qt Multimedia's GStreamer
// backend into a VideoOutput whose filter (Qt 5) or video sink (Qt 6) feeds a VideoScanner.
#include "videoclip.h"

#include <zolvar.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QVideoSink>
#endif

#include <memory>

namespace {

// What differs between the Qt generations: how the example and the pipeline are written.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
const char ExampleFile[] = "/scanner-qt6.qml";
// Unversioned imports, which Qt 6 accepts. The text is the very start of the document built in
// videoPipeline, so the trailing newline has to stay to keep the next import on its own line.
const char PipelineImports[] = "import QtQuick\nimport QtMultimedia\n";
// Spliced into the root Item of videoPipeline's document. The shared part there relies on three
// names from this text: the ids player and scanner, and the property status. Both variants must go
// on defining them. Here the player points at its output, and the scanner takes that output's
// sink.
const char PipelinePlayer[] = R"(
    property int status: player.mediaStatus
    MediaPlayer { id: player; videoOutput: output }
    VideoOutput { id: output; anchors.fill: parent }
    VideoScanner { id: scanner; videoSink: output.videoSink }
)";
#else
const char ExampleFile[] = "/scanner.qml";
// Qt 5 needs a version on each import.
const char PipelineImports[] = "import QtQuick 2.15\nimport QtMultimedia 5.15\n";
// The same three names as in the Qt 6 text, wired the other way round: the output takes the player
// as its source and hands frames to the scanner through its filters list. Qt 5 calls the player's
// state status, not mediaStatus, and the alias property hides that from the shared part.
const char PipelinePlayer[] = R"(
    property int status: player.status
    MediaPlayer { id: player }
    VideoOutput { anchors.fill: parent; source: player; filters: [scanner] }
    VideoScanner { id: scanner }
)";
#endif

// Builds one object from a QML snippet, with the two imports put in front. The caller owns the
// result, which is null when the snippet does not compile or cannot be created; errors then holds
// the reason. The engine must outlive the object, so each test declares its engine first.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &body,
                                QString *errors = nullptr)
{
    QQmlComponent component(&engine);
    // The data is inline, so the component is ready at once and create() can follow without
    // waiting for a status change. The 2.15 import is understood by both Qt generations.
    component.setData("import QtQuick 2.15\nimport org.orvane.zolvar.scanner 1.0\n" + body, QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (errors) {
        *errors = component.errorString();
    }
    return object;
}

} // namespace

// Qt Test runs the private slots in the order they are declared here, and feeds formatValues from
// the slot of the same name ending in _data.
class TestScannerQuick : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyDeclaration();
    void formatValues_data();
    void formatValues();
    void formatUncreatable();
    void formatsFromQml();
    void readerSettingsFromQml();
    void changeHandlers();
    void example();
    void videoPipeline();
};

void TestScannerQuick::emptyDeclaration()
{
    QQmlEngine engine;
    QString errors;
    const auto scanner = create(engine, "VideoScanner {}", &errors);
    QVERIFY2(scanner, qPrintable(errors));
    // Checked on a declaration that adds nothing: one with its own properties, such as the probe
    // below, gets a generated meta-object with a different class name.
    QCOMPARE(scanner->metaObject()->className(), "Zolvar::VideoScanner");
    QCOMPARE(scanner->property("formats").toInt(), 0);
    QCOMPARE(scanner->property("code39Extended").toBool(), false);
    QCOMPARE(scanner->property("eanAddOn").toInt(), 0);
    QCOMPARE(scanner->property("secondReader").toBool(), false);
    // Bindings copy the parts of result into plain typed properties, so the checks show that QML
    // can read each part before anything was scanned, and C++ needs no knowledge of the result's
    // type.
    const auto probe = create(engine, R"(VideoScanner {
        property bool hasContent: result.hasContent
        property bool hasText: result.hasText
        property string text: result.text
        property int format: result.format
        property rect box: result.boundingRect
    })");
    QVERIFY(probe);
    QCOMPARE(probe->property("hasContent").toBool(), false);
    QCOMPARE(probe->property("hasText").toBool(), false);
    QCOMPARE(probe->property("text").toString(), QString());
    QCOMPARE(probe->property("format").toInt(), 0);
    QVERIFY(probe->property("box").toRect().isNull());
}

void TestScannerQuick::formatValues_data()
{
    // The column names and types must match the QFETCH lines in formatValues, which look them up
    // by name.
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<int>("value");
    QTest::newRow("QRCode") << QByteArray("Format.QRCode") << 8192;
    QTest::newRow("NoFormat") << QByteArray("Format.NoFormat") << 0;
    // Flags combine by bitwise or: 8192 | 512 = 8704.
    QTest::newRow("QRCode | EAN13") << QByteArray("Format.QRCode | Format.EAN13") << 8704;
    QTest::newRow("UPCE") << QByteArray("Format.UPCE") << 32768;
    QTest::newRow("Aztec") << QByteArray("Format.Aztec") << 1;
    // The flags of the newer readers are there whichever ZXing the build reads with.
    QTest::newRow("MicroQRCode") << QByteArray("Format.MicroQRCode") << 65536;
    QTest::newRow("RMQRCode") << QByteArray("Format.RMQRCode") << 131072;
    QTest::newRow("DXFilmEdge") << QByteArray("Format.DXFilmEdge") << 262144;
    // MicroQRCode is 65536, so this row also fixes DataBarLimited at 589824 - 65536 = 524288.
    QTest::newRow("DataBarLimited | MicroQRCode")
        << QByteArray("Format.DataBarLimited | Format.MicroQRCode") << 589824;
    // The add-on values hang on VideoScanner, not on Format, and are plain choices 0, 1, 2 rather
    // than flags to be combined.
    QTest::newRow("IgnoreAddOn") << QByteArray("VideoScanner.IgnoreAddOn") << 0;
    QTest::newRow("ReadAddOn") << QByteArray("VideoScanner.ReadAddOn") << 1;
    QTest::newRow("RequireAddOn") << QByteArray("VideoScanner.RequireAddOn") << 2;
}

void TestScannerQuick::formatValues()
{
    QFETCH(QByteArray, expression);
    QFETCH(int, value);
    QQmlEngine engine;
    QString errors;
    // The expression becomes the binding of an int property, so the QML engine itself resolves the
    // names and does the or.
    const auto object =
        create(engine, "QtObject { property int value: " + expression + " }", &errors);
    QVERIFY2(object, qPrintable(errors));
    QCOMPARE(object->property("value").toInt(), value);
}

void TestScannerQuick::formatUncreatable()
{
    QQmlEngine engine;
    QString errors;
    const auto object = create(engine, "Format {}", &errors);
    QVERIFY(!object);
    // A null object alone could also come from a missing module or a typing error; the message
    // shows that the type was found and refused.
    QVERIFY2(errors.contains(QLatin1String("not creatable")), qPrintable(errors));
}

void TestScannerQuick::formatsFromQml()
{
    QQmlEngine engine;
    QString errors;
    const auto scanner =
        create(engine, "VideoScanner { formats: Format.QRCode | Format.DataMatrix }", &errors);
    QVERIFY2(scanner, qPrintable(errors));
    QCOMPARE(scanner->property("formats").toInt(), 8192 | 128);
}

// The reader settings set in a declaration, and changed later by a binding's value.
void TestScannerQuick::readerSettingsFromQml()
{
    QQmlEngine engine;
    QString errors;
    // The settings are bound to the two helper properties, so the test can change them later
    // through the bindings instead of writing them directly.
    const auto scanner = create(engine, R"(VideoScanner {
        property bool extended: true
        property int addOn: VideoScanner.RequireAddOn
        code39Extended: extended
        eanAddOn: addOn
        secondReader: true
    })",
                                &errors);
    QVERIFY2(scanner, qPrintable(errors));
    QCOMPARE(scanner->property("code39Extended").toBool(), true);
    QCOMPARE(scanner->property("eanAddOn").toInt(), 2);
    QCOMPARE(scanner->property("secondReader").toBool(), true);
    // The spies start after creation, so the signals of the initial values are not counted. Each
    // sees one change below: extended from true to false, addOn from 2 to 1.
    QSignalSpy code39(scanner.get(), SIGNAL(code39ExtendedChanged()));
    QSignalSpy addOn(scanner.get(), SIGNAL(eanAddOnChanged()));
    QVERIFY(scanner->setProperty("extended", false));
    QVERIFY(scanner->setProperty("addOn", 1));
    QCOMPARE(scanner->property("code39Extended").toBool(), false);
    QCOMPARE(scanner->property("eanAddOn").toInt(), 1);
    QCOMPARE(code39.count(), 1);
    QCOMPARE(addOn.count(), 1);
}

// The handlers that QML's tools now know (qmllint) run: each setting's change reaches its own.
void TestScannerQuick::changeHandlers()
{
    QQmlEngine engine;
    QString errors;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Extra lines for the snippet below; the videoSink property, and so its handler, is expected
    // on Qt 6 only.
    const QByteArray sink = "property int sinks: 0\n onVideoSinkChanged: sinks++\n";
#else
    const QByteArray sink;
#endif
    const auto scanner = create(engine,
                                "VideoScanner {\n"
                                " property int formatChanges: 0\n"
                                " property int settingChanges: 0\n"
                                " onFormatsChanged: formatChanges++\n"
                                " onCode39ExtendedChanged: settingChanges++\n"
                                " onEanAddOnChanged: settingChanges++\n"
                                " onSecondReaderChanged: settingChanges++\n"
                                    + sink + "}",
                                &errors);
    QVERIFY2(scanner, qPrintable(errors));
    // The handlers run inside setProperty, so the counters can be read straight after it, with no
    // event loop.
    QVERIFY(scanner->setProperty("formats", 8192 | 512));
    QCOMPARE(scanner->property("formatChanges").toInt(), 1);
    QVERIFY(scanner->setProperty("code39Extended", true));
    QVERIFY(scanner->setProperty("eanAddOn", 2));
    QVERIFY(scanner->setProperty("secondReader", true));
    // Three settings share this counter. Each is moved away from its default, false to true or 0
    // to 2, and adds one.
    QCOMPARE(scanner->property("settingChanges").toInt(), 3);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    {
        // The inner block ends the sink's life while the scanner is still there; the count is then
        // read after the closing brace.
        QVideoSink videoSink;
        QVERIFY(scanner->setProperty("videoSink", QVariant::fromValue(&videoSink)));
        QCOMPARE(scanner->property("sinks").toInt(), 1);
    }
    // The sink's end lets go of it, and says so.
    QCOMPARE(scanner->property("sinks").toInt(), 2);
#endif
}

// The example loads without a camera, its scanner set up.
void TestScannerQuick::example()
{
    QQmlEngine engine;
    QQmlComponent component(
        &engine,
        QUrl::fromLocalFile(QStringLiteral(ZOLVAR_EXAMPLES_DIR) + QLatin1String(ExampleFile)));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    // findChild goes by objectName, not by QML id, so the example must give its scanner that
    // objectName.
    QObject *scanner = root->findChild<QObject *>(QStringLiteral("scanner"));
    QVERIFY(scanner);
    QCOMPARE(scanner->property("formats").toInt(), 8192 | 128 | 1 | 16 | 512);
    // On Qt 6 the scanner reads the output's sink.
    const QVariant sink = scanner->property("videoSink");
    // property() returns an invalid variant when there is no such property, which skips the check
    // on Qt 5. Where it exists, it must hold a sink that is not null.
    if (sink.isValid()) {
        QVERIFY(sink.value<QObject *>());
    }
}

void TestScannerQuick::videoPipeline()
{
    // Ten frames a second: blank, a QR code, the code moved, blank, a Code 128.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = QStringLiteral("PIPELINE ONE");
    const QString second = QStringLiteral("PIPELINE TWO");
    const QImage qr = VideoClip::code(Zolvar::QRCode, first, 5);
    const QImage linear = VideoClip::code(Zolvar::Code128, second, 3);
    const QString clip = dir.filePath(QStringLiteral("clip.webm"));
    // Each entry is a number of frames, a picture and its position; an empty picture gives blank
    // frames. The counts add up to 100 frames, about ten seconds of play.
    const QString failure = VideoClip::write(clip,
                                             {{10, {}, {}},
                                              {20, qr, {60, 60}},
                                              {20, qr, {360, 140}},
                                              {15, {}, {}},
                                              {25, linear, {60, 120}},
                                              {10, {}, {}}});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // Declared after dir and so destroyed before it: the player is gone by the time the directory
    // is removed with the clip.
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    // The counters and the contents log live in QML, where the scanner's signals arrive; C++ reads
    // them once play is over. Every content change appends the text in brackets, so a lost code
    // shows as an empty pair.
    component.setData(QByteArray(PipelineImports) + R"(
import org.orvane.zolvar.scanner 1.0
Item {
    width: 640; height: 360
    property alias source: player.source
    property string contents: ""
    property int resultChanges: 0
    property bool ended: status === MediaPlayer.EndOfMedia
    property bool failed: status === MediaPlayer.InvalidMedia
    property string error: player.errorString
    Connections {
        target: scanner
        function onResultChanged() { resultChanges++ }
        function onResultContentChanged(scanResult) { contents += "[" + scanResult.text + "]" }
    }
    function play() { player.play() }
)" + PipelinePlayer + "}",
                      QUrl());
    QQuickItem *root = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    view.setContent(QUrl(), &component, root);
    view.resize(640, 360);
    view.show();
    root->setProperty("source", QUrl::fromLocalFile(clip));
    QMetaObject::invokeMethod(root, "play");
    // Spins the event loop until the clip ends. The failed state also stops the wait, so
    // unreadable media does not use up the full minute; the next check tells the two apart.
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return root->property("ended").toBool() || root->property("failed").toBool(); },
            60000),
        qPrintable(root->property("contents").toString()));
    QVERIFY2(root->property("ended").toBool(), qPrintable(root->property("error").toString()));
    // The opening blank logs nothing, since the content is empty already. Then come the first
    // code, its loss, the second code and its loss: four changes. The moved code must not be
    // logged again.
    QCOMPARE(root->property("contents").toString(),
             QStringLiteral("[%1][][%2][]").arg(first, second));
    // The move changed the result (position) without changing its content.
    QVERIFY(root->property("resultChanges").toInt() >= 5);
}

// Supplies main() with the application object that the view needs.
QTEST_MAIN(TestScannerQuick)

#include "tst_scannerquick.moc"
