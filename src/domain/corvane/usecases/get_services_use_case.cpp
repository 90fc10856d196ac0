/*
 * Fetches the whole catalogue by awaiting the shared repository; the list is returned as received,
 * with no sorting, filtering or caching here.
 */
#include "domain/corvane/usecases/get_services_use_case.h"

#include "domain/corvane/repositories/corvane_services_repository.h"
#include "domain/corvane/entities/corvane_service_entity.h"

GetServicesUseCase::GetServicesUseCase(std::shared_ptr<CorvaneServicesRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<QList<CorvaneServiceEntity>> GetServicesUseCase::call()
{
    co_return co_await m_repository->getServices();
}
