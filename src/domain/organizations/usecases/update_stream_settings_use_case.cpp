/*
 * Sends both stream length limits to the repository in one update.
 */
#include "domain/organizations/usecases/update_stream_settings_use_case.h"

QCoro::Task<void> UpdateStreamSettingsUseCase::operator()(qint64 maxStreamDescriptionLength, qint64 maxStreamNameLength, qint64 organizationId) const
{
    // Keeps the repository alive if the use case is destroyed during the write.
    auto repository = m_repository;
    co_await repository->updateStreamSettings(maxStreamDescriptionLength, maxStreamNameLength, organizationId);
}
