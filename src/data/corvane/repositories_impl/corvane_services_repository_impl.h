/*
 * Declares the repository through which the domain reads the service catalogue, answered by a data
 * source.
 */
#pragma once

#include "domain/corvane/repositories/corvane_services_repository.h"

#include <memory>

class CorvaneServicesDataSource;

class CorvaneServicesRepositoryImpl : public CorvaneServicesRepository {
public:
    explicit CorvaneServicesRepositoryImpl(std::shared_ptr<CorvaneServicesDataSource> dataSource);

    QCoro::Task<QList<CorvaneServiceEntity>> getServices() override;
    QCoro::Task<CorvaneServiceEntity> getServiceById(CorvaneServiceRequestEntity request) override;

private:
    /* Shared ownership keeps the data source alive at least as long as this repository. */
    std::shared_ptr<CorvaneServicesDataSource> m_dataSource;
};
