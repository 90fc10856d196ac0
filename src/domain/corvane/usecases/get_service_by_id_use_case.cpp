/*
 * Passes a service request on to the shared repository and hands back its result.
 */
#include "domain/corvane/usecases/get_service_by_id_use_case.h"

#include "domain/corvane/repositories/corvane_services_repository.h"
#include "domain/corvane/entities/corvane_service_entity.h"
#include "domain/corvane/entities/corvane_service_request_entity.h"

GetServiceByIdUseCase::GetServiceByIdUseCase(std::shared_ptr<CorvaneServicesRepository> repository) : m_repository(std::move(repository)) {}

// The request is taken by value, so the coroutine owns it after the caller's copy is gone.
QCoro::Task<CorvaneServiceEntity> GetServiceByIdUseCase::call(CorvaneServiceRequestEntity request)
{
    co_return co_await m_repository->getServiceById(std::move(request));
}
