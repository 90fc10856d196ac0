#pragma once

#include <QString>
#include <QStringList>

namespace SQLite { class Statement; }
struct Organization;

// The organizations table: one row per added organization, numbered locally.
class Organizations {
public:
    static QString tableName() { return QStringLiteral("organizations"); }
    // The current columns, in order.
    static const QStringList& columns();
    // The current definition under the given name; the name is always one of
    // our own constants, never text read from a file.
    static QString createSql(const QString& name = tableName());
    // The columns of the current definition, from "SELECT <columns> FROM ...".
    // A corrupt unread text reads as an empty set and its error is appended to
    // problems (one bad row must not hide the others).
    static Organization readRow(SQLite::Statement& row, QStringList* problems);
    static QString selectColumns();
};
