#pragma once

#include "domain/download_files/entities/download_file_entity.h"

#include <QAbstractListModel>
#include <QList>

// The downloads popup's rows: one per entry in request order. Entries are
// only appended or replaced in place, so rows are inserted at the end or
// changed, never moved or removed.
class DownloadListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        HrefRole = Qt::UserRole + 1,
        FileNameRole,
        // "downloading", "downloaded" or "failed"
        StatusRole,
        // received ÷ total within 0 to 1; -1 while the total is unknown
        ProgressRole,
        // a running entry's "25% • 500 KB / 2 MB" (or the received size alone)
        DetailRole,
        FilePathRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<DownloadFileEntity>& entries);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString statusText(const DownloadFileEntity& entry);
    static double progressOf(const DownloadFileEntity& entry);
    static QString detailOf(const DownloadFileEntity& entry);

private:
    QList<DownloadFileEntity> m_entries;
};
