#pragma once

#include "data/organizations/tables/organization.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

class OrganizationsDao;

// Minimal for now: every stored organization row, straight from the table.
// Virtual so the real-time hub can be driven without a database in tests.
class GetAllOrganizationsUseCase {
public:
    explicit GetAllOrganizationsUseCase(std::shared_ptr<OrganizationsDao> dao);
    virtual ~GetAllOrganizationsUseCase() = default;

    virtual QCoro::Task<QList<Organization>> operator()() const;

private:
    std::shared_ptr<OrganizationsDao> m_dao;
};
