/*
 * Stores and deletes rows of the folders table. Each method packs its SQL and copies of its
 * arguments into a job, then awaits AppDatabase::write with that job and the list of tables it
 * changes. The job does its work on the SQLite handle it is given, not on one kept here.
 */
#include "data/all_chats/dao/folder_dao.h"

#include "data/all_chats/tables/folder_table.h"
#include "data/common/converters/unread_messages_converter.h"
#include "data/database/app_database.h"
#include "data/database/sql_values.h"

namespace {
const QStringList& foldersTable()
{
    // Built once, on first use, so the returned reference stays valid while a coroutine is
    // suspended.
    static const QStringList tables = {Folders::tableName()};
    return tables;
}
} // namespace

FolderDao::FolderDao(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database))
{
}

QCoro::Task<qint64> FolderDao::insertFolder(Folder folder)
{
    const QString unread = UnreadMessagesConverter::toSql(folder.unreadMessages);
    // The job is a named local: GCC 12 destroys a lambda temporary's captures twice inside co_await.
    std::function<qint64(SQLite::Database&)> job = [folder, unread](SQLite::Database& db) {
        SQLite::Statement insert(db,
            "INSERT OR REPLACE INTO folders (uuid, title, background_color_value, unread_messages, "
            "system_type, organization_id) VALUES (?, ?, ?, ?, ?, ?);");
        // Parameters count from 1 in the order of the column list; a new column has to be added to
        // the list, the placeholders and the binds alike.
        SqlValues::bind(insert, 1, folder.uuid);
        SqlValues::bind(insert, 2, folder.title);
        SqlValues::bind(insert, 3, folder.backgroundColorValue);
        SqlValues::bind(insert, 4, unread);
        SqlValues::bind(insert, 5, folder.systemType);
        SqlValues::bind(insert, 6, folder.organizationId);
        insert.exec();
        // Replacing deletes the old row and inserts a new one, so this id can differ from the one
        // the folder had before.
        return qint64(db.getLastInsertRowid());
    };
    co_return co_await m_database->write<qint64>(foldersTable(), std::move(job));
}

QCoro::Task<void> FolderDao::deleteByOrganization(qint64 organizationId)
{
    std::function<void(SQLite::Database&)> job = [organizationId](SQLite::Database& db) {
        SQLite::Statement remove(db, "DELETE FROM folders WHERE organization_id = ?;");
        SqlValues::bind(remove, 1, organizationId);
        remove.exec();
    };
    co_await m_database->write<void>(foldersTable(), std::move(job));
}

QCoro::Task<void> FolderDao::deleteByUuid(QString uuid)
{
    std::function<void(SQLite::Database&)> job = [uuid](SQLite::Database& db) {
        // Matched by uuid alone, whatever the row's organization.
        SQLite::Statement remove(db, "DELETE FROM folders WHERE uuid = ?;");
        SqlValues::bind(remove, 1, uuid);
        remove.exec();
    };
    co_await m_database->write<void>(foldersTable(), std::move(job));
}
