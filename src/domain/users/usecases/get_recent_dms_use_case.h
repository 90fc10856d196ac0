#pragma once

#include <memory>

class RecentDmRepository;

// Registered over the recent-DM repository; has no operation.
class GetRecentDmsUseCase {
public:
    explicit GetRecentDmsUseCase(std::shared_ptr<RecentDmRepository> repository) : m_repository(std::move(repository)) {}

private:
    std::shared_ptr<RecentDmRepository> m_repository;
};
