#include "devserver/endpoints/update_host.h"

#include "devserver/dev_router.h"
#include "devserver/dev_server.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace devserver {

namespace {

void serve(const ExchangePtr& exchange, const QByteArray& bytes, const QByteArray& contentType)
{
    exchange->respond(bytes.isNull() ? Response::text(404, "Not found") : Response::text(200, bytes, contentType));
}

QJsonObject platform(const QString& url)
{
    return QJsonObject{{QStringLiteral("url"), url}};
}

} // namespace

UpdateHost& UpdateHost::of(DevServer& server)
{
    if (auto* existing = server.findChild<UpdateHost*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new UpdateHost(&server);
}

UpdateHost::UpdateHost(QObject* parent) : QObject(parent) {}

void UpdateHost::publishIndex(const QByteArray& bytes)
{
    index = bytes;
    checksum = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  halvory-index.json\n";
}

QByteArray demoVersionIndex(const QString& version, const QString& serverUrl)
{
    const QString bundle = serverUrl + QStringLiteral("/corvane_halvory/bundles/halvory-") + version;
    const QJsonObject build{{QStringLiteral("version"), version},
                            {QStringLiteral("short_version"), version},
                            {QStringLiteral("linux"), platform(bundle + QStringLiteral("-linux.zip"))},
                            {QStringLiteral("win"), platform(bundle + QStringLiteral("-win.zip"))}};
    const QJsonObject channel{{QStringLiteral("version"), version},
                              {QStringLiteral("short_version"), version},
                              {QStringLiteral("linux"), platform(bundle + QStringLiteral("-linux.zip"))}};
    const QJsonObject minVersion{{QStringLiteral("min_stable"), version},
                                 {QStringLiteral("min_short_stable"), version},
                                 {QStringLiteral("min_dev"), version},
                                 {QStringLiteral("min_short_dev"), version}};
    const QJsonObject index{
        {QStringLiteral("spec"), QJsonObject{{QStringLiteral("schema_version"), QStringLiteral("1")}}},
        {QStringLiteral("policy"),
         QJsonObject{{QStringLiteral("update"), QJsonObject{{QStringLiteral("min_version"), minVersion}}}}},
        {QStringLiteral("latest"), QJsonObject{{QStringLiteral("stable"), channel}, {QStringLiteral("dev"), channel}}},
        {QStringLiteral("versions"),
         QJsonObject{{QStringLiteral("stable"), QJsonArray{build}}, {QStringLiteral("dev"), QJsonArray{}}}},
    };
    return QJsonDocument(index).toJson(QJsonDocument::Indented);
}

void addUpdateHostEndpoints(Router& router)
{
    router.add("GET", QStringLiteral("/corvane_halvory/halvory-index.json"), Access::Public,
               [](const ExchangePtr& exchange) { serve(exchange, UpdateHost::of(exchange->server()).index, "application/json"); },
               Mount::Root);
    router.add("GET", QStringLiteral("/corvane_halvory/halvory-index.json.sha256"), Access::Public,
               [](const ExchangePtr& exchange) { serve(exchange, UpdateHost::of(exchange->server()).checksum, "text/plain"); },
               Mount::Root);
    router.add("GET", QStringLiteral("/corvane_halvory/bundles/{name}"), Access::Public,
               [](const ExchangePtr& exchange) {
                   const QString name = exchange->request().pathParameters.value(QStringLiteral("name"));
                   serve(exchange, UpdateHost::of(exchange->server()).bundles.value(name), "application/zip");
               },
               Mount::Root);
}

} // namespace devserver
