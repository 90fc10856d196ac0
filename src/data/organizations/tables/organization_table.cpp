/*
 * Defines the organizations table in SQL and turns its rows into Organization records. The column
 * list, the CREATE statement and the row reader share one column order, so a new column has to be
 * added to all three. A query built with selectColumns() gives readRow() the positions 0 to 7 that
 * it reads by number.
 */
#include "data/organizations/tables/organization_table.h"

#include "core/errors/app_error.h"
#include "data/common/converters/unread_messages_converter.h"
#include "data/database/sql_values.h"
#include "data/organizations/tables/organization.h"

#include <SQLiteCpp/SQLiteCpp.h>

const QStringList& Organizations::columns()
{
    static const QStringList names = {"id", "name", "icon", "base_url", "meeting_url",
                                      "unread_messages", "max_stream_name_length",
                                      "max_stream_description_length"};
    return names;
}

QString Organizations::createSql(const QString& name)
{
    // A table that already has this name is left as it is, even when its columns differ. The
    // UNIQUE rule on base_url refuses a second row for the same address.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + name + QStringLiteral(
        " (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,"
        " name TEXT NOT NULL,"
        " icon TEXT NOT NULL,"
        " base_url TEXT NOT NULL,"
        " meeting_url TEXT NULL,"
        " unread_messages TEXT NOT NULL DEFAULT '[]',"
        " max_stream_name_length INTEGER NULL,"
        " max_stream_description_length INTEGER NULL,"
        " UNIQUE (base_url), UNIQUE (id));");
}

QString Organizations::selectColumns()
{
    return columns().join(QStringLiteral(", "));
}

Organization Organizations::readRow(SQLite::Statement& row, QStringList* problems)
{
    Organization organization;
    // The id is read first because a problem with the unread text is reported under it.
    organization.id = SqlValues::requireInt(row, 0);
    organization.name = SqlValues::requireText(row, 1);
    organization.icon = SqlValues::requireText(row, 2);
    organization.baseUrl = SqlValues::requireText(row, 3);
    organization.meetingUrl = SqlValues::optionalText(row, 4);
    // Only the unread text is guarded: on an AppError the set stays empty and the two limits below
    // are still read. An exception from another column ends the whole read.
    try {
        organization.unreadMessages = UnreadMessagesConverter::fromSql(SqlValues::requireText(row, 5));
    } catch (const AppError& error) {
        if (problems)
            problems->append(QStringLiteral("Organization %1: %2").arg(organization.id).arg(error.describe()));
    }
    organization.maxStreamNameLength = SqlValues::optionalInt(row, 6);
    organization.maxStreamDescriptionLength = SqlValues::optionalInt(row, 7);
    return organization;
}
