/*
 * Appends UTF-8 lines to one file and moves it aside when the next line would pass the limit. open
 * must succeed first, since it sets the path append checks.
 */
#include "features/logs/log_file_appender.h"

#include "core/utils/owner_only_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

LogFileAppender::LogFileAppender(QString directory, QString fileName, qint64 maxBytes)
    : m_directory(std::move(directory)), m_fileName(std::move(fileName)), m_maxBytes(maxBytes)
{
}

QString LogFileAppender::open()
{
    if (m_directory.isEmpty() || !OwnerOnlyFiles::makeFolder(m_directory))
        return {};
    const QString path = QDir(m_directory).filePath(m_fileName);
    QFile file(path);
    // Append mode creates a missing file and keeps the content of an existing one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, ownerOnly))
        return {};
    m_path = path;
    return m_path;
}

void LogFileAppender::append(const QString& text)
{
    if (m_path.isEmpty())
        return;
    const QByteArray bytes = text.toUtf8() + '\n';
    rotateFor(bytes.size());
    QFile file(m_path);
    // A failed write loses this record only.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append, ownerOnly)) {
        file.write(bytes);
        file.flush();
    }
}

void LogFileAppender::rotateFor(qint64 incoming)
{
    const qint64 size = QFileInfo(m_path).size();
    // With a limit of 100 and a size of 90, 10 more bytes fit and 11 rotate. An empty or missing
    // file is left alone, so a text larger than the limit is still written whole.
    if (size == 0 || size + incoming <= m_maxBytes)
        return;
    const QString older = m_path + QLatin1String(".1");
    // QFile::rename does not overwrite, so the older file has to go first.
    QFile::remove(older);
    QFile::rename(m_path, older);
}
