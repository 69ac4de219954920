#include "filewalk_p.h"

#include "argumentbytes_p.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace ZolvarTools {

namespace {

using DirectoryId = std::pair<dev_t, ino_t>;

class Walk
{
public:
    explicit Walk(QVector<ScanEntry> *entries)
        : m_entries(entries)
    { }

    // @p path, already known to be a directory of @p id, as its files in order.
    void directory(const QByteArray &path, const DirectoryId &id)
    {
        // A link back up the tree, or to a directory already read, is read once.
        if (!m_visited.insert(id).second) {
            return;
        }
        std::vector<QByteArray> names;
        DIR *dir = ::opendir(path.constData());
        if (!dir) {
            m_entries->append({decodeArgument(path), true,
                               QStringLiteral("cannot read the directory: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(errno)))});
            return;
        }
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end()); // byte order
        const QByteArray prefix = path.endsWith('/') ? path : path + '/';
        for (const QByteArray &name : names) {
            const QByteArray child = prefix + name;
            struct stat status;
            // Gone since it was listed, or a link to nothing: not a file the user has.
            if (::stat(child.constData(), &status) != 0) {
                continue;
            }
            if (S_ISDIR(status.st_mode)) {
                directory(child, {status.st_dev, status.st_ino});
            } else if (S_ISREG(status.st_mode)) {
                // Devices, pipes and sockets under a directory are passed over: reading one
                // could wait forever or never end.
                m_entries->append({decodeArgument(child), true, QString()});
            }
        }
    }

private:
    QVector<ScanEntry> *m_entries;
    std::set<DirectoryId> m_visited;
};

} // namespace

QVector<ScanEntry> expandArguments(const QStringList &files, bool recursive)
{
    QVector<ScanEntry> entries;
    for (const QString &file : files) {
        const QByteArray path = encodeArgument(file);
        struct stat status;
        if (!recursive || file == QLatin1String("-") || ::stat(path.constData(), &status) != 0
            || !S_ISDIR(status.st_mode)) {
            // Read (or refused) as a file, with its own message.
            entries.append({file, false, QString()});
            continue;
        }
        Walk(&entries).directory(path, {status.st_dev, status.st_ino});
    }
    return entries;
}

} // namespace ZolvarTools
