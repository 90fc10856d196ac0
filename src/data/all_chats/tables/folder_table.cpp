/*
 * Defines the folders table and turns its rows into Folder values. selectColumns builds its text
 * from the same list that gives readRow its positions, so a column inserted in the middle shifts
 * each index after it.
 */
#include "data/all_chats/tables/folder_table.h"

#include "data/all_chats/tables/folder.h"
#include "data/common/converters/unread_messages_converter.h"
#include "data/database/sql_values.h"

const QStringList& Folders::columns()
{
    static const QStringList names = {"uuid", "title", "background_color_value", "unread_messages",
                                      "system_type", "organization_id"};
    return names;
}

// An existing table is left as it is, so a column changed here does not reach a database that
// already has the table. The '[]' default applies only when an insert leaves unread_messages out.
QString Folders::createSql()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS folders"
        " (uuid TEXT NOT NULL,"
        " title TEXT NOT NULL,"
        " background_color_value INTEGER NULL,"
        " unread_messages TEXT NOT NULL DEFAULT '[]',"
        " system_type TEXT NOT NULL,"
        " organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,"
        " PRIMARY KEY (uuid));");
}

QString Folders::selectColumns()
{
    return columns().join(QStringLiteral(", "));
}

Folder Folders::readRow(SQLite::Statement& row)
{
    Folder folder;
    folder.uuid = SqlValues::requireText(row, 0);
    folder.title = SqlValues::requireText(row, 1);
    // The colour is the one column that may be NULL, hence the optional read.
    folder.backgroundColorValue = SqlValues::optionalInt(row, 2);
    folder.unreadMessages = UnreadMessagesConverter::fromSql(SqlValues::requireText(row, 3));
    folder.systemType = SqlValues::requireText(row, 4);
    folder.organizationId = SqlValues::requireInt(row, 5);
    return folder;
}
