/*
 * Answers a request with a JSON description of what the server parsed from it, so a test can
 * compare that with what it sent. One handler serves all the routes, whatever the method or mount.
 */
#include "support/echo_route.h"

#include <QJsonArray>

using namespace devserver;

namespace {

// An array of pairs keeps the order and repeated keys, which an object would lose: a=1&a=2 becomes
// [["a","1"],["a","2"]].
QJsonArray pairs(const QList<QPair<QString, QString>>& list)
{
    QJsonArray array;
    for (const auto& [key, value] : list)
        array.append(QJsonArray{key, value});
    return array;
}

void echo(const ExchangePtr& exchange)
{
    const Request& request = exchange->request();
    QJsonArray files;
    for (const UploadedFile& file : request.files) {
        // Only the size of an upload is returned, not its bytes.
        files.append(QJsonObject{{QStringLiteral("field"), file.field},
                                 {QStringLiteral("file_name"), file.fileName},
                                 {QStringLiteral("content_type"), QString::fromUtf8(file.contentType)},
                                 {QStringLiteral("size"), file.data.size()}});
    }
    exchange->respond(Response::success({{QStringLiteral("method"), QString::fromLatin1(request.method)},
                                         {QStringLiteral("query"), pairs(request.query)},
                                         {QStringLiteral("form"), pairs(request.form)},
                                         {QStringLiteral("files"), files},
                                         {QStringLiteral("body"), QString::fromUtf8(request.body)},
                                         {QStringLiteral("content_type"),
                                          QString::fromUtf8(request.header("Content-Type"))}}));
}

} // namespace

void addEchoRoutes(Router& router)
{
    // Six methods at three places make 18 routes, all public, so no login is needed to reach them.
    for (const QByteArray method : {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD"}) {
        router.add(method, QStringLiteral("/echo"), Access::Public, echo, Mount::Api);
        router.add(method, QStringLiteral("/echo"), Access::Public, echo, Mount::Root);
        router.add(method, QStringLiteral("/halvory/v1/echo"), Access::Public, echo, Mount::Root);
    }
}
