/*
 * Moves values between SQLite statements and Qt types. The require readers throw on NULL and the
 * optional readers turn it into nullopt, while the bind overloads do the reverse and write an
 * empty optional as NULL. Column numbers start at 0 when reading, but parameter indexes start at 1
 * when binding.
 */
#include "data/database/sql_values.h"

#include "core/errors/database_error.h"

namespace SqlValues {

namespace {

// Must run before the value is read: SQLite converts NULL to 0 or empty text, which would pass for
// real data.
void requirePresent(SQLite::Statement& row, int column)
{
    if (row.isColumnNull(column))
        throw DatabaseError(QStringLiteral("NULL in the NOT NULL column ") +
                            QString::fromUtf8(row.getColumnName(column)));
}

qint64 wholeSeconds(const QDateTime& time)
{
    // Round toward the earlier second, also before 1970.
    const qint64 ms = time.toMSecsSinceEpoch();
    // 1999 ms gives 1. For -1500 ms the sum is 2499, which divides to 2 and gives -2; plain
    // division would cut toward zero and give -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

} // namespace

qint64 requireInt(SQLite::Statement& row, int column)
{
    requirePresent(row, column);
    return row.getColumn(column).getInt64();
}

QString requireText(SQLite::Statement& row, int column)
{
    requirePresent(row, column);
    return QString::fromStdString(row.getColumn(column).getString());
}

std::optional<qint64> optionalInt(SQLite::Statement& row, int column)
{
    if (row.isColumnNull(column))
        return std::nullopt;
    return row.getColumn(column).getInt64();
}

std::optional<QString> optionalText(SQLite::Statement& row, int column)
{
    if (row.isColumnNull(column))
        return std::nullopt;
    return QString::fromStdString(row.getColumn(column).getString());
}

std::optional<QDateTime> optionalDateTime(SQLite::Statement& row, int column)
{
    if (row.isColumnNull(column))
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(row.getColumn(column).getInt64());
}

void bind(SQLite::Statement& statement, int index, const QString& text)
{
    statement.bind(index, text.toStdString());
}

void bind(SQLite::Statement& statement, int index, qint64 number)
{
    // qint64 is long long, which on some platforms is a different type from int64_t, so the cast
    // settles which overload is meant.
    statement.bind(index, static_cast<int64_t>(number));
}

void bind(SQLite::Statement& statement, int index, const std::optional<QString>& text)
{
    // Binding an index without a value sets that parameter to NULL.
    if (text)
        bind(statement, index, *text);
    else
        statement.bind(index);
}

void bind(SQLite::Statement& statement, int index, const std::optional<qint64>& number)
{
    if (number)
        bind(statement, index, *number);
    else
        statement.bind(index);
}

void bind(SQLite::Statement& statement, int index, const std::optional<QDateTime>& time)
{
    // An invalid date-time has no defined epoch value, so it is stored as NULL like a missing one.
    if (time && time->isValid())
        bind(statement, index, wholeSeconds(*time));
    else
        statement.bind(index);
}

} // namespace SqlValues
