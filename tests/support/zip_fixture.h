#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes zip archives for the updater's tests, entries exactly as named
// (escaping names included), with Unix modes for files, folders and links.
struct ZipFixtureEntry {
    enum class Kind { File, Folder, Link };
    QString name;
    QByteArray data;  // a file's bytes or a link's target text
    Kind kind = Kind::File;
    bool executable = false;
};

// Raises a test failure (returns false) when the archive cannot be written.
bool writeZip(const QString& path, const QList<ZipFixtureEntry>& entries);
QByteArray zipBytes(const QList<ZipFixtureEntry>& entries);
