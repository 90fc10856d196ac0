#pragma once

#include <QString>
#include <QStringList>

namespace SQLite { class Statement; }
struct FolderItem;

// The folder_items table: which chat belongs to which folder (a cache).
class FolderItems {
public:
    static QString tableName() { return QStringLiteral("folder_items"); }
    static const QStringList& columns();
    static QString createSql();
    static QString selectColumns();
    static FolderItem readRow(SQLite::Statement& row);
};
