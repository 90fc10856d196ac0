#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Raw access to a database file from the test thread, for building fixtures
// and checking results without going through the code under test.
namespace DatabaseTestFiles {

void exec(const QString& path, const QStringList& statements);
// The first column of every row of the query, as text (NULL as a null QString).
QStringList column(const QString& path, const QString& query);
QString scalar(const QString& path, const QString& query);
QStringList tableColumns(const QString& path, const QString& table);

} // namespace DatabaseTestFiles

#include <QCoro/QCoroTask>
#include <exception>
#include <optional>

// QCoro 0.8's waitFor never returns when the task throws (its helper loses
// the exception and never quits the loop), so tests that expect failures
// catch them inside the coroutine and rethrow here.
namespace DatabaseTestFiles::detail {

template <typename T>
QCoro::Task<std::optional<T>> capture(QCoro::Task<T> task, std::exception_ptr* error)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> captureVoid(QCoro::Task<void> task, std::exception_ptr* error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    co_return true;
}

} // namespace DatabaseTestFiles::detail

template <typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    std::optional<T> result = QCoro::waitFor(DatabaseTestFiles::detail::capture(std::move(task), &error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<void> task)
{
    std::exception_ptr error;
    QCoro::waitFor(DatabaseTestFiles::detail::captureVoid(std::move(task), &error));
    if (error)
        std::rethrow_exception(error);
}
