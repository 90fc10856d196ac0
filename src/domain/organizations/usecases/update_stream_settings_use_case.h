#pragma once

#include <QCoro/QCoroTask>
#include <memory>

class OrganizationsDao;

// Minimal for now: writes the channel name and description limits into the row.
class UpdateStreamSettingsUseCase {
public:
    explicit UpdateStreamSettingsUseCase(std::shared_ptr<OrganizationsDao> dao);
    virtual ~UpdateStreamSettingsUseCase() = default;

    virtual QCoro::Task<void> operator()(qint64 maxStreamDescriptionLength, qint64 maxStreamNameLength,
                                         qint64 organizationId) const;

private:
    std::shared_ptr<OrganizationsDao> m_dao;
};
