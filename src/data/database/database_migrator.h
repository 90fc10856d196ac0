#pragma once

#include <QStringList>

namespace SQLite { class Database; }

// Brings a database file to the current schema: a new file gets every table,
// an older one runs the upgrade steps whose bound lies above its version, a
// newer one is only marked current. Runs on the database worker.
class DatabaseMigrator {
public:
    static constexpr int currentVersion = 19;

    // Throws on failure; the steps completed before the failing one stay done
    // and the stored version stays the old one.
    static void migrate(SQLite::Database& db);

    static int storedVersion(SQLite::Database& db);

private:
    static void create(SQLite::Database& db);
    static void upgrade(SQLite::Database& db, int from);
    static bool hasUnreadCountColumn(SQLite::Database& db);
    static QStringList storedColumns(SQLite::Database& db, const QString& table);
    static void replaceOrganizationsTable(SQLite::Database& db);
    static void recreateFolderTables(SQLite::Database& db);
    static void rebuildOrganizations(SQLite::Database& db, const QStringList& newColumns);
};
