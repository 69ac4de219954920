#ifndef ZOLVAR_BARCODEQUICKITEM_H
#define ZOLVAR_BARCODEQUICKITEM_H

#include <barcodeoptions.h>

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariant>
#include <qqml.h>

#include <memory>

namespace Zolvar {

class AbstractBarcode;

/**
 * A Qt Quick item that paints one barcode. Its implicit size is the barcode's preferred size at
 * the primary screen's device pixel ratio; minimumWidth and minimumHeight give the natural image's
 * size. The barcode is drawn unscaled and centred, never below its natural size. The option
 * properties are those of BarcodeOptions; where the symbology cannot take them nothing is drawn,
 * and optionError says why. Where it cannot draw the content nothing is drawn either, and
 * dataError says why.
 */
class BarcodeQuickItem : public QQuickPaintedItem
{
    Q_OBJECT
    // Qt 6's QML tools register the type and describe it from this; Qt 5's plugin registers it
    // under the same name by hand.
    QML_NAMED_ELEMENT(Barcode)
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
    // The symbology's choices, as BarcodeOptions reads them; the defaults draw the default symbol.
    Q_PROPERTY(QString errorCorrection READ errorCorrection WRITE setErrorCorrection NOTIFY
                   errorCorrectionChanged)
    Q_PROPERTY(QString symbolSize READ symbolSize WRITE setSymbolSize NOTIFY symbolSizeChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(QString encodation READ encodation WRITE setEncodation NOTIFY encodationChanged)
    Q_PROPERTY(bool rectangle READ rectangle WRITE setRectangle NOTIFY rectangleChanged)
    Q_PROPERTY(bool eci READ eci WRITE setEci NOTIFY eciChanged)
    Q_PROPERTY(bool checkCharacter READ checkCharacter WRITE setCheckCharacter NOTIFY
                   checkCharacterChanged)
    Q_PROPERTY(bool fullAscii READ fullAscii WRITE setFullAscii NOTIFY fullAsciiChanged)
    Q_PROPERTY(bool gs1 READ gs1 WRITE setGs1 NOTIFY gs1Changed)
    Q_PROPERTY(TextVisibility humanReadableText READ humanReadableText WRITE setHumanReadableText
                   NOTIFY humanReadableTextChanged)
    Q_PROPERTY(QString optionError READ optionError NOTIFY optionErrorChanged)
    Q_PROPERTY(QString dataError READ dataError NOTIFY dataErrorChanged)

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
        MicroQR = 15,
        RMQR = 16,
        HanXin = 17,
        GridMatrix = 18,
        CodeOne = 19,
        MicroPDF417 = 20,
        Code16K = 21,
        Code49 = 22,
        CodablockF = 23,
        DataBarStacked = 24,
        DataBarStackedOmni = 25,
        DataBarExpandedStacked = 26,
        DataBar = 27,
        DataBarLimited = 28,
        DataBarExpanded = 29,
        Code11 = 30,
        MSIPlessey = 31,
        UKPlessey = 32,
        Telepen = 33,
        TelepenNumeric = 34,
        Pharmacode = 35,
        Code32 = 36,
        PZN = 37,
        ChannelCode = 38,
        Code25Standard = 39,
        Code25Iata = 40,
        Code25DataLogic = 41,
        Code25Industrial = 42,
        DPLeitcode = 43,
        DPIdentcode = 44,
        KoreaPost = 45,
        BC412 = 46,
        Flattermarken = 47,
        FIM = 48,
        IntelligentMail = 49,
        RM4SCC = 50,
        KIX = 51,
        AustraliaPost = 52,
        JapanPost = 53,
        POSTNET = 54,
        PLANET = 55,
        DAFT = 56,
        Mailmark = 57,
        PharmacodeTwoTrack = 58,
    };
    Q_ENUM(BarcodeType)

    // The values are those of AbstractBarcode::Dimensions.
    enum Dimensions {
        NoDimensions = 0,
        OneDimension = 1,
        TwoDimensions = 2,
    };
    Q_ENUM(Dimensions)

    // The values are those of BarcodeOptions::TextVisibility; a fixed type for the reason above.
    enum TextVisibility : int {
        DefaultText = 0,
        ShowText = 1,
        HideText = 2,
    };
    Q_ENUM(TextVisibility)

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

    QString errorCorrection() const;
    void setErrorCorrection(const QString &level);
    QString symbolSize() const;
    void setSymbolSize(const QString &size);
    int columns() const;
    void setColumns(int columns);
    QString encodation() const;
    void setEncodation(const QString &encodation);
    bool rectangle() const;
    void setRectangle(bool rectangle);
    bool eci() const;
    void setEci(bool eci);
    bool checkCharacter() const;
    void setCheckCharacter(bool check);
    bool fullAscii() const;
    void setFullAscii(bool fullAscii);
    bool gs1() const;
    void setGs1(bool gs1);
    TextVisibility humanReadableText() const;
    void setHumanReadableText(TextVisibility visibility);
    /**
     * Why the symbology cannot take the options, as BarcodeOptions::check() says; empty when it
     * can, and without a symbology.
     */
    QString optionError() const;
    /**
     * Why the symbology cannot draw the content, as checkEncodable() says (EncodeCheck::reason(),
     * such as a wrong EAN check digit, GS1 data that is not GS1 or a text too long); empty when
     * it can, without a symbology and without content (none, or an empty text or byte array).
     * Content that is neither text nor bytes, a number say, has "there is no data to encode".
     * Content that the check lets pass but that no symbol of the type holds (a text of 5000
     * letters for QR Code, whose limit the check counts in digits) has "the data does not fit
     * into a symbol of this type with these options", unless optionError already says why.
     */
    QString dataError() const;

    void paint(QPainter *painter) override;
    void componentComplete() override;

Q_SIGNALS:
    void contentChanged();
    void barcodeTypeChanged();
    void foregroundColorChanged();
    void backgroundColorChanged();
    void dimensionsChanged();
    void errorCorrectionChanged();
    void symbolSizeChanged();
    void columnsChanged();
    void encodationChanged();
    void rectangleChanged();
    void eciChanged();
    void checkCharacterChanged();
    void fullAsciiChanged();
    void gs1Changed();
    void humanReadableTextChanged();
    void optionErrorChanged();
    void dataErrorChanged();

private:
    bool isEmpty() const;
    void updateBarcode();
    // Takes @p options when they differ from the current ones: announces @p changed, the option
    // error where it changes, and encodes again.
    void changeOptions(const BarcodeOptions &options, void (BarcodeQuickItem::*changed)());
    void updateOptionError();
    void setDataError(const QString &error);

    QVariant m_content;
    std::unique_ptr<AbstractBarcode> m_barcode;
    QColor m_fgColor = Qt::black;
    QColor m_bgColor = Qt::white;
    BarcodeType m_type = Null;
    BarcodeOptions m_options;
    QString m_optionError;
    QString m_dataError;
};

} // namespace Zolvar

#endif
