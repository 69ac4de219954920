#ifndef ZOLVAR_ZOLVAROUTPUT_P_H
#define ZOLVAR_ZOLVAROUTPUT_P_H

#include "zolvaroptions_p.h"

#include <QByteArray>
#include <QString>

namespace Zolvar {
class AbstractBarcode;
}

namespace ZolvarTools {

/** What starts and ends each line of txt output: the colours of the light and dark modules. */
extern const char *const TextColours;
extern const char *const TextColoursOff;

struct Rendered
{
    QByteArray bytes; // the whole file
    QString error; // one line; empty on success
};

/**
 * The file for @p barcode, which holds drawable data, as @p options ask: sized, with its
 * margin, in the format of Options::kind and Options::format. The error of a size that is too
 * small or too large names what would fit. @p note, where given, receives a line for standard
 * error about a file that is not what the standard draws (a --height below it); empty otherwise.
 */
Rendered render(Zolvar::AbstractBarcode &barcode, const Options &options, QString *note = nullptr);

/**
 * What the run's raster modules measure where --module-size asked for another size by more than
 * a few per cent (whole pixels at the resolution), and how to get the size asked for; empty
 * otherwise.
 */
QString moduleSizeNote(const Options &options);

} // namespace ZolvarTools

#endif
