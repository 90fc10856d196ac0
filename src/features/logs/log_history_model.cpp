/*
 * Keeps a bounded list of display rows and a running byte total that matches it. load replaces
 * everything inside one model reset, while append inserts a row and then trims. Both ask overflow
 * how many of the oldest rows to drop, and subtract their sizes before removing them.
 */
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

LogHistoryModel::LogHistoryModel(Bounds bounds, QObject* parent) : QAbstractListModel(parent), m_bounds(bounds)
{
}

LogHistoryModel::Row LogHistoryModel::rowOf(const LogRecord& record)
{
    // Method GET, message /x, status 404 and error "gone" give "GET /x [404] — gone"; absent parts
    // leave no gap.
    QString line = record.method.isEmpty() ? record.message : record.method + QLatin1Char(' ') + record.message;
    if (record.status)
        line += QStringLiteral(" [") + QString::number(*record.status) + QLatin1Char(']');
    if (!record.errorMessage.isEmpty())
        line += QStringLiteral(" — ") + record.errorMessage;
    return {kindText(record.kind), record.time, line};
}

qsizetype LogHistoryModel::sizeOf(const Row& row)
{
    // An estimate: the struct plus two bytes per UTF-16 unit. It must give the same result when a
    // row is added and when it is dropped, or the total drifts.
    return qsizetype(sizeof(Row)) + (row.kind.size() + row.message.size()) * qsizetype(sizeof(QChar));
}

qsizetype LogHistoryModel::overflow() const
{
    // Counts without changing anything, so append can announce the removal first. With 5 rows, a
    // row limit of 3 and bytes within bounds, drop stops at 2.
    qsizetype drop = 0;
    qsizetype bytes = m_bytes;
    // The newest row stays whatever its size: the view follows it.
    while (drop + 1 < m_rows.size() && (m_rows.size() - drop > m_bounds.rows || bytes > m_bounds.bytes))
        bytes -= sizeOf(m_rows[drop++]);
    return drop;
}

void LogHistoryModel::load(const QList<LogRecord>& history)
{
    beginResetModel();
    m_rows.clear();
    m_bytes = 0;
    m_rows.reserve(history.size());
    for (const LogRecord& record : history) {
        m_rows.append(rowOf(record));
        m_bytes += sizeOf(m_rows.constLast());
    }
    // Trimmed before the reset ends, so views never see the surplus rows.
    const qsizetype drop = overflow();
    for (qsizetype i = 0; i < drop; ++i)
        m_bytes -= sizeOf(m_rows[i]);
    m_rows.remove(0, drop);
    endResetModel();
}

void LogHistoryModel::append(const LogRecord& record)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(rowOf(record));
    m_bytes += sizeOf(m_rows.constLast());
    endInsertRows();
    // The oldest go after the insertion, as a removal of their own: a view
    // keeps the rows it shows in place when rows above them go.
    const qsizetype drop = overflow();
    // Without this, a drop of 0 would announce a removal ending at row -1.
    if (drop == 0)
        return;
    beginRemoveRows({}, 0, int(drop) - 1);
    for (qsizetype i = 0; i < drop; ++i)
        m_bytes -= sizeOf(m_rows[i]);
    m_rows.remove(0, drop);
    endRemoveRows();
}

int LogHistoryModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LogHistoryModel::data(const QModelIndex& index, int role) const
{
    // Turns away indexes that are out of range or belong to another model before m_rows is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case KindRole: return row.kind;
    case TimeRole: return row.time.toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case MessageRole: return row.message;
    }
    return {};
}

QHash<int, QByteArray> LogHistoryModel::roleNames() const
{
    return {{KindRole, "kind"}, {TimeRole, "time"}, {MessageRole, "message"}};
}
