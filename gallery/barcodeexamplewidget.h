#ifndef ZOLVAR_GALLERY_BARCODEEXAMPLEWIDGET_H
#define ZOLVAR_GALLERY_BARCODEEXAMPLEWIDGET_H

#include <QWidget>

#include <memory>

namespace Zolvar {
class AbstractBarcode;
}

/**
 * Shows one barcode scaled by whole factors to the widget's size and centred in it: cyan when
 * the barcode cannot be drawn at that size, black when there is no barcode at all. A left press
 * drags the image out as it is painted.
 */
class BarcodeExampleWidget : public QWidget
{
    Q_OBJECT

public:
    /** Takes ownership of @p barcode, which may be null. */
    BarcodeExampleWidget(Zolvar::AbstractBarcode *barcode, QWidget *parent);
    ~BarcodeExampleWidget() override;

    void setData(const QString &data);

    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const std::unique_ptr<Zolvar::AbstractBarcode> m_barcode;
};

#endif
