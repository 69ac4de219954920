// A window that shows one barcode of every symbology the library has, as Zolvar::barcodeTypes()
// lists them, each under its name. With --grab FILE it writes the window's picture and ends
// (offscreen too: QT_QPA_PLATFORM=offscreen).
#include <encodability.h>
#include <zolvar.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

// Data of the kinds the symbologies take: a text, and the numbers of fixed length or alphabet
// that the retail, logistics and numeric codes ask for. Each type shows the first it takes.
const char *const samples[] = {
    "ZOLVAR 2027",
    "400638133393",
    "9638507",
    "03600029145",
    "0123456",
    "1540014128876",
    "0123456789",
    "A40156B",
    // A GS1 element string, a pharmacy code's number, a postcode, a letter of FIM's,
    // Intelligent Mail's tracking and routing digits and a Mailmark's.
    "(01)98898765432106(3202)012345(15)991231",
    "1234",
    "123456",
    "A",
    "01234567094987654321", "11210012341234567AB19XY1A",
};

QString sampleFor(Zolvar::BarcodeType type)
{
    for (const char *sample : samples) {
        const QString data = QString::fromLatin1(sample);
        if (Zolvar::checkEncodable(type, data).isExact()) {
            return data;
        }
    }
    return QString();
}

// One barcode, scaled by whole factors into the widget and centred, as toImage() gives it.
class BarcodeView : public QWidget
{
public:
    BarcodeView(Zolvar::BarcodeType type, const QString &data, QWidget *parent)
        : QWidget(parent)
        , m_barcode(Zolvar::createBarcode(type))
    {
        if (m_barcode) {
            m_barcode->setData(data);
        }
        setMinimumSize(m_barcode ? m_barcode->minimumSize().toSize().expandedTo(QSize(1, 1))
                                 : QSize(1, 1));
    }

    QSize sizeHint() const override
    {
        return m_barcode ? m_barcode->preferredSize(devicePixelRatioF()).toSize() : QSize(80, 80);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QImage image = m_barcode ? m_barcode->toImage(QSizeF(size())) : QImage();
        if (!image.isNull()) {
            painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2,
                              image);
        }
    }

private:
    const std::unique_ptr<Zolvar::AbstractBarcode> m_barcode;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("One barcode of every symbology."));
    parser.addHelpOption();
    const QCommandLineOption grab(QStringLiteral("grab"),
                                  QStringLiteral("Write the window's picture to FILE and end."),
                                  QStringLiteral("FILE"));
    parser.addOption(grab);
    parser.process(app);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Zolvar: every symbology"));
    auto *grid = new QGridLayout(&window);
    const QList<Zolvar::BarcodeType> types = Zolvar::barcodeTypes();
    const int columns = 4;
    QTextStream out(stdout);
    int shown = 0;
    for (int i = 0; i < types.size(); ++i) {
        const Zolvar::BarcodeType type = types.at(i);
        const QString data = sampleFor(type);
        auto *cell = new QWidget(&window);
        auto *column = new QVBoxLayout(cell);
        auto *name = new QLabel(Zolvar::barcodeTypeName(type), cell);
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
        if (data.isNull()) {
            column->addWidget(new QLabel(QStringLiteral("(no sample)"), cell), 1);
        } else {
            auto *view = new BarcodeView(type, data, cell);
            view->setMinimumSize(view->sizeHint());
            column->addWidget(view, 1);
            ++shown;
        }
        grid->addWidget(cell, i / columns, i % columns);
        out << Zolvar::barcodeTypeKey(type) << ": " << (data.isNull() ? QStringLiteral("-") : data)
            << Qt::endl;
    }
    window.adjustSize();

    if (parser.isSet(grab)) {
        const QImage picture = window.grab().toImage();
        if (!picture.save(parser.value(grab))) {
            QTextStream(stderr) << "cannot write " << parser.value(grab) << Qt::endl;
            return 1;
        }
        return shown == types.size() ? 0 : 1;
    }
    window.show();
    return app.exec();
}
