/*
 * Implements the drafts source by forwarding to its own API client, serializing request DTOs to
 * JSON text on the way. Replies and exceptions pass through unchanged.
 */
#include "data/drafts/datasources/drafts_remote_data_source_impl.h"

DraftsRemoteDataSourceImpl::DraftsRemoteDataSourceImpl(std::shared_ptr<HttpClient> client) : m_api(std::move(client))
{
}

QCoro::Task<GetDraftsResponseDto> DraftsRemoteDataSourceImpl::getDrafts()
{
    co_return co_await m_api.getDrafts();
}

QCoro::Task<CreateDraftsResponseDto> DraftsRemoteDataSourceImpl::createDrafts(CreateDraftsRequestDto request)
{
    QString text = request.draftsText();
    co_return co_await m_api.createDrafts(std::move(text));
}

QCoro::Task<void> DraftsRemoteDataSourceImpl::editDraft(EditDraftRequestDto request)
{
    // The draft's JSON leaves out its id, so the id has to travel separately for the path.
    QString text = request.draft.toJson().toCompactString();
    co_await m_api.editDraft(request.id, std::move(text));
}

QCoro::Task<void> DraftsRemoteDataSourceImpl::deleteDraft(qint64 id)
{
    co_await m_api.deleteDraft(id);
}
