#ifndef ZOLVAR_SCANRUN_P_H
#define ZOLVAR_SCANRUN_P_H

#include "report_p.h"
#include "scanarguments_p.h"

namespace ZolvarTools {

/**
 * What the run ended with, as the program's exit status; a wrong command line is
 * UsageFailure, 2, as an unreadable file is.
 */
enum ScanStatus {
    AllFound = Success,
    SomeNotFound = 1,
    SomeUnreadable = 2,
    OutputFailed = OutputFailure,
};

/**
 * Scans the files of @p arguments, images on arguments.jobs worker threads at once (within a
 * budget of pixels in flight), videos on the calling thread, which must be the main one; prints
 * each file's codes to standard output and its error to standard error, strictly in the order
 * of the files, each file as soon as the ones before it are done, the errors through
 * @p reporter. Output that cannot be written ends the run.
 */
ScanStatus runScan(const ScanArguments &arguments, const Reporter &reporter);

} // namespace ZolvarTools

#endif
