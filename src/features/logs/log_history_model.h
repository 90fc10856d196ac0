#pragma once

#include "core/logger/app_logger.h"
#include "core/logger/log_record.h"

#include <QAbstractListModel>
#include <QDateTime>

// The logger's records for the log screen, oldest first as the log file
// has them: the kept ones read when the screen opens (a wholesale load, the
// model resets), then each new one appended as one inserted row. It keeps
// what a row shows, not the record, and within the logger's own bounds: an
// appended row past them drops the oldest rows, so a screen left open under
// heavy traffic holds no more than the logger does.
class LogHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, TimeRole, MessageRole };
    Q_ENUM(Role)

    struct Bounds {
        qsizetype rows = AppLogger::historyLimit;
        // Of the rows' texts.
        qsizetype bytes = AppLogger::historyByteLimit;
    };

    explicit LogHistoryModel(QObject* parent = nullptr) : LogHistoryModel(Bounds{}, parent) {}
    explicit LogHistoryModel(Bounds bounds, QObject* parent = nullptr);

    // `history` oldest first, as the logger keeps it.
    void load(const QList<LogRecord>& history);
    void append(const LogRecord& record);

    qsizetype bytes() const { return m_bytes; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        QString kind;
        QDateTime time;
        QString message;
    };
    static Row rowOf(const LogRecord& record);
    static qsizetype sizeOf(const Row& row);
    // How many of the oldest rows must go for the rest to fit.
    qsizetype overflow() const;

    Bounds m_bounds;
    QList<Row> m_rows;
    qsizetype m_bytes = 0;
};
