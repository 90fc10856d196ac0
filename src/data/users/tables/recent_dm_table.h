#pragma once

#include <QString>

// The recent_dms table: created with every new file; nothing reads or writes
// it. It stays because files written by earlier versions have it and the
// stored schema version promises the same tables in every file of that
// version: dropping it would need a version step of its own, and files
// opened by an older build would lack a table that build expects.
class RecentDms {
public:
    static QString tableName() { return QStringLiteral("recent_dms"); }
    static QString createSql()
    {
        return QStringLiteral("CREATE TABLE IF NOT EXISTS recent_dms (dm_id INTEGER NOT NULL, PRIMARY KEY (dm_id));");
    }
};
