/*
 * Accepts connections and takes each request through fixed steps: it is logged and announced, may
 * be parked by a hold, may meet a planned or random fault, and is otherwise dispatched to its
 * route, where credentials are checked before the handler runs. A shared Exchange carries the
 * request through these steps, so a timer or a release can finish it later. Planned faults wait in
 * one list, and the first that fits a request is used. The log's credential check and the real
 * authentication both consult the organization's users and sessions.
 */
#include "devserver/dev_server.h"

#include "devserver/dev_connection.h"
#include "devserver/endpoints/endpoints.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cmath>

using namespace devserver;

namespace {

Response unauthorized(const QByteArray& scheme)
{
    Response response = Response::error(401, QStringLiteral("Not logged in: API authentication or user session required"),
                                        QStringLiteral("UNAUTHORIZED"));
    response.setHeader("WWW-Authenticate", scheme + " realm=\"zulip\"");
    return response;
}

// Methods that may change data need the CSRF token under "/json"; reading ones do not.
bool isUnsafe(const QByteArray& method)
{
    return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

Response authErrorResponse(int status)
{
    switch (status) {
    case 401:
        return unauthorized("Basic");
    case 403:
        return Response::error(403, QStringLiteral("CSRF error: CSRF token missing."), QStringLiteral("CSRF_FAILED"));
    default:
        return Response::error(status, QStringLiteral("Session expired"), QStringLiteral("UNAUTHORIZED"));
    }
}

// Query and form parameters the route does not read, each named once.
QStringList unreadParameters(const Request& request, const QStringList& accepted)
{
    QStringList unread;
    for (const auto* list : {&request.query, &request.form}) {
        for (const auto& [name, value] : *list) {
            if (!accepted.contains(name) && !unread.contains(name))
                unread << name;
        }
    }
    return unread;
}

} // namespace

QByteArray DevServer::LoggedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray DevServer::LoggedRequest::path() const
{
    const qsizetype question = rawTarget.indexOf('?');
    return question < 0 ? rawTarget : rawTarget.left(question);
}

DevServer::DevServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &DevServer::acceptConnections);
    registerEndpoints(m_router);
}

DevServer::~DevServer() = default;

bool DevServer::start(quint16 port, const QHostAddress& address)
{
    return m_server->listen(address, port);
}

void DevServer::stop()
{
    // Only stops listening; connections already accepted live on until dropConnections() or their
    // own end.
    m_server->close();
}

void DevServer::dropConnections()
{
    // Relies on acceptConnections() passing this server as the parent of each connection.
    for (devserver::Connection* connection : findChildren<devserver::Connection*>(Qt::FindDirectChildrenOnly))
        connection->drop();
}

quint16 DevServer::port() const
{
    return m_server->serverPort();
}

QString DevServer::url() const
{
    return QStringLiteral("http://%1:%2").arg(m_server->serverAddress().toString()).arg(port());
}

User& DevServer::seedDemo(const QString& email, const QString& password)
{
    // An existing user is returned as is: neither the given password nor the owner role is
    // applied.
    if (User* existing = m_organization.userByEmail(email))
        return *existing;
    return m_organization.addUser(email, QStringLiteral("Demo User"), password, 100);
}

QList<DevServer::LoggedRequest> DevServer::requestsTo(const QString& path) const
{
    QList<LoggedRequest> found;
    for (const LoggedRequest& request : m_log) {
        // A suffix match, so "/messages" also finds "/api/v1/messages". The query is already cut
        // off, and percent-encoding is left as received.
        if (QString::fromUtf8(request.path()).endsWith(path))
            found << request;
    }
    return found;
}

void DevServer::failNext(const QString& path, int count, int status, const QJsonObject& body)
{
    Response response = body.isEmpty() ? Response::error(status, QStringLiteral("Injected failure"),
                                                         QStringLiteral("BAD_REQUEST"))
                                       : Response::json(status, body);
    m_faults.append({Fault::Kind::Fail, path, count, response});
}

void DevServer::delayNext(const QString& path, int count, std::chrono::milliseconds delay)
{
    m_faults.append({Fault::Kind::Delay, path, count, {}, delay});
}

void DevServer::delayNextNarrow(const QString& path, const QString& narrowPart, int count,
                                std::chrono::milliseconds delay)
{
    m_faults.append({Fault::Kind::Delay, path, count, {}, delay, narrowPart});
}

void DevServer::answerLateNext(const QString& path, int count, std::chrono::milliseconds delay, const QByteArray& method)
{
    m_faults.append({Fault::Kind::AnswerLate, path, count, {}, delay, {}, method});
}

void DevServer::answerNextNarrow(const QString& path, const QString& narrowPart, int count, Response response)
{
    // Kind Fail only means that the handler is skipped and this response is sent, so it can be a
    // successful one too.
    m_faults.append({Fault::Kind::Fail, path, count, std::move(response), {}, narrowPart});
}

void DevServer::dropNextNarrow(const QString& path, const QString& narrowPart, int count)
{
    m_faults.append({Fault::Kind::Drop, path, count, {}, {}, narrowPart});
}

void DevServer::dropNext(const QString& path, int count)
{
    m_faults.append({Fault::Kind::Drop, path, count, {}});
}

void DevServer::forceAuthError(const QString& path, int count, int status)
{
    m_faults.append({Fault::Kind::Fail, path, count, authErrorResponse(status)});
}

void DevServer::rateLimitNext(const QString& path, int count, double retryAfterSeconds)
{
    Response response = Response::error(429, QStringLiteral("API usage exceeded rate limit"),
                                        QStringLiteral("RATE_LIMIT_HIT"),
                                        QJsonObject{{QStringLiteral("retry-after"), retryAfterSeconds}});
    // The header holds whole seconds, so the end of the wait is rounded up: 1000.2 plus 1.5 gives
    // 1001.7 and is sent as 1002. It is counted from this call, not from the request that takes
    // the fault.
    const double resetAt = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 + retryAfterSeconds;
    response.setHeader("X-RateLimit-Limit", "200");
    response.setHeader("X-RateLimit-Remaining", "0");
    response.setHeader("X-RateLimit-Reset", QByteArray::number(qint64(std::ceil(resetAt))));
    m_faults.append({Fault::Kind::Fail, path, count, response});
}

void DevServer::acceptConnections()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        new Connection(
            socket, [this](Connection& connection, Request request) { handle(connection, std::move(request)); }, this);
    }
}

std::optional<DevServer::Fault> DevServer::takeFault(const Request& request)
{
    const QString& path = request.path;
    // Queue order decides: with a delay and then a drop planned for one path, the delay is used up
    // before the drop applies.
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        Fault& fault = m_faults[i];
        const bool applies = fault.path == QLatin1String("*") || path == fault.path
            || path == QStringLiteral("/api/v1") + fault.path || path == QStringLiteral("/json") + fault.path;
        if (!applies)
            continue;
        if (!fault.method.isEmpty() && request.method != fault.method)
            continue;
        if (!fault.narrowPart.isEmpty()
            && !request.param(QStringLiteral("narrow")).value_or(QString()).contains(fault.narrowPart))
            continue;
        // Copied before removeAt() destroys the entry that `fault` refers to. With a count of 2,
        // the first request leaves 1 and the second removes the fault.
        Fault taken = fault;
        if (--fault.remaining <= 0)
            m_faults.removeAt(i);
        return taken;
    }
    return randomFault();
}

void DevServer::setRandomFaults(double failPercent, double dropPercent, quint32 seed)
{
    m_failPercent = failPercent;
    m_dropPercent = dropPercent;
    // Reseeding makes the rolls repeatable for the same sequence of requests; the two counters are
    // not reset.
    m_random.seed(seed);
}

std::optional<DevServer::Fault> DevServer::randomFault()
{
    if (m_failPercent <= 0 && m_dropPercent <= 0)
        return std::nullopt;
    // One roll from 0 up to but not including 100 decides both: with 5 and 3 percent, below 5
    // fails, from 5 to below 8 drops, and the rest passes.
    const double roll = m_random.bounded(100.0);
    if (roll < m_failPercent) {
        ++m_randomFailures;
        return Fault{Fault::Kind::Fail, QStringLiteral("*"), 1,
                     Response::error(500, QStringLiteral("Internal server error"), QStringLiteral("BAD_REQUEST")), {}, {}};
    }
    if (roll < m_failPercent + m_dropPercent) {
        ++m_randomDrops;
        return Fault{Fault::Kind::Drop, QStringLiteral("*"), 1, {}, {}, {}};
    }
    return std::nullopt;
}

void DevServer::handle(Connection& connection, Request request)
{
    LoggedRequest logged{credentialsOf(request), false, request.method, request.rawTarget, request.headers,
                         request.body, request.arrivedAt};
    {
        // match() writes into the request it is given, so it gets a copy here. An unknown path or
        // method leaves the access at Public and is logged as needing no credentials.
        Request routed = request;
        logged.needsCredentials = m_router.match(routed).access == Access::User;
    }
    if (m_keepLog)
        m_log.append(logged);
    // Emitted before holds and faults are looked up, so a directly connected slot can still plan
    // one for this very request.
    Q_EMIT requestArrived(logged);

    auto exchange = std::make_shared<Exchange>(std::move(request), &connection, *this);
    // A parked request uses up no fault: on release it goes straight to dispatch().
    if (m_holds.park(exchange->request().path, [this, exchange] { dispatch(exchange); }))
        return;
    const std::optional<Fault> fault = takeFault(exchange->request());
    if (!fault) {
        dispatch(exchange);
        return;
    }
    switch (fault->kind) {
    case Fault::Kind::Fail:
        exchange->respond(fault->response);
        return;
    case Fault::Kind::Drop:
        exchange->drop();
        return;
    case Fault::Kind::Delay:
        // The handler runs only after the delay and sees the data as it is then; AnswerLate runs
        // it now and holds back the answer.
        QTimer::singleShot(fault->delay, this, [this, exchange] { dispatch(exchange); });
        return;
    case Fault::Kind::AnswerLate:
        exchange->setAnswerDelay(fault->delay);
        dispatch(exchange);
        return;
    }
}

void DevServer::dispatch(const ExchangePtr& exchange)
{
    // The exchange may have closed while the request was held or delayed.
    if (!exchange->isOpen())
        return;
    // Must come before authenticate(), which picks its scheme by the prefix set here.
    const Router::Match match = m_router.match(exchange->request());
    if (!match.handler) {
        if (match.pathKnown)
            exchange->respond(Response::error(405, QStringLiteral("Method Not Allowed"), QStringLiteral("BAD_REQUEST")));
        else
            exchange->respond(Response::error(404, QStringLiteral("Endpoint not found"), QStringLiteral("BAD_REQUEST")));
        return;
    }
    // An unset list means accepts() was not called for the route, and nothing is reported; a set
    // but empty list reports every parameter.
    if (match.parameters && *match.parameters)
        exchange->ignoredParameters = unreadParameters(exchange->request(), **match.parameters);
    if (match.access == Access::User) {
        if (auto refusal = authenticate(*exchange)) {
            exchange->respond(*refusal);
            return;
        }
    }
    (*match.handler)(exchange);
}

// Judges each kind of credential that is present: a valid key beside an unknown session counts as
// Foreign. The result only goes into the log and refuses nothing; a deactivated user's key still
// counts as Own.
DevServer::Credentials DevServer::credentialsOf(const Request& request)
{
    const QByteArray authorization = request.header("Authorization");
    QString sessionId = request.cookie(QStringLiteral("__Host-sessionid"));
    if (sessionId.isEmpty())
        sessionId = request.cookie(QStringLiteral("sessionid"));
    if (authorization.isEmpty() && sessionId.isEmpty())
        return Credentials::None;
    bool own = true;
    if (!authorization.isEmpty()) {
        const QString decoded = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6).trimmed()));
        // The first colon splits the pair, so a key may contain more of them; a colon at position
        // 0 means an empty address and finds no user.
        const qsizetype colon = decoded.indexOf(QLatin1Char(':'));
        const User* user = colon > 0 ? m_organization.userByEmail(decoded.left(colon)) : nullptr;
        own = authorization.startsWith("Basic ") && user && user->apiKey == decoded.mid(colon + 1);
    }
    if (!sessionId.isEmpty())
        own = own && m_organization.session(sessionId);
    return own ? Credentials::Own : Credentials::Foreign;
}

// Basic auth under "/api/v1"; session cookie, plus the CSRF token for
// writes, under "/json".
std::optional<Response> DevServer::authenticate(Exchange& exchange)
{
    const Request& request = exchange.request();
    // The prefix, not the credentials sent, picks the scheme: a valid Basic header does not help
    // under "/json".
    if (request.prefix == QLatin1String("/json")) {
        QString sessionId = request.cookie(QStringLiteral("__Host-sessionid"));
        if (sessionId.isEmpty())
            sessionId = request.cookie(QStringLiteral("sessionid"));
        const Session* session = m_organization.session(sessionId);
        if (!session)
            return unauthorized("Session");
        if (isUnsafe(request.method)) {
            QString cookieToken = request.cookie(QStringLiteral("__Host-csrftoken"));
            if (cookieToken.isEmpty())
                cookieToken = request.cookie(QStringLiteral("csrftoken"));
            const QString headerToken = QString::fromUtf8(request.header("X-CSRFToken"));
            // The header must equal both the cookie and the token stored in the session, so a
            // matching pair from another session is refused.
            if (headerToken.isEmpty() || headerToken != cookieToken || headerToken != session->csrfToken)
                return Response::error(403, QStringLiteral("CSRF error: CSRF token missing or incorrect."),
                                       QStringLiteral("CSRF_FAILED"));
        }
        exchange.userId = session->userId;
        return std::nullopt;
    }
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Basic "))
        return unauthorized("Basic");
    const QString decoded = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6).trimmed()));
    const qsizetype colon = decoded.indexOf(QLatin1Char(':'));
    User* user = colon > 0 ? m_organization.userByEmail(decoded.left(colon)) : nullptr;
    // The second half of the pair is compared with the API key, not the account password.
    if (!user || user->apiKey != decoded.mid(colon + 1))
        return Response::error(401, QStringLiteral("Invalid API key"), QStringLiteral("INVALID_API_KEY"));
    if (!user->isActive)
        return Response::error(401, QStringLiteral("Account is deactivated"), QStringLiteral("USER_DEACTIVATED"));
    exchange.userId = user->id;
    return std::nullopt;
}
