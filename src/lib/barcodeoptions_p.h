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

} // namespace Zolvar

#endif
