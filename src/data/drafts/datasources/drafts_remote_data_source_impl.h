#pragma once

#include "data/drafts/api/drafts_api_client.h"
#include "data/drafts/datasources/drafts_remote_data_source.h"

// Over the shared HTTP client (passed in rather than looked up, so tests can
// hand it a client of their own).
class DraftsRemoteDataSourceImpl : public DraftsRemoteDataSource {
public:
    explicit DraftsRemoteDataSourceImpl(std::shared_ptr<HttpClient> client);

    QCoro::Task<GetDraftsResponseDto> getDrafts() override;
    QCoro::Task<CreateDraftsResponseDto> createDrafts(CreateDraftsRequestDto request) override;
    QCoro::Task<void> editDraft(EditDraftRequestDto request) override;
    QCoro::Task<void> deleteDraft(qint64 id) override;

private:
    DraftsApiClient m_api;
};
