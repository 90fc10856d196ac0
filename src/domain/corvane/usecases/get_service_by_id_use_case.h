/*
 * Fetches one catalogue service through a repository shared with other holders. The pointer is
 * used without a check, so it must not be null.
 */
#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class CorvaneServicesRepository;
struct CorvaneServiceEntity;
struct CorvaneServiceRequestEntity;

// One service of the catalogue.
class GetServiceByIdUseCase {
public:
    explicit GetServiceByIdUseCase(std::shared_ptr<CorvaneServicesRepository> repository);

    QCoro::Task<CorvaneServiceEntity> call(CorvaneServiceRequestEntity request);

private:
    std::shared_ptr<CorvaneServicesRepository> m_repository;
};
