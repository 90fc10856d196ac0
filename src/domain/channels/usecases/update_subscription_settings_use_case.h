/*
 * Wraps the change of subscription settings in a callable object over the shared repository.
 */
#pragma once

#include "domain/channels/repositories/channels_repository.h"

#include <memory>

// Mutes or unmutes channels.
class UpdateSubscriptionSettingsUseCase {
public:
    explicit UpdateSubscriptionSettingsUseCase(std::shared_ptr<ChannelsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<UpdateSubscriptionResponseEntity> call(UpdateSubscriptionRequestEntity request);
    // Moving hands the request on without copying its contents; call then owns it for the whole
    // operation.
    QCoro::Task<UpdateSubscriptionResponseEntity> operator()(UpdateSubscriptionRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<ChannelsRepository> m_repository;
};
