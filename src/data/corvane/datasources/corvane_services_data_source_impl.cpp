/*
 * Fetches services through the extension API client and hands them on as entities, so callers of
 * the data source never handle the wire records.
 */
#include "data/corvane/datasources/corvane_services_data_source_impl.h"

#include "data/corvane/api/corvane_api_client.h"
#include "data/corvane/dto/corvane_service_dto.h"
#include "data/corvane/dto/corvane_service_request_dto.h"
#include "domain/corvane/entities/corvane_service_entity.h"

CorvaneServicesDataSourceImpl::CorvaneServicesDataSourceImpl(std::shared_ptr<HttpClient> http,
                                                             QString organizationBaseUrl)
    : m_clients(std::move(http), std::move(organizationBaseUrl))
{
}

QCoro::Task<QList<CorvaneServiceEntity>> CorvaneServicesDataSourceImpl::getServices()
{
    // This local pointer holds the client for the whole wait, because its operation uses the
    // client's members while running.
    const std::shared_ptr<CorvaneApiClient> api = client();
    const QList<CorvaneServiceDto> records = co_await api->getServices();
    QList<CorvaneServiceEntity> services;
    services.reserve(records.size());
    // Entities keep the order of the reply; an empty catalogue gives an empty list.
    for (const CorvaneServiceDto& record : records)
        services.append(record.toEntity());
    co_return services;
}

QCoro::Task<CorvaneServiceEntity> CorvaneServicesDataSourceImpl::getServiceByUUID(CorvaneServiceRequestDto request)
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    const CorvaneServiceDto record = co_await api->getServiceById(request.uuid);
    co_return record.toEntity();
}
