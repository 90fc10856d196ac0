/*
 * Sets the asynchronous interface behind the draft use cases. Editing and deleting return no reply
 * record, so an awaiter learns of failure only through an exception.
 */
#pragma once

#include "domain/drafts/entities/draft_requests.h"

#include <QCoro/QCoroTask>

class DraftsRepository {
public:
    virtual ~DraftsRepository() = default;

    virtual QCoro::Task<GetDraftsResponseEntity> getDrafts() = 0;
    virtual QCoro::Task<CreateDraftsResponseEntity> createDrafts(CreateDraftsRequestEntity request) = 0;
    virtual QCoro::Task<void> editDraft(EditDraftRequestEntity request) = 0;
    virtual QCoro::Task<void> deleteDraft(qint64 id) = 0;
};
