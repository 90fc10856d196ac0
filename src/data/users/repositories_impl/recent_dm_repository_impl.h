/*
 * Holds the local data source behind the domain's repository interface and adds no operations of
 * its own.
 */
#pragma once

#include "domain/users/repositories/recent_dm_repository.h"

#include <memory>

class RecentDmLocalDataSource;

class RecentDmRepositoryImpl : public RecentDmRepository {
public:
    explicit RecentDmRepositoryImpl(std::shared_ptr<RecentDmLocalDataSource> local) : m_local(std::move(local)) {}

private:
    std::shared_ptr<RecentDmLocalDataSource> m_local;
};
