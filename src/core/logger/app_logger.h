#pragma once

#include "core/logger/log_record.h"

#include <QObject>
#include <deque>

// The process-wide logger: enabled, silent on the console, keeping the last
// 1000 records (oldest dropped first) and announcing each new one. The HTTP
// clients and the router's observer add records; the log file and log view
// read them.
class AppLogger : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype historyLimit = 1000;

    using QObject::QObject;

    // Stamps the time (when unset), keeps the record and emits recordAdded.
    void log(LogRecord record);
    // "Open route named <name>" / "Close route named <name>", then
    // "\nArguments: <arguments>" when there are any.
    void logRoute(bool opened, const QString& routeName, const QString& arguments = {});

    QList<LogRecord> history() const;
    qsizetype historySize() const { return qsizetype(m_history.size()); }

Q_SIGNALS:
    // Live records only; earlier ones are not replayed.
    void recordAdded(const LogRecord& record);

private:
    std::deque<LogRecord> m_history;
};
