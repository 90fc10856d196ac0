/*
 * Awaits the repository's draft list and returns the reply unchanged.
 */
#include "domain/drafts/usecases/get_drafts_use_case.h"

QCoro::Task<GetDraftsResponseEntity> GetDraftsUseCase::call()
{
    co_return co_await m_repository->getDrafts();
}
