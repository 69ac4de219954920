#ifndef ZOLVAR_BACKENDLOG_P_H
#define ZOLVAR_BACKENDLOG_P_H

namespace ZolvarTools {

/**
 * Silences what the media backend writes to standard error by itself. Qt 6's FFmpeg backend
 * lets FFmpeg print its own lines about a broken file, some of them quoting the file's bytes;
 * zolvar-scan reports such a file in one line of its own, escaped. Does nothing where the backend
 * prints nothing by itself.
 */
void silenceMediaBackendLog();

} // namespace ZolvarTools

#endif
