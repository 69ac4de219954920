#ifndef ZOLVAR_PDFSCAN_P_H
#define ZOLVAR_PDFSCAN_P_H

#include "filescan_p.h"

class QIODevice;

namespace ZolvarTools {

class PixelBudget;

/** A PDF has at most this many pages; one with more is refused before any is rendered. */
constexpr int MaxPdfPages = 10000;
/** A PDF is read into memory whole; one larger than this is refused. */
constexpr qint64 MaxPdfBytes = qint64(512) << 20;
/** A page that takes longer than this to render is given up. */
constexpr int MaxPdfPageSeconds = 60;

/** Whether @p device holds a PDF: "%PDF-" in its first 1024 bytes, whatever it is called. */
bool isPdf(QIODevice *device);

/**
 * Renders each page of the PDF in @p device at arguments.dpi and scans it like an image frame:
 * a document of several pages reports its codes with the page's number from 0, one of a single
 * page without. A page whose size at that resolution is over --max-pixels is refused before it
 * is rendered, as is a document of more than MaxPdfPages pages, a damaged one or one that needs
 * a password. Nothing the document names outside itself is opened, and no script runs.
 */
ScanOutcome scanPdf(const QString &file, QIODevice *device, const ScanArguments &arguments,
                    PixelBudget *budget, const ScanReport &report);

} // namespace ZolvarTools

#endif
