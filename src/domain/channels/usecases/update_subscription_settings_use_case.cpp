/*
 * Hands the settings request over to the repository and awaits the reply.
 */
#include "domain/channels/usecases/update_subscription_settings_use_case.h"

QCoro::Task<UpdateSubscriptionResponseEntity> UpdateSubscriptionSettingsUseCase::call(UpdateSubscriptionRequestEntity request)
{
    co_return co_await m_repository->updateSubscriptionSettings(std::move(request));
}
