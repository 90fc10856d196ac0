#pragma once

#include "core/logger/log_record.h"

#include <QAbstractListModel>

// The logger's records for the log screen, oldest first as the log file
// has them: the kept ones read when the screen opens (a wholesale load, the
// model resets), then each new one appended as one inserted row.
class LogHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, TimeRole, MessageRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // `history` oldest first, as the logger keeps it.
    void load(const QList<LogRecord>& history);
    void append(const LogRecord& record);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<LogRecord> m_rows;
};
