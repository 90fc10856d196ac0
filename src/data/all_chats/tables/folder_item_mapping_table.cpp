/*
 * Defines the folder_items table and turns its rows into FolderItem values. The column list sets
 * the order: selectColumns joins it for a query and readRow takes the results by position, so a
 * query has to select exactly this order.
 */
#include "data/all_chats/tables/folder_item_mapping_table.h"

#include "data/all_chats/tables/folder_item.h"
#include "data/database/sql_values.h"

const QStringList& FolderItems::columns()
{
    static const QStringList names = {"uuid", "folder_uuid", "organization_id", "chat_id"};
    return names;
}

// The unique pair keeps a chat from appearing twice in a folder, whatever uuid the second row has.
QString FolderItems::createSql()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS folder_items"
        " (uuid TEXT NOT NULL,"
        " folder_uuid TEXT NOT NULL REFERENCES folders (uuid) ON DELETE CASCADE,"
        " organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,"
        " chat_id INTEGER NOT NULL,"
        " PRIMARY KEY (uuid),"
        " UNIQUE(folder_uuid, chat_id));");
}

QString FolderItems::selectColumns()
{
    return columns().join(QStringLiteral(", "));
}

FolderItem FolderItems::readRow(SQLite::Statement& row)
{
    FolderItem item;
    item.uuid = SqlValues::requireText(row, 0);
    item.folderUuid = SqlValues::requireText(row, 1);
    item.organizationId = SqlValues::requireInt(row, 2);
    item.chatId = SqlValues::requireInt(row, 3);
    return item;
}
