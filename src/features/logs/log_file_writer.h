#pragma once

#include "core/logger/log_record.h"
#include "features/logs/log_record_text.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

// Where the log file's records go.
class LogFileWriter {
public:
    virtual ~LogFileWriter() = default;

    // Makes sure the file exists; a failure leaves the writer without a file.
    virtual QCoro::Task<void> init() = 0;
    // Writes the text and a line feed at the end of the file, after every
    // text appended before it; nothing before a successful init.
    virtual void append(const QString& text) = 0;
    // Writes the record's text, as append does; a record with no text
    // writes nothing. A writer with a thread of its own formats it there.
    virtual void appendRecord(LogRecord record)
    {
        if (const std::optional<QString> text = LogRecordText::format(record))
            append(*text);
    }
    // The file's path; none before a successful init.
    virtual std::optional<QString> filePath() const = 0;
};

// The writer of this platform, over the per-user application data folder.
std::unique_ptr<LogFileWriter> createLogFileWriter();
