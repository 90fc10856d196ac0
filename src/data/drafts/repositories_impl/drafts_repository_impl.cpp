/*
 * Bridges domain entities and the remote source: request entities become DTOs before the call, and
 * reply DTOs become entities after it. Nothing is cached or caught here, so each call reaches the
 * data source and its exceptions go on to the awaiting caller.
 */
#include "data/drafts/repositories_impl/drafts_repository_impl.h"

#include "data/drafts/datasources/drafts_remote_data_source.h"

DraftsRepositoryImpl::DraftsRepositoryImpl(std::shared_ptr<DraftsRemoteDataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
}

QCoro::Task<GetDraftsResponseEntity> DraftsRepositoryImpl::getDrafts()
{
    const GetDraftsResponseDto response = co_await m_dataSource->getDrafts();
    co_return response.toEntity();
}

QCoro::Task<CreateDraftsResponseEntity> DraftsRepositoryImpl::createDrafts(CreateDraftsRequestEntity request)
{
    // The conversion copies the drafts into a DTO of its own, which can then be moved into the
    // call.
    CreateDraftsRequestDto dto = CreateDraftsRequestDto::fromEntity(request);
    const CreateDraftsResponseDto response = co_await m_dataSource->createDrafts(std::move(dto));
    co_return response.toEntity();
}

QCoro::Task<void> DraftsRepositoryImpl::editDraft(EditDraftRequestEntity request)
{
    EditDraftRequestDto dto = EditDraftRequestDto::fromEntity(request);
    co_await m_dataSource->editDraft(std::move(dto));
}

QCoro::Task<void> DraftsRepositoryImpl::deleteDraft(qint64 id)
{
    co_await m_dataSource->deleteDraft(id);
}
