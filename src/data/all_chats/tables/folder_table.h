#pragma once

#include <QString>
#include <QStringList>

namespace SQLite { class Statement; }
struct Folder;

// The folders table: a cache of the folders of each organization.
class Folders {
public:
    static QString tableName() { return QStringLiteral("folders"); }
    static const QStringList& columns();
    static QString createSql();
    static QString selectColumns();
    // Reads the columns in order; a corrupt unread text fails the read.
    static Folder readRow(SQLite::Statement& row);
};
