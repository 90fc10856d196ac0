/*
 * Gathers each socket's request head in a property of that socket, then answers once from the
 * route table, by path. The route's mode decides whether a length is declared and whether the body
 * is cut in half. A request body is not waited for: the blank line after the head triggers the
 * answer.
 */
#include "support/update_host_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

UpdateHostServer::UpdateHostServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &UpdateHostServer::accept);
}

UpdateHostServer::~UpdateHostServer() = default;

QString UpdateHostServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void UpdateHostServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void UpdateHostServer::answer(QTcpSocket* socket)
{
    // Bytes arriving after the answer must not count a second hit.
    if (socket->property("answered").toBool())
        return;
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QUrl::fromEncoded(requestLine.at(1)).path() : QString();
    m_hits[path] += 1;
    // Emitted before the route is looked up, so a directly connected slot can still change this
    // answer with set().
    Q_EMIT requested(path);

    const Route route = m_routes.value(path, Route{404, "not found"});
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\nConnection: close\r\n";
    if (!route.location.isEmpty())
        reply += "Location: " + route.location + "\r\n";
    if (route.mode != Mode::NoContentLength && route.mode != Mode::StallHalfwayNoContentLength)
        reply += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    reply += "\r\n";
    // With a 10-byte body, StallHalfway declares 10, sends 5 and leaves the socket open, so the
    // client keeps waiting.
    if (route.mode == Mode::StallHalfway || route.mode == Mode::StallHalfwayNoContentLength) {
        // Half the body, then silence on an open connection.
        socket->write(reply + route.body.left(route.body.size() / 2));
        return;
    }
    socket->write(reply + route.body);
    socket->disconnectFromHost();
}
