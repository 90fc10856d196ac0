#include "domain/organizations/usecases/update_stream_settings_use_case.h"

#include "data/organizations/dao/organizations_dao.h"

UpdateStreamSettingsUseCase::UpdateStreamSettingsUseCase(std::shared_ptr<OrganizationsDao> dao) : m_dao(std::move(dao)) {}

QCoro::Task<void> UpdateStreamSettingsUseCase::operator()(qint64 maxStreamDescriptionLength, qint64 maxStreamNameLength,
                                                          qint64 organizationId) const
{
    auto dao = m_dao;
    co_await dao->updateStreamSettings(organizationId, maxStreamNameLength, maxStreamDescriptionLength);
}
