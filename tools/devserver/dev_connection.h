#pragma once

#include "devserver/dev_http.h"

#include <QObject>
#include <functional>

class QTcpSocket;

namespace devserver {

// One client connection: reads HTTP/1.1 requests one at a time (keep-alive)
// and writes each answer, streaming a body device in chunks.
class Connection : public QObject {
    Q_OBJECT
public:
    using RequestHandler = std::function<void(Connection&, Request)>;

    Connection(QTcpSocket* socket, RequestHandler onRequest, QObject* parent);

    void send(Response response, bool headRequest);
    void drop();

private:
    void readAvailable();
    bool parseOne();
    void pump();
    void fail(int status, const QString& message);

    QTcpSocket* m_socket;
    RequestHandler m_onRequest;
    QByteArray m_buffer;
    bool m_waitingForAnswer = false;
    bool m_closeAfterAnswer = false;
    std::shared_ptr<QIODevice> m_streaming;
    qint64 m_streamLeft = 0;
};

} // namespace devserver
