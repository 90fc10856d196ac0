/*
 * Keeps the folder_items rows that tell which folders a chat is in. One method replaces the rows
 * of a chat, two prune rows by folder, and one reads back what is left. Each builds a job that
 * owns copies of its arguments and awaits it through AppDatabase::write or read; the writing ones
 * also name the table they touch.
 */
#include "data/all_chats/dao/folder_item_dao.h"

#include "data/all_chats/tables/folder_item.h"
#include "data/all_chats/tables/folder_item_mapping_table.h"
#include "data/database/app_database.h"
#include "data/database/sql_values.h"

// A braced list inside a co_await expression trips GCC 12, hence a function.
static const QStringList& touchedTables()
{
    static const QStringList tables = {FolderItems::tableName()};
    return tables;
}

FolderItemDao::FolderItemDao(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database))
{
}

QCoro::Task<void> FolderItemDao::setChatFolders(qint64 chatId, QStringList folderUuids, qint64 organizationId)
{
    // The job is a named local: GCC 12 destroys a lambda temporary's captures twice inside co_await.
    std::function<void(SQLite::Database&)> job = [chatId, folderUuids, organizationId](SQLite::Database& db) {
        // If a later statement throws, commit() is skipped and the destructor rolls back, so the
        // chat's old rows return.
        SQLite::Transaction transaction(db);
        // Deleting first is what drops the folders the chat has left: with A and B stored and B
        // and C given, both old rows go, then B and C are written. An empty list leaves the chat
        // without rows.
        SQLite::Statement remove(db, "DELETE FROM folder_items WHERE chat_id = ? AND organization_id = ?;");
        SqlValues::bind(remove, 1, chatId);
        SqlValues::bind(remove, 2, organizationId);
        remove.exec();
        // The uuid is made of folder and chat, so it also stands for the
        // (folder_uuid, chat_id) pair: the upsert covers both keys.
        SQLite::Statement upsert(db,
            "INSERT INTO folder_items (uuid, folder_uuid, organization_id, chat_id) VALUES (?, ?, ?, ?) "
            "ON CONFLICT(uuid) DO UPDATE SET uuid = excluded.uuid, folder_uuid = excluded.folder_uuid, "
            "organization_id = excluded.organization_id, chat_id = excluded.chat_id;");
        for (const QString& folderUuid : folderUuids) {
            // The organization is not part of this uuid, so a row for the same folder and chat
            // under another organization is taken over, not doubled.
            SqlValues::bind(upsert, 1, FolderItem::makeUuid(folderUuid, chatId));
            SqlValues::bind(upsert, 2, folderUuid);
            SqlValues::bind(upsert, 3, organizationId);
            SqlValues::bind(upsert, 4, chatId);
            upsert.exec();
            // SQLite refuses new bindings on a statement that has been stepped until it is reset.
            upsert.reset();
        }
        transaction.commit();
    };
    co_await m_database->write<void>(touchedTables(), std::move(job));
}

QCoro::Task<QStringList> FolderItemDao::getFolderUuidsForChat(qint64 chatId, qint64 organizationId)
{
    std::function<QStringList(SQLite::Database&)> job = [chatId, organizationId](SQLite::Database& db) {
        SQLite::Statement query(db,
            "SELECT folder_uuid FROM folder_items WHERE chat_id = ? AND organization_id = ?;");
        SqlValues::bind(query, 1, chatId);
        SqlValues::bind(query, 2, organizationId);
        QStringList uuids;
        // The query sets no order, so callers must not rely on one. A chat without rows gives an
        // empty list.
        while (query.executeStep())
            uuids << SqlValues::requireText(query, 0);
        return uuids;
    };
    co_return co_await m_database->read<QStringList>(std::move(job));
}

QCoro::Task<void> FolderItemDao::removeFolder(QString folderUuid)
{
    std::function<void(SQLite::Database&)> job = [folderUuid](SQLite::Database& db) {
        SQLite::Statement remove(db, "DELETE FROM folder_items WHERE folder_uuid = ?;");
        SqlValues::bind(remove, 1, folderUuid);
        remove.exec();
    };
    co_await m_database->write<void>(touchedTables(), std::move(job));
}

QCoro::Task<void> FolderItemDao::keepOnlyFolders(qint64 organizationId, QStringList folderUuids)
{
    std::function<void(SQLite::Database&)> job = [organizationId, folderUuids](SQLite::Database& db) {
        SQLite::Transaction transaction(db);
        // DISTINCT gives a folder once however many chats it holds, so one DELETE per stale folder
        // is enough.
        SQLite::Statement query(db, "SELECT DISTINCT folder_uuid FROM folder_items WHERE organization_id = ?;");
        SqlValues::bind(query, 1, organizationId);
        // Stale folders are gathered first, so no row is deleted while the SELECT is still
        // stepping over the table. With A, B and C stored and A and C listed, only B is stale; an
        // empty list makes every stored folder of the organization stale.
        QStringList stale;
        while (query.executeStep()) {
            const QString uuid = SqlValues::requireText(query, 0);
            if (!folderUuids.contains(uuid))
                stale << uuid;
        }
        // The organization is matched again so that rows of the same folder under another one
        // stay.
        SQLite::Statement remove(db, "DELETE FROM folder_items WHERE organization_id = ? AND folder_uuid = ?;");
        for (const QString& uuid : stale) {
            SqlValues::bind(remove, 1, organizationId);
            SqlValues::bind(remove, 2, uuid);
            remove.exec();
            remove.reset();
        }
        transaction.commit();
    };
    co_await m_database->write<void>(touchedTables(), std::move(job));
}
