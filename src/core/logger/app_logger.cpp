#include "core/logger/app_logger.h"

void AppLogger::log(LogRecord record)
{
    if (!record.time.isValid())
        record.time = QDateTime::currentDateTime();
    m_history.push_back(record);
    while (qsizetype(m_history.size()) > historyLimit)
        m_history.pop_front();
    Q_EMIT recordAdded(record);
}

void AppLogger::logRoute(bool opened, const QString& routeName, const QString& arguments)
{
    LogRecord record;
    record.kind = LogRecord::Kind::Route;
    record.message = (opened ? QStringLiteral("Open") : QStringLiteral("Close")) + QStringLiteral(" route named ")
        + routeName;
    if (!arguments.isEmpty())
        record.message += QStringLiteral("\nArguments: ") + arguments;
    log(std::move(record));
}

QList<LogRecord> AppLogger::history() const
{
    return QList<LogRecord>(m_history.begin(), m_history.end());
}
