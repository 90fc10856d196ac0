#pragma once

#include "devserver/dev_exchange.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace devserver {

using Handler = std::function<void(const ExchangePtr&)>;

enum class Access {
    Public,  // no credentials needed
    User,    // Basic auth under "/api/v1", session cookie (+ CSRF for writes) under "/json"
};

enum class Mount {
    Api,   // under "/api/v1" and "/json"
    Root,  // at the path as given (e.g. "/accounts/login/")
};

// The route table. A pattern is a path relative to its mount, with "{name}"
// segments captured as path parameters ("/messages/{message_id}").
class Router {
public:
    void add(QByteArray method, QString pattern, Access access, Handler handler, Mount mount = Mount::Api);
    // The parameters an API route reads. Any other parameter of a request to
    // it is named in its success reply's "ignored_parameters_unsupported".
    void accepts(const QByteArray& method, const QString& pattern, QStringList parameters);

    struct Match {
        const Handler* handler = nullptr;
        Access access = Access::Public;
        bool pathKnown = false;  // some route has this path (for 405 vs 404)
        const std::optional<QStringList>* parameters = nullptr;
    };
    // Fills the request's prefix, routePath and pathParameters on a match.
    Match match(Request& request) const;

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        Access access;
        Handler handler;
        Mount mount;
        std::optional<QStringList> parameters;
    };
    static bool matches(const QStringList& pattern, const QString& path, QHash<QString, QString>& parameters);

    std::vector<Route> m_routes;
};

} // namespace devserver
