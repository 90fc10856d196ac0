/*
 * Keeps the set of origins last reported as timed out and signals only when one enters or leaves
 * it. Notes and lookups share the key made by `originOf`, so two addresses of one server match
 * whatever their paths.
 */
#include "core/http_adapters/request_stall_watch.h"

RequestStallWatch::RequestStallWatch(QObject* parent) : QObject(parent) {}

QString RequestStallWatch::originOf(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    // The port is always written out: https without a port and https with 443 give the same key.
    // Any scheme but https defaults to 80.
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':')
         + QString::number(url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80));
}

void RequestStallWatch::noteTimeout(const QUrl& url)
{
    const QString origin = originOf(url);
    if (origin.isEmpty() || m_stalled.contains(origin))
        return;
    m_stalled.insert(origin);
    Q_EMIT changed();
}

void RequestStallWatch::noteAnswer(const QUrl& url)
{
    // `remove` is true only for an origin that was in the set, so answers from a server not marked
    // as stalled emit nothing.
    if (m_stalled.remove(originOf(url)))
        Q_EMIT changed();
}

bool RequestStallWatch::isStalled(const QString& baseUrl) const
{
    return !m_stalled.isEmpty() && m_stalled.contains(originOf(QUrl(baseUrl)));
}
