/*
 * Puts an abstract boundary between draft callers and the transport: requests and replies cross it
 * as DTOs, and each operation is a coroutine to await.
 */
#pragma once

#include "data/drafts/dto/draft_dto.h"

#include <QCoro/QCoroTask>

// The drafts kept on the chat server.
class DraftsRemoteDataSource {
public:
    virtual ~DraftsRemoteDataSource() = default;

    virtual QCoro::Task<GetDraftsResponseDto> getDrafts() = 0;
    virtual QCoro::Task<CreateDraftsResponseDto> createDrafts(CreateDraftsRequestDto request) = 0;
    virtual QCoro::Task<void> editDraft(EditDraftRequestDto request) = 0;
    virtual QCoro::Task<void> deleteDraft(qint64 id) = 0;
};
