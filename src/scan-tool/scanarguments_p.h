#ifndef ZOLVAR_SCANARGUMENTS_P_H
#define ZOLVAR_SCANARGUMENTS_P_H

#include <format.h>
#include <imagescan.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ZolvarTools {

/** What zolvar-scan's command line asks for. */
struct ScanArguments
{
    enum Action { Scan, Help, Version, UsageError };
    enum Output { Lines, Raw, Json };
    enum EanAddOn { IgnoreAddOn, ReadAddOn, RequireAddOn };
    /** A large photo's pixels, with room to spare. */
    static constexpr qint64 DefaultMaxPixels = 100000000;
    /** More reader processes than this only cost memory. */
    static constexpr int MaxJobs = 256;
    /** A PDF page's resolution: fine enough for narrow bars, and how far it may go either way. */
    static constexpr int DefaultDpi = 300;
    static constexpr int MinDpi = 10;
    static constexpr int MaxDpi = 2400;
    /** Seconds a file may take without --timeout: an image, a video (played in real time). */
    static constexpr int DefaultImageTimeout = 30;
    static constexpr int DefaultVideoTimeout = 600;
    /** The largest --timeout, a year. */
    static constexpr int MaxTimeout = 366 * 24 * 3600;

    Action action = UsageError;
    Output output = Lines;
    QStringList files; // "-" is standard input
    Zolvar::Format::BarcodeFormats formats; // empty: all
    bool first = false;
    bool code39Extended = false;
    EanAddOn eanAddOn = IgnoreAddOn;
    bool thorough = false; // the second reader
    qint64 maxPixels = DefaultMaxPixels; // of one image; a file refused above it
    int jobs = 0; // files scanned at once; 0: one per processor the process may run on
    int timeout = -1; // seconds a file may take; 0: no limit; -1: the defaults above
    int dpi = DefaultDpi; // a PDF page is rendered at this resolution
    bool recursive = false; // a directory FILE stands for the files under it
    bool quiet = false; // no line for a file that cannot be read
    QString error; // for UsageError: what was wrong, in one line
};

/**
 * Parses a command line: @p arguments are those after the program's name, as the bytes they
 * are. Never exits and never prints: the caller decides what to do with a help request or an
 * error.
 */
ScanArguments parseScanArguments(const QList<QByteArray> &arguments);

/** The reader options (and FirstOnly) that @p arguments ask for. */
Zolvar::ImageScanOptions imageScanOptions(const ScanArguments &arguments);

/** The --help text. */
QString scanHelpText();

/**
 * The set named by a comma-separated list of Format flag names in any case ("qrcode,EAN13");
 * false, with the offending name in @p error, for an unknown or empty name.
 */
bool parseFormatFlags(const QString &list, Zolvar::Format::BarcodeFormats *formats, QString *error);

} // namespace ZolvarTools

#endif
