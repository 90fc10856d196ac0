/*
 * Removes the pins of a folder or stores a batch of pins in pinned_chats. Both methods await
 * AppDatabase::write with a job that owns copies of its arguments. They run as separate writes, so
 * deleting a folder's pins and then storing new ones is not one atomic step.
 */
#include "data/all_chats/dao/pinned_chats_dao.h"

#include "data/all_chats/tables/pinned_chats_table.h"
#include "data/database/app_database.h"
#include "data/database/sql_values.h"

// A braced list inside a co_await expression trips GCC 12, hence a function.
static const QStringList& touchedTables()
{
    static const QStringList tables = {PinnedChats::tableName()};
    return tables;
}

PinnedChatsDao::PinnedChatsDao(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database))
{
}

QCoro::Task<void> PinnedChatsDao::deleteFolderPins(QString folderUuid, qint64 organizationId)
{
    // The job is a named local: GCC 12 destroys a lambda temporary's captures twice inside co_await.
    std::function<void(SQLite::Database&)> job = [folderUuid, organizationId](SQLite::Database& db) {
        // Both columns must match, so pins of this folder uuid under another organization stay.
        SQLite::Statement remove(db, "DELETE FROM pinned_chats WHERE folder_uuid = ? AND organization_id = ?;");
        SqlValues::bind(remove, 1, folderUuid);
        SqlValues::bind(remove, 2, organizationId);
        remove.exec();
    };
    co_await m_database->write<void>(touchedTables(), std::move(job));
}

QCoro::Task<void> PinnedChatsDao::upsertPins(QList<PinnedChat> pins)
{
    // An empty batch starts no write at all.
    if (pins.isEmpty())
        co_return;
    std::function<void(SQLite::Database&)> job = [pins](SQLite::Database& db) {
        // A row that fails throws past commit(), and the destructor then undoes the rows already
        // written.
        SQLite::Transaction transaction(db);
        // OR REPLACE clears every row that conflicts on either unique key.
        SQLite::Statement upsert(db,
            "INSERT OR REPLACE INTO pinned_chats (uuid, folder_uuid, order_index, chat_id, pinned_at, "
            "updated_at, organization_id) VALUES (?, ?, ?, ?, ?, ?, ?);");
        // List order decides between conflicting pins: the same folder and chat with order index 1
        // and then 4 ends up with 4.
        for (const PinnedChat& pin : pins) {
            SqlValues::bind(upsert, 1, pin.uuid);
            SqlValues::bind(upsert, 2, pin.folderUuid);
            SqlValues::bind(upsert, 3, pin.orderIndex);
            SqlValues::bind(upsert, 4, pin.chatId);
            SqlValues::bind(upsert, 5, pin.pinnedAt);
            SqlValues::bind(upsert, 6, pin.updatedAt);
            SqlValues::bind(upsert, 7, pin.organizationId);
            upsert.exec();
            // Without the reset, the next round's first bind would fail.
            upsert.reset();
        }
        transaction.commit();
    };
    co_await m_database->write<void>(touchedTables(), std::move(job));
}
