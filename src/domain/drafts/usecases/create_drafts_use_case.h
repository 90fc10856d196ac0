#pragma once

#include "domain/drafts/repositories/drafts_repository.h"

#include <memory>

// Saves new drafts; their ids are known after the next load.
class CreateDraftsUseCase {
public:
    explicit CreateDraftsUseCase(std::shared_ptr<DraftsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<CreateDraftsResponseEntity> call(CreateDraftsRequestEntity request);
    QCoro::Task<CreateDraftsResponseEntity> operator()(CreateDraftsRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<DraftsRepository> m_repository;
};
