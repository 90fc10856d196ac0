/*
 * Hands the reaction request to the repository and awaits its answer.
 */
#include "domain/messages/usecases/add_emoji_reaction_use_case.h"

QCoro::Task<EmojiReactionResponseEntity> AddEmojiReactionUseCase::call(EmojiReactionRequestEntity request)
{
    co_return co_await m_repository->addEmojiReaction(std::move(request));
}
