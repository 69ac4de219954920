#include "barcodequickitem.h"

#include <encodability.h>
#include <zolvar.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

using namespace Zolvar;

// The code below converts between the enumerations by plain casts, so a value that drifted apart
// would silently select another symbology. A new type needs its line here as well as in both
// enumerations.
static_assert(int(BarcodeQuickItem::Null) == int(Zolvar::Null)
                  && int(BarcodeQuickItem::QRCode) == int(Zolvar::QRCode)
                  && int(BarcodeQuickItem::DataMatrix) == int(Zolvar::DataMatrix)
                  && int(BarcodeQuickItem::Aztec) == int(Zolvar::Aztec)
                  && int(BarcodeQuickItem::Code39) == int(Zolvar::Code39)
                  && int(BarcodeQuickItem::Code93) == int(Zolvar::Code93)
                  && int(BarcodeQuickItem::Code128) == int(Zolvar::Code128)
                  && int(BarcodeQuickItem::PDF417) == int(Zolvar::PDF417)
                  && int(BarcodeQuickItem::EAN13) == int(Zolvar::EAN13)
                  && int(BarcodeQuickItem::EAN8) == int(Zolvar::EAN8)
                  && int(BarcodeQuickItem::UPCA) == int(Zolvar::UPCA)
                  && int(BarcodeQuickItem::UPCE) == int(Zolvar::UPCE)
                  && int(BarcodeQuickItem::ITF) == int(Zolvar::ITF)
                  && int(BarcodeQuickItem::ITF14) == int(Zolvar::ITF14)
                  && int(BarcodeQuickItem::Codabar) == int(Zolvar::Codabar),
              "the QML barcode types must mirror the library's");
static_assert(int(BarcodeQuickItem::NoDimensions) == int(AbstractBarcode::NoDimensions)
                  && int(BarcodeQuickItem::OneDimension) == int(AbstractBarcode::OneDimension)
                  && int(BarcodeQuickItem::TwoDimensions) == int(AbstractBarcode::TwoDimensions),
              "the QML dimensions must mirror the library's");
static_assert(int(BarcodeQuickItem::DefaultText) == int(BarcodeOptions::DefaultText)
                  && int(BarcodeQuickItem::ShowText) == int(BarcodeOptions::ShowText)
                  && int(BarcodeQuickItem::HideText) == int(BarcodeOptions::HideText),
              "the QML text visibilities must mirror the library's");

BarcodeQuickItem::BarcodeQuickItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{ }

BarcodeQuickItem::~BarcodeQuickItem() = default;

QVariant BarcodeQuickItem::content() const
{
    return m_content;
}

void BarcodeQuickItem::setContent(const QVariant &content)
{
    // Qt 5's QVariant equality converts between types, so 42 would equal "42" and a text that
    // replaces a number would be ignored; only a value of the same type counts as unchanged.
    if (m_content.userType() == content.userType() && m_content == content) {
        return;
    }
    // Stored before the signal, so that a handler reading the property sees the new content.
    m_content = content;
    Q_EMIT contentChanged();
    updateBarcode();
}

BarcodeQuickItem::BarcodeType BarcodeQuickItem::barcodeType() const
{
    return m_type;
}

void BarcodeQuickItem::setBarcodeType(BarcodeType type)
{
    // A number outside the enumeration, from JavaScript, is no symbology.
    if (Zolvar::barcodeTypeKey(Zolvar::BarcodeType(type)).isEmpty()) {
        type = Null;
    }
    if (m_type == type) {
        return;
    }
    m_type = type;
    Q_EMIT barcodeTypeChanged();
    m_barcode.reset();
    updateOptionError();
    updateBarcode();
}

QColor BarcodeQuickItem::foregroundColor() const
{
    return m_fgColor;
}

void BarcodeQuickItem::setForegroundColor(const QColor &color)
{
    if (m_fgColor == color) {
        return;
    }
    m_fgColor = color;
    Q_EMIT foregroundColorChanged();
    updateBarcode();
}

QColor BarcodeQuickItem::backgroundColor() const
{
    return m_bgColor;
}

void BarcodeQuickItem::setBackgroundColor(const QColor &color)
{
    if (m_bgColor == color) {
        return;
    }
    m_bgColor = color;
    Q_EMIT backgroundColorChanged();
    updateBarcode();
}

BarcodeQuickItem::Dimensions BarcodeQuickItem::dimensions() const
{
    return m_barcode ? Dimensions(m_barcode->dimensions()) : NoDimensions;
}

qreal BarcodeQuickItem::minimumHeight() const
{
    // The natural image's height, not the item's; paint() uses it as a lower bound.
    return m_barcode ? m_barcode->trueMinimumSize().height() : 0;
}

qreal BarcodeQuickItem::minimumWidth() const
{
    return m_barcode ? m_barcode->trueMinimumSize().width() : 0;
}

QString BarcodeQuickItem::errorCorrection() const
{
    return m_options.errorCorrection();
}

// Like the other option setters, this edits a copy and leaves the comparison, the signal and the
// encoding to changeOptions(), which needs the old options still in place to see a difference.
void BarcodeQuickItem::setErrorCorrection(const QString &level)
{
    BarcodeOptions options = m_options;
    options.setErrorCorrection(level);
    changeOptions(options, &BarcodeQuickItem::errorCorrectionChanged);
}

QString BarcodeQuickItem::symbolSize() const
{
    return m_options.symbolSize();
}

void BarcodeQuickItem::setSymbolSize(const QString &size)
{
    BarcodeOptions options = m_options;
    options.setSymbolSize(size);
    changeOptions(options, &BarcodeQuickItem::symbolSizeChanged);
}

int BarcodeQuickItem::columns() const
{
    return m_options.columns();
}

void BarcodeQuickItem::setColumns(int columns)
{
    BarcodeOptions options = m_options;
    options.setColumns(columns);
    changeOptions(options, &BarcodeQuickItem::columnsChanged);
}

QString BarcodeQuickItem::encodation() const
{
    return m_options.encodation();
}

void BarcodeQuickItem::setEncodation(const QString &encodation)
{
    BarcodeOptions options = m_options;
    options.setEncodation(encodation);
    changeOptions(options, &BarcodeQuickItem::encodationChanged);
}

bool BarcodeQuickItem::rectangle() const
{
    return m_options.rectangle();
}

void BarcodeQuickItem::setRectangle(bool rectangle)
{
    BarcodeOptions options = m_options;
    options.setRectangle(rectangle);
    changeOptions(options, &BarcodeQuickItem::rectangleChanged);
}

bool BarcodeQuickItem::eci() const
{
    return m_options.eci();
}

void BarcodeQuickItem::setEci(bool eci)
{
    BarcodeOptions options = m_options;
    options.setEci(eci);
    changeOptions(options, &BarcodeQuickItem::eciChanged);
}

bool BarcodeQuickItem::checkCharacter() const
{
    return m_options.checkCharacter();
}

void BarcodeQuickItem::setCheckCharacter(bool check)
{
    BarcodeOptions options = m_options;
    options.setCheckCharacter(check);
    changeOptions(options, &BarcodeQuickItem::checkCharacterChanged);
}

bool BarcodeQuickItem::fullAscii() const
{
    return m_options.fullAscii();
}

void BarcodeQuickItem::setFullAscii(bool fullAscii)
{
    BarcodeOptions options = m_options;
    options.setFullAscii(fullAscii);
    changeOptions(options, &BarcodeQuickItem::fullAsciiChanged);
}

bool BarcodeQuickItem::gs1() const
{
    return m_options.gs1();
}

void BarcodeQuickItem::setGs1(bool gs1)
{
    BarcodeOptions options = m_options;
    options.setGs1(gs1);
    changeOptions(options, &BarcodeQuickItem::gs1Changed);
}

BarcodeQuickItem::TextVisibility BarcodeQuickItem::humanReadableText() const
{
    return TextVisibility(m_options.humanReadableText());
}

void BarcodeQuickItem::setHumanReadableText(TextVisibility visibility)
{
    // A number outside the enumeration, from JavaScript, is the default.
    if (visibility < DefaultText || visibility > HideText) {
        visibility = DefaultText;
    }
    // The visibility is in range by now, so the cast yields a real enumerator: 7 from JavaScript
    // arrives here as DefaultText.
    BarcodeOptions options = m_options;
    options.setHumanReadableText(BarcodeOptions::TextVisibility(visibility));
    changeOptions(options, &BarcodeQuickItem::humanReadableTextChanged);
}

QString BarcodeQuickItem::optionError() const
{
    return m_optionError;
}

QString BarcodeQuickItem::dataError() const
{
    return m_dataError;
}

void BarcodeQuickItem::setDataError(const QString &error)
{
    if (error == m_dataError) {
        return;
    }
    m_dataError = error;
    Q_EMIT dataErrorChanged();
}

void BarcodeQuickItem::changeOptions(const BarcodeOptions &options,
                                     void (BarcodeQuickItem::*changed)())
{
    // Whole option sets are compared, so a setter whose edit leaves the set equal causes no signal
    // and no new encoding.
    if (m_options == options) {
        return;
    }
    m_options = options;
    Q_EMIT(this->*changed)();
    // Runs even while the component is still being built, unlike the encoding that follows, so
    // optionError already reflects the options set so far.
    updateOptionError();
    updateBarcode();
}

void BarcodeQuickItem::updateOptionError()
{
    // Without a symbology there is nothing the options could fit; the type may come later.
    const QString error = m_type == Null ? QString() : m_options.check(Zolvar::BarcodeType(m_type));
    // Many option changes leave the message as it was; the signal is emitted just for a different
    // text.
    if (error == m_optionError) {
        return;
    }
    m_optionError = error;
    Q_EMIT optionErrorChanged();
}

void BarcodeQuickItem::paint(QPainter *painter)
{
    if (!m_barcode) {
        return;
    }
    const qreal w = std::max(width(), minimumWidth());
    const qreal h = std::max(height(), minimumHeight());
    // The image is asked for within what a scene graph can show, not the item's whole size: a
    // Barcode 1e9 high would take gigabytes and hold the GUI for seconds. A side beyond the
    // largest texture is cut to it, and an area beyond a screen's many times over shrinks both
    // sides alike, never below the barcode's minimum.
    enum { LargestSide = 16384, LargestArea = 1 << 26 };
    qreal askedW = std::min<qreal>(w, LargestSide);
    qreal askedH = std::min<qreal>(h, LargestSide);
    if (askedW * askedH > LargestArea) {
        const qreal shrink = std::sqrt(LargestArea / (askedW * askedH));
        askedW = std::max(askedW * shrink, minimumWidth());
        askedH = std::max(askedH * shrink, minimumHeight());
    }
    const QImage image = m_barcode->toImage(QSizeF(askedW, askedH));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Not rounded: an odd difference between item and image puts the image on a half pixel.
    const QRectF target((w - image.width()) * 0.5, (h - image.height()) * 0.5, image.width(),
                        image.height());
    painter->drawImage(target, image, QRectF(image.rect()));
}

void BarcodeQuickItem::componentComplete()
{
    // The base class marks the component complete; called the other way round, updateBarcode()
    // would still return early and the first barcode would never be encoded.
    QQuickItem::componentComplete();
    updateBarcode();
}

// Decides by the stored type without converting: the number 42 counts as empty and draws nothing,
// while the text "42" is encoded.
bool BarcodeQuickItem::isEmpty() const
{
    switch (m_content.userType()) {
    case QMetaType::QString:
        return m_content.toString().isEmpty();
    case QMetaType::QByteArray:
        return m_content.toByteArray().isEmpty();
    default:
        return true;
    }
}

void BarcodeQuickItem::updateBarcode()
{
    // While QML builds the component the properties arrive one by one; encode once, at the end.
    if (!isComponentComplete()) {
        return;
    }

    if (m_type == Null || isEmpty()) {
        m_barcode.reset();
        // Without a type or content nothing was asked for; a value of another type, such as a
        // number, is content that cannot be drawn, and the check says so.
        const int content = m_content.userType();
        const bool unset = !m_content.isValid() || content == QMetaType::Nullptr
            || content == QMetaType::QString || content == QMetaType::QByteArray;
        setDataError(
            m_type == Null || unset
                ? QString()
                : checkEncodable(Zolvar::BarcodeType(m_type), m_content, m_options).reason());
    } else {
        if (!m_barcode) {
            m_barcode.reset(createBarcode(static_cast<Zolvar::BarcodeType>(m_type)));
        }
        if (m_barcode) {
            // Content that the symbology cannot encode is not handed over: the object then
            // answers as for no data, which is what it would answer for such data, without
            // holding a copy of it or looking through it again on every colour change.
            const EncodeCheck check =
                checkEncodable(Zolvar::BarcodeType(m_type), m_content, m_options);
            const bool encodable = check.isEncodable();
            QString dataError = check.reason();
            if (m_content.userType() == QMetaType::QString) {
                m_barcode->setData(encodable ? m_content.toString() : QString());
            } else {
                m_barcode->setData(encodable ? m_content.toByteArray() : QByteArray());
            }
            m_barcode->setForegroundColor(m_fgColor);
            m_barcode->setBackgroundColor(m_bgColor);
            m_barcode->setOptions(m_options);

            const QScreen *screen = QGuiApplication::primaryScreen();
            const QSizeF size = m_barcode->preferredSize(screen ? screen->devicePixelRatio() : 1);
            setImplicitSize(size.width(), size.height());
            // The check bounds what no symbol can hold; below that bound the encoder alone knows
            // whether a symbol holds the data. Options that do not fit say why themselves.
            if (encodable) {
                dataError = m_optionError.isEmpty() && m_barcode->trueMinimumSize().isEmpty()
                    ? QStringLiteral("the data does not fit into a symbol of this type with these "
                                     "options")
                    : QString();
            }
            setDataError(dataError);
        }
    }

    update();
    Q_EMIT dimensionsChanged();
}
