#pragma once

#include <memory>

class UsersRepository;

// Handed to the conversations; the client sends no typing notifications,
// so it has no operation.
class SetTypingUseCase {
public:
    explicit SetTypingUseCase(std::shared_ptr<UsersRepository> repository) : m_repository(std::move(repository)) {}

private:
    std::shared_ptr<UsersRepository> m_repository;
};
