#pragma once

#include <QString>
#include <QStringList>

namespace SQLite { class Statement; }
struct PinnedChat;

// The pinned_chats table: the pins of each folder (a cache, written only).
class PinnedChats {
public:
    static QString tableName() { return QStringLiteral("pinned_chats"); }
    static const QStringList& columns();
    static QString createSql();
    static QString selectColumns();
    static PinnedChat readRow(SQLite::Statement& row);
};
