#pragma once

#include <QString>
#include <QStringList>

// What the updater needs of its own process and of starting others. The
// real one wraps Qt; tests pass a fake that records the calls.
class IProcessHost {
public:
    virtual ~IProcessHost() = default;

    virtual qint64 processId() const = 0;
    // The running executable's resolved path.
    virtual QString executablePath() const = 0;
    // The arguments the program was started with, without the program itself.
    virtual QStringList arguments() const = 0;
    virtual QString workingFolder() const = 0;
    // Starts a detached process; raises AppError when it cannot be started.
    // The program and arguments go to the system as they are, never through a shell.
    virtual void startDetached(const QString& program, const QStringList& arguments, const QString& folder) = 0;
    // Ends the process with that exit code.
    virtual void exit(int code) = 0;
};
