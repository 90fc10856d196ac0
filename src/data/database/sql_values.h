#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDateTime>
#include <QString>
#include <optional>

// Reading and binding column values with the table's null rules: a NULL in a
// NOT NULL column fails the read of its row.
namespace SqlValues {

qint64 requireInt(SQLite::Statement& row, int column);
QString requireText(SQLite::Statement& row, int column);
std::optional<qint64> optionalInt(SQLite::Statement& row, int column);
std::optional<QString> optionalText(SQLite::Statement& row, int column);
// Whole Unix seconds read back as a local date-time.
std::optional<QDateTime> optionalDateTime(SQLite::Statement& row, int column);

void bind(SQLite::Statement& statement, int index, const QString& text);
void bind(SQLite::Statement& statement, int index, qint64 number);
void bind(SQLite::Statement& statement, int index, const std::optional<QString>& text);
void bind(SQLite::Statement& statement, int index, const std::optional<qint64>& number);
// Stored as whole Unix seconds; the fraction of a second is dropped.
void bind(SQLite::Statement& statement, int index, const std::optional<QDateTime>& time);

} // namespace SqlValues
