/*
 * Creates folders and files and, on Unix, sets modes that leave group and others without access.
 */
#include "core/utils/owner_only_files.h"

#include <QDir>
#include <QFile>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace OwnerOnlyFiles {

bool makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
#if defined(Q_OS_UNIX)
    ::chmod(QFile::encodeName(path).constData(), S_IRWXU);
#endif
    return true;
}

bool makeFile(const QString& path)
{
#if defined(Q_OS_UNIX)
    const QByteArray name = QFile::encodeName(path);
    // Without O_TRUNC the content of an existing file survives. The mode given here counts only
    // when the call creates the file.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // An existing file keeps the mode it had: tighten it.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    return true;
#else
    QFile file(path);
    // The existence test has to come first: opening with WriteOnly would empty a file that is
    // already there.
    return file.exists() || file.open(QIODevice::WriteOnly);
#endif
}

void restrictFile(const QString& path)
{
#if defined(Q_OS_UNIX)
    ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
#else
    Q_UNUSED(path);
#endif
}

} // namespace OwnerOnlyFiles
