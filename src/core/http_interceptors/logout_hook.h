#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

// Signs the user out when the server stops accepting the credentials. The
// handler is bound late (by the authorization state holder); until then a
// trigger does nothing. One logout runs at a time: a trigger while one runs
// returns at once and is not queued. One instance serves every client that
// carries a TokenInterceptor.
class LogoutHook {
public:
    using Handler = std::function<QCoro::Task<void>()>;
    // Whether a refused credential of the organization at that base URL
    // signs out (the composition says which one is signed in on screen).
    using Scope = std::function<bool(const QString& organizationBaseUrl)>;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void setScope(Scope scope) { m_scope = std::move(scope); }
    bool inProgress() const { return m_inProgress; }
    // Runs the handler for a credential of that organization refused, unless
    // a logout runs already or the organization is not the one the scope
    // signs out; its failure is swallowed.
    QCoro::Task<void> trigger(QString organizationBaseUrl = {});

private:
    Handler m_handler;
    Scope m_scope;
    bool m_inProgress = false;
};
