#ifndef ZOLVAR_SCANOUTPUT_H
#define ZOLVAR_SCANOUTPUT_H

#include "scanarguments.h"

#include <scanresult.h>

#include <QByteArray>
#include <QString>

namespace ScanTool {

/**
 * One code found in a file; @c time is its time in seconds for a video, negative otherwise;
 * @c frame its frame's number from 0 in an image of several frames, negative otherwise.
 */
struct Found
{
    QString file;
    Zolvar::ScanResult result;
    double time = -1;
    int frame = -1;
};

/** The name of @p format as --formats takes it ("QRCode"). */
QString formatName(Zolvar::Format::BarcodeFormat format);

/** The output of @p found, ending with a newline, as @p output asks. */
QByteArray formatFound(const Found &found, Arguments::Output output);

/** The line on standard error for @p file: "zolvar-scan: FILE: MESSAGE", shown safely. */
QByteArray errorLine(const QString &file, const QString &message);

} // namespace ScanTool

#endif
