/*
 * Hands out live organization streams from the shared repository. Each call asks the repository
 * for a stream, and the caller then connects to its signals and starts it with listen().
 */
#pragma once

#include "domain/organizations/repositories/organizations_repository.h"
#include "domain/organizations/repositories/organizations_stream.h"

#include <memory>

// The live list of stored organizations (see OrganizationsStream).
class WatchOrganizationsUseCase {
public:
    explicit WatchOrganizationsUseCase(std::shared_ptr<OrganizationsRepository> repository)
        : m_repository(std::move(repository))
    {
    }

    // The caller owns the stream and must keep it for as long as it wants updates. Nothing is
    // awaited here, so m_repository is used directly.
    std::unique_ptr<OrganizationsStream> operator()() const { return m_repository->watchOrganizations(); }
    std::unique_ptr<OrganizationsStream> call() const { return (*this)(); }

private:
    std::shared_ptr<OrganizationsRepository> m_repository;
};
