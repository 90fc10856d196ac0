#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <memory>

namespace SQLite { class Database; }

// The one SQLite connection of the process. Lives on, and is only touched
// from, the database worker thread. Opens the file and brings its schema up
// to date on the first statement.
class DatabaseConnection {
public:
    using StatementObserver = std::function<void(const QString& sql)>;

    explicit DatabaseConnection(QString filePath);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    // The open connection. A failed creation or upgrade fails this call and
    // every later one with the same error; a failed open is tried again.
    SQLite::Database& database();
    // Sees the text of every statement run on the connection from now on.
    void setStatementObserver(StatementObserver observer);
    void close();

private:
    void open();
    void installObserver();

    QString m_filePath;
    std::unique_ptr<SQLite::Database> m_db;
    std::exception_ptr m_migrationError;
    StatementObserver m_observer;
};
