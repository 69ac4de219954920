/*
 * Builds a window that shows one entered text as several barcodes at once. The constructor creates
 * each barcode through the library's factory, hands it to its own widget, stacks the widgets in a
 * splitter and fills in a starting text. From then on a button click pushes the field's text to
 * every widget.
 */
#include "mainwindow.h"

#include "barcodeexamplewidget.h"

#include <zolvar.h>

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

namespace {

enum class Colours { Default, RedOnDarkBlue };

// The null check comes before the colours are set, so a type the factory cannot make still yields
// a widget, just one holding no barcode.
BarcodeExampleWidget *exampleWidget(Zolvar::BarcodeType type, Colours colours, QWidget *parent)
{
    Zolvar::AbstractBarcode *barcode = Zolvar::createBarcode(type);
    if (!barcode) {
        qDebug("unsupported barcode, showing a black square");
    } else if (colours == Colours::RedOnDarkBlue) {
        barcode->setForegroundColor(Qt::red);
        barcode->setBackgroundColor(Qt::darkBlue);
    }
    return new BarcodeExampleWidget(barcode, parent);
}

} // namespace

main_window::main_window()
    : QWidget(nullptr)
{
    auto *entryRow = new QHBoxLayout;
    m_lineedit = new QLineEdit(this);
    auto *button = new QPushButton(this);
    connect(button, &QPushButton::clicked, this, &main_window::data_changed);
    entryRow->addWidget(m_lineedit);
    entryRow->addWidget(button);

    auto *column = new QVBoxLayout(this);

    m_dmw = exampleWidget(Zolvar::DataMatrix, Colours::Default, this);
    m_qrw = exampleWidget(Zolvar::QRCode, Colours::Default, this);
    m_39w = exampleWidget(Zolvar::Code39, Colours::Default, this);
    m_93w = exampleWidget(Zolvar::Code93, Colours::Default, this);
    m_dmcolor = exampleWidget(Zolvar::DataMatrix, Colours::RedOnDarkBlue, this);
    m_qrcolor = exampleWidget(Zolvar::QRCode, Colours::RedOnDarkBlue, this);
    m_39color = exampleWidget(Zolvar::Code39, Colours::RedOnDarkBlue, this);
    m_93color = exampleWidget(Zolvar::Code93, Colours::RedOnDarkBlue, this);
    // Shows what a caller gets when the factory has nothing for a type.
    m_nullw = exampleWidget(Zolvar::Null, Colours::Default, this);

    // Created without a parent: adding it to the window's layout below gives it one, and
    // addWidget() moves each example from the window into the splitter, top to bottom in list
    // order.
    auto *splitter = new QSplitter(Qt::Vertical);
    for (BarcodeExampleWidget *widget :
         {m_dmw, m_qrw, m_39w, m_93w, m_dmcolor, m_qrcolor, m_39color, m_93color, m_nullw}) {
        splitter->addWidget(widget);
    }

    column->addLayout(entryRow);
    column->addWidget(splitter);

    m_lineedit->setText(QStringLiteral("AOEUIAOEUIAOEUI"));
    // Only the button is connected, so setText() alone would leave the barcodes without data. This
    // call must follow the creation of all the widgets, whose pointers it uses.
    data_changed();
}

void main_window::data_changed()
{
    const QString text = m_lineedit->text();
    for (BarcodeExampleWidget *widget :
         {m_dmw, m_qrw, m_39w, m_93w, m_nullw, m_dmcolor, m_qrcolor, m_39color, m_93color}) {
        widget->setData(text);
    }
}
