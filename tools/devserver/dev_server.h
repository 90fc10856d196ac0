#pragma once

#include "devserver/dev_exchange.h"
#include "devserver/dev_organization.h"
#include "devserver/dev_request_hold.h"
#include "devserver/dev_router.h"

#include <QHostAddress>
#include <QObject>
#include <QRandomGenerator>
#include <chrono>

class QTcpServer;

// A Zulip-compatible test and demo server on plain QTcpServer (long polls
// answered later, large bodies streamed, connections dropped on demand).
// It serves the API under "/api/v1" (Basic auth) and "/json" (session cookie
// and CSRF), keeps a log of every request as it arrived, and injects faults.
// It listens on 127.0.0.1 only unless told otherwise.
class DevServer : public QObject {
    Q_OBJECT
public:
    // What credentials a request carried, judged against this server's
    // organization: none, its own (a known API key or session), or some it
    // does not know (another organization's, or stale ones).
    enum class Credentials { None, Own, Foreign };

    struct LoggedRequest {
        Credentials credentials = Credentials::None;
        // The route it reached asks for credentials.
        bool needsCredentials = false;
        QByteArray method;
        QByteArray rawTarget;  // path and query exactly as received
        devserver::Headers headers;
        QByteArray body;
        QDateTime arrivedAt;

        QByteArray header(const QByteArray& name) const;
        QByteArray path() const;  // rawTarget without the query
    };

    explicit DevServer(QObject* parent = nullptr);
    ~DevServer() override;

    // Port 0 picks a free one.
    bool start(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    void stop();
    // Cuts every open connection (kept-alive ones included), as a server
    // process that goes away would.
    void dropConnections();
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString url() const;

    devserver::Organization& organization() { return m_organization; }
    devserver::Router& router() { return m_router; }

    // The demo organization's first user.
    devserver::User& seedDemo(const QString& email, const QString& password);

    // The request log.
    const QList<LoggedRequest>& requestLog() const { return m_log; }
    QList<LoggedRequest> requestsTo(const QString& path) const;
    void clearRequestLog() { m_log.clear(); }

    // Fault injection for the next `count` requests whose path (without the
    // query) is `path` or ends in the API with `path` ("/messages" matches
    // "/api/v1/messages" and "/json/messages"); "*" matches every request.
    void failNext(const QString& path, int count, int status, const QJsonObject& body = {});
    void delayNext(const QString& path, int count, std::chrono::milliseconds delay);
    // As delayNext, for requests whose "narrow" parameter contains `narrowPart`
    // (one conversation's pages among others).
    void delayNextNarrow(const QString& path, const QString& narrowPart, int count, std::chrono::milliseconds delay);
    void dropNext(const QString& path, int count);
    // The request is carried out at once, but its answer leaves only after
    // `delay`: a server that did the work and answers too late. Only
    // requests of `method` when one is given.
    void answerLateNext(const QString& path, int count, std::chrono::milliseconds delay, const QByteArray& method = {});
    // As failNext and dropNext, for requests whose "narrow" parameter
    // contains `narrowPart`; the reply may be any (a redirect, a body that
    // is no JSON, a streamed body).
    void answerNextNarrow(const QString& path, const QString& narrowPart, int count, devserver::Response response);
    void dropNextNarrow(const QString& path, const QString& narrowPart, int count);
    // 401, 403 or 419 with the server's error body for it.
    void forceAuthError(const QString& path, int count, int status);
    // 429 "RATE_LIMIT_HIT" as the API answers it: "retry-after" (seconds) in
    // the body and the X-RateLimit-Limit, -Remaining and -Reset headers.
    void rateLimitNext(const QString& path, int count, double retryAfterSeconds);
    void clearFaults() { m_faults.clear(); }
    // Faults at random, for long runs: a request without a planned fault is
    // answered 500 with `failPercent` chance, else cut off unanswered with
    // `dropPercent` chance. Zero both to stop.
    void setRandomFaults(double failPercent, double dropPercent, quint32 seed);
    int randomFailures() const { return m_randomFailures; }
    int randomDrops() const { return m_randomDrops; }
    // Off: requests are no longer kept in the log (long runs with large bodies).
    void setRequestLogKept(bool kept) { m_keepLog = kept; }
    // Requests kept unanswered until the test releases them.
    devserver::RequestHold& holds() { return m_holds; }

Q_SIGNALS:
    void requestArrived(const DevServer::LoggedRequest& request);

private:
    struct Fault {
        enum class Kind { Fail, Delay, Drop, AnswerLate };
        Kind kind;
        QString path;
        int remaining;
        devserver::Response response;
        std::chrono::milliseconds delay{0};
        QString narrowPart;  // when set, only requests whose narrow contains it
        QByteArray method;   // when set, only requests of this method
    };

    void acceptConnections();
    void handle(devserver::Connection& connection, devserver::Request request);
    void dispatch(const devserver::ExchangePtr& exchange);
    std::optional<devserver::Response> authenticate(devserver::Exchange& exchange);
    Credentials credentialsOf(const devserver::Request& request);
    std::optional<Fault> takeFault(const devserver::Request& request);
    std::optional<Fault> randomFault();

    QTcpServer* m_server;
    devserver::Organization m_organization;
    devserver::Router m_router;
    QList<LoggedRequest> m_log;
    QList<Fault> m_faults;
    devserver::RequestHold m_holds;
    bool m_keepLog = true;
    double m_failPercent = 0;
    double m_dropPercent = 0;
    QRandomGenerator m_random;
    int m_randomFailures = 0;
    int m_randomDrops = 0;
};
