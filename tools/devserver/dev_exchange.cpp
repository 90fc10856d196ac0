#include "devserver/dev_exchange.h"

#include "devserver/dev_connection.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace devserver {

namespace {

void listIgnored(Response& response, const QStringList& ignored)
{
    if (ignored.isEmpty() || response.status != 200 || response.bodyDevice)
        return;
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
    if (m_connection)
        m_connection->send(std::move(response), m_request.method == "HEAD");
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
