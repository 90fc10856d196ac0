/*
 * Runs SQL on a database file through a connection opened for the single call and closed on
 * return, so no connection is shared between calls.
 */
#include "database_test_files.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace DatabaseTestFiles {

void exec(const QString& path, const QStringList& statements)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // No transaction is opened around the list: when one statement throws, those before it stay
    // committed.
    for (const QString& sql : statements)
        db.exec(sql.toStdString());
}

QStringList column(const QString& path, const QString& query)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement statement(db, query.toStdString());
    QStringList values;
    while (statement.executeStep()) {
        values << (statement.isColumnNull(0) ? QString()
                                             : QString::fromStdString(statement.getColumn(0).getString()));
    }
    return values;
}

QString scalar(const QString& path, const QString& query)
{
    const QStringList values = column(path, query);
    // No row and a NULL in the first row both give a null QString.
    return values.isEmpty() ? QString() : values.first();
}

QStringList tableColumns(const QString& path, const QString& table)
{
    return column(path, QStringLiteral("SELECT name FROM pragma_table_info('%1');").arg(table));
}

} // namespace DatabaseTestFiles
