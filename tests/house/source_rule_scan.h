#pragma once

#include <QString>
#include <QStringList>

// Line rules over the source tree: a rule names the files it reads (by how
// their names end) and a pattern no line of them may match.
struct SourceRule {
    QString name;
    QStringList suffixes;
    QString pattern;

    // "line: text" of every matching line of one file's text.
    QStringList hitsIn(const QString& text) const;
    // "path:line: text" of every matching line under `folder`, paths relative to it.
    QStringList hitsUnder(const QString& folder) const;

    // Connections named by strings: a renamed signal or slot is found only when it fails to connect.
    static SourceRule stringConnections();
    // Casts from an object to one kind of conversation holder: a third kind would be left out unseen.
    static SourceRule conversationHolderCasts();
    // A QML kind or type compared with a number: the C++ enum's order decides what it means.
    static SourceRule enumNumbersInQml();
};
