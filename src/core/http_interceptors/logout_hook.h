#pragma once

#include <QCoro/QCoroTask>
#include <functional>

// Signs the user out when the server stops accepting the credentials. The
// handler is bound late (by the authorization state holder); until then a
// trigger does nothing. One logout runs at a time: a trigger while one runs
// returns at once and is not queued. One instance serves every client that
// carries a TokenInterceptor.
class LogoutHook {
public:
    using Handler = std::function<QCoro::Task<void>()>;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    bool inProgress() const { return m_inProgress; }
    // Runs the handler unless a logout runs already; its failure is swallowed.
    QCoro::Task<void> trigger();

private:
    Handler m_handler;
    bool m_inProgress = false;
};
