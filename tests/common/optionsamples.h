#ifndef ZOLVAR_TEST_OPTIONSAMPLES_H
#define ZOLVAR_TEST_OPTIONSAMPLES_H

#include <barcodeoptions.h>
#include <zolvar.h>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace TestUtil {

/**
 * One symbology option as each front end sets it, and what shows in the symbol that it took
 * effect: the same table drives zolvar's options and the QML item's properties, each compared
 * with the library's symbol for the same BarcodeOptions and read back through ZXing.
 */
struct OptionSample
{
    enum Shape {
        AnyShape,
        Extent, // the dark modules span exactly `extent` (a 0 side is not checked)
        Wide, // wider than high: a rectangular symbol
        SmallerThanDefault, // fewer modules than the symbol without options
        TextBand, // a linear code more than one module high: the band of text under the bars
        NoTextBand, // a linear code one module high
    };

    const char *name = "";
    Zolvar::BarcodeType type = Zolvar::Null;
    const char *typeName = ""; // zolvar --type
    QByteArray arguments; // zolvar's options, separated by spaces
    QByteArray bindings; // the item's
    Zolvar::BarcodeOptions options;
    QString data;
    // What ZXing reads: the text (for GS1 without brackets and separators), the error
    // correction level where it says one, and whether it saw GS1 or an ECI.
    QString text;
    QString ecLevel;
    bool gs1 = false;
    bool eci = false;
    bool code39Extended = false; // read with ZXing's Code 39 full ASCII
    Shape shape = AnyShape;
    QSize extent;
};

/** A round trip for every option, each on a symbology that has it. */
const std::vector<OptionSample> &optionSamples();

/** The sample of that name; the first when there is none. */
const OptionSample &optionSample(const QByteArray &name);

/**
 * What is wrong with @p drawn, a front end's drawing of @p sample (about four pixels a module):
 * whether ZXing reads it back as the sample says, and whether the library's symbol for the
 * sample's options shows the option's effect. Empty when all is right.
 */
QString verifyOptionSample(const OptionSample &sample, const QImage &drawn);

} // namespace TestUtil

#endif
