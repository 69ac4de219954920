#ifndef ZOLVAR_GALLERY_MAINWINDOW_H
#define ZOLVAR_GALLERY_MAINWINDOW_H

#include <QWidget>

class QLineEdit;
class BarcodeExampleWidget;

/**
 * An entry field with a button above two vertical splitters of barcodes. The first, "barcodes":
 * Data Matrix, QR Code, Code 39 and Code 93 in the default colours, the same four in red on dark
 * blue, and a widget without a barcode; they take the entered text when the button is clicked.
 * The second, "samples": the retail and logistics codes, which take digits of a fixed length, each
 * with a sample number of its own and its text under the bars (also for ITF and Codabar, which
 * leave it out by default): EAN-8, UPC-A, UPC-E, ITF, ITF-14 (in its frame of bearer bars) and
 * Codabar.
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

/** The sample data of the second splitter's barcodes, in its order. */
struct GallerySample
{
    const char *name;
    int type; // a Zolvar::BarcodeType
    const char *data;
};
extern const GallerySample gallery_samples[6];

#endif
