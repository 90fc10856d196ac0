/*
 * Parks the continuations of requests that match a queued rule, and runs them together when the
 * test releases them.
 */
#include "devserver/dev_request_hold.h"

namespace devserver {

void RequestHold::holdNext(const QString& path, int count)
{
    m_rules.append({path, count});
}

void RequestHold::releaseAll()
{
    m_rules.clear();
    // Moved out first, so a continuation that parks again cannot change the list being walked.
    const QList<std::function<void()>> parked = std::exchange(m_parked, {});
    for (const std::function<void()>& proceed : parked)
        proceed();
}

void RequestHold::clear()
{
    m_rules.clear();
    m_parked.clear();
}

bool RequestHold::park(const QString& path, std::function<void()> proceed)
{
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        Rule& rule = m_rules[i];
        const bool applies = path == rule.path || path == QStringLiteral("/api/v1") + rule.path
            || path == QStringLiteral("/json") + rule.path;
        if (!applies)
            continue;
        if (--rule.remaining <= 0)
            m_rules.removeAt(i);
        m_parked.append(std::move(proceed));
        // Emitted last, because a slot may call releaseAll() at once and must find this request
        // parked.
        Q_EMIT requestHeld(path);
        return true;
    }
    return false;
}

} // namespace devserver
