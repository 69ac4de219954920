#ifndef ZOLVAR_BARCODEOPTIONS_P_H
#define ZOLVAR_BARCODEOPTIONS_P_H

#include "barcodeoptions.h"

#include <QSharedData>
#include <QString>

namespace Zolvar {

class BarcodeOptionsPrivate : public QSharedData
{
public:
    QString errorCorrection;
    QString symbolSize;
    QString encodation;
    int columns = 0;
    bool rectangle = false;
    bool eci = false;
    bool checkCharacter = false;
    bool fullAscii = false;
    bool gs1 = false;
    BarcodeOptions::TextVisibility humanReadableText = BarcodeOptions::DefaultText;
};

/*
 * Each symbology reads the values of its own options where it encodes them: why @p options
 * cannot be read, in one line naming the option, the value and what is taken; empty when they
 * can. Only options the symbology has reach these.
 */
QString qrCodeOptionProblem(const BarcodeOptions &options);
QString dataMatrixOptionProblem(const BarcodeOptions &options);
QString aztecOptionProblem(const BarcodeOptions &options);
QString pdf417OptionProblem(const BarcodeOptions &options);
QString code39OptionProblem(const BarcodeOptions &options);

/**
 * An option's value as a message shows it: in quotes, control characters as escapes, and cut
 * short after 32 characters, so that no value can reach a terminal raw or flood it.
 */
QString shownOptionValue(const QString &value);

} // namespace Zolvar

#endif
