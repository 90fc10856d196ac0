#pragma once

#include <QObject>
#include <QPointer>

class AppRouter;

// The one way screens switch the main branch. The shell attaches its router
// when it starts and detaches it when it goes away; without one attached,
// goToBranch does nothing.
class AppShellController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void attach(AppRouter* shell);
    void detach() { m_shell = nullptr; }
    bool isAttached() const { return m_shell != nullptr; }

    Q_INVOKABLE void goToBranch(int index);

private:
    // Held as a QObject so this header needs no router declaration.
    QPointer<QObject> m_shell;
};
