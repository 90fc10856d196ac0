/*
 * Collects the bytes of each connection until they hold a whole request, records that request, and
 * writes the reply scripted for its path before closing. The connection is counted on acceptance,
 * before a byte is read, so a silent client still shows in the count. Replies are looked up when a
 * request completes, so a test has to script a path before asking for it.
 */
#include "support/scripted_server.h"

#include <QTcpSocket>

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    default: return "Status";
    }
}

// The request in `buffer` once its head and body are complete.
std::optional<ScriptedServer::Received> parseRequest(const QByteArray& buffer)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    // Splitting at '\n' leaves a '\r' on each line; the trimming below takes it off.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    ScriptedServer::Received request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // Without the header this is 0, so a request with no declared body is complete at the blank
    // line.
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (buffer.size() - (end + 4) < length)
        return std::nullopt;
    request.body = buffer.mid(end + 4, length);
    return request;
}

} // namespace

QByteArray ScriptedServer::Received::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray ScriptedServer::Received::path() const
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

ScriptedServer::ScriptedServer(QObject* parent) : QObject(parent)
{
    // No port is given, so the system picks a free one; origin() reports it.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++m_connections;
            serve(socket);
        }
    });
}

QString ScriptedServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void ScriptedServer::answer(const QByteArray& path, Reply reply)
{
    m_replies.insert(path, std::move(reply));
}

ScriptedServer::Reply ScriptedServer::redirect(int status, const QString& location)
{
    return {status, {{"Location", location.toUtf8()}}, {}, true};
}

void ScriptedServer::serve(QTcpSocket* socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The buffer lives inside the mutable lambda, one per socket, so a request arriving in pieces
    // is joined across calls and connections do not mix.
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer = QByteArray()]() mutable {
        buffer += socket->readAll();
        const std::optional<Received> request = parseRequest(buffer);
        if (!request)
            return;
        buffer.clear();
        m_received.append(*request);
        const Reply reply = m_replies.value(request->path(), Reply{404, {}, {}, true});
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
        for (const auto& [name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        if (reply.declareLength)
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        socket->write(out + reply.body);
        // Closes once the written bytes have gone out; for a reply without Content-Length this
        // close marks the body's end.
        socket->disconnectFromHost();
    });
}
