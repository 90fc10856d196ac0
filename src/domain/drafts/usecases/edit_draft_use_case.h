/*
 * Offers editing as a named call and as a function call. The request goes by value and is moved
 * along to the shared, non-null repository.
 */
#pragma once

#include "domain/drafts/repositories/drafts_repository.h"

#include <memory>

// Replaces a draft (all four fields are sent).
class EditDraftUseCase {
public:
    explicit EditDraftUseCase(std::shared_ptr<DraftsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<void> call(EditDraftRequestEntity request);
    QCoro::Task<void> operator()(EditDraftRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<DraftsRepository> m_repository;
};
