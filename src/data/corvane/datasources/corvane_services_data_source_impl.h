#pragma once

#include "data/corvane/api/corvane_client_holder.h"
#include "data/corvane/datasources/corvane_services_data_source.h"

// Over its own extension API client of the organization it was made for.
class CorvaneServicesDataSourceImpl : public CorvaneServicesDataSource {
public:
    CorvaneServicesDataSourceImpl(std::shared_ptr<HttpClient> http, QString organizationBaseUrl);

    QCoro::Task<QList<CorvaneServiceEntity>> getServices() override;
    QCoro::Task<CorvaneServiceEntity> getServiceByUUID(CorvaneServiceRequestDto request) override;

    std::shared_ptr<CorvaneApiClient> client() { return m_clients.client(); }

private:
    CorvaneClientHolder m_clients;
};
