#pragma once

#include "core/state/cubit.h"
#include "features/logs/log_file_writer.h"
#include "features/logs/logs_state.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class AppLogger;
struct LogRecord;

// Writes the logger's route and HTTP records to the log file for the whole
// run. The file is prepared at construction; records the logger emits before
// that has finished are not written (the logger does not replay them).
class LogsCubit : public Cubit<LogsState> {
    Q_OBJECT
public:
    // Without a writer, the platform's own.
    explicit LogsCubit(std::shared_ptr<AppLogger> logger, std::unique_ptr<LogFileWriter> writer = nullptr,
                       QObject* parent = nullptr);
    ~LogsCubit() override;

    // The file's path once the preparation has ended; none when it failed.
    QCoro::Task<std::optional<QString>> getLogFilePath();
    bool isReady() const { return m_ready; }

Q_SIGNALS:
    void ready();

private:
    QCoro::Task<void> init();
    void handleLog(const LogRecord& record);

    std::shared_ptr<AppLogger> m_logger;
    std::unique_ptr<LogFileWriter> m_writer;
    bool m_ready = false;
};
