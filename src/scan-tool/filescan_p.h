#ifndef ZOLVAR_FILESCAN_P_H
#define ZOLVAR_FILESCAN_P_H

#include "scanarguments_p.h"
#include "scanoutput_p.h"

#include <QString>

#include <functional>

namespace ZolvarTools {

class PixelBudget;

struct ScanOutcome
{
    // Unrecognised: no image, PDF or video at all (error says so), which a directory's walk
    // passes over.
    enum Status { Found, NothingFound, Unreadable, Video, Unrecognised };
    Status status = Unreadable;
    QString error; // for Unreadable: why, in one line
};

using ScanReport = std::function<void(const ScanFound &)>;

/** An image or an animated image's frames holding more pixels than this are refused. */
constexpr int MaxFrames = 1000;
/** All frames of one image together may have this many times --max-pixels. */
constexpr int FramePixelsFactor = 10;

/**
 * Reads the codes in @p file when it is an image in any format Qt reads or a PDF ("-": from
 * standard input), calling @p report for each code in the order found. An image whose declared or
 * decoded size is over the budget of @p arguments, or an SVG that refers to other files, is
 * refused. Safe on any thread; each image takes its pixels from @p budget (none: no waiting) while
 * it is decoded and scanned. A video is not played here: its outcome is Video.
 */
ScanOutcome scanImageFile(const QString &file, const ScanArguments &arguments, PixelBudget *budget,
                          const ScanReport &report);

/**
 * Plays the video @p file, calling @p report for each new code; needs the main thread. Ends
 * early, as if at the end, once @p stop says true.
 */
ScanOutcome scanVideoFile(const QString &file, const ScanArguments &arguments,
                          const ScanReport &report, const std::function<bool()> &stop = {});

/** scanImageFile() and, for a video, scanVideoFile(). */
ScanOutcome scanFile(const QString &file, const ScanArguments &arguments, const ScanReport &report);

} // namespace ZolvarTools

#endif
