#pragma once

#include <QByteArray>
#include <QString>

// The script that replaces the program on Linux after it has exited, run by
// /bin/sh: it waits while the old process lives (kill -0), moves the install
// folder aside, renames the staged tree into its place (moving the old one
// back when that fails; copying over it with cp -a when the parent folder
// is not writable), starts the program detached, and removes the old tree
// and itself. Every value is single-quoted.
class PosixShellScript {
public:
    static QByteArray text(qint64 processId, const QString& stagingFolder, const QString& installFolder,
                           const QString& executableName, const QString& scriptPath);
    // The value as one single-quoted shell word.
    static QString quoted(const QString& value);
};
