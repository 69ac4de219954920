/*
 * Drives the gallery window through its line edit, button and splitter, and compares the grabbed
 * pixels with barcodes built directly from the library. One index serves both gallery_examples and
 * the splitter, so a data row leads to the widget as well as to the type, format and colours
 * expected of it. The expected picture comes from a separate barcode, and a ZXing reader then
 * confirms the text. The window is made anew for each data row, so text entered in one does not
 * reach the next. Tests that enter text must click the button before they look for a change.
 */
#include "barcodeexamplewidget.h"
#include "mainwindow.h"

#include "testutil.h"

#include <zolvar.h>

#include <QDrag>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QtTest>

#include <memory>

namespace {

// Must equal the text the window starts with, which window() checks. Its length of 15 goes into
// the widths worked out in minimumSizeHints_data().
const QString start_text = QStringLiteral("AOEUIAOEUIAOEUI");

// The examples of the window, in the order in which the splitter shows them.
struct Example
{
    // Used as the data row's name and as the message when a check in a loop fails, to tell which
    // example it was.
    const char *name;
    Zolvar::BarcodeType type;
    ZXing::BarcodeFormat format;
    // Selects red on dark blue; otherwise the barcode keeps the library's default colours.
    bool coloured;
};
// The position in this table is also the splitter index. A coloured entry stands four places after
// its plain twin, and minimumSizeHints() relies on that with its pairs 1 and 5, 2 and 6, 3 and 7.
const Example gallery_examples[] = {
    {"datamatrix", Zolvar::DataMatrix, ZXing::BarcodeFormat::DataMatrix, false},
    {"qrcode", Zolvar::QRCode, ZXing::BarcodeFormat::QRCode, false},
    {"code39", Zolvar::Code39, ZXing::BarcodeFormat::Code39, false},
    {"code93", Zolvar::Code93, ZXing::BarcodeFormat::Code93, false},
    {"datamatrix red on dark blue", Zolvar::DataMatrix, ZXing::BarcodeFormat::DataMatrix, true},
    {"qrcode red on dark blue", Zolvar::QRCode, ZXing::BarcodeFormat::QRCode, true},
    {"code39 red on dark blue", Zolvar::Code39, ZXing::BarcodeFormat::Code39, true},
    {"code93 red on dark blue", Zolvar::Code93, ZXing::BarcodeFormat::Code93, true},
};
// NullIndex comes right after the last barcode: it is a valid splitter position but lies past the
// end of gallery_examples. Loops that read the table must therefore stop at BarcodeCount, not at
// ExampleCount.
enum { BarcodeCount = 8, NullIndex = 8, ExampleCount = 9 };
static_assert(sizeof(gallery_examples) / sizeof(gallery_examples[0]) == BarcodeCount,
              "one entry per barcode widget of the window");

// These colours must agree with reference(), which sets none for a plain example. Black on white
// here thus stands for the library's defaults.
QColor foregroundOf(bool coloured)
{
    return coloured ? QColor(Qt::red) : QColor(Qt::black);
}

QColor backgroundOf(bool coloured)
{
    return coloured ? QColor(Qt::darkBlue) : QColor(Qt::white);
}

// A barcode made apart from the gallery, to know what a widget ought to show.
std::unique_ptr<Zolvar::AbstractBarcode> reference(const Example &example, const QString &text)
{
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(example.type));
    if (example.coloured) {
        barcode->setForegroundColor(Qt::red);
        barcode->setBackgroundColor(Qt::darkBlue);
    }
    barcode->setData(text);
    return barcode;
}

// Renders the widget into an image of a fixed format, so that a comparison with another ARGB32
// image depends on the pixels and not on the format.
QImage grabbed(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Where a widget of size @p widget draws an image of size @p image.
QRect centred(const QSize &widget, const QSize &image)
{
    // Both halves are rounded down separately, which differs from halving the difference. For a
    // width of 90 and an image of 87 this gives 45 - 43 = 2, whereas (90 - 87) / 2 would give 1.
    // The pixel comparisons need the same rounding as the widget's.
    return QRect(
        QPoint(widget.width() / 2 - image.width() / 2, widget.height() / 2 - image.height() / 2),
        image);
}

bool filledWith(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QColor::rgb() is fully opaque, so a transparent pixel of the same colour does not
            // match.
            if (image.pixel(x, y) != colour.rgb()) {
                return false;
            }
        }
    }
    // A null image runs through no loop at all and would otherwise count as filled with whatever
    // colour was asked for.
    return !image.isNull();
}

// The foreground colour as black and everything else as white, so that the reader sees red on
// dark blue like black on white (it would take the darker blue for the bars).
QImage monochrome(const QImage &image, const QColor &foreground)
{
    QImage out(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only an exact match becomes black; a blended edge pixel would turn white.
            out.setPixel(
                x, y, image.pixel(x, y) == foreground.rgb() ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return out;
}

// Checks that @p widget shows @p text as @p example would draw it: the reference image at the
// centre, in exactly the two colours, readable by ZXing.
void verifyShows(BarcodeExampleWidget *widget, const Example &example, const QString &text)
{
    const QImage grab = grabbed(widget);
    const QImage expected = reference(example, text)
                                ->toImage(QSizeF(widget->size()))
                                .convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!expected.isNull(), "the widget is too small for its barcode");
    const QRect rect = centred(widget->size(), expected.size());
    // Compared pixel by pixel without tolerance, so a shift by one pixel or any smoothing fails
    // here.
    QCOMPARE(grab.copy(rect), expected);

    // Record that both colours occur. Without them, an area of one plain colour would pass the
    // check of the single pixels.
    bool foreground = false;
    bool background = false;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = grab.pixel(x, y);
            foreground = foreground || pixel == foregroundOf(example.coloured).rgb();
            background = background || pixel == backgroundOf(example.coloured).rgb();
            QVERIFY(pixel == foregroundOf(example.coloured).rgb()
                    || pixel == backgroundOf(example.coloured).rgb());
        }
    }
    QVERIFY(foreground && background);

    // Decodes the whole grab and not just the rectangle, so the area around the symbol is part of
    // what the reader sees.
    const TestUtil::Decoded decoded =
        TestUtil::decode(monochrome(grab, foregroundOf(example.coloured)), example.format, 10);
    QVERIFY2(decoded.valid, qPrintable(decoded.error));
    QCOMPARE(decoded.text, text);
}

// Lets the splitter and the window lay themselves out again after the size hints changed.
void settleLayouts()
{
    // Handling one event can post another, such as a layout request to a parent, so several rounds
    // are run.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function, and around every row of those
    // that have a _data slot.
    void init();
    void cleanup();

    void window();
    void startText_data();
    void startText();
    void nullWidgetIsBlack();
    void minimumSizeHints_data();
    void minimumSizeHints();
    void typingChangesNothingUntilClicked_data();
    void typingChangesNothingUntilClicked();
    void tooSmallIsCyan_data();
    void tooSmallIsCyan();
    void drag_data();
    void drag();
    void screenshot();

private:
    // Returns null if there is no splitter, the index is out of range or the child is of another
    // class. window() checks all positions for this.
    BarcodeExampleWidget *example(int index) const;
    // Looked up by type alone, which gives the first match or null, so the window should hold no
    // second line edit or button.
    QLineEdit *lineEdit() const { return m_window->findChild<QLineEdit *>(); }
    QPushButton *button() const { return m_window->findChild<QPushButton *>(); }
    void addExampleRows();

    std::unique_ptr<main_window> m_window;
};

void TestGallery::init()
{
    // Has to come before the window is made, since the message is expected during its
    // construction. Qt Test also fails the test if an announced message never arrives, so this
    // checks the report as well as silencing it.
    QTest::ignoreMessage(QtDebugMsg, "unsupported barcode, showing a black square");
    m_window = std::make_unique<main_window>();
    m_window->resize(720, 1000);
    m_window->show();
    // Sizes and positions are dependable only once the window has been shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestGallery::cleanup()
{
    m_window.reset();
}

BarcodeExampleWidget *TestGallery::example(int index) const
{
    auto *splitter = m_window->findChild<QSplitter *>();
    return splitter ? qobject_cast<BarcodeExampleWidget *>(splitter->widget(index)) : nullptr;
}

void TestGallery::addExampleRows()
{
    QTest::addColumn<int>("index");
    // Stops before the null widget, which has no entry in the table and a test of its own.
    for (int i = 0; i < BarcodeCount; ++i) {
        QTest::newRow(gallery_examples[i].name) << i;
    }
}

void TestGallery::window()
{
    QVERIFY(lineEdit());
    QVERIFY(button());
    QCOMPARE(lineEdit()->text(), start_text);
    QVERIFY(button()->text().isEmpty());

    auto *splitter = m_window->findChild<QSplitter *>();
    QVERIFY(splitter);
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    QCOMPARE(splitter->count(), int(ExampleCount));
    // Searches the whole window, so together with the count above it shows that no example sits
    // outside the splitter.
    QCOMPARE(m_window->findChildren<BarcodeExampleWidget *>().size(), int(ExampleCount));
    for (int i = 0; i < ExampleCount; ++i) {
        QVERIFY(example(i));
        QVERIFY(example(i)->isVisible());
    }
    // The entry row on top, the barcodes below it one above the other.
    QVERIFY(lineEdit()->geometry().bottom() < splitter->geometry().top());
    // geometry() is relative to the parent, so these comparisons need the line edit, the button
    // and the splitter to share one.
    QCOMPARE(button()->geometry().center().y(), lineEdit()->geometry().center().y());
    QVERIFY(button()->geometry().left() > lineEdit()->geometry().right());
    for (int i = 1; i < ExampleCount; ++i) {
        QVERIFY(example(i)->geometry().top() > example(i - 1)->geometry().bottom());
    }
}

void TestGallery::startText_data()
{
    addExampleRows();
}

void TestGallery::startText()
{
    QFETCH(int, index);
    verifyShows(example(index), gallery_examples[index], start_text);
}

void TestGallery::nullWidgetIsBlack()
{
    BarcodeExampleWidget *widget = example(NullIndex);
    QVERIFY(widget->width() > 0 && widget->height() > 0);
    QVERIFY(filledWith(grabbed(widget), Qt::black));
    // An invalid size is Qt's way of saying that a widget has no minimum of its own, so the null
    // widget does not hold space in the layout.
    QVERIFY(!widget->minimumSizeHint().isValid());

    // New text must leave the widget black, as it has no barcode to take it.
    lineEdit()->setText(QStringLiteral("ZOLVAR"));
    button()->click();
    QVERIFY(filledWith(grabbed(widget), Qt::black));
}

void TestGallery::minimumSizeHints_data()
{
    QTest::addColumn<QString>("text");
    // Data Matrix has no column; its hint is checked only against the reference barcode.
    QTest::addColumn<QSize>("qrcode");
    QTest::addColumn<QSize>("code39");
    QTest::addColumn<QSize>("code93");

    // Natural widths: a QR Code of version 1 with its quiet zone is 29 modules, Code 39 is
    // 45 + 13 per character, Code 93 57 + 9 per character. An invalid size is not checked.
    QTest::newRow("start text") << start_text << QSize(4 * 29, 4 * 29)
                                << QSize(2 * (45 + 13 * 15), 50) << QSize(2 * (57 + 9 * 15), 50);
    // Code 39 needs 2 * (45 + 13 * 30) = 870 pixels here, more than the 720 that init() gives the
    // window, so the layout has to make room beyond its starting size.
    QTest::newRow("longer text") << QStringLiteral("THE QUICK BROWN FOX 0123456789") << QSize()
                                 << QSize(2 * (45 + 13 * 30), 50) << QSize(2 * (57 + 9 * 30), 50);
    // QSize(0, 0) is valid, unlike the default QSize() of the row above, so the QR Code hint is
    // checked here too.
    QTest::newRow("empty") << QString() << QSize(0, 0) << QSize(0, 50) << QSize(0, 50);
}

void TestGallery::minimumSizeHints()
{
    QFETCH(QString, text);
    QFETCH(QSize, qrcode);
    QFETCH(QSize, code39);
    QFETCH(QSize, code93);

    // Whatever typing leaves pending is done first, so that only the click can relayout.
    lineEdit()->clear();
    QTest::keyClicks(lineEdit(), text);
    settleLayouts();
    button()->click();
    settleLayouts();

    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    // The fixed sizes in the rows hold for a ratio of 1 only, so the test stops here on a scaled
    // screen.
    QCOMPARE(ratio, 1.0);
    for (int i = 0; i < BarcodeCount; ++i) {
        const QSize expected = reference(gallery_examples[i], text)->preferredSize(ratio).toSize();
        QCOMPARE(example(i)->minimumSizeHint(), expected);
        // The splitter follows the hints: every barcode gets at least its preferred size.
        QVERIFY2(example(i)->width() >= expected.width()
                     && example(i)->height() >= expected.height(),
                 gallery_examples[i].name);
    }
    // The plain example and its coloured twin must give the same hint, as colours do not affect
    // size.
    for (int i : {1, 5}) {
        if (qrcode.isValid()) {
            QCOMPARE(example(i)->minimumSizeHint(), qrcode);
        }
    }
    for (int i : {2, 6}) {
        QCOMPARE(example(i)->minimumSizeHint(), code39);
    }
    for (int i : {3, 7}) {
        QCOMPARE(example(i)->minimumSizeHint(), code93);
    }
}

void TestGallery::typingChangesNothingUntilClicked_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << QStringLiteral("ZOLVAR 42");
    QTest::newRow("longer than the start text") << QStringLiteral("THE QUICK BROWN FOX 0123456789");
    QTest::newRow("empty") << QString();
}

void TestGallery::typingChangesNothingUntilClicked()
{
    QFETCH(QString, text);

    // Includes the null widget, so that it too is shown to ignore typing.
    QList<QImage> before;
    for (int i = 0; i < ExampleCount; ++i) {
        before.append(grabbed(example(i)));
    }

    lineEdit()->clear();
    QTest::keyClicks(lineEdit(), text);
    QCOMPARE(lineEdit()->text(), text);
    settleLayouts();
    for (int i = 0; i < ExampleCount; ++i) {
        QCOMPARE(grabbed(example(i)), before.at(i));
    }

    QTest::mouseClick(button(), Qt::LeftButton);
    settleLayouts();
    for (int i = 0; i < BarcodeCount; ++i) {
        // Empty text leaves no symbol to draw, and the widget then shows the same cyan as when it
        // is too small. verifyShows() cannot serve here, because it demands an image.
        if (text.isEmpty()) {
            QVERIFY2(filledWith(grabbed(example(i)), Qt::cyan), gallery_examples[i].name);
        } else {
            verifyShows(example(i), gallery_examples[i], text);
            // A failed check inside verifyShows() returns only from that helper, so the loop has
            // to be left by hand.
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }
    QVERIFY(filledWith(grabbed(example(NullIndex)), Qt::black));
}

void TestGallery::tooSmallIsCyan_data()
{
    addExampleRows();
}

void TestGallery::tooSmallIsCyan()
{
    QFETCH(int, index);
    const Example &e = gallery_examples[index];
    const QSize natural = reference(e, start_text)->trueMinimumSize().toSize();
    QVERIFY(!natural.isEmpty());
    // A linear barcode is a single row of modules, one pixel high at natural size, and can be
    // stretched to any height.
    const bool linear = natural.height() == 1;

    // A widget of its own, inside a plain parent so that its size is exactly what is set.
    QWidget container;
    // Leaves room for the largest size set below: 3 * width + 3 across, and for a linear code a
    // height of 50 within 4 * 1 + 60 = 64.
    container.resize(4 * natural.width() + 20, 4 * natural.height() + 60);
    // reference() is not used here, because the text is to reach the barcode through the widget's
    // own setData().
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(e.type));
    QVERIFY(barcode);
    if (e.coloured) {
        barcode->setForegroundColor(Qt::red);
        barcode->setBackgroundColor(Qt::darkBlue);
    }
    // The widget takes the barcode over; it is destroyed before its parent.
    BarcodeExampleWidget example(barcode.release(), &container);
    BarcodeExampleWidget *widget = &example;
    widget->setData(start_text);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));

    // One pixel too narrow while the height suffices, so that only the width can be the cause.
    widget->resize(natural.width() - 1, linear ? 50 : natural.height());
    QVERIFY(filledWith(grabbed(widget), Qt::cyan));
    // Linear codes are left out, since one pixel less than their height of 1 would leave nothing
    // to grab.
    if (!linear) {
        widget->resize(natural.width(), natural.height() - 1);
        QVERIFY(filledWith(grabbed(widget), Qt::cyan));
    }

    // Enlarged again: the barcode at three times its natural size, centred in the odd rest.
    const QSize enlarged(3 * natural.width() + 3, linear ? 41 : 3 * natural.height() + 2);
    widget->resize(enlarged);
    const QImage expected = reference(e, start_text)->toImage(QSizeF(enlarged));
    // The scale is a whole number and the rest stays empty: a natural size of 29 by 29 in a widget
    // of 90 by 89 gives an image of 87 by 87. A linear code fills the full height of 41.
    QCOMPARE(expected.size(), QSize(3 * natural.width(), linear ? 41 : 3 * natural.height()));
    const QRect rect = centred(enlarged, expected.size());
    // An odd rest cannot be split evenly. With 90 and 87 the margins are 2 on the left and 90 - 1
    // - 88 = 1 on the right.
    QVERIFY(qAbs(rect.left() - (enlarged.width() - 1 - rect.right())) <= 1);
    QVERIFY(qAbs(rect.top() - (enlarged.height() - 1 - rect.bottom())) <= 1);
    verifyShows(widget, e, start_text);
}

void TestGallery::drag_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("buttonValue");
    QTest::addColumn<bool>("drags");

    QTest::newRow("left on data matrix") << 0 << int(Qt::LeftButton) << true;
    QTest::newRow("left on red code 93") << 7 << int(Qt::LeftButton) << true;
    QTest::newRow("right on qr code") << 1 << int(Qt::RightButton) << false;
    QTest::newRow("middle on code 39") << 2 << int(Qt::MiddleButton) << false;
    // Even the left button must not start a drag where there is no barcode to hand over.
    QTest::newRow("left on black widget") << int(NullIndex) << int(Qt::LeftButton) << false;
}

void TestGallery::drag()
{
    QFETCH(int, index);
    QFETCH(int, buttonValue);
    const auto button = Qt::MouseButton(buttonValue);
    QFETCH(bool, drags);

    BarcodeExampleWidget *widget = example(index);
    const QImage grab = grabbed(widget);
    QTest::mousePress(widget, button, Qt::NoModifier, widget->rect().center());
    // Finds the drag only if it is a child of the widget and still exists when the press has been
    // handled.
    QDrag *drag = widget->findChild<QDrag *>();
    QCOMPARE(drag != nullptr, drags);
    if (drags) {
        QVERIFY(drag->mimeData()->hasImage());
        const QImage image = qvariant_cast<QImage>(drag->mimeData()->imageData())
                                 .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!image.isNull());
        // The dragged image must be the symbol exactly as shown, at the same scale and without the
        // margin around it.
        QCOMPARE(image, grab.copy(centred(widget->size(), image.size())));
        // The table is read only for rows that drag; the row of the null widget would index past
        // its end.
        const Example &e = gallery_examples[index];
        const TestUtil::Decoded decoded =
            TestUtil::decode(monochrome(image, foregroundOf(e.coloured)), e.format, 10);
        QVERIFY2(decoded.valid, qPrintable(decoded.error));
        QCOMPARE(decoded.text, start_text);
    }
    // Ends the press in all cases, so that no button stays down for the next row.
    QTest::mouseRelease(widget, button, Qt::NoModifier, widget->rect().center());
}

void TestGallery::screenshot()
{
    // The picture to look at, made the same way every time; the file holds exactly the window.
    const QString path = TestUtil::picturePath(QStringLiteral("zolvar-gallery.png"));
    m_window->resize(640, 900);
    settleLayouts();
    const QImage image = m_window->grab().toImage();
    QVERIFY(image.save(path));
    const QImage saved(path);
    // Holds when the grab has one pixel per unit of window size, that is, at a device pixel ratio
    // of 1.
    QCOMPARE(saved.size(), m_window->size());
    // Loading may yield another pixel format than the grab had, so it is converted back before the
    // lossless PNG is compared.
    QCOMPARE(saved.convertToFormat(image.format()), image);
}

// Provides the QApplication that widgets need. The moc file is included because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
