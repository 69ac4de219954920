#ifndef ZOLVAR_SCANRESULT_P_H
#define ZOLVAR_SCANRESULT_P_H

#include "scanresult.h"

#include <QSharedData>

namespace Zolvar {

class ScanResultPrivate : public QSharedData
{
public:
    QVariant content;
    QRect boundingRect;
    Format::BarcodeFormat format = Format::NoFormat;
    QString decodedText;
    QString reader;
    bool gs1 = false;

    /** For filling a fresh result that nobody else holds yet: copies share this object. */
    static ScanResultPrivate *get(const ScanResult &result) { return result.d.data(); }
};

} // namespace Zolvar

#endif
