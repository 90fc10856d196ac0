#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// One message by id, its raw Markdown text (rendering always off).
class GetMessageByIdUseCase {
public:
    explicit GetMessageByIdUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<SingleMessageResponseEntity> call(SingleMessageRequestEntity request);
    QCoro::Task<SingleMessageResponseEntity> operator()(SingleMessageRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<MessagesRepository> m_repository;
};
