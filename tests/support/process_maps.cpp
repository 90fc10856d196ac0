/*
 * Reads the kernel's list of this process's mappings and reduces it to distinct file paths;
 * without that list the result is empty.
 */
#include "support/process_maps.h"

#include <QFile>
#include <QFileInfo>

namespace ProcessMaps {

QStringList mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    // "address perms offset dev inode path": the path is the sixth field.
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Skips anonymous memory and entries such as [heap], which have no file path.
        if (fields.size() < 6 || !fields.at(5).startsWith('/'))
            continue;
        // A path with a space was split as well, so the fields from the sixth on are joined again.
        const QString path = QString::fromLocal8Bit(fields.mid(5).join(' '));
        // A library is usually mapped in several segments, each with its own line.
        if (!files.contains(path))
            files.append(path);
    }
    return files;
}

QStringList mappedMatching(const QString& fragment)
{
    QStringList matching;
    for (const QString& path : mappedFiles()) {
        if (QFileInfo(path).fileName().contains(fragment))
            matching.append(path);
    }
    return matching;
}

} // namespace ProcessMaps
