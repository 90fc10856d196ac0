/*
 * Awaits the repository's deletion, so the task ends after it does.
 */
#include "domain/drafts/usecases/delete_draft_use_case.h"

QCoro::Task<void> DeleteDraftUseCase::call(qint64 id)
{
    co_await m_repository->deleteDraft(id);
}
