/*
 * Shows a list of downloads to views and announces only the rows that differ. New lists are
 * compared with the held one by position, so an entry has to keep its place between calls. The
 * static helpers turn an entry into text and numbers for the roles, and also serve callers that
 * have an entry but no row.
 */
#include "features/download_files/download_list_model.h"

#include "core/utils/file_size.h"

#include <QtMath>

void DownloadListModel::setEntries(const QList<DownloadFileEntity>& entries)
{
    // With 2 rows held and 3 given, rows 0 and 1 are compared and row 2 is inserted.
    const qsizetype kept = qMin(m_entries.size(), entries.size());
    if (entries.size() < m_entries.size()) {
        // Never happens with the holder's list; keep the model sound anyway.
        beginResetModel();
        m_entries = entries;
        endResetModel();
        return;
    }
    for (qsizetype row = 0; row < kept; ++row) {
        if (m_entries.at(row) == entries.at(row))
            continue;
        // Stored before the signal, because views read the row back while handling it.
        m_entries[row] = entries.at(row);
        Q_EMIT dataChanged(index(int(row)), index(int(row)));
    }
    if (entries.size() > kept) {
        // The last row is inclusive, hence the - 1. The assignment must sit between the begin and
        // end calls, where views expect the row count to change.
        beginInsertRows({}, int(kept), int(entries.size() - 1));
        m_entries = entries;
        endInsertRows();
    }
}

int DownloadListModel::rowCount(const QModelIndex& parent) const
{
    // Rows of a flat list have no children, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant DownloadListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const DownloadFileEntity& entry = m_entries.at(index.row());
    switch (role) {
    case HrefRole:
        return entry.href;
    case FileNameRole:
        return entry.fileName;
    case StatusRole:
        return statusText(entry);
    case ProgressRole:
        return progressOf(entry);
    case DetailRole:
        return detailOf(entry);
    case FilePathRole:
        return entry.filePath;
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadListModel::roleNames() const
{
    return {{HrefRole, "href"},         {FileNameRole, "fileName"}, {StatusRole, "status"},
            {ProgressRole, "progress"}, {DetailRole, "detail"},     {FilePathRole, "filePath"}};
}

QString DownloadListModel::statusText(const DownloadFileEntity& entry)
{
    switch (entry.status) {
    case DownloadFileEntity::Status::Downloading:
        return QStringLiteral("downloading");
    case DownloadFileEntity::Status::Downloaded:
        return QStringLiteral("downloaded");
    case DownloadFileEntity::Status::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

double DownloadListModel::progressOf(const DownloadFileEntity& entry)
{
    // Also keeps a zero total out of the division below.
    if (entry.totalBytes <= 0)
        return -1;
    return qBound(0.0, double(entry.receivedBytes) / double(entry.totalBytes), 1.0);
}

QString DownloadListModel::detailOf(const DownloadFileEntity& entry)
{
    if (!entry.isDownloading())
        return {};
    const QString received = formatFileSize(qMax<qint64>(0, entry.receivedBytes));
    if (entry.totalBytes <= 0)
        return received;
    // Rounded to the nearest whole number and then clamped: 1 of 3 bytes gives 33, and more bytes
    // than the total still give 100.
    const int percent = qBound(0, int(qRound(double(entry.receivedBytes) * 100.0 / double(entry.totalBytes))), 100);
    return QString::number(percent) + QStringLiteral("% • ") + received + QStringLiteral(" / ")
         + formatFileSize(entry.totalBytes);
}
