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
 * Scans the files of @p arguments in arguments.jobs reader processes at once (ReaderProcess),
 * within one budget of pixels in flight and one of stream bytes for the run, each file within
 * its time; prints each file's codes to standard output and its error to standard error,
 * strictly in the order of the files, each file as soon as the ones before it are done, the
 * errors through @p reporter. A reader that crashes, is killed or breaks the exchange costs
 * its file one error line, and a new reader takes the next file. Output that cannot be written
 * ends the run, and the readers with it.
 */
ScanStatus runScan(const ScanArguments &arguments, const Reporter &reporter);

/** The processors this process may run on (its affinity), 1 to ScanArguments::MaxJobs. */
int processorCount();

} // namespace ZolvarTools

#endif
