#pragma once

#include <QObject>

// Chromium's sandbox refuses to run as root and ends the whole process the
// first time a web view starts; containers and CI machines often run as root.
// A root process turns the sandbox off before the application object exists
// and says so once; any other user keeps it.
class WebEngineSandbox : public QObject {
    Q_OBJECT
public:
    explicit WebEngineSandbox(QObject* parent = nullptr);

    // Before the application object: turns the sandbox off when this process
    // runs as root (a warning says so once). Returns whether it is off.
    static bool prepare();
    // Whether this process's web pages run without the sandbox.
    Q_INVOKABLE static bool isOff();
};
