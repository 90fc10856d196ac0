/*
 * Offers the catalogue list as a single awaitable call on a shared repository, which must not be
 * null when the call is made.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

class CorvaneServicesRepository;
struct CorvaneServiceEntity;

// The organization's catalogue of services.
class GetServicesUseCase {
public:
    explicit GetServicesUseCase(std::shared_ptr<CorvaneServicesRepository> repository);

    QCoro::Task<QList<CorvaneServiceEntity>> call();

private:
    std::shared_ptr<CorvaneServicesRepository> m_repository;
};
