#pragma once

#include "core/errors/app_error.h"
#include "services/updater/process_host.h"

#include <QList>

// Records the starts and exits the updater asks for; can refuse starts or
// pass them on to the real system.
class FakeProcessHost : public IProcessHost {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString folder;
    };

    qint64 pid = 4242;
    QString executable;
    QStringList startArguments{QStringLiteral("--flag")};
    QString folder = QStringLiteral("/work/folder");
    bool refuseStart = false;
    bool startForReal = false;
    QList<Start> starts;
    QList<int> exits;

    qint64 processId() const override { return pid; }
    QString executablePath() const override { return executable; }
    QStringList arguments() const override { return startArguments; }
    QString workingFolder() const override { return folder; }
    void startDetached(const QString& program, const QStringList& arguments, const QString& where) override;
    void exit(int code) override { exits.append(code); }
};
