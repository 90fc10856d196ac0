/*
 * Turns a method and path into a handler by trying the routes in the order they were added.
 * Patterns are split into segments once, on adding; a request path is split for each comparison. A
 * match also writes the prefix, relative path and captured values into the request, where later
 * steps read them.
 */
#include "devserver/dev_router.h"

namespace devserver {

namespace {

const QStringList apiPrefixes{QStringLiteral("/api/v1"), QStringLiteral("/json")};

QStringList splitPath(const QString& path)
{
    return path.split(QLatin1Char('/'));
}

} // namespace

void Router::add(QByteArray method, QString pattern, Access access, Handler handler, Mount mount)
{
    // No parameter list yet: dispatch() reports ignored parameters only for routes given one
    // through accepts().
    m_routes.push_back({std::move(method), splitPath(pattern), access, std::move(handler), mount, std::nullopt});
}

void Router::accepts(const QByteArray& method, const QString& pattern, QStringList parameters)
{
    const QStringList segments = splitPath(pattern);
    for (Route& route : m_routes) {
        if (route.method == method && route.segments == segments)
            route.parameters = std::move(parameters);
    }
}

bool Router::matches(const QStringList& pattern, const QString& path, QHash<QString, QString>& parameters)
{
    const QStringList segments = splitPath(path);
    // A trailing slash counts: "/a/" splits into three pieces, "/a" into two.
    if (segments.size() != pattern.size())
        return false;
    QHash<QString, QString> found;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& piece = pattern[i];
        if (piece.startsWith(QLatin1Char('{')) && piece.endsWith(QLatin1Char('}'))) {
            if (segments[i].isEmpty())
                return false;
            found.insert(piece.mid(1, piece.size() - 2), segments[i]);
        } else if (piece != segments[i]) {
            return false;
        }
    }
    parameters = found;
    return true;
}

Router::Match Router::match(Request& request) const
{
    Match result;
    for (const Route& route : m_routes) {
        QString prefix;
        QString relative = request.path;
        if (route.mount == Mount::Api) {
            bool mounted = false;
            for (const QString& candidate : apiPrefixes) {
                // The slash keeps "/api/v1x" out; "/api/v1/messages" gives the prefix "/api/v1"
                // and the relative path "/messages".
                if (request.path.startsWith(candidate + QLatin1Char('/'))) {
                    prefix = candidate;
                    relative = request.path.mid(candidate.size());
                    mounted = true;
                }
            }
            if (!mounted)
                continue;
        }
        QHash<QString, QString> parameters;
        if (!matches(route.segments, relative, parameters))
            continue;
        // Kept while the search goes on, since a later route may have this path with the right
        // method.
        result.pathKnown = true;
        if (route.method != request.method)
            continue;
        request.prefix = prefix;
        request.routePath = relative;
        request.pathParameters = parameters;
        // Points into m_routes, so adding a route afterwards can invalidate it.
        result.handler = &route.handler;
        result.access = route.access;
        result.parameters = &route.parameters;
        return result;
    }
    return result;
}

} // namespace devserver
