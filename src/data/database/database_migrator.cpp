#include "data/database/database_migrator.h"

#include "data/all_chats/tables/folder_item_mapping_table.h"
#include "data/all_chats/tables/folder_table.h"
#include "data/all_chats/tables/pinned_chats_table.h"
#include "data/organizations/tables/organization_table.h"
#include "data/users/tables/recent_dm_table.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <optional>

namespace {

// The name of the copy a rebuild fills before it takes the table's place.
constexpr auto rebuildTable = "organizations_rebuild";

void exec(SQLite::Database& db, const QString& sql)
{
    db.exec(sql.toStdString());
}

int pragmaInt(SQLite::Database& db, const char* sql)
{
    SQLite::Statement query(db, sql);
    return query.executeStep() ? query.getColumn(0).getInt() : 0;
}

std::optional<qint64> sequenceOf(SQLite::Database& db, const char* table)
{
    if (!db.tableExists("sqlite_sequence"))
        return std::nullopt;
    SQLite::Statement query(db, "SELECT seq FROM sqlite_sequence WHERE name = ?;");
    query.bind(1, table);
    if (!query.executeStep() || query.isColumnNull(0))
        return std::nullopt;
    return query.getColumn(0).getInt64();
}

// Dropping an AUTOINCREMENT table drops its sequence too, so a copy would
// hand out the ids of deleted rows again. Carries the old high mark over.
void keepSequence(SQLite::Database& db, std::optional<qint64> high)
{
    if (!high || !db.tableExists("sqlite_sequence"))
        return;
    SQLite::Statement update(db, "UPDATE sqlite_sequence SET seq = ? WHERE name = 'organizations' AND seq < ?;");
    update.bind(1, static_cast<int64_t>(*high));
    update.bind(2, static_cast<int64_t>(*high));
    update.exec();
    SQLite::Statement insert(db,
        "INSERT INTO sqlite_sequence (name, seq) SELECT 'organizations', ? "
        "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'organizations');");
    insert.bind(1, static_cast<int64_t>(*high));
    insert.exec();
}

void writeVersion(SQLite::Database& db)
{
    exec(db, QStringLiteral("PRAGMA user_version = %1;").arg(DatabaseMigrator::currentVersion));
}

} // namespace

int DatabaseMigrator::storedVersion(SQLite::Database& db)
{
    return pragmaInt(db, "PRAGMA user_version;");
}

void DatabaseMigrator::migrate(SQLite::Database& db)
{
    const int version = storedVersion(db);
    if (version == currentVersion)
        return;
    if (version == 0)
        create(db);
    else if (version < currentVersion)
        upgrade(db, version);
    // A newer file is used as it is and marked current.
    writeVersion(db);
}

void DatabaseMigrator::create(SQLite::Database& db)
{
    SQLite::Transaction transaction(db);
    exec(db, RecentDms::createSql());
    exec(db, Organizations::createSql());
    exec(db, Folders::createSql());
    exec(db, FolderItems::createSql());
    exec(db, PinnedChats::createSql());
    transaction.commit();
}

void DatabaseMigrator::upgrade(SQLite::Database& db, int from)
{
    // Every step can run again on its own result, so an upgrade that stopped
    // half-way is simply run again from the stored version at the next start.
    if (from < 9)
        exec(db, Organizations::createSql());
    if (from < 11 && !hasUnreadCountColumn(db))
        exec(db, QStringLiteral("ALTER TABLE organizations ADD COLUMN unread_count INTEGER NOT NULL DEFAULT 0;"));
    if (from < 15)
        replaceOrganizationsTable(db);
    if (from < 17)
        recreateFolderTables(db);
    if (from < 18)
        rebuildOrganizations(db, {QStringLiteral("meeting_url")});
    if (from < 19)
        rebuildOrganizations(db, {QStringLiteral("max_stream_name_length"),
                                  QStringLiteral("max_stream_description_length")});
}

QStringList DatabaseMigrator::storedColumns(SQLite::Database& db, const QString& table)
{
    // The table name is one of our constants; the column names read here are
    // only compared with ours, never put into SQL.
    SQLite::Statement info(db, QStringLiteral("PRAGMA table_info(%1);").arg(table).toStdString());
    QStringList names;
    const int nameColumn = info.getColumnIndex("name");
    while (info.executeStep()) {
        if (!info.isColumnNull(nameColumn))
            names << QString::fromStdString(info.getColumn(nameColumn).getString());
    }
    return names;
}

bool DatabaseMigrator::hasUnreadCountColumn(SQLite::Database& db)
{
    return storedColumns(db, Organizations::tableName()).contains(QStringLiteral("unread_count"));
}

void DatabaseMigrator::replaceOrganizationsTable(SQLite::Database& db)
{
    SQLite::Transaction transaction(db);
    const auto high = sequenceOf(db, "organizations");
    exec(db, QStringLiteral("ALTER TABLE organizations RENAME TO organizations_old;"));
    exec(db, Organizations::createSql());
    exec(db, QStringLiteral("INSERT INTO organizations (id, name, icon, base_url, unread_messages) "
                            "SELECT id, name, icon, base_url, '[]' FROM organizations_old;"));
    exec(db, QStringLiteral("DROP TABLE organizations_old;"));
    keepSequence(db, high);
    transaction.commit();
}

void DatabaseMigrator::recreateFolderTables(SQLite::Database& db)
{
    SQLite::Transaction transaction(db);
    exec(db, QStringLiteral("DROP TABLE IF EXISTS folder_items;"));
    exec(db, QStringLiteral("DROP TABLE IF EXISTS pinned_chats;"));
    exec(db, QStringLiteral("DROP TABLE IF EXISTS folders;"));
    exec(db, Folders::createSql());
    exec(db, FolderItems::createSql());
    exec(db, PinnedChats::createSql());
    transaction.commit();
}

void DatabaseMigrator::rebuildOrganizations(SQLite::Database& db, const QStringList& newColumns)
{
    const bool foreignKeys = pragmaInt(db, "PRAGMA foreign_keys;") != 0;
    const bool legacyRename = pragmaInt(db, "PRAGMA legacy_alter_table;") != 0;
    if (foreignKeys)
        exec(db, QStringLiteral("PRAGMA foreign_keys = OFF;"));
    try {
        SQLite::Transaction transaction(db);

        // The triggers, views and indexes made on the table; the automatic
        // indexes of the unique clauses have no SQL and come back by themselves.
        QStringList noted;
        {
            SQLite::Statement schema(db, "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?;");
            schema.bind(1, "organizations");
            while (schema.executeStep()) {
                const std::string type = schema.getColumn(0).getString();
                if ((type == "trigger" || type == "view" || type == "index") && !schema.isColumnNull(2))
                    noted << QString::fromStdString(schema.getColumn(2).getString());
            }
        }
        const auto high = sequenceOf(db, "organizations");

        // A copy left by an interrupted run is stale: start it afresh.
        exec(db, QStringLiteral("DROP TABLE IF EXISTS %1;").arg(QLatin1String(rebuildTable)));
        exec(db, Organizations::createSql(QLatin1String(rebuildTable)));

        // Only our own column names reach the SQL: the current ones the stored
        // table also has, minus the step's new ones (those start NULL).
        const QStringList stored = storedColumns(db, Organizations::tableName());
        QStringList copied;
        for (const QString& column : Organizations::columns()) {
            if (stored.contains(column) && !newColumns.contains(column))
                copied << column;
        }
        const QString list = copied.join(QStringLiteral(", "));
        exec(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM organizations;")
                     .arg(QLatin1String(rebuildTable), list));
        exec(db, QStringLiteral("DROP TABLE organizations;"));

        // Without the legacy setting SQLite would rewrite the references of the
        // folder tables to the copy's name.
        if (!legacyRename)
            exec(db, QStringLiteral("pragma legacy_alter_table = 1;"));
        exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO organizations;").arg(QLatin1String(rebuildTable)));
        if (!legacyRename)
            exec(db, QStringLiteral("pragma legacy_alter_table = 0;"));

        keepSequence(db, high);
        for (const QString& sql : noted)
            exec(db, sql);
        transaction.commit();
    } catch (...) {
        if (!legacyRename)
            db.tryExec("pragma legacy_alter_table = 0;");
        if (foreignKeys)
            db.tryExec("PRAGMA foreign_keys = ON;");
        throw;
    }
    if (foreignKeys)
        exec(db, QStringLiteral("PRAGMA foreign_keys = ON;"));
}
