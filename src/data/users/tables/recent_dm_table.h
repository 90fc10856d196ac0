#pragma once

#include <QString>

// The recent_dms table: created with every new file; nothing reads or writes it.
class RecentDms {
public:
    static QString tableName() { return QStringLiteral("recent_dms"); }
    static QString createSql()
    {
        return QStringLiteral("CREATE TABLE IF NOT EXISTS recent_dms (dm_id INTEGER NOT NULL, PRIMARY KEY (dm_id));");
    }
};
