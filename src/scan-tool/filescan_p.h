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
 * A pipe or a device is read whole before decoding; past this it is refused rather than
 * filling memory (/dev/zero never ends).
 */
constexpr qint64 MaxStreamBytes = qint64(512) << 20;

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
 * Opens @p file as scanImageFile() does and, unless it is a regular file (@p regular), reads it
 * whole into @p bytes: for a process that reads streams itself and hands their bytes to the one
 * that scans them (scanImageBytes()). Returns why it cannot be read, empty when it can.
 */
QString readInput(const QString &file, QByteArray *bytes, bool *regular);

/** scanImageFile() for the @p bytes that readInput() read from the stream @p file. */
ScanOutcome scanImageBytes(const QString &file, const QByteArray &bytes,
                           const ScanArguments &arguments, PixelBudget *budget,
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
