/*
 * Answers the domain's service queries from the data source, turning a request for one service
 * into its wire record first. Exceptions of the data source pass through unchanged.
 */
#include "data/corvane/repositories_impl/corvane_services_repository_impl.h"

#include "data/corvane/datasources/corvane_services_data_source.h"
#include "data/corvane/dto/corvane_service_request_dto.h"
#include "domain/corvane/entities/corvane_service_entity.h"
#include "domain/corvane/entities/corvane_service_request_entity.h"

// The data source must not be null, since both operations use it without a check.
CorvaneServicesRepositoryImpl::CorvaneServicesRepositoryImpl(std::shared_ptr<CorvaneServicesDataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
}

QCoro::Task<QList<CorvaneServiceEntity>> CorvaneServicesRepositoryImpl::getServices()
{
    co_return co_await m_dataSource->getServices();
}

QCoro::Task<CorvaneServiceEntity> CorvaneServicesRepositoryImpl::getServiceById(CorvaneServiceRequestEntity request)
{
    CorvaneServiceRequestDto dto = toDto(request);
    co_return co_await m_dataSource->getServiceByUUID(std::move(dto));
}
