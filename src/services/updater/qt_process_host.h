/*
 * Implements the process interface on top of Qt's application object.
 */
#pragma once

#include "services/updater/process_host.h"

// The running process as Qt sees it.
class QtProcessHost : public IProcessHost {
public:
    qint64 processId() const override;
    QString executablePath() const override;
    QStringList arguments() const override;
    QString workingFolder() const override;
    void startDetached(const QString& program, const QStringList& arguments, const QString& folder) override;
    // Tells the event loop to end with this code; control still returns to the caller.
    void exit(int code) override;
};
