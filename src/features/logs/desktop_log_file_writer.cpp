#include "features/logs/desktop_log_file_writer.h"

#include "features/logs/log_file_appender.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QStandardPaths>

DesktopLogFileWriter::DesktopLogFileWriter(QString directory, qint64 maxBytes)
{
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_appender = new LogFileAppender(std::move(directory), QString::fromLatin1(fileName), maxBytes);
    m_appender->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("log file"));
    m_thread.start(QThread::LowPriority);
}

DesktopLogFileWriter::~DesktopLogFileWriter()
{
    // Queued behind every append, so they all reach the file first.
    QThread* thread = &m_thread;
    QMetaObject::invokeMethod(m_appender, [thread] { thread->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
    delete m_appender;
}

QCoro::Task<void> DesktopLogFileWriter::init()
{
    auto promise = std::make_shared<QPromise<QString>>();
    QFuture<QString> opened = promise->future();
    promise->start();
    LogFileAppender* appender = m_appender;
    QMetaObject::invokeMethod(
        appender,
        [appender, promise] {
            promise->addResult(appender->open());
            promise->finish();
        },
        Qt::QueuedConnection);
    const std::weak_ptr<int> alive = m_lifetime;
    const QString path = co_await opened;
    if (!alive.expired() && !path.isEmpty())
        m_path = path;
}

void DesktopLogFileWriter::append(const QString& text)
{
    if (!m_path)
        return;
    LogFileAppender* appender = m_appender;
    QMetaObject::invokeMethod(appender, [appender, text] { appender->append(text); }, Qt::QueuedConnection);
}

void DesktopLogFileWriter::appendRecord(LogRecord record)
{
    if (!m_path)
        return;
    // A reply's body is laid out line by line: the worker does it, in turn
    // with the texts appended before.
    LogFileAppender* appender = m_appender;
    QMetaObject::invokeMethod(
        appender,
        [appender, record = std::move(record)] {
            if (const std::optional<QString> text = LogRecordText::format(record))
                appender->append(*text);
        },
        Qt::QueuedConnection);
}

std::unique_ptr<LogFileWriter> createLogFileWriter()
{
    return std::make_unique<DesktopLogFileWriter>();
}
