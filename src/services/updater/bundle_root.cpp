/*
 * Searches an unpacked folder tree level by level for the folder that holds the program.
 * detectBundleRoot takes folders from a queue, tests each with holdsProgram and otherwise queues
 * its subfolders. Sorting by name makes the choice among folders of equal depth repeatable.
 */
#include "services/updater/bundle_root.h"

#include <QDir>
#include <QQueue>

namespace {

bool holdsProgram(const QDir& folder, const QString& executableName)
{
    bool hasExecutable = false;
    bool hasData = false;
    const auto entries = folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QFileInfo& entry : entries) {
        // isFile and isDir follow links, so a link named like the executable or "data" would
        // otherwise count.
        if (entry.isSymLink())
            continue;
        hasExecutable = hasExecutable || (entry.isFile() && entry.fileName() == executableName);
        hasData = hasData || (entry.isDir() && entry.fileName() == QLatin1String("data"));
    }
    return hasExecutable && hasData;
}

QStringList subfolders(const QDir& folder)
{
    QStringList result;
    const auto entries = folder.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Leaving links out keeps the search inside the tree and free of cycles.
        if (!entry.isSymLink())
            result.append(entry.absoluteFilePath());
    }
    return result;
}

} // namespace

QString detectBundleRoot(const QString& unpackFolder, const QString& executableName)
{
    QQueue<QString> queue;
    queue.enqueue(unpackFolder);
    while (!queue.isEmpty()) {
        const QDir folder(queue.dequeue());
        // The folder is tested before its children are queued, so a shallower match wins over a
        // deeper one.
        if (holdsProgram(folder, executableName))
            return folder.absolutePath();
        for (const QString& child : subfolders(folder))
            queue.enqueue(child);
    }
    return unpackFolder;
}
