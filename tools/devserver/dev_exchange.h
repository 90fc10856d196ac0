#pragma once

#include "devserver/dev_http.h"

#include <QPointer>
#include <QStringList>
#include <chrono>
#include <memory>

class DevServer;

namespace devserver {

class Connection;

// One request and the means to answer it, now or later (a long poll keeps
// the exchange and answers when an event arrives). Answering a request whose
// client has gone does nothing.
class Exchange {
public:
    Exchange(Request request, Connection* connection, DevServer& server);

    const Request& request() const { return m_request; }
    Request& request() { return m_request; }
    DevServer& server() { return m_server; }

    // The authenticated user, set before an authenticated route runs.
    std::optional<qint64> userId;
    // Parameters of the request the route does not read; a success reply
    // lists them in "ignored_parameters_unsupported".
    QStringList ignoredParameters;

    bool isOpen() const;
    bool hasResponded() const { return m_responded; }
    void respond(Response response);
    // Closes the connection without an answer.
    void drop();
    // The answer, once given, waits this long before it leaves.
    void setAnswerDelay(std::chrono::milliseconds delay) { m_answerDelay = delay; }

private:
    Request m_request;
    QPointer<Connection> m_connection;
    DevServer& m_server;
    bool m_responded = false;
    std::chrono::milliseconds m_answerDelay{0};
};

using ExchangePtr = std::shared_ptr<Exchange>;

} // namespace devserver
