/*
 * Keeps one barcode on screen at the size the widget has. New data goes to the barcode first, then
 * the layout learns that the size hint may have changed, and the widget repaints. Painting and
 * dragging both ask the barcode for an image that fits the current width and height, so they show
 * the same picture. Each of these paths also copes with a null barcode.
 */
#include "barcodeexamplewidget.h"

#include <abstractbarcode.h>

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

BarcodeExampleWidget::BarcodeExampleWidget(Zolvar::AbstractBarcode *barcode, QWidget *parent)
    : QWidget(parent)
    , m_barcode(barcode)
{ }

BarcodeExampleWidget::~BarcodeExampleWidget() = default;

void BarcodeExampleWidget::setData(const QString &data)
{
    if (m_barcode) {
        m_barcode->setData(data);
    }
    // The preferred size follows the data, so the splitter has to lay the widgets out again.
    updateGeometry();
    repaint();
}

QSize BarcodeExampleWidget::minimumSizeHint() const
{
    if (m_barcode) {
        // Qt has no primary screen while every screen is unplugged; size for an ordinary one.
        const QScreen *screen = QGuiApplication::primaryScreen();
        // The hint depends on the pixel ratio: a two-dimensional symbol with a natural width of 21
        // asks for 84 at ratio 1 and 42 at ratio 2.
        return m_barcode->preferredSize(screen ? screen->devicePixelRatio() : 1.0).toSize();
    }
    return QWidget::minimumSizeHint();
}

void BarcodeExampleWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_barcode && event->buttons().testFlag(Qt::LeftButton)) {
        auto *mimeData = new QMimeData;
        mimeData->setImageData(m_barcode->toImage(QSizeF(width(), height())));
        auto *drag = new QDrag(this);
        drag->setMimeData(mimeData);
        // Blocks until the drop or cancel; the QDrag owns the mime data.
        drag->exec(Qt::MoveAction);
        return;
    }
    QWidget::mousePressEvent(event);
}

void BarcodeExampleWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (!m_barcode) {
        painter.fillRect(0, 0, w, h, Qt::black);
    } else {
        const QImage image = m_barcode->toImage(QSizeF(w, h));
        if (image.isNull()) {
            painter.fillRect(0, 0, w, h, Qt::cyan);
        } else {
            // Halves are rounded down: an image 147 wide in a widget of 200 starts at 100 - 73 =
            // 27.
            painter.drawImage(w / 2 - image.width() / 2, h / 2 - image.height() / 2, image);
        }
    }
    QWidget::paintEvent(event);
    painter.end();
}

void BarcodeExampleWidget::resizeEvent(QResizeEvent *event)
{
    if (m_barcode) {
        updateGeometry();
        repaint();
    }
    QWidget::resizeEvent(event);
}
