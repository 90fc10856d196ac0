/*
 * Hands the removal request to the repository and awaits the reaction response.
 */
#include "domain/messages/usecases/remove_emoji_reaction_use_case.h"

QCoro::Task<EmojiReactionResponseEntity> RemoveEmojiReactionUseCase::call(EmojiReactionRequestEntity request)
{
    co_return co_await m_repository->removeEmojiReaction(std::move(request));
}
