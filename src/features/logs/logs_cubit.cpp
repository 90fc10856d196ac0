/*
 * Passes the logger's records to the file writer once the writer's start-up has ended, whether or
 * not it worked. The constructor starts that coroutine, which subscribes, sets the ready flag and
 * emits ready to wake waiting getLogFilePath calls.
 */
#include "features/logs/logs_cubit.h"

#include "core/logger/app_logger.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "features/logs/log_file_writer.h"
#include "features/logs/log_record_text.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

LogsCubit::LogsCubit(std::shared_ptr<AppLogger> logger, std::unique_ptr<LogFileWriter> writer, QObject* parent)
    : Cubit<LogsState>(LogsInitial{}, parent), m_logger(std::move(logger)),
      m_writer(writer ? std::move(writer) : createLogFileWriter())
{
    spawnGuarded(init(), QStringLiteral("LogsCubit"));
}

LogsCubit::~LogsCubit() = default;

QCoro::Task<void> LogsCubit::init()
{
    // The cubit may be destroyed during the await, so this pointer is checked before any member is
    // used again.
    QPointer<LogsCubit> self(this);
    try {
        co_await m_writer->init();
    } catch (...) {
        // The writer then has no file; nothing is written this run.
        DebugInspection::report(QStringLiteral("LogsCubit"), std::current_exception());
    }
    if (!self)
        co_return;
    if (!isClosed())
        track(connect(m_logger.get(), &AppLogger::recordAdded, this, &LogsCubit::handleLog));
    // Set before the signal: a later caller then returns at once instead of waiting for a signal
    // that is emitted once.
    m_ready = true;
    Q_EMIT ready();
}

QCoro::Task<std::optional<QString>> LogsCubit::getLogFilePath()
{
    if (!m_ready)
        co_await qCoro(this, &LogsCubit::ready);
    std::optional<QString> path = m_writer->filePath();
    co_return path;
}

void LogsCubit::handleLog(const LogRecord& record)
{
    m_writer->appendRecord(record);
}
