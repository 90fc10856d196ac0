#pragma once

#include <QString>
#include <memory>

class DeleteQueueUseCase;
class GetEventsByQueueIdUseCase;
class RegisterQueueUseCase;

// The three queue use cases of one organization, given its base URL.
class RealTimeConnectionFactory {
public:
    virtual ~RealTimeConnectionFactory() = default;
    virtual std::shared_ptr<RegisterQueueUseCase> createRegisterQueueUseCase(const QString& baseUrl) = 0;
    virtual std::shared_ptr<GetEventsByQueueIdUseCase> createGetEventsByQueueIdUseCase(const QString& baseUrl) = 0;
    virtual std::shared_ptr<DeleteQueueUseCase> createDeleteQueueUseCase(const QString& baseUrl) = 0;
};
