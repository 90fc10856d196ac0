/*
 * Moves the edit request into the repository and awaits its completion.
 */
#include "domain/drafts/usecases/edit_draft_use_case.h"

QCoro::Task<void> EditDraftUseCase::call(EditDraftRequestEntity request)
{
    co_await m_repository->editDraft(std::move(request));
}
