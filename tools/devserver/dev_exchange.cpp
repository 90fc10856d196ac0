/*
 * Lets a request be answered at most once: at once, after a delay, or by closing the connection.
 * Both respond and drop set the same flag, so the first call wins and later ones do nothing. The
 * connection sits in a QPointer that turns null when it is destroyed, so an exchange can outlive
 * its client.
 */
#include "devserver/dev_exchange.h"

#include "devserver/dev_connection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace devserver {

namespace {

void listIgnored(Response& response, const QStringList& ignored)
{
    if (ignored.isEmpty() || response.status != 200 || response.bodyDevice)
        return;
    // A body that is not a JSON object parses to an empty one and fails the test below, so it
    // stays as it was.
    QJsonObject body = QJsonDocument::fromJson(response.body).object();
    if (body.value(QStringLiteral("result")).toString() != QLatin1String("success"))
        return;
    body.insert(QStringLiteral("ignored_parameters_unsupported"), QJsonArray::fromStringList(ignored));
    response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace

Exchange::Exchange(Request request, Connection* connection, DevServer& server)
    : m_request(std::move(request)), m_connection(connection), m_server(server)
{
}

bool Exchange::isOpen() const
{
    return m_connection && !m_responded;
}

void Exchange::respond(Response response)
{
    if (m_responded)
        return;
    m_responded = true;
    listIgnored(response, ignoredParameters);
    if (!m_connection)
        return;
    const bool head = m_request.method == "HEAD";
    if (m_answerDelay.count() > 0) {
        auto late = std::make_shared<Response>(std::move(response));
        QPointer<Connection> connection = m_connection;
        // The timer is tied to the connection and captures nothing of the exchange, so the
        // exchange may be gone before the answer leaves.
        QTimer::singleShot(m_answerDelay, connection.data(), [connection, late, head] {
            if (connection)
                connection->send(std::move(*late), head);
        });
        return;
    }
    m_connection->send(std::move(response), head);
}

void Exchange::drop()
{
    if (m_responded)
        return;
    m_responded = true;
    if (m_connection)
        m_connection->drop();
}

} // namespace devserver
