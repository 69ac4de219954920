#ifndef ZOLVAR_GALLERY_MAINWINDOW_H
#define ZOLVAR_GALLERY_MAINWINDOW_H

#include <QWidget>

class QLineEdit;
class BarcodeExampleWidget;

/**
 * An entry field with a button above a vertical splitter of barcodes: Data Matrix, QR Code,
 * Code 39 and Code 93 in the default colours, the same four in red on dark blue, and a widget
 * without a barcode. The barcodes take the entered text when the button is clicked.
 */
class main_window : public QWidget
{
    Q_OBJECT

public:
    main_window();

public slots:
    void data_changed();

private:
    QLineEdit *m_lineedit;
    BarcodeExampleWidget *m_dmw;
    BarcodeExampleWidget *m_qrw;
    BarcodeExampleWidget *m_39w;
    BarcodeExampleWidget *m_93w;
    BarcodeExampleWidget *m_dmcolor;
    BarcodeExampleWidget *m_qrcolor;
    BarcodeExampleWidget *m_39color;
    BarcodeExampleWidget *m_93color;
    BarcodeExampleWidget *m_nullw;
};

#endif
