#pragma once

#include "domain/drafts/repositories/drafts_repository.h"

#include <memory>

// All drafts of the signed-in user, in server order.
class GetDraftsUseCase {
public:
    explicit GetDraftsUseCase(std::shared_ptr<DraftsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<GetDraftsResponseEntity> call();
    QCoro::Task<GetDraftsResponseEntity> operator()() { return call(); }

private:
    std::shared_ptr<DraftsRepository> m_repository;
};
