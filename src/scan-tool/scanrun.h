#ifndef ZOLVAR_SCANRUN_H
#define ZOLVAR_SCANRUN_H

#include "scanarguments.h"

namespace ScanTool {

/** What the run ended with, as the program's exit status. */
enum ExitStatus { AllFound = 0, SomeNotFound = 1, SomeUnreadable = 2, OutputFailed = 3 };

/**
 * Scans the files of @p arguments, images on arguments.jobs worker threads at once (within a
 * budget of pixels in flight), videos on the calling thread, which must be the main one; prints
 * each file's codes to standard output and its error to standard error, strictly in the order
 * of the files, each file as soon as the ones before it are done. Output that cannot be written
 * ends the run.
 */
ExitStatus runScan(const Arguments &arguments);

} // namespace ScanTool

#endif
