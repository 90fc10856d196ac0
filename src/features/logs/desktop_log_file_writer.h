#pragma once

#include "features/logs/log_file_writer.h"

#include <QThread>

class LogFileAppender;

// The desktop's log file: "halvory_logs" in a folder (the per-user
// application data folder by default). Appends run on one worker thread in
// the order they were made, so a slow disk never holds the UI thread.
class DesktopLogFileWriter : public LogFileWriter {
public:
    static constexpr auto fileName = "halvory_logs";
    static constexpr qint64 defaultMaxBytes = 10 * 1024 * 1024;

    // An empty folder means the per-user application data folder.
    explicit DesktopLogFileWriter(QString directory = {}, qint64 maxBytes = defaultMaxBytes);
    // Writes what is queued, then stops the worker.
    ~DesktopLogFileWriter() override;

    QCoro::Task<void> init() override;
    void append(const QString& text) override;
    void appendRecord(LogRecord record) override;
    std::optional<QString> filePath() const override { return m_path; }

private:
    QThread m_thread;
    LogFileAppender* m_appender = nullptr;
    std::optional<QString> m_path;
    // Lets a start-up that ends after the writer is gone leave it alone.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
