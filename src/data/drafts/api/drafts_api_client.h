#pragma once

#include "data/drafts/dto/draft_dto.h"

#include <QCoro/QCoroTask>
#include <memory>

class HttpClient;

// The drafts endpoints over the shared HTTP client. Draft texts are compact
// JSON, sent as url-encoded form fields.
class DraftsApiClient {
public:
    explicit DraftsApiClient(std::shared_ptr<HttpClient> client);

    QCoro::Task<GetDraftsResponseDto> getDrafts();
    QCoro::Task<CreateDraftsResponseDto> createDrafts(QString drafts);
    QCoro::Task<void> editDraft(qint64 id, QString draft);
    QCoro::Task<void> deleteDraft(qint64 id);

private:
    std::shared_ptr<HttpClient> m_client;
};
