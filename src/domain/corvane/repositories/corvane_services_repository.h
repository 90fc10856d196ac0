/*
 * Sets the asynchronous interface through which the use cases reach the catalogue. Callers and
 * implementers include the entity headers themselves, as both types are only declared here.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QList>

struct CorvaneServiceEntity;
struct CorvaneServiceRequestEntity;

// The organization's catalogue of services.
class CorvaneServicesRepository {
public:
    virtual ~CorvaneServicesRepository() = default;

    virtual QCoro::Task<QList<CorvaneServiceEntity>> getServices() = 0;
    virtual QCoro::Task<CorvaneServiceEntity> getServiceById(CorvaneServiceRequestEntity request) = 0;
};
