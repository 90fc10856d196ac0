#pragma once

#include <QCoro/QCoroTask>
#include <QList>

struct CorvaneServiceEntity;
struct CorvaneServiceRequestDto;

// The catalogue of services on an organization's server.
class CorvaneServicesDataSource {
public:
    virtual ~CorvaneServicesDataSource() = default;

    virtual QCoro::Task<QList<CorvaneServiceEntity>> getServices() = 0;
    virtual QCoro::Task<CorvaneServiceEntity> getServiceByUUID(CorvaneServiceRequestDto request) = 0;
};
