/*
 * Cancels once: the first call fixes the reason and signals it, and later calls change nothing.
 */
#include "core/http_adapters/http_cancel_token.h"

void HttpCancelToken::cancel(const QString& reason)
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_reason = reason;
    Q_EMIT cancelled(reason);
}
