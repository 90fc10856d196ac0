/*
 * Picks an existing folder from two replaceable sources: the platform's answer first, then a path
 * built from the home variable.
 */
#include "features/logs/downloads_folder_resolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

DownloadsFolderResolver::DownloadsFolderResolver(PlatformFolder platform, Environment environment)
    : m_platform(std::move(platform)), m_environment(std::move(environment))
{
    if (!m_platform)
        m_platform = [] { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); };
    if (!m_environment)
        m_environment = [](const char* name) { return qEnvironmentVariable(name); };
}

std::optional<QString> DownloadsFolderResolver::resolve() const
{
    const QString platform = m_platform();
    if (!platform.isEmpty() && QFileInfo(platform).isDir())
        return platform;
    QString home = m_environment("HOME");
    // An unset variable reads as an empty string, so unset and empty fall through alike.
    if (home.isEmpty())
        home = m_environment("UserProfile");
    if (home.isEmpty())
        return std::nullopt;
    // A home of /home/u gives /home/u/Downloads. The folder is never created here.
    const QString downloads = QDir(home).filePath(QStringLiteral("Downloads"));
    if (!QFileInfo(downloads).isDir())
        return std::nullopt;
    return downloads;
}
