#include "devserver/dev_exchange.h"

#include "devserver/dev_connection.h"

namespace devserver {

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
