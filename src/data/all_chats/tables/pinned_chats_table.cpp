/*
 * Defines the pinned_chats table and turns its rows into PinnedChat values. The column list, the
 * text made from it and the indexes in readRow share one order and have to change together.
 */
#include "data/all_chats/tables/pinned_chats_table.h"

#include "data/all_chats/tables/pinned_chat.h"
#include "data/database/sql_values.h"

const QStringList& PinnedChats::columns()
{
    static const QStringList names = {"uuid", "folder_uuid", "order_index", "chat_id",
                                      "pinned_at", "updated_at", "organization_id"};
    return names;
}

// A row is identified by uuid, but a folder and chat pair may also occur only once. A chat pinned
// again under a new uuid therefore clashes with its old row until that row is deleted or replaced.
QString PinnedChats::createSql()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS pinned_chats"
        " (uuid TEXT NOT NULL,"
        " folder_uuid TEXT NOT NULL REFERENCES folders (uuid) ON DELETE CASCADE,"
        " order_index INTEGER NULL,"
        " chat_id INTEGER NOT NULL,"
        " pinned_at INTEGER NULL,"
        " updated_at INTEGER NULL,"
        " organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,"
        " PRIMARY KEY (uuid),"
        " UNIQUE (folder_uuid, chat_id));");
}

QString PinnedChats::selectColumns()
{
    return columns().join(QStringLiteral(", "));
}

PinnedChat PinnedChats::readRow(SQLite::Statement& row)
{
    PinnedChat pin;
    pin.uuid = SqlValues::requireText(row, 0);
    pin.folderUuid = SqlValues::requireText(row, 1);
    pin.orderIndex = SqlValues::optionalInt(row, 2);
    pin.chatId = SqlValues::requireInt(row, 3);
    // Columns 2, 4 and 5 are nullable in the schema and are read as optionals.
    pin.pinnedAt = SqlValues::optionalDateTime(row, 4);
    pin.updatedAt = SqlValues::optionalDateTime(row, 5);
    pin.organizationId = SqlValues::requireInt(row, 6);
    return pin;
}
