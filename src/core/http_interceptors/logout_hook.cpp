#include "core/http_interceptors/logout_hook.h"

#include "core/utils/debug_inspection.h"

#include <QDebug>

QCoro::Task<void> LogoutHook::trigger(QString organizationBaseUrl)
{
    if (m_inProgress || !m_handler)
        co_return;
    if (m_scope && !m_scope(organizationBaseUrl))
        co_return;
    m_inProgress = true;
    const Handler handler = m_handler;
    try {
        co_await handler();
    } catch (...) {
        // The caller gets its own error; a failed logout changes nothing for
        // it, but the failure is said.
        qWarning().noquote() << "Sign-out after a refused credential failed: "
                                    + DebugInspection::describe(std::current_exception());
    }
    m_inProgress = false;
}
