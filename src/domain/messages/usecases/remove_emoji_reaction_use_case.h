/*
 * Wraps the repository's remove-reaction operation in a callable object that keeps no state
 * between calls.
 */
#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// Removes the own emoji reaction from a message.
class RemoveEmojiReactionUseCase {
public:
    explicit RemoveEmojiReactionUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<EmojiReactionResponseEntity> call(EmojiReactionRequestEntity request);
    QCoro::Task<EmojiReactionResponseEntity> operator()(EmojiReactionRequestEntity request) { return call(std::move(request)); }

private:
    // The only member: a share that keeps the repository alive and must not be null when call
    // runs.
    std::shared_ptr<MessagesRepository> m_repository;
};
