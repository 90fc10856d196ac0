/*
 * Turns each call into one form-encoded HTTP request signed in as the given user, and looks at the
 * reply only to log an error.
 */
#include "devserver/demo/demo_api_client.h"

#include "devserver/dev_server.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace devserver {

DemoApiClient::DemoApiClient(DevServer& server, QObject* parent)
    : QObject(parent), m_server(server), m_network(new QNetworkAccessManager(this))
{
}

// An unknown user id sends nothing and logs nothing.
void DemoApiClient::send(qint64 userId, const QByteArray& method, const QString& path, const Fields& fields)
{
    const User* user = m_server.organization().userById(userId);
    if (!user)
        return;
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Encoding names and values keeps their own '&' and '=' apart from the separators: "a&b"
        // becomes "a%26b".
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    QNetworkRequest request(QUrl(m_server.url() + QStringLiteral("/api/v1") + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Authorization", "Basic " + (user->email + QLatin1Char(':') + user->apiKey).toUtf8().toBase64());
    QNetworkReply* reply = m_network->sendCustomRequest(request, method, body);
    // The lambda copies method and path because the caller's references may be gone when the reply
    // finishes. Replies are deleted here, on success and on error.
    connect(reply, &QNetworkReply::finished, this, [reply, method, path] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            qWarning("demo: %s %s was refused: %s", method.constData(), qPrintable(path), reply->readAll().constData());
    });
}

} // namespace devserver
