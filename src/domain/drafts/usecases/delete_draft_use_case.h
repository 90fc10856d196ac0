/*
 * Offers deletion as a named call and as a function call, both taking the same path to the shared,
 * non-null repository.
 */
#pragma once

#include "domain/drafts/repositories/drafts_repository.h"

#include <memory>

// Deletes one draft by id.
class DeleteDraftUseCase {
public:
    explicit DeleteDraftUseCase(std::shared_ptr<DraftsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<void> call(qint64 id);
    QCoro::Task<void> operator()(qint64 id) { return call(id); }

private:
    std::shared_ptr<DraftsRepository> m_repository;
};
