#ifndef ZOLVAR_SCANOUTPUT_P_H
#define ZOLVAR_SCANOUTPUT_P_H

#include "scanarguments_p.h"

#include <scanresult.h>

#include <QByteArray>
#include <QString>

namespace ZolvarTools {

/**
 * One code found in a file; @c time is its time in seconds for a video, negative otherwise;
 * @c frame its frame's number from 0 in an image of several frames, negative otherwise.
 */
struct ScanFound
{
    QString file;
    Zolvar::ScanResult result;
    double time = -1;
    int frame = -1;
};

/** The name of @p format as --formats takes it ("QRCode"). */
QString formatFlagName(Zolvar::Format::BarcodeFormat format);

/** The output of @p found, ending with a newline, as @p output asks. */
QByteArray formatFound(const ScanFound &found, ScanArguments::Output output);

} // namespace ZolvarTools

#endif
