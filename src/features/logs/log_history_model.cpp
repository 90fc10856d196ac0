#include "features/logs/log_history_model.h"

namespace {

QString kindText(LogRecord::Kind kind)
{
    switch (kind) {
    case LogRecord::Kind::Route: return QStringLiteral("route");
    case LogRecord::Kind::HttpRequest: return QStringLiteral("request");
    case LogRecord::Kind::HttpResponse: return QStringLiteral("response");
    case LogRecord::Kind::HttpError: return QStringLiteral("error");
    }
    return {};
}

} // namespace

void LogHistoryModel::load(const QList<LogRecord>& history)
{
    beginResetModel();
    m_rows = history;
    endResetModel();
}

void LogHistoryModel::append(const LogRecord& record)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(record);
    endInsertRows();
}

int LogHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LogHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LogRecord& record = m_rows[index.row()];
    switch (role) {
    case KindRole: return kindText(record.kind);
    case TimeRole: return record.time.toString(QStringLiteral("HH:mm:ss.zzz"));
    case MessageRole: {
        QString line = record.method.isEmpty() ? record.message : record.method + QLatin1Char(' ') + record.message;
        if (record.status)
            line += QStringLiteral(" [") + QString::number(*record.status) + QLatin1Char(']');
        if (!record.errorMessage.isEmpty())
            line += QStringLiteral(" — ") + record.errorMessage;
        return line;
    }
    }
    return {};
}

QHash<int, QByteArray> LogHistoryModel::roleNames() const
{
    return {{KindRole, "kind"}, {TimeRole, "time"}, {MessageRole, "message"}};
}
