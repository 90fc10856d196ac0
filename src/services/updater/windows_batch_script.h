#pragma once

#include <QByteArray>
#include <QString>

// The two Windows files that replace the program after it has exited: a
// batch file that waits for the old process, copies the staged tree over
// the install folder, starts the program and removes the staging folder and
// itself; and a script-host file that runs the batch file hidden. Both are
// UTF-8 with CR LF line ends. Paths are taken as given (already native).
class WindowsBatchScript {
public:
    static QByteArray batchText(qint64 processId, const QString& stagingFolder, const QString& installFolder,
                                const QString& executableName);
    static QByteArray scriptHostText(const QString& batchPath);
};
