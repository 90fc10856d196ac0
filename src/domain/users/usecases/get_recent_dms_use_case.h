#pragma once

#include <memory>

class RecentDmRepository;

// Registered over the recent-DM repository, the top of the kept recent_dms
// chain (see RecentDmDao); has no operation: the direct-messages screen ranks
// its recent partners from the latest messages.
class GetRecentDmsUseCase {
public:
    explicit GetRecentDmsUseCase(std::shared_ptr<RecentDmRepository> repository) : m_repository(std::move(repository)) {}

private:
    std::shared_ptr<RecentDmRepository> m_repository;
};
