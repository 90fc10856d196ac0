#include "features/messages/messages_cubit.h"

#include "core/utils/debug_inspection.h"
#include "domain/messages/usecases/add_emoji_reaction_use_case.h"
#include "domain/messages/usecases/delete_message_use_case.h"
#include "domain/messages/usecases/get_message_by_id_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/remove_emoji_reaction_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"

namespace {
const QString kWhere = QStringLiteral("MessagesCubit");
}

MessagesCubit::MessagesCubit(std::shared_ptr<GetMessagesUseCase> getMessages,
                             std::shared_ptr<AddEmojiReactionUseCase> addEmojiReaction,
                             std::shared_ptr<RemoveEmojiReactionUseCase> removeEmojiReaction,
                             std::shared_ptr<UpdateMessagesFlagsUseCase> updateMessagesFlags,
                             std::shared_ptr<DeleteMessageUseCase> deleteMessage,
                             std::shared_ptr<GetMessageByIdUseCase> getMessageById, QObject* parent)
    : Cubit<MessagesState>(MessagesState{}, parent), m_getMessages(std::move(getMessages)),
      m_addEmojiReaction(std::move(addEmojiReaction)), m_removeEmojiReaction(std::move(removeEmojiReaction)),
      m_updateMessagesFlags(std::move(updateMessagesFlags)), m_deleteMessage(std::move(deleteMessage)),
      m_getMessageById(std::move(getMessageById))
{
}

MessagesCubit::~MessagesCubit() = default;

// Every operation keeps its own reference to the use case it awaits, so it
// finishes safely whatever happens to the holder meanwhile.

QCoro::Task<MessageEntity> MessagesCubit::getMessageById(qint64 messageId)
{
    auto useCase = m_getMessageById;
    try {
        const SingleMessageResponseEntity reply = co_await useCase->call(SingleMessageRequestEntity{messageId, false});
        co_return MessageEntity(reply.message);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        throw;
    }
}

QCoro::Task<QList<MessageEntity>> MessagesCubit::getMessagesListByIds(QList<qint64> messageIds)
{
    auto useCase = m_getMessages;
    MessagesRequestEntity request;
    request.messageIds = std::move(messageIds);
    request.applyMarkdown = false;
    request.includeAnchor = true;
    const MessagesResponseEntity reply = co_await useCase->call(std::move(request));
    co_return QList<MessageEntity>(reply.messages);
}

QCoro::Task<void> MessagesCubit::addEmojiReaction(qint64 messageId, QString emojiName)
{
    auto useCase = m_addEmojiReaction;
    co_await useCase->call(EmojiReactionRequestEntity{messageId, std::move(emojiName)});
}

QCoro::Task<void> MessagesCubit::removeEmojiReaction(qint64 messageId, QString emojiName)
{
    auto useCase = m_removeEmojiReaction;
    try {
        co_await useCase->call(EmojiReactionRequestEntity{messageId, std::move(emojiName)});
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

QCoro::Task<void> MessagesCubit::addStarredFlag(qint64 messageId)
{
    return setStarred(messageId, true);
}

QCoro::Task<void> MessagesCubit::removeStarredFlag(qint64 messageId)
{
    return setStarred(messageId, false);
}

QCoro::Task<void> MessagesCubit::setStarred(qint64 messageId, bool starred)
{
    auto useCase = m_updateMessagesFlags;
    UpdateMessagesFlagsRequestEntity request;
    request.messages = {messageId};
    request.op = starred ? UpdateMessageFlagsOp::add : UpdateMessageFlagsOp::remove;
    request.flag = MessageFlag::starred;
    try {
        co_await useCase->call(std::move(request));
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

QCoro::Task<void> MessagesCubit::deleteMessage(qint64 messageId)
{
    auto useCase = m_deleteMessage;
    try {
        co_await useCase->call(DeleteMessageRequestEntity{messageId});
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        throw;
    }
}
