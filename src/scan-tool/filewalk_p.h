#ifndef ZOLVAR_FILEWALK_P_H
#define ZOLVAR_FILEWALK_P_H

#include <QString>
#include <QStringList>
#include <QVector>

namespace ZolvarTools {

/** A file to scan, as named on the command line or found under a directory. */
struct ScanEntry
{
    QString file;
    /** Found by walking a directory: a file that is no image, PDF or video is passed over. */
    bool walked = false;
    /** Set when the entry cannot be scanned at all (a directory that cannot be read). */
    QString error;
};

/**
 * The files of @p files, each as given; with @p recursive, a directory stands for the regular
 * files under it (also behind symbolic links), each directory's names in byte order, hidden ones
 * too, named as found (DIR/sub/name). A directory reached again through a link is not walked a
 * second time. Without @p recursive a directory stays one entry, which the scan refuses.
 */
QVector<ScanEntry> expandArguments(const QStringList &files, bool recursive);

} // namespace ZolvarTools

#endif
