#pragma once

#include "navigation/shell_holders.h"
#include "navigation/user_idle_detector.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>

class AppRouter;
class AppShellController;
enum class PresenceStatus;

// The logic of the branch shell while it is shown: the initial-data run
// (again whenever the signed-in flag changes), the sign-in switch of its
// content, the forced-update listener, the presence reports of the idle
// detector and of the window's activation. The QML shell starts it when it
// is created and stops it when it goes away.
class AppShellSession : public QObject {
    Q_OBJECT
    // True while the current initial-data run has not finished.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    // The content shows the branches when true, the login view otherwise.
    Q_PROPERTY(bool authorized READ isAuthorized NOTIFY authorizedChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
public:
    static constexpr int defaultIdleTimeoutMs = 120000;

    AppShellSession(ShellHolders holders, std::shared_ptr<AppShellController> controller, AppRouter* router,
                    QObject* parent = nullptr);
    ~AppShellSession() override;

    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms; }

    Q_INVOKABLE void start();
    // Starts the initial-data run of a signed-in start before the shell
    // exists (while the splash holds): start() keeps it when the signed-in
    // flag is still the one it ran for, instead of running it again.
    void prepare();
    Q_INVOKABLE void stop();
    // Screens open the shell's drawer through this (the messenger's app bar,
    // the my-activity header).
    Q_INVOKABLE void openDrawer() { Q_EMIT drawerRequested(); }

    bool isLoading() const { return m_loading; }
    bool isAuthorized() const { return m_authorized; }
    bool isRunning() const { return m_running; }
    UserIdleDetector& idleDetector() { return m_idle; }

    QCoro::Task<void> setActiveStatus();
    QCoro::Task<void> setIdleStatus();

Q_SIGNALS:
    void loadingChanged();
    void authorizedChanged();
    void runningChanged();
    void drawerRequested();

private:
    void startInitialData();
    QCoro::Task<void> getInitialData(quint64 run);
    QCoro::Task<void> onBecameActive();
    QCoro::Task<void> onApplicationResumed();
    QCoro::Task<void> report(PresenceStatus status);
    void onAuthorizationChanged();
    void onUpdateStateChanged();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void setLoading(bool loading);
    bool readAuthorized() const;

    ShellHolders m_holders;
    std::shared_ptr<AppShellController> m_controller;
    QPointer<AppRouter> m_router;
    UserIdleDetector m_idle;
    QList<QMetaObject::Connection> m_connections;
    int m_idleTimeoutMs = defaultIdleTimeoutMs;
    quint64 m_run = 0;
    // A signed-in run started by prepare() that start() has not taken yet.
    bool m_prepared = false;
    bool m_loading = false;
    bool m_authorized = false;
    bool m_running = false;
};
