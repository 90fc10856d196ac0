#include "core/http_interceptors/logout_hook.h"

QCoro::Task<void> LogoutHook::trigger()
{
    if (m_inProgress || !m_handler)
        co_return;
    m_inProgress = true;
    const Handler handler = m_handler;
    try {
        co_await handler();
    } catch (...) {
        // The caller gets its own error; a failed logout changes nothing for it.
    }
    m_inProgress = false;
}
