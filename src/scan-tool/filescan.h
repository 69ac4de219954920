#ifndef ZOLVAR_FILESCAN_H
#define ZOLVAR_FILESCAN_H

#include "scanarguments.h"
#include "scanoutput.h"

#include <QString>

#include <functional>

namespace ScanTool {

struct FileOutcome
{
    enum Status { Found, NothingFound, Unreadable };
    Status status = Unreadable;
    QString error; // for Unreadable: why, in one line
};

/**
 * Reads the codes in @p file: an image in any format Qt reads ("-": from standard input), or a
 * video that Qt Multimedia plays. Calls @p report for each code, in the order found.
 */
FileOutcome scanFile(const QString &file, const Arguments &arguments,
                     const std::function<void(const Found &)> &report);

} // namespace ScanTool

#endif
