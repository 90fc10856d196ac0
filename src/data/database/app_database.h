#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace SQLite { class Database; }
class DatabaseConnection;
class QThread;

// The one local database ("app_database.sqlite"). Every statement runs on one
// worker thread, in order of arrival; callers await the result on their own
// thread, which is never held up. The file is opened, created or upgraded by
// the first statement, not by construction. Lives until the process ends.
class AppDatabase : public QObject {
    Q_OBJECT

public:
    static constexpr int schemaVersion = 19;
    using StatementObserver = std::function<void(const QString& sql)>;

    // "app_database.sqlite" in the per-user application data folder.
    static QString defaultFilePath();

    explicit AppDatabase(QString filePath = defaultFilePath(), QObject* parent = nullptr);
    // Lets every queued statement finish, then ends the worker.
    ~AppDatabase() override;

    const QString& filePath() const { return m_filePath; }

    // Runs job on the worker with the open connection and hands back its
    // result. SQLite failures arrive as DatabaseError.
    template <typename T>
    QCoro::Task<T> read(std::function<T(SQLite::Database&)> job);

    // As read(), then announces a committed change of the named tables (after
    // success only), so live queries over them run again.
    template <typename T>
    QCoro::Task<T> write(QStringList tables, std::function<T(SQLite::Database&)> job);

    // Sees every statement text the worker runs, on the worker thread (for
    // diagnostics and tests).
    void setStatementObserver(StatementObserver observer);

Q_SIGNALS:
    void tablesUpdated(const QStringList& tables);

private:
    QCoro::Task<void> execute(std::function<void(SQLite::Database&)> job);
    void post(std::function<void()> work);

    QString m_filePath;
    std::shared_ptr<DatabaseConnection> m_connection;
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QObject> m_context;
};

template <typename T>
QCoro::Task<T> AppDatabase::read(std::function<T(SQLite::Database&)> job)
{
    if constexpr (std::is_void_v<T>) {
        co_await execute(std::move(job));
    } else {
        auto result = std::make_shared<std::optional<T>>();
        // A named local: GCC 12 destroys a lambda temporary's captures twice inside co_await.
        std::function<void(SQLite::Database&)> store = [result, job = std::move(job)](SQLite::Database& db) {
            result->emplace(job(db));
        };
        co_await execute(std::move(store));
        co_return std::move(**result);
    }
}

template <typename T>
QCoro::Task<T> AppDatabase::write(QStringList tables, std::function<T(SQLite::Database&)> job)
{
    if constexpr (std::is_void_v<T>) {
        co_await read<void>(std::move(job));
        Q_EMIT tablesUpdated(tables);
    } else {
        T result = co_await read<T>(std::move(job));
        Q_EMIT tablesUpdated(tables);
        co_return result;
    }
}
