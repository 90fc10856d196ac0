/*
 * Turns the bytes of a socket into requests for a handler and writes the answers back in order.
 * Incoming data gathers in m_buffer, parseOne() cuts one request off it and hands it on, and
 * m_waitingForAnswer then stops parsing until send(), or pump() for a streamed body, has written
 * the answer. Both finish by closing the socket or by queueing readAvailable() for requests
 * already buffered.
 */
#include "devserver/dev_connection.h"

#include "devserver/dev_multipart.h"

#include <QTcpSocket>
#include <QUrl>

namespace devserver {

namespace {

constexpr qsizetype maxHeaderBytes = 64 * 1024;
constexpr qint64 maxBodyBytes = 512LL * 1024 * 1024;
constexpr qint64 chunkBytes = 64 * 1024;

} // namespace

Connection::Connection(QTcpSocket* socket, RequestHandler onRequest, QObject* parent)
    : QObject(parent), m_socket(socket), m_onRequest(std::move(onRequest))
{
    // The socket becomes a child, so it is deleted together with the connection, which deletes
    // itself once the socket disconnects.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &Connection::readAvailable);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &Connection::pump);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

void Connection::readAvailable()
{
    // Bytes are collected even while an answer is pending; they stay in the buffer until the loop
    // may parse again.
    m_buffer += m_socket->readAll();
    while (!m_waitingForAnswer && parseOne()) {
    }
}

void Connection::fail(int status, const QString& message)
{
    // Set before send(), which reads it to choose the Connection header and to close the socket
    // afterwards.
    m_closeAfterAnswer = true;
    send(Response::error(status, message), false);
}

// Takes one complete request off the buffer; false when more bytes are needed.
bool Connection::parseOne()
{
    const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (m_buffer.size() > maxHeaderBytes)
            fail(431, QStringLiteral("Request headers too large"));
        return false;
    }
    const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3) {
        fail(400, QStringLiteral("Malformed request line"));
        return false;
    }
    Request request;
    request.method = requestLine[0];
    request.rawTarget = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or with nothing before it, are skipped rather than refused.
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    if (!request.header("Transfer-Encoding").isEmpty()) {
        fail(501, QStringLiteral("Chunked request bodies are not supported"));
        return false;
    }
    bool ok = true;
    const QByteArray lengthText = request.header("Content-Length");
    const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
    if (!ok || length < 0 || length > maxBodyBytes) {
        fail(413, QStringLiteral("Bad or too large Content-Length"));
        return false;
    }
    // Nothing has been taken off the buffer yet, so the next call parses the same headers again.
    // With headerEnd at 100 and a Content-Length of 20, the request is complete at 124 bytes, the
    // 4 being the blank line's "\r\n\r\n".
    if (m_buffer.size() < headerEnd + 4 + length)
        return false;
    request.body = m_buffer.mid(headerEnd + 4, length);
    m_buffer.remove(0, headerEnd + 4 + length);
    request.arrivedAt = QDateTime::currentDateTime();

    // The target is split before decoding, so an encoded "%3F" in the path does not start the
    // query.
    const qsizetype question = request.rawTarget.indexOf('?');
    request.path = QUrl::fromPercentEncoding(question < 0 ? request.rawTarget : request.rawTarget.left(question));
    if (question >= 0)
        request.query = parseUrlEncoded(request.rawTarget.mid(question + 1));
    const QByteArray contentType = request.header("Content-Type").toLower();
    // As the server: a body is read as parameters only under a form type.
    if (contentType.startsWith("application/x-www-form-urlencoded"))
        request.form = parseUrlEncoded(request.body);
    else if (contentType.startsWith("multipart/form-data"))
        parseMultipart(request);
    m_closeAfterAnswer = request.header("Connection").toLower() == "close";

    // Set before the handler runs, because the handler may call send() at once; setting it
    // afterwards would undo the reset there and block the connection.
    m_waitingForAnswer = true;
    m_onRequest(*this, std::move(request));
    return true;
}

void Connection::send(Response response, bool headRequest)
{
    const qint64 length = response.bodyDevice ? response.bodyLength : response.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    // A value holding "\n" is several headers of that name (Set-Cookie).
    for (const auto& [name, value] : response.headers) {
        for (const QByteArray& line : value.split('\n'))
            head += name + ": " + line.trimmed() + "\r\n";
    }
    // Without a Content-Length the client can find the end of the body only by the connection
    // closing.
    if (response.closeDelimited)
        m_closeAfterAnswer = true;
    else
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += m_closeAfterAnswer ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    m_socket->write(head);
    if (!headRequest) {
        if (response.bodyDevice) {
            m_streaming = response.bodyDevice;
            m_streamLeft = length;
            pump();
            return;
        }
        m_socket->write(response.body);
    }
    m_waitingForAnswer = false;
    if (m_closeAfterAnswer) {
        m_socket->disconnectFromHost();
        return;
    }
    // The next request may already be buffered.
    QMetaObject::invokeMethod(this, &Connection::readAvailable, Qt::QueuedConnection);
}

// Streams the body device while the socket keeps up.
void Connection::pump()
{
    // bytesWritten also fires for headers and plain bodies, when there is nothing to stream.
    if (!m_streaming)
        return;
    // Reading pauses once 256 KiB wait in the socket, which bounds the memory a large body takes;
    // bytesWritten calls this again as they drain.
    while (m_streamLeft > 0 && m_socket->bytesToWrite() < 4 * chunkBytes) {
        const QByteArray chunk = m_streaming->read(qMin(chunkBytes, m_streamLeft));
        if (chunk.isEmpty()) {
            // A body still being produced (a slow file) resumes when it has more.
            if (m_streaming->isSequential() && !m_streaming->atEnd()) {
                // pump() can reach this point many times for one body; the unique connection keeps
                // a single readyRead from calling it repeatedly.
                connect(m_streaming.get(), &QIODevice::readyRead, this, &Connection::pump, Qt::UniqueConnection);
                return;
            }
            drop();  // the device ended early: the client sees a short body
            return;
        }
        m_socket->write(chunk);
        m_streamLeft -= chunk.size();
    }
    if (m_streamLeft > 0)
        return;
    m_streaming.reset();
    m_waitingForAnswer = false;
    if (m_closeAfterAnswer)
        m_socket->disconnectFromHost();
    else
        QMetaObject::invokeMethod(this, &Connection::readAvailable, Qt::QueuedConnection);
}

// Ends the connection without an orderly finish: abort() discards unsent bytes, where
// disconnectFromHost() would still write them. Deletion is deferred because pump() calls this from
// inside a member function.
void Connection::drop()
{
    m_streaming.reset();
    m_socket->abort();
    deleteLater();
}

} // namespace devserver
