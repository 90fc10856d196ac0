/*
 * Bounds each record before anything keeps or sees it: log() cuts the texts, stores a reduced
 * copy, drops old lines, then emits the cut record. Route events go the same way. The running byte
 * total must change with every push and pop, or the byte limit drifts.
 */
#include "core/logger/app_logger.h"

namespace {

void cutTexts(LogRecord& record)
{
    AppLogger::cut(record.message, AppLogger::maxTextChars);
    AppLogger::cut(record.errorMessage, AppLogger::maxTextChars);
    if (AppLogger::cut(record.body, AppLogger::maxTextChars))
        record.bodyIsJson = false;
    if (record.headers.size() > AppLogger::maxHeaders)
        record.headers.resize(AppLogger::maxHeaders);
    for (auto& [name, value] : record.headers) {
        name.truncate(AppLogger::maxHeaderBytes);
        value.truncate(AppLogger::maxHeaderBytes);
    }
}

} // namespace

bool AppLogger::cut(QString& text, qsizetype limit)
{
    const qsizetype length = text.size();
    if (length <= limit)
        return false;
    qsizetype keep = limit;
    // With a limit of 4096, a pair split at index 4095 leaves 4095 characters. The limit must be
    // at least 1.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    text = text.left(keep) + QStringLiteral("… [cut: %1 characters in all]").arg(length);
    return true;
}

qsizetype AppLogger::sizeOf(const LogRecord& record)
{
    qsizetype bytes = qsizetype(sizeof(LogRecord));
    bytes += (record.message.size() + record.method.size() + record.body.size() + record.errorMessage.size())
           * qsizetype(sizeof(QChar));
    for (const auto& [name, value] : record.headers)
        bytes += name.size() + value.size();
    return bytes;
}

void AppLogger::log(LogRecord record)
{
    if (!record.time.isValid())
        record.time = QDateTime::currentDateTimeUtc();
    cutTexts(record);
    // The history gives the log screen its lines: bodies and headers go
    // only to whoever takes the record as it is logged (the log file).
    LogRecord line = record;
    line.headers.clear();
    line.body.clear();
    line.bodyIsJson = false;
    // Counted before the move below empties the line.
    m_historyBytes += sizeOf(line);
    m_history.push_back(std::move(line));
    // A line with a 4096-character message takes over 8 KiB, so fewer than 512 of those fit, well
    // short of the count limit.
    while (qsizetype(m_history.size()) > historyLimit || m_historyBytes > historyByteLimit) {
        m_historyBytes -= sizeOf(m_history.front());
        m_history.pop_front();
    }
    Q_EMIT recordAdded(record);
}

void AppLogger::logRoute(bool opened, const QString& routeName, const QString& arguments)
{
    LogRecord record;
    record.kind = LogRecord::Kind::Route;
    record.message = (opened ? QStringLiteral("Open") : QStringLiteral("Close")) + QStringLiteral(" route named ")
        + routeName;
    // Name and arguments share one message, so log() cuts them together.
    if (!arguments.isEmpty())
        record.message += QStringLiteral("\nArguments: ") + arguments;
    log(std::move(record));
}

QList<LogRecord> AppLogger::history() const
{
    // A copy, oldest first, which later evictions leave untouched.
    return QList<LogRecord>(m_history.begin(), m_history.end());
}
