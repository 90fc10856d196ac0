/*
 * Runs database jobs one after another on a worker thread and brings each outcome back to the
 * awaiting caller. Jobs are posted as queued calls to an object living on that thread, whose event
 * loop takes them in order. They share one connection, which after construction is used only from
 * the worker.
 */
#include "data/database/app_database.h"

#include "core/errors/database_error.h"
#include "data/database/database_connection.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QPromise>
#include <QStandardPaths>
#include <QThread>

QString AppDatabase::defaultFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("app_database.sqlite"));
}

AppDatabase::AppDatabase(QString filePath, QObject* parent)
    : QObject(parent),
      m_filePath(std::move(filePath)),
      m_connection(std::make_shared<DatabaseConnection>(m_filePath)),
      m_thread(std::make_unique<QThread>()),
      m_context(std::make_unique<QObject>())
{
    m_thread->setObjectName(QStringLiteral("AppDatabase worker"));
    // A queued call runs on the thread its receiver lives in, so this move is what directs posted
    // work to the worker.
    m_context->moveToThread(m_thread.get());
    m_thread->start();
}

AppDatabase::~AppDatabase()
{
    // Posted last, so every statement queued before runs first.
    post([connection = m_connection] {
        connection->close();
        QThread::currentThread()->quit();
    });
    m_thread->wait();
    // Released only once the thread has ended, when no event can still be on its way to the
    // object.
    m_context.reset();
}

void AppDatabase::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
}

void AppDatabase::setStatementObserver(StatementObserver observer)
{
    post([connection = m_connection, observer = std::move(observer)] {
        connection->setStatementObserver(observer);
    });
}

QCoro::Task<void> AppDatabase::execute(std::function<void(SQLite::Database&)> job)
{
    auto promise = std::make_shared<QPromise<void>>();
    // Carries the job's exception beside the future. It is written before finish() and read only
    // after the wait, so it needs no lock.
    auto failure = std::make_shared<std::exception_ptr>();
    QFuture<void> done = promise->future();
    promise->start();
    post([connection = m_connection, job = std::move(job), promise, failure] {
        try {
            job(connection->database());
        } catch (const SQLite::Exception& error) {
            *failure = std::make_exception_ptr(DatabaseError(QString::fromUtf8(error.what())));
        } catch (...) {
            *failure = std::current_exception();
        }
        // Reached after a failed job too; without it the caller would wait forever.
        promise->finish();
    });
    co_await qCoro(done).waitForFinished();
    if (*failure)
        std::rethrow_exception(*failure);
}
