#ifndef ZOLVAR_BARCODEQUICKITEM_H
#define ZOLVAR_BARCODEQUICKITEM_H

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>

#include <memory>

namespace Zolvar {

class AbstractBarcode;

/**
 * A Qt Quick item that paints one barcode. Its implicit size is the barcode's preferred size at
 * the primary screen's device pixel ratio; minimumWidth and minimumHeight give the natural image's
 * size. The barcode is drawn unscaled and centred, never below its natural size.
 */
class BarcodeQuickItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QVariant content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(
        BarcodeType barcodeType READ barcodeType WRITE setBarcodeType NOTIFY barcodeTypeChanged)
    Q_PROPERTY(QColor foregroundColor READ foregroundColor WRITE setForegroundColor NOTIFY
                   foregroundColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY
                   backgroundColorChanged)
    Q_PROPERTY(Dimensions dimensions READ dimensions NOTIFY dimensionsChanged)
    Q_PROPERTY(qreal minimumHeight READ minimumHeight NOTIFY implicitHeightChanged)
    Q_PROPERTY(qreal minimumWidth READ minimumWidth NOTIFY implicitWidthChanged)

public:
    // The values are those of Zolvar::BarcodeType; they are handed to the factory unchanged.
    // The fixed underlying type makes every number that JavaScript may assign a value of the
    // type, which the setter then checks; without it a number such as 100 would be undefined
    // behaviour before the setter ever saw it.
    enum BarcodeType : int {
        Null = 0,
        QRCode = 1,
        DataMatrix = 2,
        Aztec = 3,
        Code39 = 4,
        Code93 = 5,
        Code128 = 6,
        PDF417 = 7,
        EAN13 = 8,
        EAN8 = 9,
        UPCA = 10,
        UPCE = 11,
        ITF = 12,
        ITF14 = 13,
        Codabar = 14,
    };
    Q_ENUM(BarcodeType)

    // The values are those of AbstractBarcode::Dimensions.
    enum Dimensions {
        NoDimensions = 0,
        OneDimension = 1,
        TwoDimensions = 2,
    };
    Q_ENUM(Dimensions)

    explicit BarcodeQuickItem(QQuickItem *parent = nullptr);
    ~BarcodeQuickItem() override;
    BarcodeQuickItem(const BarcodeQuickItem &) = delete;
    BarcodeQuickItem &operator=(const BarcodeQuickItem &) = delete;

    QVariant content() const;
    void setContent(const QVariant &content);
    BarcodeType barcodeType() const;
    void setBarcodeType(BarcodeType type);
    QColor foregroundColor() const;
    void setForegroundColor(const QColor &color);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    Dimensions dimensions() const;
    qreal minimumHeight() const;
    qreal minimumWidth() const;

    void paint(QPainter *painter) override;
    void componentComplete() override;

Q_SIGNALS:
    void contentChanged();
    void barcodeTypeChanged();
    void foregroundColorChanged();
    void backgroundColorChanged();
    void dimensionsChanged();

private:
    bool isEmpty() const;
    void updateBarcode();

    QVariant m_content;
    std::unique_ptr<AbstractBarcode> m_barcode;
    QColor m_fgColor = Qt::black;
    QColor m_bgColor = Qt::white;
    BarcodeType m_type = Null;
};

} // namespace Zolvar

#endif
