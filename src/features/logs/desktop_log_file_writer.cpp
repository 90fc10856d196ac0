/*
 * Moves log items from the calling thread to an appender that lives on a worker thread. Items
 * gather in a mutex-guarded batch shared by both sides; enqueue posts a delayed or an immediate
 * drain, and drain takes the whole batch and writes it in order. Nothing is accepted until init
 * has ended with a path. The destructor posts one last drain and waits for the thread.
 */
#include "features/logs/desktop_log_file_writer.h"

#include "features/logs/log_file_appender.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QStandardPaths>
#include <QTimer>
#include <utility>

DesktopLogFileWriter::DesktopLogFileWriter(QString directory, qint64 maxBytes)
{
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // It has no parent, because moveToThread refuses an object with one; the destructor therefore
    // deletes it by hand.
    m_appender = new LogFileAppender(std::move(directory), QString::fromLatin1(fileName), maxBytes);
    m_appender->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("log file"));
    m_thread.start(QThread::LowPriority);
}

DesktopLogFileWriter::~DesktopLogFileWriter()
{
    // Everything appended reaches the file first.
    QThread* thread = &m_thread;
    LogFileAppender* appender = m_appender;
    QMetaObject::invokeMethod(
        m_appender,
        [thread, appender, batch = m_batch] {
            drain(appender, *batch);
            // Quitting from the worker's own queue comes after the calls posted earlier. Timers
            // that have not fired yet are lost, which is why the batch is drained just before.
            thread->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
    // The thread has ended, so no drain can still be using the appender.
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
    // Taken before the suspension: afterwards the writer may be gone, and only a local can tell
    // without touching a member.
    const std::weak_ptr<int> alive = m_lifetime;
    const QString path = co_await opened;
    if (!alive.expired() && !path.isEmpty())
        m_path = path;
}

void DesktopLogFileWriter::append(const QString& text)
{
    if (m_path)
        enqueue(text);
}

void DesktopLogFileWriter::appendRecord(LogRecord record)
{
    // A reply's body is laid out line by line: the worker does it, in turn
    // with the texts appended before.
    if (m_path)
        enqueue(std::move(record));
}

void DesktopLogFileWriter::enqueue(std::variant<QString, LogRecord> item)
{
    bool postDelayed = false;
    bool postNow = false;
    {
        QMutexLocker lock(&m_batch->mutex);
        m_batch->items.append(std::move(item));
        // The first item after a drain starts the delay, and later ones find the flag set. Item
        // 256 then posts one immediate drain, and item 257 posts nothing because drainPosted is
        // already true.
        postDelayed = !std::exchange(m_batch->delayedDrainPosted, true);
        if (!postDelayed && m_batch->items.size() >= batchLimit)
            postNow = !std::exchange(m_batch->drainPosted, true);
    }
    LogFileAppender* appender = m_appender;
    if (postDelayed) {
        QMetaObject::invokeMethod(
            appender,
            [appender, batch = m_batch] {
                QTimer::singleShot(batchDelayMs, appender, [appender, batch] { drain(appender, *batch); });
            },
            Qt::QueuedConnection);
    }
    if (postNow)
        QMetaObject::invokeMethod(appender, [appender, batch = m_batch] { drain(appender, *batch); }, Qt::QueuedConnection);
}

void DesktopLogFileWriter::drain(LogFileAppender* appender, Batch& batch)
{
    QList<std::variant<QString, LogRecord>> items;
    {
        QMutexLocker lock(&batch.mutex);
        // The swap keeps the lock short, so formatting and disk writes never block enqueue. The
        // flags are cleared under the same lock, so the next item posts again; a timer left from
        // before an immediate drain merely writes early, or finds nothing.
        items.swap(batch.items);
        batch.delayedDrainPosted = false;
        batch.drainPosted = false;
    }
    for (const std::variant<QString, LogRecord>& item : std::as_const(items)) {
        if (const auto* text = std::get_if<QString>(&item)) {
            appender->append(*text);
        } else if (const std::optional<QString> formatted = LogRecordText::format(std::get<LogRecord>(item))) {
            appender->append(*formatted);
        }
    }
}

std::unique_ptr<LogFileWriter> createLogFileWriter()
{
    return std::make_unique<DesktopLogFileWriter>();
}
