#pragma once

#include <QObject>
#include <QPair>
#include <QString>

class DevServer;
class QNetworkAccessManager;

namespace devserver {

// Requests of the demo colleagues to the server's own API, signed in with
// their API keys, so what they do goes through the endpoints a client uses.
// Fire and forget: a refused request is logged.
class DemoApiClient : public QObject {
    Q_OBJECT
public:
    explicit DemoApiClient(DevServer& server, QObject* parent = nullptr);

    using Fields = QList<QPair<QString, QString>>;
    void send(qint64 userId, const QByteArray& method, const QString& path, const Fields& fields);

private:
    DevServer& m_server;
    QNetworkAccessManager* m_network;
};

} // namespace devserver
