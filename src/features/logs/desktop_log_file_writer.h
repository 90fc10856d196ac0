#pragma once

#include "features/logs/log_file_writer.h"

#include <QList>
#include <QMutex>
#include <QThread>
#include <variant>

class LogFileAppender;

// The desktop's log file: "halvory_logs" in a folder (the per-user
// application data folder by default). Appends run on one worker thread in
// the order they were made, so a slow disk never holds the UI thread. They
// reach the worker in batches, at most `batchDelayMs` late: waking the
// worker for each record (two a server event) handed it the UI thread's
// processor as often, mid-way through the event.
class DesktopLogFileWriter : public LogFileWriter {
public:
    static constexpr auto fileName = "halvory_logs";
    static constexpr qint64 defaultMaxBytes = 10 * 1024 * 1024;
    static constexpr int batchDelayMs = 250;
    // A batch this long goes at once: a burst never waits in memory.
    static constexpr qsizetype batchLimit = 256;

    // An empty folder means the per-user application data folder.
    explicit DesktopLogFileWriter(QString directory = {}, qint64 maxBytes = defaultMaxBytes);
    // Writes what is queued, then stops the worker.
    ~DesktopLogFileWriter() override;

    QCoro::Task<void> init() override;
    void append(const QString& text) override;
    void appendRecord(LogRecord record) override;
    std::optional<QString> filePath() const override { return m_path; }

private:
    // What waits for the worker, in order: texts, and records it formats.
    struct Batch {
        QMutex mutex;
        QList<std::variant<QString, LogRecord>> items;
        bool delayedDrainPosted = false;
        bool drainPosted = false;
    };
    void enqueue(std::variant<QString, LogRecord> item);
    // On the worker: writes everything waiting.
    static void drain(LogFileAppender* appender, Batch& batch);

    QThread m_thread;
    std::shared_ptr<Batch> m_batch = std::make_shared<Batch>();
    LogFileAppender* m_appender = nullptr;
    std::optional<QString> m_path;
    // Lets a start-up that ends after the writer is gone leave it alone.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
