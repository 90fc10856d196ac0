/*
 * Answers questions about the running process from QCoreApplication and QDir, and turns a failed
 * detached start into an AppError.
 */
#include "services/updater/qt_process_host.h"

#include "core/errors/app_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

qint64 QtProcessHost::processId() const
{
    return QCoreApplication::applicationPid();
}

QString QtProcessHost::executablePath() const
{
    const QString path = QCoreApplication::applicationFilePath();
    // canonicalFilePath follows symbolic links and gives an empty string when the file does not
    // exist, hence the fallback to the plain path.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}

QStringList QtProcessHost::arguments() const
{
    // Element 0 is the program itself, so `app --x` gives just `--x`.
    return QCoreApplication::arguments().mid(1);
}

QString QtProcessHost::workingFolder() const
{
    return QDir::currentPath();
}

void QtProcessHost::startDetached(const QString& program, const QStringList& arguments, const QString& folder)
{
    if (!QProcess::startDetached(program, arguments, folder))
        throw AppError(QStringLiteral("Cannot start %1").arg(program));
}

void QtProcessHost::exit(int code)
{
    QCoreApplication::exit(code);
}
