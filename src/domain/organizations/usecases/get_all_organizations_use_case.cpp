#include "domain/organizations/usecases/get_all_organizations_use_case.h"

#include "data/organizations/dao/organizations_dao.h"

GetAllOrganizationsUseCase::GetAllOrganizationsUseCase(std::shared_ptr<OrganizationsDao> dao) : m_dao(std::move(dao)) {}

QCoro::Task<QList<Organization>> GetAllOrganizationsUseCase::operator()() const
{
    auto dao = m_dao;
    co_return co_await dao->getAllOrganizations();
}
