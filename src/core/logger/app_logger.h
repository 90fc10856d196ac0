#pragma once

#include "core/logger/log_record.h"

#include <QObject>
#include <deque>

// The process-wide logger: enabled, silent on the console, keeping the last
// 1000 records within a few MiB (oldest dropped first; kept without their
// headers and bodies) and announcing each new one whole. Every text of a
// record is cut to a few KiB as it comes in, so the history's memory and the
// log file's growth stay bounded whatever the traffic. The HTTP clients and
// the router's observer add records; the log file and log view read them.
class AppLogger : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype historyLimit = 1000;
    // The most of one text of a record (message, body, error), in characters.
    static constexpr qsizetype maxTextChars = 4096;
    // The most of one header value, in bytes, and the most headers kept.
    static constexpr qsizetype maxHeaderBytes = 1024;
    static constexpr qsizetype maxHeaders = 64;
    // The most the history holds, in bytes of text.
    static constexpr qsizetype historyByteLimit = 4 * 1024 * 1024;

    // What a record's texts take, in bytes.
    static qsizetype sizeOf(const LogRecord& record);
    // Keeps the first `limit` characters of a longer text (never half a
    // surrogate pair) and says how long it was; true when it cut.
    static bool cut(QString& text, qsizetype limit);

    using QObject::QObject;

    // Stamps the time (when unset), keeps the record and emits recordAdded.
    void log(LogRecord record);
    // "Open route named <name>" / "Close route named <name>", then
    // "\nArguments: <arguments>" when there are any.
    void logRoute(bool opened, const QString& routeName, const QString& arguments = {});

    // The kept records, without headers and bodies.
    QList<LogRecord> history() const;
    qsizetype historySize() const { return qsizetype(m_history.size()); }
    qsizetype historyBytes() const { return m_historyBytes; }

Q_SIGNALS:
    // Live records only; earlier ones are not replayed.
    void recordAdded(const LogRecord& record);

private:
    std::deque<LogRecord> m_history;
    qsizetype m_historyBytes = 0;
};
