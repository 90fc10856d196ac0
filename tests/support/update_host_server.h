#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A tiny HTTP/1.1 host for the updater's tests on 127.0.0.1: fixed answers
// per path, counted hits, and the ways a download goes wrong (no
// Content-Length, a body stalling halfway, redirects, error statuses).
// Unknown paths answer 404.
class UpdateHostServer : public QObject {
    Q_OBJECT
public:
    enum class Mode { Normal, NoContentLength, StallHalfway, StallHalfwayNoContentLength };
    struct Route {
        Route(int status = 200, QByteArray body = {}, Mode mode = Mode::Normal, QByteArray location = {})
            : status(status), body(std::move(body)), mode(mode), location(std::move(location))
        {
        }

        int status;
        QByteArray body;
        Mode mode;
        QByteArray location;  // a redirect's target
    };

    explicit UpdateHostServer(QObject* parent = nullptr);
    ~UpdateHostServer() override;

    // "http://127.0.0.1:<port>"
    QString url() const;
    void set(const QString& path, Route route) { m_routes.insert(path, std::move(route)); }
    void serve(const QString& path, QByteArray body) { set(path, Route{200, std::move(body)}); }
    void redirect(const QString& path, const QByteArray& location) { set(path, Route{302, {}, Mode::Normal, location}); }
    int hits(const QString& path) const { return m_hits.value(path); }

Q_SIGNALS:
    void requested(const QString& path);

private:
    void accept();
    void answer(QTcpSocket* socket);

    QTcpServer* m_server;
    QHash<QString, Route> m_routes;
    QHash<QString, int> m_hits;
};
Q_DECLARE_METATYPE(UpdateHostServer::Route)
