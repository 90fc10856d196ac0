/*
 * Offers the write of the two length limits as a callable object that a subclass can replace, with
 * call() going through the virtual operator().
 */
#pragma once

#include "domain/organizations/repositories/organizations_repository.h"

#include <memory>

// Writes the channel name and description limits into the organization's row.
class UpdateStreamSettingsUseCase {
public:
    explicit UpdateStreamSettingsUseCase(std::shared_ptr<OrganizationsRepository> repository) : m_repository(std::move(repository)) {}
    virtual ~UpdateStreamSettingsUseCase() = default;

    // The description limit comes before the name limit. All three arguments are qint64, so
    // swapped ones still compile. Plain integers mean that this call cannot clear a limit, though
    // the repository accepts absent ones.
    virtual QCoro::Task<void> operator()(qint64 maxStreamDescriptionLength, qint64 maxStreamNameLength, qint64 organizationId) const;
    QCoro::Task<void> call(qint64 maxStreamDescriptionLength, qint64 maxStreamNameLength, qint64 organizationId) const { return (*this)(maxStreamDescriptionLength, maxStreamNameLength, organizationId); }

private:
    std::shared_ptr<OrganizationsRepository> m_repository;
};
