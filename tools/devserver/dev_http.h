#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

namespace devserver {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct UploadedFile {
    QString field;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

// One request as it arrived.
struct Request {
    QByteArray method;
    QByteArray rawTarget;      // path and query exactly as received
    QString path;              // decoded path without the query
    QString prefix;            // "/api/v1", "/json" or "" for routes outside the API
    QString routePath;         // path after the prefix
    QList<QPair<QString, QString>> query;  // decoded ("+" is a blank, as Django reads it)
    QList<QPair<QString, QString>> form;   // urlencoded or multipart text fields
    QList<UploadedFile> files;             // multipart file parts
    Headers headers;
    QByteArray body;
    QDateTime arrivedAt;
    QHash<QString, QString> pathParameters;  // "{name}" pieces of the route

    QByteArray header(const QByteArray& name) const;
    QString cookie(const QString& name) const;
    // A parameter from the body, else from the query.
    std::optional<QString> param(const QString& name) const;
    QStringList params(const QString& name) const;
};

// A reply. A body device streams large bodies (bodyLength bytes).
struct Response {
    int status = 200;
    Headers headers;
    QByteArray body;
    std::shared_ptr<QIODevice> bodyDevice;
    qint64 bodyLength = 0;
    // Sent without Content-Length: the body ends where the connection closes.
    bool closeDelimited = false;

    void setHeader(const QByteArray& name, const QByteArray& value);

    static Response json(int status, const QJsonObject& object);
    // {"result": "success", "msg": "", ...fields}
    static Response success(const QJsonObject& fields = {});
    // {"result": "error", "msg": msg, "code": code, ...fields}
    static Response error(int status, const QString& msg, const QString& code = QStringLiteral("BAD_REQUEST"),
                          const QJsonObject& fields = {});
    static Response text(int status, const QByteArray& body, const QByteArray& contentType = "text/plain; charset=utf-8");
};

QByteArray reasonPhrase(int status);
// Percent-decodes a query or form value, "+" read as a blank.
QString decodeFormComponent(const QByteArray& text);
QList<QPair<QString, QString>> parseUrlEncoded(const QByteArray& text);

} // namespace devserver
