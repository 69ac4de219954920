// The Barcode QML type, exercised the way applications use it: a real QML engine imports the
// module and scenes are rendered by the software scene graph. Built twice: against the plugin's
// own item objects, registered here under the module's name, and (ZOLVAR_QUICK_INSTALLED) against
// the installed module, which the engine loads from its import path.
#include "testutil.h"

#include <zolvar.h>

#include <QFile>
#include <QMetaEnum>
#include <QPaintEngine>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <utility>

#ifndef ZOLVAR_QUICK_INSTALLED
#include "barcodequickitem.h"
#include "optionsamples.h"
#include <encodability.h>
#endif

using namespace Zolvar;

// Drives the Barcode item through its QML face alone: items are made from QML text and then read
// and set by property name, so nearly the same tests run with or without the item's header. One
// engine, held by the test class, serves all tests, and the item type must be registered before
// the first import. Results are checked at three levels: property values and signal counts, the
// draw calls that paint() makes on a recording paint engine, and pixels grabbed from a shown
// window, which ZXing decodes. Tests that compare against the library directly exist only in the
// build that has the item's objects. Declaring BarcodeOptions as a metatype lets it be a column of
// the data tables.
Q_DECLARE_METATYPE(Zolvar::BarcodeOptions)

namespace {

// Short names for the library's values, so that tests can compare them with the int read from the
// item's dimensions property.
enum ItemDimensions {
    NoDimensions = AbstractBarcode::NoDimensions,
    OneDimension = AbstractBarcode::OneDimension,
    TwoDimensions = AbstractBarcode::TwoDimensions
};

// Records what an item's paint() draws, exactly as it was asked for: no rasterisation in between.
class RecordingEngine : public QPaintEngine
{
public:
    // One call as it reached the engine: target is in the painter's logical coordinates, source in
    // pixels of the image.
    struct Draw
    {
        QRectF target;
        QRectF source;
        // QImage shares its pixels implicitly, so the record stays valid after the painter has
        // ended and paint() has returned.
        QImage image;
        // The painter's smoothing hint at the moment of the call, not at the end of painting.
        bool smooth;
    };
    // Holds image and pixmap draws only, in call order; a fill or a line drawn by paint() would
    // leave no entry here.
    QVector<Draw> draws;

    // QPainter becomes active only if this returns true; otherwise paint() would run on an
    // inactive painter and nothing would be recorded.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // State changes are not tracked; the one setting of interest, smoothing, is read from the
    // painter when an image is drawn.
    void updateState(const QPaintEngineState &) override { }
    // Pixmaps are turned into images and take the same path, so a test sees the same record
    // whichever of the two paint() uses.
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                   Qt::ImageConversionFlags) override
    {
        draws.append({r, sr, image, painter()->testRenderHint(QPainter::SmoothPixmapTransform)});
    }
    Type type() const override { return User; }
};

// Owns the engine it paints with, so the recorded draws must be copied out before the device goes,
// and a painter on it must have ended by then.
class RecordingDevice : public QPaintDevice
{
public:
    RecordingEngine engine;
    // paintEngine() is const in QPaintDevice but has to hand out an engine that can be changed,
    // hence the cast on the member.
    QPaintEngine *paintEngine() const override { return const_cast<RecordingEngine *>(&engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            // A nominal size only. The engine clips nothing, so draws far outside it, such as
            // those of paintGeometry's row with a height of 1e9, are recorded as well.
            return 1000;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            // One device pixel per logical unit, so an image of 308 pixels covers 308 units of the
            // target.
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by devicePixelRatioFScale() to get a fractional ratio, so
            // returning the scale itself means a ratio of 1.0.
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }
};

// Calls paint() directly, with no window or scene graph, and returns what it drew. The item's size
// counts as it is at the call, so a test sets it first.
QVector<RecordingEngine::Draw> paintItem(QQuickItem *item)
{
    auto *painted = qobject_cast<QQuickPaintedItem *>(item);
    // An item of another kind, or a null pointer, gives the same empty list as an item that paints
    // nothing; emptyDeclaration therefore checks the cast on its own.
    if (!painted) {
        return {};
    }
    RecordingDevice device;
    QPainter painter(&device);
    // Smoothing is switched on beforehand so that a recorded false can only come from paint()
    // switching it off; it is off by default and would prove nothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painted->paint(&painter);
    // The painter must end while the device still exists. It is declared after the device, but
    // ending it here also finishes the recording before the draws are read.
    painter.end();
    return device.engine.draws;
}

// The type's name in QML, as in Barcode.QRCode, from the item's meta-object as QML reads it.
QString qmlTypeName(const QMetaObject *item, int type)
{
    // The name is looked up in the item's own enumeration, so this needs no list of types: value 1
    // gives Barcode.QRCode. The value must be one that the enumeration has.
    const QMetaEnum types = item->enumerator(item->indexOfEnumerator("BarcodeType"));
    return QLatin1String("Barcode.") + QLatin1String(types.valueToKey(type));
}

// The bounding rectangle of the pixels that differ from @p outside.
QRect extentOf(const QImage &image, QRgb outside)
{
    // Starts as a null rectangle, and uniting that with a pixel's rectangle gives the pixel's. If
    // no pixel differs the result stays null, which is why callers check isValid() or compare with
    // an exact rectangle.
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != outside) {
                // Grows the rectangle just enough to hold this pixel: differing pixels at (3, 2)
                // and (5, 4) give x 3, y 2 and a size of 3 by 3.
                extent |= QRect(x, y, 1, 1);
            }
        }
    }
    return extent;
}

// Shows @p root alone in @p window and grabs what the screen shows of it: null (with a warning)
// where the window was never exposed or the grab is not the root's size.
QImage grabShown(QQuickWindow &window, QQuickItem *root)
{
    // This sets the visual parent only; the caller still owns the root and detaches it again once
    // it is done with the window.
    root->setParentItem(window.contentItem());
    // The window takes exactly the root's size, so pixel coordinates in the grab are the root's
    // own coordinates.
    window.resize(root->size().toSize());
    window.show();
    // Nothing has been rendered before the window is exposed, so a grab taken earlier would not
    // show the item.
    if (!QTest::qWaitForWindowExposed(&window)) {
        qWarning("the window was not exposed");
        return QImage();
    }
    // The offscreen platform's backing store cannot hand the software renderer's frame to
    // QQuickWindow::grabWindow(); the screen composes it from the backing store instead.
    const QImage grab = window.screen()->grabWindow(window.winId()).toImage();
    // With another size, for instance from a scaled screen, positions in the grab would no longer
    // match item coordinates and the tests' rectangles would cut out the wrong pixels.
    if (grab.size() != root->size().toSize()) {
        qWarning("grabbed %dx%d of an item of %dx%d", grab.width(), grab.height(),
                 root->size().toSize().width(), root->size().toSize().height());
        return QImage();
    }
    return grab;
}

} // namespace

// Qt Test runs each private slot as a test, except that initTestCase() runs once before all others
// and a slot ending in _data fills the rows for the test of the same name.
class TestQuick : public QObject
{
    Q_OBJECT

private:
    // A completed item made from a Barcode declaration with @p bindings, owned by the caller.
    std::unique_ptr<QQuickItem> create(const QByteArray &bindings)
    {
        QQmlComponent component(&m_engine);
        // The bindings are pasted between the braces as they are, so several are joined with
        // semicolons, and a property declaration works too, as enumerations() uses it. Empty
        // bindings give a bare Barcode.
        component.setData("import QtQuick 2.15\nimport org.orvane.zolvar 1.0\nBarcode { " + bindings
                              + " }\n",
                          QUrl());
        // create() also completes the object, so the item has already encoded whatever the
        // bindings asked for when it is returned.
        std::unique_ptr<QObject> object(component.create());
        // A declaration that does not compile gives a warning with the engine's errors and a null
        // pointer, which callers check before using the item.
        if (!object) {
            qWarning() << component.errors();
            return {};
        }
        auto *item = qobject_cast<QQuickItem *>(object.get());
        // Ownership moves to the returned pointer only when the cast succeeds; an object that is
        // no QQuickItem stays with the first pointer and is deleted here.
        if (item) {
            object.release();
        }
        return std::unique_ptr<QQuickItem>(item);
    }

    // An item that shows no barcode: no dimensions, no size of its own, nothing painted.
    static void verifyNoBarcode(QQuickItem *item)
    {
        // A failing QCOMPARE returns from this helper only and not from the test that called it,
        // so the callers make this their last step.
        QCOMPARE(item->property("dimensions").toInt(), int(NoDimensions));
        QCOMPARE(item->property("minimumWidth").toReal(), 0.0);
        QCOMPARE(item->property("minimumHeight").toReal(), 0.0);
        QCOMPARE(item->implicitWidth(), 0.0);
        QVERIFY(paintItem(item).isEmpty());
    }

    // The item type's meta-object, as the engine made it.
    const QMetaObject *itemMetaObject()
    {
        // Made once, on first use. A failed creation leaves the pointer null, so the next call
        // tries again.
        if (!m_itemMeta) {
            const auto item = create({});
            // The pointer outlives the temporary item because a declaration without properties of
            // its own uses the class's meta-object; one with added properties would get a
            // meta-object tied to that instance.
            m_itemMeta = item ? item->metaObject() : nullptr;
        }
        return m_itemMeta;
    }

    // Shared by all tests and alive for the whole run, so it outlives the items, which are local
    // to the test functions.
    QQmlEngine m_engine;
    const QMetaObject *m_itemMeta = nullptr;

private Q_SLOTS:
    // Runs before any other test. The type has to be registered before the first QML text that
    // imports the module is compiled.
    void initTestCase()
    {
#ifndef ZOLVAR_QUICK_INSTALLED
        // What the plugin registers, from the same objects.
        qmlRegisterType<BarcodeQuickItem>("org.orvane.zolvar", 1, 0, "Barcode");
#endif
        // If the module cannot be imported, the run ends here, since Qt Test runs no test function
        // after a failed initTestCase(). Success also fills the cached meta-object.
        QVERIFY(itemMetaObject());
    }

    void emptyDeclaration()
    {
        const auto item = create({});
        QVERIFY(item);
        // The class name as text, since the installed build has no header to name the class;
        // exampleDocument finds the barcodes by the same string.
        QCOMPARE(item->metaObject()->className(), "Zolvar::BarcodeQuickItem");
        QVERIFY(qobject_cast<QQuickPaintedItem *>(item.get()));
        QCOMPARE(item->property("barcodeType").toInt(), int(Null));
        // Content that was never set is an invalid QVariant, which is not the same as an empty
        // text.
        QVERIFY(!item->property("content").isValid());
        QCOMPARE(item->property("foregroundColor").value<QColor>(), QColor(Qt::black));
        QCOMPARE(item->property("backgroundColor").value<QColor>(), QColor(Qt::white));
        verifyNoBarcode(item.get());
    }

    // What QML sees of each property: its type, whether it can be set, and the signal that
    // bindings on it listen to.
    void interface_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QByteArray>("notify");
        QTest::newRow("content") << QByteArray("content") << QByteArray("QVariant") << true
                                 << QByteArray("contentChanged");
        QTest::newRow("barcodeType") << QByteArray("barcodeType") << QByteArray("BarcodeType")
                                     << true << QByteArray("barcodeTypeChanged");
        QTest::newRow("foregroundColor") << QByteArray("foregroundColor") << QByteArray("QColor")
                                         << true << QByteArray("foregroundColorChanged");
        QTest::newRow("backgroundColor") << QByteArray("backgroundColor") << QByteArray("QColor")
                                         << true << QByteArray("backgroundColorChanged");
        QTest::newRow("dimensions") << QByteArray("dimensions") << QByteArray("Dimensions") << false
                                    << QByteArray("dimensionsChanged");
        // The minimum sizes have no signals of their own; QQuickItem's implicit size signals
        // announce them, so the item has to emit those when a minimum size changes.
        QTest::newRow("minimumWidth") << QByteArray("minimumWidth") << QByteArray("double") << false
                                      << QByteArray("implicitWidthChanged");
        QTest::newRow("minimumHeight") << QByteArray("minimumHeight") << QByteArray("double")
                                       << false << QByteArray("implicitHeightChanged");
        // The symbology options, each announced by a signal of its own.
        for (const char *name : {"errorCorrection", "symbolSize", "encodation"}) {
            // The + binds before the <<, so the row's last column is the name with Changed added:
            // errorCorrection gives errorCorrectionChanged.
            QTest::newRow(name) << QByteArray(name) << QByteArray("QString") << true
                                << QByteArray(name) + "Changed";
        }
        QTest::newRow("columns") << QByteArray("columns") << QByteArray("int") << true
                                 << QByteArray("columnsChanged");
        for (const char *name : {"rectangle", "eci", "checkCharacter", "fullAscii", "gs1"}) {
            QTest::newRow(name) << QByteArray(name) << QByteArray("bool") << true
                                << QByteArray(name) + "Changed";
        }
        QTest::newRow("humanReadableText")
            << QByteArray("humanReadableText") << QByteArray("TextVisibility") << true
            << QByteArray("humanReadableTextChanged");
        QTest::newRow("optionError") << QByteArray("optionError") << QByteArray("QString") << false
                                     << QByteArray("optionErrorChanged");
        QTest::newRow("dataError") << QByteArray("dataError") << QByteArray("QString") << false
                                   << QByteArray("dataErrorChanged");
    }

    // Reads the meta-object only, as the QML engine does, so the test works without the item's
    // header.
    void interface()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, type);
        QFETCH(bool, writable);
        QFETCH(QByteArray, notify);
        const QMetaObject *meta = itemMetaObject();
        QVERIFY(meta);
        const int index = meta->indexOfProperty(name.constData());
        // An index below the offset would be a property inherited from a base class. An unknown
        // name gives -1 and fails here as well.
        QVERIFY2(index >= meta->propertyOffset(), name.constData());
        const QMetaProperty property = meta->property(index);
        // Only the end of the name is compared, because an enumeration's type name may carry the
        // scope it was declared in.
        QVERIFY2(QByteArray(property.typeName()).endsWith(type), property.typeName());
        QCOMPARE(property.isWritable(), writable);
        QCOMPARE(property.notifySignal().name(), notify);
        // A property QML cannot write is refused from QML as well.
        if (!writable) {
            const auto item = create({});
            QVERIFY(item);
            // setProperty() also returns false when it adds a dynamic property, but the index
            // check above has already shown that the name is declared.
            QVERIFY(!item->setProperty(name.constData(), QVariant(1)));
        }
    }

    // The expected numbers are written out rather than taken from the library, so renumbering an
    // enumerator fails here even when the item and the library change together.
    void enumerations_data()
    {
        QTest::addColumn<QByteArray>("expression");
        QTest::addColumn<int>("value");
        QTest::newRow("EAN13") << QByteArray("Barcode.EAN13") << 8;
        QTest::newRow("EAN8") << QByteArray("Barcode.EAN8") << 9;
        QTest::newRow("ITF14") << QByteArray("Barcode.ITF14") << 13;
        QTest::newRow("Codabar") << QByteArray("Barcode.Codabar") << 14;
        QTest::newRow("TwoDimensions") << QByteArray("Barcode.TwoDimensions") << 2;
        QTest::newRow("Null") << QByteArray("Barcode.Null") << 0;
        QTest::newRow("QRCode") << QByteArray("Barcode.QRCode") << 1;
        QTest::newRow("Code128") << QByteArray("Barcode.Code128") << 6;
        QTest::newRow("PDF417") << QByteArray("Barcode.PDF417") << 7;
        QTest::newRow("OneDimension") << QByteArray("Barcode.OneDimension") << 1;
        QTest::newRow("DefaultText") << QByteArray("Barcode.DefaultText") << 0;
        QTest::newRow("ShowText") << QByteArray("Barcode.ShowText") << 1;
        QTest::newRow("HideText") << QByteArray("Barcode.HideText") << 2;
    }

    void enumerations()
    {
        QFETCH(QByteArray, expression);
        QFETCH(int, value);
        // The expression is resolved by the engine through the import, so this covers what a QML
        // author can write and not only what the meta-object lists.
        const auto item = create("property int probe: " + expression);
        QVERIFY(item);
        QCOMPARE(item->property("probe").toInt(), value);
    }

#ifndef ZOLVAR_QUICK_INSTALLED
    // The item's enumerations, the library's and the type description that Qt Creator reads say
    // the same: the same names with the same values, and no symbology left out on either side.
    void enumerationsAgree_data()
    {
        QTest::addColumn<QByteArray>("enumeration");
        // Compared entry by entry, order included. A new symbology has to be added here, in the
        // item's enumeration and in the type description, at the same place in each.
        QTest::addColumn<QVector<QPair<QByteArray, int>>>("library");
        QTest::newRow("BarcodeType")
            << QByteArray("BarcodeType")
            << QVector<QPair<QByteArray, int>> {
                   {"Null", Zolvar::Null},
                   {"QRCode", Zolvar::QRCode},
                   {"DataMatrix", Zolvar::DataMatrix},
                   {"Aztec", Zolvar::Aztec},
                   {"Code39", Zolvar::Code39},
                   {"Code93", Zolvar::Code93},
                   {"Code128", Zolvar::Code128},
                   {"PDF417", Zolvar::PDF417},
                   {"EAN13", Zolvar::EAN13},
                   {"EAN8", Zolvar::EAN8},
                   {"UPCA", Zolvar::UPCA},
                   {"UPCE", Zolvar::UPCE},
                   {"ITF", Zolvar::ITF},
                   {"ITF14", Zolvar::ITF14},
                   {"Codabar", Zolvar::Codabar},
                   {"MicroQR", Zolvar::MicroQR},
                   {"RMQR", Zolvar::RMQR},
                   {"HanXin", Zolvar::HanXin},
                   {"GridMatrix", Zolvar::GridMatrix},
                   {"CodeOne", Zolvar::CodeOne},
                   {"MicroPDF417", Zolvar::MicroPDF417},
                   {"Code16K", Zolvar::Code16K},
                   {"Code49", Zolvar::Code49},
                   {"CodablockF", Zolvar::CodablockF},
                   {"DataBarStacked", Zolvar::DataBarStacked},
                   {"DataBarStackedOmni", Zolvar::DataBarStackedOmni},
                   {"DataBarExpandedStacked", Zolvar::DataBarExpandedStacked},
                   {"DataBar", Zolvar::DataBar},
                   {"DataBarLimited", Zolvar::DataBarLimited},
                   {"DataBarExpanded", Zolvar::DataBarExpanded},
                   {"Code11", Zolvar::Code11},
                   {"MSIPlessey", Zolvar::MSIPlessey},
                   {"UKPlessey", Zolvar::UKPlessey},
                   {"Telepen", Zolvar::Telepen},
                   {"TelepenNumeric", Zolvar::TelepenNumeric},
                   {"Pharmacode", Zolvar::Pharmacode},
                   {"Code32", Zolvar::Code32},
                   {"PZN", Zolvar::PZN},
                   {"ChannelCode", Zolvar::ChannelCode},
                   {"Code25Standard", Zolvar::Code25Standard},
                   {"Code25Iata", Zolvar::Code25Iata},
                   {"Code25DataLogic", Zolvar::Code25DataLogic},
                   {"Code25Industrial", Zolvar::Code25Industrial},
                   {"DPLeitcode", Zolvar::DPLeitcode},
                   {"DPIdentcode", Zolvar::DPIdentcode},
                   {"KoreaPost", Zolvar::KoreaPost},
                   {"BC412", Zolvar::BC412},
                   {"Flattermarken", Zolvar::Flattermarken},
                   {"FIM", Zolvar::FIM},
                   {"IntelligentMail", Zolvar::IntelligentMail},
                   {"RM4SCC", Zolvar::RM4SCC},
                   {"KIX", Zolvar::KIX},
                   {"AustraliaPost", Zolvar::AustraliaPost},
                   {"JapanPost", Zolvar::JapanPost},
                   {"POSTNET", Zolvar::POSTNET},
                   {"PLANET", Zolvar::PLANET},
                   {"DAFT", Zolvar::DAFT},
                   {"Mailmark", Zolvar::Mailmark},
                   {"PharmacodeTwoTrack", Zolvar::PharmacodeTwoTrack}};
        QTest::newRow("Dimensions")
            << QByteArray("Dimensions")
            << QVector<QPair<QByteArray, int>> {{"NoDimensions", AbstractBarcode::NoDimensions},
                                                {"OneDimension", AbstractBarcode::OneDimension},
                                                {"TwoDimensions", AbstractBarcode::TwoDimensions}};
        QTest::newRow("TextVisibility")
            << QByteArray("TextVisibility")
            << QVector<QPair<QByteArray, int>> {{"DefaultText", BarcodeOptions::DefaultText},
                                                {"ShowText", BarcodeOptions::ShowText},
                                                {"HideText", BarcodeOptions::HideText}};
    }

    void enumerationsAgree()
    {
        QFETCH(QByteArray, enumeration);
        using Keys = QVector<QPair<QByteArray, int>>;
        QFETCH(Keys, library);

        const QMetaObject &meta = BarcodeQuickItem::staticMetaObject;
        const QMetaEnum item = meta.enumerator(meta.indexOfEnumerator(enumeration.constData()));
        QVERIFY(item.isValid());
        Keys fromItem;
        // Collects the keys in declaration order, which the comparison with the library's list
        // depends on.
        for (int i = 0; i < item.keyCount(); ++i) {
            fromItem.append({QByteArray(item.key(i)), item.value(i)});
        }
        QCOMPARE(fromItem, library);
        // The engine's type is this class.
        QCOMPARE(itemMetaObject(), &meta);

        QFile file(QStringLiteral(ZOLVAR_QMLTYPES));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        const QString description = QString::fromUtf8(file.readAll());
        // Matches a block that lists names with numbers in braces. The capture runs to the first
        // closing brace, which ends the values because they hold no braces themselves.
        const QRegularExpression block(
            QStringLiteral("Enum \\{\\s*name: \"%1\"\\s*values: \\{([^}]*)\\}")
                .arg(QString::fromLatin1(enumeration)));
        const QRegularExpressionMatch match = block.match(description);
        QVERIFY2(match.hasMatch(), enumeration.constData());
        Keys fromDescription;
        // Takes one name and number at a time: the text "QRCode": 1 becomes the pair of QRCode and
        // 1. A leading minus is accepted.
        const QRegularExpression entry(QStringLiteral("\"(\\w+)\":\\s*(-?\\d+)"));
        auto entries = entry.globalMatch(match.captured(1));
        while (entries.hasNext()) {
            const QRegularExpressionMatch e = entries.next();
            fromDescription.append({e.captured(1).toLatin1(), e.captured(2).toInt()});
        }
        QCOMPARE(fromDescription, library);

#ifdef ZOLVAR_GENERATED_QMLTYPES
        // Qt 6's description, which its type registrar writes from the item on every build, lists
        // the names in the order of their values (after the underlying type, on later Qt).
        QFile generated(QStringLiteral(ZOLVAR_GENERATED_QMLTYPES));
        QVERIFY2(generated.open(QIODevice::ReadOnly), qPrintable(generated.errorString()));
        // This form lists names in square brackets, without numbers. The part before the bracket
        // skips other fields but stops at a closing brace, so it cannot run on into another
        // enumeration's block.
        const QRegularExpression list(
            QStringLiteral("Enum \\{\\s*name: \"%1\"[^\\[}]*values: \\[([^\\]]*)\\]")
                .arg(QString::fromLatin1(enumeration)));
        const QRegularExpressionMatch names = list.match(QString::fromUtf8(generated.readAll()));
        QVERIFY2(names.hasMatch(), enumeration.constData());
        // With no numbers to compare, the order of the names stands in for their values.
        QVector<QByteArray> fromGenerated;
        auto quoted =
            QRegularExpression(QStringLiteral("\"(\\w+)\"")).globalMatch(names.captured(1));
        while (quoted.hasNext()) {
            fromGenerated.append(quoted.next().captured(1).toLatin1());
        }
        QVector<QByteArray> libraryNames;
        // as_const keeps the range loop from detaching the shared vector, which would copy it.
        for (const auto &key : std::as_const(library)) {
            libraryNames.append(key.first);
        }
        QCOMPARE(fromGenerated, libraryNames);
#endif
    }

    // Every type the item offers makes an object of the library, and the library makes none
    // past the item's last type.
    void everyTypeHasABarcode()
    {
        const QMetaEnum types = BarcodeQuickItem::staticMetaObject.enumerator(
            BarcodeQuickItem::staticMetaObject.indexOfEnumerator("BarcodeType"));
        int last = 0;
        for (int i = 0; i < types.keyCount(); ++i) {
            const int value = types.value(i);
            // The largest value is looked for rather than taken from the last key, so the order of
            // declaration does not matter here.
            last = std::max(last, value);
            const std::unique_ptr<AbstractBarcode> barcode(createBarcode(BarcodeType(value)));
            // createBarcode() hands over ownership, hence the unique_ptr, and has to return an
            // object for each type except Null, for which it returns a null pointer.
            QCOMPARE(bool(barcode), value != Zolvar::Null);
        }
        // The value after the largest must make nothing. A symbology added to the library but not
        // to the item would show up here.
        QVERIFY(!std::unique_ptr<AbstractBarcode>(createBarcode(BarcodeType(last + 1))));
    }
#endif

    void sizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<QSizeF>("implicitSize");
        QTest::addColumn<QSizeF>("minimumSize");
        QTest::addColumn<int>("dimensions");
        // Nine characters, a start and a check character of 11 modules each make 121; the stop
        // pattern adds 13 and two quiet zones of 10 add 20, so 154 is the minimum width. The
        // implicit width takes two pixels a module, 308, with a height of 50.
        QTest::newRow("Code 128 text") << int(Code128) << QVariant(QStringLiteral("HELLO ABC"))
                                       << QSizeF(308, 50) << QSizeF(154, 1) << int(OneDimension);
        // Bytes and text with the same characters have to give the same symbol, so the numbers
        // equal those of the row above.
        QTest::newRow("Code 128 bytes") << int(Code128) << QVariant(QByteArray("HELLO ABC"))
                                        << QSizeF(308, 50) << QSizeF(154, 1) << int(OneDimension);
        // The smallest QR Code has 21 modules a side and a quiet zone of 4 on each side, 29 in
        // all; at four pixels a module that is 116.
        QTest::newRow("QR code") << int(QRCode) << QVariant(QStringLiteral("HELLO ABC"))
                                 << QSizeF(116, 116) << QSizeF(29, 29) << int(TwoDimensions);
        // The smallest Aztec symbol has 15 modules a side and needs no quiet zone; at four pixels
        // a module that is 60.
        QTest::newRow("Aztec") << int(Aztec) << QVariant(QStringLiteral("HELLO ABC"))
                               << QSizeF(60, 60) << QSizeF(15, 15) << int(TwoDimensions);
    }

    void sizes()
    {
        QFETCH(int, type);
        QFETCH(QVariant, content);
        QFETCH(QSizeF, implicitSize);
        QFETCH(QSizeF, minimumSize);
        QFETCH(int, dimensions);
        const auto item = create({});
        QVERIFY(item);
        // The spies start after the item is complete, so they count only what the two assignments
        // below cause.
        QSignalSpy implicitWidth(item.get(), &QQuickItem::implicitWidthChanged);
        QSignalSpy implicitHeight(item.get(), &QQuickItem::implicitHeightChanged);
        // Content comes first: with the Null type nothing is encoded yet, so the barcode is made
        // once, when the type is set, and each implicit size signal comes exactly once.
        item->setProperty("content", content);
        item->setProperty("barcodeType", type);
        QCOMPARE(item->property("dimensions").toInt(), dimensions);
        QCOMPARE(QSizeF(item->implicitWidth(), item->implicitHeight()), implicitSize);
        QCOMPARE(QSizeF(item->property("minimumWidth").toReal(),
                        item->property("minimumHeight").toReal()),
                 minimumSize);
        // The implicit size signals are the minimum sizes' notify signals.
        QCOMPARE(implicitWidth.count(), 1);
        QCOMPARE(implicitHeight.count(), 1);
    }

    // Properties set while QML builds the item make one barcode object, at completion.
    void oneBarcodeAtCompletion()
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick 2.15\nimport org.orvane.zolvar 1.0\n"
                          "Barcode { barcodeType: Barcode.Code128; content: \"HELLO\" }\n",
                          QUrl());
        // beginCreate() builds the object and applies the declared values but holds back
        // completion until completeCreate(); in between the item is in the state that bindings see
        // during loading.
        std::unique_ptr<QObject> object(component.beginCreate(m_engine.rootContext()));
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *item = qobject_cast<QQuickItem *>(object.get());
        QVERIFY(item);

        // Still being built: every change is stored and announced, nothing is encoded.
        QSignalSpy content(item, SIGNAL(contentChanged()));
        // The item's own signals are named by signature, since the installed build has no class to
        // take a member pointer from; implicitWidthChanged belongs to QQuickItem and can be given
        // as a pointer.
        QSignalSpy type(item, SIGNAL(barcodeTypeChanged()));
        QSignalSpy dimensions(item, SIGNAL(dimensionsChanged()));
        QSignalSpy implicitWidth(item, &QQuickItem::implicitWidthChanged);
        QVERIFY(item->setProperty("barcodeType", int(QRCode)));
        QVERIFY(item->setProperty("content", QStringLiteral("HELLO ABC")));
        QVERIFY(item->setProperty("barcodeType", int(Code128)));
        QVERIFY(item->setProperty("foregroundColor", QColor(QStringLiteral("navy"))));
        QVERIFY(item->setProperty("backgroundColor", QColor(QStringLiteral("lightyellow"))));
        // From Code 128 to QR Code and back makes two changes, although the type ends where it
        // began; the content changed once, from HELLO to HELLO ABC.
        QCOMPARE(type.count(), 2);
        QCOMPARE(content.count(), 1);
        QCOMPARE(dimensions.count(), 0);
        QCOMPARE(implicitWidth.count(), 0);
        QCOMPARE(item->property("dimensions").toInt(), int(NoDimensions));
        QVERIFY(paintItem(item).isEmpty());

        // Only now may the item encode, and only once, however many properties changed before; the
        // counts below would be higher if each stored change were replayed.
        component.completeCreate();
        QCOMPARE(dimensions.count(), 1);
        QCOMPARE(implicitWidth.count(), 1);
        QCOMPARE(item->property("dimensions").toInt(), int(OneDimension));
        // This is the width for the nine characters of the second content. The five of HELLO would
        // give 110 modules and so 220 pixels.
        QCOMPARE(item->implicitWidth(), 308.0);

        const auto draws = paintItem(item);
        QCOMPARE(draws.size(), 1);
        const QImage image = draws.first().image;
        // The corner lies in the quiet zone, so it shows the background colour and serves below as
        // the colour to measure the bars against.
        QCOMPARE(image.pixel(0, 0), QColor(QStringLiteral("lightyellow")).rgb());
        const QRect bars = extentOf(image, image.pixel(0, 0));
        QVERIFY(bars.isValid());
        // A linear symbol starts with a bar, so the top left corner of the dark area is a bar
        // pixel.
        QCOMPARE(image.pixel(bars.topLeft()), QColor(QStringLiteral("navy")).rgb());
        // The last values set, not the first: Code 128 of the second content.
        const TestUtil::Decoded decoded =
            TestUtil::decode(image, ZXing::BarcodeFormat::Code128, 10);
        QVERIFY2(decoded.valid, qPrintable(decoded.error));
        QCOMPARE(decoded.text, QStringLiteral("HELLO ABC"));
    }

    // Setting any property to the value it has changes nothing and says nothing.
    void equalValue_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("content") << QByteArray("content") << QVariant(QStringLiteral("HELLO ABC"));
        // This and the content row match the declaration in equalValue(), not the defaults; the
        // other rows repeat what an untouched item has.
        QTest::newRow("barcodeType") << QByteArray("barcodeType") << QVariant(int(Code128));
        QTest::newRow("foregroundColor")
            << QByteArray("foregroundColor") << QVariant(QColor(Qt::black));
        QTest::newRow("backgroundColor")
            << QByteArray("backgroundColor") << QVariant(QColor(Qt::white));
        // The options' defaults.
        for (const char *name : {"errorCorrection", "symbolSize", "encodation"}) {
            QTest::newRow(name) << QByteArray(name) << QVariant(QString());
        }
        QTest::newRow("columns") << QByteArray("columns") << QVariant(0);
        for (const char *name : {"rectangle", "eci", "checkCharacter", "fullAscii", "gs1"}) {
            QTest::newRow(name) << QByteArray(name) << QVariant(false);
        }
        QTest::newRow("humanReadableText") << QByteArray("humanReadableText") << QVariant(0);
    }

    void equalValue()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        // Starts from a barcode that is really drawn, so that an unwanted re-encoding or a lost
        // image would be noticed.
        const auto item = create("barcodeType: Barcode.Code128; content: \"HELLO ABC\"");
        QVERIFY(item);
        const auto before = paintItem(item.get());
        QCOMPARE(before.size(), 1);
        // Held by pointer because a QSignalSpy cannot be copied into the vector.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        const QMetaObject *meta = item->metaObject();
        // Starting at methodOffset() takes the methods that the item's class declares and leaves
        // out inherited ones; implicitWidthChanged is therefore watched separately.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal) {
                // The SIGNAL macro puts a 2 before the signature, and a name built at run time
                // needs the same prefix for the spy to accept it.
                spies.push_back(std::make_unique<QSignalSpy>(
                    item.get(), QByteArray('2' + meta->method(i).methodSignature()).constData()));
            }
        }
        // One signal for each property except the minimum sizes, which use inherited ones. The
        // count shows that the loop found them all and has to change when a signal is added to the
        // item.
        QCOMPARE(spies.size(), size_t(17));
        QSignalSpy implicitWidth(item.get(), &QQuickItem::implicitWidthChanged);

        QVERIFY(item->setProperty(property.constData(), value));
        for (const auto &spy : spies) {
            QCOMPARE(spy->count(), 0);
        }
        QCOMPARE(implicitWidth.count(), 0);
        const auto after = paintItem(item.get());
        QCOMPARE(after.size(), 1);
        // Compares pixels, so painting must give the same picture and not just one of the same
        // size.
        QCOMPARE(after.first().image, before.first().image);
    }

    // A colour change keeps the barcode object, hands it everything again and repaints.
    void colourChange()
    {
        const auto item = create("barcodeType: Barcode.Code128; content: \"HELLO ABC\"");
        QVERIFY(item);
        QSignalSpy dimensions(item.get(), SIGNAL(dimensionsChanged()));
        QSignalSpy foreground(item.get(), SIGNAL(foregroundColorChanged()));
        QVERIFY(item->setProperty("foregroundColor", QColor(Qt::darkRed)));
        QCOMPARE(foreground.count(), 1);
        // The dimensions stay the same, yet the signal comes once: it is how the tests see that
        // the barcode took its data and encoded again.
        QCOMPARE(dimensions.count(), 1);
        QCOMPARE(item->property("dimensions").toInt(), int(OneDimension));
        const auto draws = paintItem(item.get());
        QCOMPARE(draws.size(), 1);
        const QImage image = draws.first().image;
        // Measured against white, the default background, which the changed foreground leaves as
        // it was.
        const QRect bars = extentOf(image, QColor(Qt::white).rgb());
        QVERIFY(bars.isValid());
        QCOMPARE(image.pixel(bars.topLeft()), QColor(Qt::darkRed).rgb());
    }

    void typeChangeReplacesBarcode()
    {
        const auto item = create("barcodeType: Barcode.QRCode; content: \"HELLO ABC\"");
        QVERIFY(item);
        // 29 modules is the QR Code for this content and 15 the Aztec symbol, so the change of
        // type shows in the minimum width.
        QCOMPARE(item->property("minimumWidth").toReal(), 29.0);
        QSignalSpy dimensions(item.get(), SIGNAL(dimensionsChanged()));
        QVERIFY(item->setProperty("barcodeType", int(Aztec)));
        QCOMPARE(dimensions.count(), 1);
        QCOMPARE(item->property("minimumWidth").toReal(), 15.0);

        // Null drops the object: nothing to draw.
        QVERIFY(item->setProperty("barcodeType", int(Null)));
        // Unlike content that cannot be drawn, which leaves an object with its dimensions, the
        // Null type leaves no object and so no dimensions.
        QCOMPARE(item->property("dimensions").toInt(), int(NoDimensions));
        QCOMPARE(item->property("minimumWidth").toReal(), 0.0);
        QVERIFY(paintItem(item.get()).isEmpty());
    }

    void noBarcode_data()
    {
        QTest::addColumn<QByteArray>("bindings");
        QTest::addColumn<QVariant>("content"); // set from C++ when valid
        // Kinds of value that are easy to write in QML come in the bindings; URLs, byte arrays and
        // string lists are set from C++, so that the QVariant has exactly that type.
        const QByteArray code128("barcodeType: Barcode.Code128");
        QTest::newRow("number") << QByteArray(code128 + "; content: 42") << QVariant();
        QTest::newRow("empty text") << QByteArray(code128 + "; content: \"\"") << QVariant();
        QTest::newRow("no content") << code128 << QVariant();
        QTest::newRow("Null type") << QByteArray("content: \"HELLO\"") << QVariant();
        // Only text and byte arrays count as content. A URL could be converted to text, but it
        // must not be encoded.
        QTest::newRow("URL") << code128 << QVariant(QUrl(QStringLiteral("https://example.org")));
        QTest::newRow("empty bytes") << code128 << QVariant(QByteArray(""));
        QTest::newRow("string list")
            << code128 << QVariant(QStringList {QStringLiteral("HELLO"), QStringLiteral("ABC")});
    }

    void noBarcode()
    {
        QFETCH(QByteArray, bindings);
        QFETCH(QVariant, content);
        // The explicit size makes sure that an empty recording means there is no barcode, not that
        // there is no room for one.
        const auto item = create(bindings + "; width: 100; height: 100");
        QVERIFY(item);
        // An invalid QVariant marks a row without content of its own; writing it would overwrite
        // the content from the bindings.
        if (content.isValid()) {
            QVERIFY(item->setProperty("content", content));
        }
        verifyNoBarcode(item.get());
    }

    // Content the symbology cannot draw still makes a barcode object, which has nothing to show.
    void undrawableContent_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("dimensions");
        QTest::addColumn<QSizeF>("implicitSize");
        // A linear type has its default height of 50 even with nothing encoded, while its width is
        // 0. The square QR Code in the next row has neither.
        QTest::newRow("letters in EAN-13")
            << int(EAN13) << QStringLiteral("HELLO") << int(OneDimension) << QSizeF(0, 50);
        // The largest QR Code holds 4296 letters at the lowest error correction level, so 5000
        // cannot fit.
        QTest::newRow("too long for QR")
            << int(QRCode) << QString(5000, QLatin1Char('A')) << int(TwoDimensions) << QSizeF(0, 0);
    }

    void undrawableContent()
    {
        QFETCH(int, type);
        QFETCH(QString, content);
        QFETCH(int, dimensions);
        QFETCH(QSizeF, implicitSize);
        const auto item = create("width: 100; height: 100");
        QVERIFY(item);
        QVERIFY(item->setProperty("content", content));
        // Set after the content, so the barcode gets the undrawable content at once and never has
        // a valid symbol before.
        QVERIFY(item->setProperty("barcodeType", type));
        QCOMPARE(item->property("dimensions").toInt(), dimensions);
        QCOMPARE(item->property("minimumWidth").toReal(), 0.0);
        QCOMPARE(item->property("minimumHeight").toReal(), 0.0);
        QCOMPARE(QSizeF(item->implicitWidth(), item->implicitHeight()), implicitSize);
        QVERIFY(paintItem(item.get()).isEmpty());
        // Whether the check or the encoder refused the content, the item says what is wrong.
        QVERIFY(!item->property("dataError").toString().isEmpty());
        // The two errors are kept apart: with default options only the data is at fault.
        QCOMPARE(item->property("optionError").toString(), QString());
    }

#ifndef ZOLVAR_QUICK_INSTALLED
    // Content the type cannot draw: nothing drawn, no option error, and dataError gives the
    // library's reason; content it can draw clears it again.
    void dataError_data()
    {
        QTest::addColumn<QByteArray>("bindings");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("content");
        // Handed to the library's check, while the bindings set the same options on the item; the
        // two columns of a row have to describe the same thing.
        QTest::addColumn<BarcodeOptions>("options");
        QTest::addColumn<QVariant>("drawable");
        QTest::addColumn<bool>("byEncoder"); // the check lets it pass, the encoder does not
        const BarcodeOptions none;
        // For 590123412345 the digits in odd places add up to 17 and those in even places to 22;
        // 17 + 3 * 22 = 83, so the check digit is 7 and an 8 is refused.
        QTest::newRow("wrong EAN-13 check digit")
            << QByteArray() << int(EAN13) << QVariant(QStringLiteral("5901234123458")) << none
            << QVariant(QStringLiteral("5901234123457")) << false;
        QTest::newRow("letters in EAN-8")
            << QByteArray() << int(EAN8) << QVariant(QStringLiteral("HELLO")) << none
            << QVariant(QStringLiteral("96385074")) << false;
        BarcodeOptions gs1;
        gs1.setGs1(true);
        // Application identifier 01 takes a GTIN of 14 digits; three digits are too few, and the
        // drawable content has all 14.
        QTest::newRow("bad GS1 data")
            << QByteArray("gs1: true") << int(Code128) << QVariant(QStringLiteral("(01)123")) << gs1
            << QVariant(QStringLiteral("(01)09506000134352")) << false;
        // 7089 digits are the most a QR Code can hold, so the pair of contents sits on either side
        // of the limit.
        QTest::newRow("too long for QR Code")
            << QByteArray() << int(QRCode) << QVariant(QString(7090, QLatin1Char('7'))) << none
            << QVariant(QString(7089, QLatin1Char('7'))) << false;
        // A Data Matrix symbol holds at most 3116 digits, so one more byte is refused even when
        // all the bytes are digits.
        QTest::newRow("bytes too long for Data Matrix")
            << QByteArray() << int(DataMatrix) << QVariant(QByteArray(3117, '7')) << none
            << QVariant(QByteArray(1000, 'x')) << false;
        // The number 42 is refused for its type and not its characters: as text the same digits
        // are drawn.
        QTest::newRow("a number") << QByteArray() << int(Code128) << QVariant(42) << none
                                  << QVariant(QStringLiteral("42")) << false;
        QTest::newRow("white space for QR Code")
            << QByteArray() << int(QRCode) << QVariant(QStringLiteral("   ")) << none
            << QVariant(QStringLiteral(" A ")) << false;
        // The check counts QR Code's limit in digits; letters fill a symbol sooner.
        QTest::newRow("letters too many for QR Code")
            << QByteArray() << int(QRCode) << QVariant(QString(5000, QLatin1Char('A'))) << none
            << QVariant(QString(4000, QLatin1Char('A'))) << true;
    }

    void dataError()
    {
        QFETCH(QByteArray, bindings);
        QFETCH(int, type);
        QFETCH(QVariant, content);
        QFETCH(BarcodeOptions, options);
        QFETCH(QVariant, drawable);
        QFETCH(bool, byEncoder);
        // The expectation comes from the library's own check on the same type, content and
        // options, so the reasons need no copy in the table.
        const EncodeCheck check = checkEncodable(BarcodeType(type), content, options);
        QCOMPARE(check.isEncodable(), byEncoder);
        // When the check lets the content pass, it has no reason to give, so the general sentence
        // for a symbol that is too small is expected instead.
        const QString expected = byEncoder
            ? QStringLiteral("the data does not fit into a symbol of this type with these options")
            : check.reason();
        QVERIFY(!expected.isEmpty());
        // Makes sure of the row itself: content meant to clear the error has to pass the check
        // under the same options.
        QVERIFY(checkEncodable(BarcodeType(type), drawable, options).isEncodable());

        const auto item = create("width: 100; height: 100; " + bindings);
        QVERIFY(item);
        QSignalSpy changed(item.get(), SIGNAL(dataErrorChanged()));
        QVERIFY(item->setProperty("content", content));
        // Without a type the content is not wrong yet.
        QCOMPARE(item->property("dataError").toString(), QString());
        // The error depends on type and content together, so content on its own announces nothing.
        QCOMPARE(changed.count(), 0);
        QVERIFY(item->setProperty("barcodeType", type));
        QCOMPARE(item->property("dataError").toString(), expected);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(item->property("optionError").toString(), QString());
        QCOMPARE(item->implicitWidth(), 0.0);
        QVERIFY(paintItem(item.get()).isEmpty());
        // A colour change encodes again; the reason stays and is not announced again.
        QVERIFY(item->setProperty("foregroundColor", QColor(Qt::darkBlue)));
        QCOMPARE(changed.count(), 1);

        // The type stays, so only the new content can clear the error and bring the symbol back.
        QVERIFY(item->setProperty("content", drawable));
        QCOMPARE(item->property("dataError").toString(), QString());
        QCOMPARE(changed.count(), 2);
        QVERIFY(item->implicitWidth() > 0);
        QCOMPARE(paintItem(item.get()).size(), 1);

        // The same content again without a type: nothing asked for, nothing wrong.
        QVERIFY(item->setProperty("content", content));
        // The counter runs through the test: 1 when the reason appears, 2 when drawable content
        // clears it, 3 when the bad content returns and 4 when the Null type clears it again.
        QCOMPARE(changed.count(), 3);
        QVERIFY(item->setProperty("barcodeType", int(Null)));
        QCOMPARE(item->property("dataError").toString(), QString());
        QCOMPARE(changed.count(), 4);
    }

    // No content, an empty text and empty bytes are nothing asked for: no reason is given.
    void noDataError_data()
    {
        QTest::addColumn<QVariant>("content");
        QTest::newRow("none") << QVariant();
        // A valid QVariant that holds an empty text, while the row above has no value at all; both
        // have to count as no content.
        QTest::newRow("empty text") << QVariant(QString());
        QTest::newRow("empty bytes") << QVariant(QByteArray());
    }

    void noDataError()
    {
        QFETCH(QVariant, content);
        // Three digits are no EAN-13 number, so the test begins with a reason in place and the
        // change to none can be counted.
        const auto item = create("barcodeType: Barcode.EAN13; content: \"123\"");
        QVERIFY(item);
        QVERIFY(!item->property("dataError").toString().isEmpty());
        QSignalSpy changed(item.get(), SIGNAL(dataErrorChanged()));
        QVERIFY(item->setProperty("content", content));
        QCOMPARE(item->property("dataError").toString(), QString());
        QCOMPARE(changed.count(), 1);
    }
#endif

    // Set in the declaration, the reason is there once the item is complete, and bindings on it
    // are told.
    void dataErrorInDeclaration()
    {
        QQmlComponent component(&m_engine);
        // The outer item binds to dataError and counts its signal, so the test covers a change
        // that comes during loading, when other bindings already refer to the item.
        component.setData("import QtQuick 2.15\nimport org.orvane.zolvar 1.0\n"
                          "Item {\n"
                          "    property string shown: code.dataError\n"
                          "    property int changes: 0\n"
                          "    Barcode { id: code; barcodeType: Barcode.EAN13;"
                          " content: \"5901234123458\"; onDataErrorChanged: parent.changes++ }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        const QString shown = root->property("shown").toString();
        QVERIFY2(shown.contains(QLatin1String("check digit")), qPrintable(shown));
        // Type and content are both set in the declaration, but the item encodes once at
        // completion, so the reason is announced once.
        QCOMPARE(root->property("changes").toInt(), 1);
    }

    void typeOutsideTheEnumeration_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("100") << QStringLiteral("100");
        QTest::newRow("-1") << QStringLiteral("-1");
        // Follows the enumeration: a type added after PharmacodeTwoTrack makes this value valid
        // and the row has to move on to the new last type.
        QTest::newRow("one past the last") << QString::number(int(Zolvar::PharmacodeTwoTrack) + 1);
        QTest::newRow("largest int") << QStringLiteral("2147483647");
    }

    // Set from JavaScript, a number outside the enumeration is the null type (and no undefined
    // behaviour on the way: this runs under UBSan too).
    void typeOutsideTheEnumeration()
    {
        QFETCH(QString, value);
        const auto item = create("barcodeType: Barcode.QRCode; content: \"HELLO\"");
        QVERIFY(item);
        QCOMPARE(item->property("dimensions").toInt(), int(TwoDimensions));
        QSignalSpy type(item.get(), SIGNAL(barcodeTypeChanged()));
        // The item is the expression's scope object, so the bare name barcodeType means its
        // property. The engine converts the JavaScript number on the way to the setter, a path
        // that setProperty() does not take.
        QQmlExpression assign(m_engine.rootContext(), item.get(),
                              QStringLiteral("barcodeType = ") + value);
        assign.evaluate();
        QVERIFY2(!assign.hasError(), qPrintable(assign.error().toString()));
        QCOMPARE(item->property("barcodeType").toInt(), int(Null));
        // From QR Code to Null is one change; the number given is never stored and does not show
        // up when the property is read.
        QCOMPARE(type.count(), 1);
        QCOMPARE(item->property("dimensions").toInt(), int(NoDimensions));
        QVERIFY(paintItem(item.get()).isEmpty());

        // Once null, another such number changes nothing.
        QQmlExpression again(m_engine.rootContext(), item.get(),
                             QStringLiteral("barcodeType = ") + value);
        again.evaluate();
        // The second assignment also ends as Null, which equals the current value, so the count
        // stays at 1.
        QCOMPARE(type.count(), 1);
    }

#ifndef ZOLVAR_QUICK_INSTALLED
    // Each option as a property: the item hands the library exactly the options of the table,
    // draws what the library draws for them, and ZXing reads back what the option is for.
    void symbologyOptions_data()
    {
        // Only the sample's name goes into the row; the test looks the full sample up again by
        // that name.
        QTest::addColumn<QByteArray>("sample");
        for (const TestUtil::OptionSample &sample : TestUtil::optionSamples()) {
            QTest::newRow(sample.name) << QByteArray(sample.name);
        }
    }

    void symbologyOptions()
    {
        QFETCH(QByteArray, sample);
        const TestUtil::OptionSample &s = TestUtil::optionSample(sample);
        // Builds the declaration from the type's QML name and the sample's bindings, so the
        // options arrive as a QML author would write them.
        const auto item = create("barcodeType: " + qmlTypeName(itemMetaObject(), s.type).toUtf8()
                                 + "; " + s.bindings);
        QVERIFY(item);
        // Watches from before the content is set, so even an error that came and went again would
        // be counted.
        QSignalSpy optionError(item.get(), SIGNAL(optionErrorChanged()));
        // The content is set from C++ because its QVariant has to keep the sample's type when it
        // is handed on.
        QVERIFY(item->setProperty("content", s.data));

        // What the item holds is the table's options, value for value.
        const BarcodeOptions &o = s.options;
        QCOMPARE(item->property("errorCorrection").toString(), o.errorCorrection());
        QCOMPARE(item->property("symbolSize").toString(), o.symbolSize());
        QCOMPARE(item->property("columns").toInt(), o.columns());
        QCOMPARE(item->property("encodation").toString(), o.encodation());
        QCOMPARE(item->property("rectangle").toBool(), o.rectangle());
        QCOMPARE(item->property("eci").toBool(), o.eci());
        QCOMPARE(item->property("checkCharacter").toBool(), o.checkCharacter());
        QCOMPARE(item->property("fullAscii").toBool(), o.fullAscii());
        QCOMPARE(item->property("gs1").toBool(), o.gs1());
        QCOMPARE(item->property("humanReadableText").toInt(), int(o.humanReadableText()));
        QCOMPARE(item->property("optionError").toString(), QString());
        QCOMPARE(optionError.count(), 0);

        // A second barcode made straight from the library with the same data and options is the
        // reference for the item's size and picture.
        std::unique_ptr<AbstractBarcode> barcode(createBarcode(s.type));
        barcode->setData(s.data);
        barcode->setOptions(o);
        const QSizeF natural = barcode->trueMinimumSize();
        // An empty size means that the library could not draw the sample; its own line about the
        // options then serves as the failure message.
        QVERIFY2(!natural.isEmpty(), qPrintable(o.check(s.type)));
        QCOMPARE(QSizeF(item->property("minimumWidth").toReal(),
                        item->property("minimumHeight").toReal()),
                 natural);
        const bool linear = barcode->dimensions() == AbstractBarcode::OneDimension;
        // Four pixels to a module in width. A linear symbol's minimum height says little about its
        // bars, so it gets a fixed 200; a two-dimensional one is scaled alike both ways.
        const QSizeF size(natural.width() * 4, linear ? 200 : natural.height() * 4);
        item->setSize(size);
        const auto draws = paintItem(item.get());
        QCOMPARE(draws.size(), 1);
        const QImage drawn = draws.first().image;
        // The item has to add nothing of its own to the picture: every pixel equals what the
        // library draws for that size.
        QCOMPARE(drawn, barcode->toImage(size));
        // Decoding checks what the option is for, which the comparison above cannot, since both
        // images come from the library. An empty text means that it passed.
        const QString problem = TestUtil::verifyOptionSample(s, drawn);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Options that the type does not take draw nothing, and optionError says why: the library's
    // line for the same options and type, which for an option the type lacks names the types
    // that have it.
    void optionError_data()
    {
        QTest::addColumn<QByteArray>("bindings");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("error"); // empty: BarcodeOptions::check()'s own, not empty
        QTest::addColumn<BarcodeOptions>("options");
        BarcodeOptions check;
        check.setCheckCharacter(true);
        QTest::newRow("check character on QR Code")
            << QByteArray("checkCharacter: true") << int(QRCode)
            << QStringLiteral("QR Code has no check character option; Code 39 has it") << check;
        BarcodeOptions gs1;
        gs1.setGs1(true);
        QTest::newRow("GS1 on PDF417")
            << QByteArray("gs1: true") << int(PDF417)
            << QStringLiteral("PDF417 has no GS1 option; QR Code, Data Matrix, Aztec, Code 128 "
                              "have it")
            << gs1;
        BarcodeOptions text;
        text.setHumanReadableText(BarcodeOptions::ShowText);
        QTest::newRow("text on Aztec")
            << QByteArray("humanReadableText: Barcode.ShowText") << int(Aztec)
            << QStringLiteral("Aztec has no human-readable text option; Code 39, Code 93, "
                              "Code 128, EAN-13, EAN-8, UPC-A, UPC-E, ITF, ITF-14, Codabar have it")
            << text;
        BarcodeOptions columns;
        columns.setColumns(3);
        QTest::newRow("columns on Code 128")
            << QByteArray("columns: 3") << int(Code128)
            << QStringLiteral("Code 128 has no columns option; PDF417 has it") << columns;
        // Values that the type does not take, in the library's words.
        BarcodeOptions level;
        // QR Code's levels are L, M, Q and H. The option itself exists for the type, so it is the
        // value that is refused.
        level.setErrorCorrection(QStringLiteral("X"));
        QTest::newRow("QR Code level X")
            << QByteArray("errorCorrection: \"X\"") << int(QRCode) << QString() << level;
        // Compact Aztec symbols have one to four layers, so a fifth does not exist.
        BarcodeOptions layers;
        layers.setSymbolSize(QStringLiteral("compact-5"));
        QTest::newRow("Aztec compact-5")
            << QByteArray("symbolSize: \"compact-5\"") << int(Aztec) << QString() << layers;
        // PDF417 allows 1 to 30 data columns, so 31 is the first value too high.
        BarcodeOptions tooMany;
        tooMany.setColumns(31);
        QTest::newRow("PDF417 31 columns")
            << QByteArray("columns: 31") << int(PDF417) << QString() << tooMany;
    }

    void optionError()
    {
        QFETCH(QByteArray, bindings);
        QFETCH(int, type);
        QFETCH(QString, error);
        QFETCH(BarcodeOptions, options);
        // Rows without a text of their own take the library's line. The check after it makes sure
        // that the library really refuses the options, or the test would wait for an error that
        // cannot come.
        const QString expected = error.isEmpty() ? options.check(BarcodeType(type)) : error;
        QVERIFY2(!expected.isEmpty(), "the library takes the options");
        QCOMPARE(options.check(BarcodeType(type)), expected);

        const auto item = create("content: \"HELLO\"; width: 100; height: 100; " + bindings);
        QVERIFY(item);
        // Without a type nothing is wrong yet.
        QCOMPARE(item->property("optionError").toString(), QString());
        QSignalSpy changed(item.get(), SIGNAL(optionErrorChanged()));
        // The options were stored and accepted without a type; setting one makes them wrong, and
        // that is announced once.
        QVERIFY(item->setProperty("barcodeType", type));
        QCOMPARE(item->property("optionError").toString(), expected);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(item->property("minimumWidth").toReal(), 0.0);
        QVERIFY(paintItem(item.get()).isEmpty());

        // Back to the defaults: the error goes, and the barcode is drawn.
        for (const char *name : {"errorCorrection", "symbolSize", "encodation"}) {
            // Resets every option, not just the one the row changed, so one loop serves all rows;
            // those already at their default change nothing.
            QVERIFY(item->setProperty(name, QString()));
        }
        QVERIFY(item->setProperty("columns", 0));
        for (const char *name : {"rectangle", "eci", "checkCharacter", "fullAscii", "gs1"}) {
            QVERIFY(item->setProperty(name, false));
        }
        QVERIFY(item->setProperty("humanReadableText", 0));
        QCOMPARE(item->property("optionError").toString(), QString());
        // One for the error appearing and one for its going, however many setters ran in between.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(paintItem(item.get()).size(), 1);
    }
#endif

    // A type that has the option clears the error; one that lacks it brings it back.
    void optionErrorFollowsTheType()
    {
        // The option stays on through the whole test; only the type changes, and the error text
        // has to follow it.
        const auto item = create("barcodeType: Barcode.QRCode; content: \"HELLO\"; "
                                 "checkCharacter: true");
        QVERIFY(item);
        QCOMPARE(item->property("optionError").toString(),
                 QStringLiteral("QR Code has no check character option; Code 39 has it"));
        QSignalSpy changed(item.get(), SIGNAL(optionErrorChanged()));
        QSignalSpy check(item.get(), SIGNAL(checkCharacterChanged()));
        QVERIFY(item->setProperty("barcodeType", int(Code39)));
        QCOMPARE(item->property("optionError").toString(), QString());
        QCOMPARE(changed.count(), 1);
        // Changing the type leaves the option's value alone, even when the type has no use for it.
        QCOMPARE(check.count(), 0);
        QCOMPARE(item->property("dimensions").toInt(), int(OneDimension));
        QVERIFY(item->property("minimumWidth").toReal() > 0);
        QVERIFY(item->setProperty("barcodeType", int(Code93)));
        QCOMPARE(item->property("optionError").toString(),
                 QStringLiteral("Code 93 has no check character option; Code 39 has it"));
        QCOMPARE(changed.count(), 2);
        // Another type that lacks it: a new text, announced again.
        QVERIFY(item->setProperty("barcodeType", int(Aztec)));
        QCOMPARE(item->property("optionError").toString(),
                 QStringLiteral("Aztec has no check character option; Code 39 has it"));
        QCOMPARE(changed.count(), 3);
        QVERIFY(item->setProperty("barcodeType", int(Null)));
        QCOMPARE(item->property("optionError").toString(), QString());
        // Four changes of text: cleared for Code 39, then one for Code 93, one for Aztec, and
        // cleared again for Null. Type changes that led to the same text would not count.
        QCOMPARE(changed.count(), 4);
    }

    // Each option's setter announces its own change once, and a changed option is drawn anew.
    void optionChangeSignals_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        // Each row pairs an option with a type that has it and a value other than the default, so
        // the setter has something to change and optionError stays empty.
        QTest::newRow("errorCorrection")
            << QByteArray("errorCorrection") << QVariant(QStringLiteral("H")) << int(QRCode);
        QTest::newRow("symbolSize")
            << QByteArray("symbolSize") << QVariant(QStringLiteral("3")) << int(QRCode);
        QTest::newRow("columns") << QByteArray("columns") << QVariant(5) << int(PDF417);
        QTest::newRow("encodation")
            << QByteArray("encodation") << QVariant(QStringLiteral("best")) << int(DataMatrix);
        QTest::newRow("rectangle") << QByteArray("rectangle") << QVariant(true) << int(DataMatrix);
        QTest::newRow("eci") << QByteArray("eci") << QVariant(true) << int(QRCode);
        QTest::newRow("checkCharacter")
            << QByteArray("checkCharacter") << QVariant(true) << int(Code39);
        QTest::newRow("fullAscii") << QByteArray("fullAscii") << QVariant(true) << int(Code39);
        QTest::newRow("gs1") << QByteArray("gs1") << QVariant(true) << int(Code128);
        QTest::newRow("humanReadableText")
            << QByteArray("humanReadableText") << QVariant(2) << int(EAN8);
    }

    void optionChangeSignals()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(int, type);
        // The content is the same for all types, although EAN-8 cannot draw letters. That sets
        // dataError at most; the signals counted here come all the same.
        const auto item = create("content: \"HELLO\"");
        QVERIFY(item);
        QVERIFY(item->setProperty("barcodeType", type));
        const QMetaObject *meta = item->metaObject();
        const QMetaProperty metaProperty = meta->property(meta->indexOfProperty(property));
        // The signal is taken from the property's own notify entry and given the prefix 2 that the
        // SIGNAL macro would add, so the table needs no signal names.
        QSignalSpy own(item.get(), QByteArray('2' + metaProperty.notifySignal().methodSignature()));
        QSignalSpy dimensions(item.get(), SIGNAL(dimensionsChanged()));
        QSignalSpy error(item.get(), SIGNAL(optionErrorChanged()));
        QVERIFY(item->setProperty(property.constData(), value));
        const QVariant read = item->property(property.constData());
        // Qt 6 takes an enumeration's value and an int for different values.
        if (value.userType() == QMetaType::Int) {
            QCOMPARE(read.toInt(), value.toInt());
        } else {
            QCOMPARE(read, value);
        }
        QCOMPARE(own.count(), 1);
        // Encoded again: the barcode object announces its dimensions after every change.
        QCOMPARE(dimensions.count(), 1);
        // The value suits the type, so optionError has nothing to announce, not even a change to
        // the text it already has.
        QCOMPARE(error.count(), 0);
        QCOMPARE(item->property("optionError").toString(), QString());
    }

    // Set from JavaScript, a number outside the text enumeration is the default.
    void textVisibilityOutsideTheEnumeration()
    {
        const auto item = create("barcodeType: Barcode.Code128; content: \"HELLO\"; "
                                 "humanReadableText: Barcode.ShowText");
        QVERIFY(item);
        QSignalSpy changed(item.get(), SIGNAL(humanReadableTextChanged()));
        // Evaluated in the item's scope, so that the number goes through the engine's conversion
        // to the enumeration and not through setProperty().
        QQmlExpression assign(m_engine.rootContext(), item.get(),
                              QStringLiteral("humanReadableText = 7"));
        assign.evaluate();
        QVERIFY2(!assign.hasError(), qPrintable(assign.error().toString()));
        QCOMPARE(item->property("humanReadableText").toInt(), 0);
        // ShowText, which is 1, becomes DefaultText, which is 0: one real change, announced once.
        QCOMPARE(changed.count(), 1);
    }

    // A number and the text of its digits are different content, although QVariant calls them
    // equal.
    void textAfterNumber()
    {
        // A number is no content, so this item starts without a barcode, and the test can see
        // whether the text replaces it.
        const auto item = create("barcodeType: Barcode.Code128; content: 42");
        QVERIFY(item);
        QSignalSpy content(item.get(), SIGNAL(contentChanged()));
        QVERIFY(item->setProperty("content", QStringLiteral("42")));
        QCOMPARE(content.count(), 1);
        // The stored value has to be the text itself. A setter that only compared the two with ==
        // would keep the number, and nothing would be drawn.
        QCOMPARE(item->property("content").userType(), int(QMetaType::QString));
        QCOMPARE(item->property("dimensions").toInt(), int(OneDimension));
        QCOMPARE(paintItem(item.get()).size(), 1);
    }

    // An item that had a barcode keeps its implicit size when the content is emptied, unlike one
    // that never had any, whose implicit width is 0 in verifyNoBarcode().
    void clearedContentKeepsImplicitSize()
    {
        const auto item = create("barcodeType: Barcode.Code128; content: \"HELLO ABC\"");
        QVERIFY(item);
        QSignalSpy dimensions(item.get(), SIGNAL(dimensionsChanged()));
        QVERIFY(item->setProperty("content", QString()));
        QCOMPARE(dimensions.count(), 1);
        QCOMPARE(item->property("dimensions").toInt(), int(NoDimensions));
        // Still the 308 by 50 of HELLO ABC, while the minimum width below falls to 0: the two are
        // no longer tied together once the barcode is gone.
        QCOMPARE(QSizeF(item->implicitWidth(), item->implicitHeight()), QSizeF(308, 50));
        QCOMPARE(item->property("minimumWidth").toReal(), 0.0);
        QVERIFY(paintItem(item.get()).isEmpty());
    }

    // paint() draws the whole image unscaled, centred in the item but never in less than the
    // natural size, with smoothing off.
    void paintGeometry_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSizeF>("itemSize");
        QTest::addColumn<QRectF>("target");
        QTest::newRow("implicit size") << int(Code128) << QSizeF(308, 50) << QRectF(0, 0, 308, 50);
        // 309 / 154 allows two whole pixels a module, so the image is 308 wide and the one pixel
        // left over puts it at 0.5. The height of a linear symbol needs no such factor and takes
        // all 51.
        QTest::newRow("odd difference")
            << int(Code128) << QSizeF(309, 51) << QRectF(0.5, 0, 308, 51);
        // 400 / 154 is rounded down to 2, which leaves 92 and an offset of 46; of the 30.5 in
        // height 30 whole pixels are used, with an offset of 0.25.
        QTest::newRow("partial factor")
            << int(Code128) << QSizeF(400, 30.5) << QRectF(46, 0.25, 308, 30);
        // Too small for one pixel a module, so the image keeps its 154 by 1 and starts at 0;
        // centring must not give a negative offset.
        QTest::newRow("below minimum") << int(Code128) << QSizeF(100, 0.5) << QRectF(0, 0, 154, 1);
        QTest::newRow("no size") << int(Code128) << QSizeF(0, 0) << QRectF(0, 0, 154, 1);
        // The shorter side decides: 40 / 29 gives a factor of 1, so 29 pixels are centred in each
        // direction, (100 - 29) / 2 = 35.5 and (40 - 29) / 2 = 5.5.
        QTest::newRow("2-D, wide") << int(QRCode) << QSizeF(100, 40) << QRectF(35.5, 5.5, 29, 29);
        // 200 / 29 rounds down to 6, which makes 174; the offsets are (200 - 174) / 2 = 13 and
        // (300 - 174) / 2 = 63.
        QTest::newRow("2-D, large") << int(QRCode) << QSizeF(200, 300) << QRectF(13, 63, 174, 174);
        // Within what a scene graph shows: a side of the largest texture, and a 20000-pixel
        // square's image at half its sides, centred in the item all the same.
        QTest::newRow("1e9 high") << int(Code128) << QSizeF(308, 1e9)
                                  << QRectF(0, (1e9 - 16384) / 2, 308, 16384);
        // Even when limited, the image keeps whole modules: 8178 is 29 * 282, and (20000 - 8178) /
        // 2 = 5911 centres it.
        QTest::newRow("2-D, 20000 square")
            << int(QRCode) << QSizeF(20000, 20000) << QRectF(5911, 5911, 8178, 8178);
    }

    void paintGeometry()
    {
        QFETCH(int, type);
        QFETCH(QSizeF, itemSize);
        QFETCH(QRectF, target);
        const auto item = create("content: \"HELLO ABC\"");
        QVERIFY(item);
        QVERIFY(item->setProperty("barcodeType", type));
        // The size is set after the type, so it is this size that paint() works with and not the
        // implicit one.
        item->setSize(itemSize);
        const auto draws = paintItem(item.get());
        QCOMPARE(draws.size(), 1);
        QCOMPARE(draws.first().target, target);
        QCOMPARE(draws.first().source, QRectF(draws.first().image.rect()));
        // Image and target have the same size, so each image pixel lands on one unit and no module
        // edge is resampled.
        QCOMPARE(draws.first().image.size(), target.size().toSize());
        // paintItem() switched smoothing on, so this shows that paint() turned it off. At
        // half-pixel offsets smoothing would blur the bars.
        QCOMPARE(draws.first().smooth, false);
    }

    // Each symbology rendered by the scene graph at its implicit size reads back as its content.
    void sceneRoundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("content");
        QTest::newRow("QR code") << int(QRCode) << QStringLiteral("Zolvar in QML 1.0");
        QTest::newRow("Data Matrix") << int(DataMatrix) << QStringLiteral("Zolvar in QML 1.0");
        QTest::newRow("Aztec") << int(Aztec) << QStringLiteral("Zolvar in QML 1.0");
        // Capitals only, since Code 39 without its full ASCII option has no lower-case letters.
        QTest::newRow("Code 39") << int(Code39) << QStringLiteral("ZOLVAR-QML 1.0");
        QTest::newRow("Code 93") << int(Code93) << QStringLiteral("Zolvar QML 1.0");
        QTest::newRow("Code 128") << int(Code128) << QStringLiteral("Zolvar QML 1.0");
        QTest::newRow("PDF417") << int(PDF417) << QStringLiteral("Zolvar in QML 1.0");
        // The contents of the EAN and UPC rows carry their check digits, because the decoder
        // returns them and the text has to come back unchanged.
        QTest::newRow("EAN-13") << int(EAN13) << QStringLiteral("5901234123457");
        QTest::newRow("EAN-8") << int(EAN8) << QStringLiteral("96385074");
        QTest::newRow("UPC-A") << int(UPCA) << QStringLiteral("036000291452");
        QTest::newRow("UPC-E") << int(UPCE) << QStringLiteral("01234565");
        QTest::newRow("ITF") << int(ITF) << QStringLiteral("12345678");
        QTest::newRow("ITF-14") << int(ITF14) << QStringLiteral("15400141288763");
        // Framed by A as both start and stop, which ZXing leaves out.
        QTest::newRow("Codabar") << int(Codabar) << QStringLiteral("40156");
    }

    void sceneRoundTrip()
    {
        QFETCH(int, type);
        QFETCH(QString, content);
        // The width of the grey frame around the barcode; without it the item's edges could not be
        // told from the window's.
        enum { Margin = 16 };
        QQmlComponent component(&m_engine);
        // arg() replaces every place of the lowest remaining marker, so the first call fills in
        // all the margins, the second the type and the third the content.
        component.setData(QStringLiteral("import QtQuick 2.15\nimport org.orvane.zolvar 1.0\n"
                                         "Rectangle {\n"
                                         "    color: \"#808080\"\n"
                                         "    width: code.implicitWidth + 2 * %1\n"
                                         "    height: code.implicitHeight + 2 * %1\n"
                                         "    Barcode { id: code; x: %1; y: %1; barcodeType: %2;"
                                         " content: \"%3\" }\n"
                                         "}\n")
                              .arg(int(Margin))
                              .arg(qmlTypeName(itemMetaObject(), type))
                              .arg(content)
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *root = qobject_cast<QQuickItem *>(object.get());
        QVERIFY(root);
        // value(0) gives a null pointer when there is no child, which the next line catches, where
        // an index would be out of range.
        QQuickItem *code = root->childItems().value(0);
        QVERIFY(code);
        QVERIFY(code->implicitWidth() > 0);
        const QRect itemRect(Margin, Margin, int(code->implicitWidth()),
                             int(code->implicitHeight()));
        // The declaration gives the barcode no size, so it has to take its implicit one, and that
        // is what the rectangle is built from.
        QCOMPARE(code->size(), QSizeF(itemRect.size()));

        QQuickWindow window;
        // Black differs from both the frame's grey and the barcode's white, so window pixels that
        // the root does not cover would enlarge the measured extent.
        window.setColor(Qt::black);
        const QImage grab = grabShown(window, root);
        QVERIFY(!grab.isNull());
        // The picture is saved before it is judged, so it is there to look at when a later check
        // fails.
        QVERIFY(grab.save(TestUtil::picturePath(
            QStringLiteral("tst_quick-%1.png")
                .arg(QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' '))))));

        // The barcode's own background covers exactly the item: the symbol fills its implicit size.
        QCOMPARE(extentOf(grab, qRgb(0x80, 0x80, 0x80)), itemRect);
        const TestUtil::Decoded decoded =
            TestUtil::decode(grab.copy(itemRect), TestUtil::zxingFormat(type), 10);
        QVERIFY2(decoded.valid, qPrintable(decoded.error));
        QCOMPARE(decoded.text, content);
        // Taken out of the scene while both still exist: the window is declared later, so it is
        // destroyed before the root.
        root->setParentItem(nullptr);
    }

    // The example document loads and every barcode in it reads back as its content.
    void exampleDocument()
    {
        QQmlComponent component(
            &m_engine, QUrl::fromLocalFile(QStringLiteral(ZOLVAR_EXAMPLES_DIR "/barcodes.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *root = qobject_cast<QQuickItem *>(object.get());
        QVERIFY(root);

        QQuickWindow window;
        const QImage grab = grabShown(window, root);
        QVERIFY(!grab.isNull());
        QVERIFY(grab.save(TestUtil::picturePath(QStringLiteral("tst_quick-example.png"))));

        QVector<QQuickItem *> barcodes;
        // A walk through the tree of visual children, level by level: items are taken from the
        // front and their children added at the end, so barcodes nested in rows or columns are
        // found too.
        QVector<QQuickItem *> pending {root};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            // Compares the exact class name, which a Barcode that declares extra properties in QML
            // would not have, since the engine gives it a class name of its own.
            if (qstrcmp(item->metaObject()->className(), "Zolvar::BarcodeQuickItem") == 0) {
                barcodes.append(item);
            }
            pending += item->childItems().toVector();
        }
        // Guards the loop below, which would pass without checking anything if no barcode were
        // found. The number has to follow the example document.
        QCOMPARE(barcodes.size(), 9);
        for (QQuickItem *barcode : std::as_const(barcodes)) {
            const QString content = barcode->property("content").toString();
            // Barcodes may sit inside other items, so their rectangles are mapped to the scene,
            // whose coordinates are the grab's pixels because the window has the root's size.
            const QRect rect =
                barcode->mapRectToScene(QRectF(0, 0, barcode->width(), barcode->height())).toRect();
            const TestUtil::Decoded decoded = TestUtil::decode(
                grab.copy(rect), TestUtil::zxingFormat(barcode->property("barcodeType").toInt()),
                10);
            // The content goes into the message, since one test covers all the barcodes and the
            // decoder's error alone would not tell which of them failed.
            QVERIFY2(decoded.valid, qPrintable(content + QLatin1String(": ") + decoded.error));
            QCOMPARE(decoded.text, content);
        }
        root->setParentItem(nullptr);
    }
};

// Provides main() with the application object that windows and the QML engine need. The moc output
// is included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestQuick)
#include "tst_quick.moc"
