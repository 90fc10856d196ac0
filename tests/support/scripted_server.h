#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

// A small HTTP server of a test's own on 127.0.0.1: it answers each path as
// the test scripts it (a redirect, a body, a status), keeps every request it
// received, head and body, and counts every connection, even one that never
// sends a request. It plays the hostile host that must see no credential.
class ScriptedServer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply {
        int status = 200;
        Headers headers;
        QByteArray body;
        // false: no Content-Length; the body ends when the connection does.
        bool declareLength = true;
    };

    struct Received {
        QByteArray method;
        QByteArray target; // path and query as sent
        Headers headers;
        QByteArray body;

        // The value of a header (case-insensitive), empty when absent.
        QByteArray header(const QByteArray& name) const;
        QByteArray path() const;
    };

    explicit ScriptedServer(QObject* parent = nullptr);

    // "http://127.0.0.1:<port>"
    QString origin() const;
    // How requests for `path` (without the query) are answered; paths not
    // scripted get 404.
    void answer(const QByteArray& path, Reply reply);
    static Reply redirect(int status, const QString& location);

    const QList<Received>& received() const { return m_received; }
    int connections() const { return m_connections; }

private:
    void serve(class QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_replies;
    QList<Received> m_received;
    int m_connections = 0;
};
