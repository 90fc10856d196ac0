/*
 * Moves the new drafts into the repository's call and returns its reply.
 */
#include "domain/drafts/usecases/create_drafts_use_case.h"

QCoro::Task<CreateDraftsResponseEntity> CreateDraftsUseCase::call(CreateDraftsRequestEntity request)
{
    co_return co_await m_repository->createDrafts(std::move(request));
}
