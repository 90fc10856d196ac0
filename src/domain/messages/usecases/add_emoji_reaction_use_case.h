/*
 * Wraps the repository's add-reaction operation in a callable object, where operator() simply runs
 * call.
 */
#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// Adds the own emoji reaction to a message.
class AddEmojiReactionUseCase {
public:
    explicit AddEmojiReactionUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<EmojiReactionResponseEntity> call(EmojiReactionRequestEntity request);
    QCoro::Task<EmojiReactionResponseEntity> operator()(EmojiReactionRequestEntity request) { return call(std::move(request)); }

private:
    // Must not be null, since call dereferences it; the share keeps the repository alive as long
    // as this object.
    std::shared_ptr<MessagesRepository> m_repository;
};
