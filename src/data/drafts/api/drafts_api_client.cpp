/*
 * Maps the four draft operations to HTTP requests on "/drafts" and "/drafts/<id>". Listing and
 * creating decode the JSON reply into a DTO, whereas editing and deleting discard it, so their
 * callers learn only that the call finished or threw.
 */
#include "data/drafts/api/drafts_api_client.h"

#include "core/http_adapters/http_client.h"

DraftsApiClient::DraftsApiClient(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<GetDraftsResponseDto> DraftsApiClient::getDrafts()
{
    const HttpResponse response = co_await m_client->get(QStringLiteral("/drafts"));
    co_return GetDraftsResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<CreateDraftsResponseDto> DraftsApiClient::createDrafts(QString drafts)
{
    // The text must already be a serialized JSON array; it is passed on here unchecked as one form
    // field.
    HttpBody body = HttpBody::form({{QStringLiteral("drafts"), drafts}});
    const HttpResponse response = co_await m_client->post(QStringLiteral("/drafts"), std::move(body));
    co_return CreateDraftsResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<void> DraftsApiClient::editDraft(qint64 id, QString draft)
{
    QString path = QStringLiteral("/drafts/") + QString::number(id);
    // The field is the singular "draft" here, holding one object instead of an array.
    HttpBody body = HttpBody::form({{QStringLiteral("draft"), draft}});
    co_await m_client->patch(std::move(path), std::move(body));
}

QCoro::Task<void> DraftsApiClient::deleteDraft(qint64 id)
{
    QString path = QStringLiteral("/drafts/") + QString::number(id);
    co_await m_client->deleteRequest(std::move(path));
}
