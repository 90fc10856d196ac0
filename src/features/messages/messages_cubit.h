#pragma once

#include "core/state/cubit.h"
#include "features/messages/messages_state.h"

#include <QCoro/QCoroTask>
#include <memory>

class AddEmojiReactionUseCase;
class DeleteMessageUseCase;
class GetMessageByIdUseCase;
class GetMessagesUseCase;
class RemoveEmojiReactionUseCase;
class UpdateMessagesFlagsUseCase;

// The app-wide actions on single messages: fetching by id, reactions, star
// and delete. One request each; nothing changes locally. Which failures the
// caller sees and which stay in the debug hook is fixed per operation: the
// callers show a snack bar only for those passed on.
class MessagesCubit : public Cubit<MessagesState> {
    Q_OBJECT
public:
    MessagesCubit(std::shared_ptr<GetMessagesUseCase> getMessages,
                  std::shared_ptr<AddEmojiReactionUseCase> addEmojiReaction,
                  std::shared_ptr<RemoveEmojiReactionUseCase> removeEmojiReaction,
                  std::shared_ptr<UpdateMessagesFlagsUseCase> updateMessagesFlags,
                  std::shared_ptr<DeleteMessageUseCase> deleteMessage,
                  std::shared_ptr<GetMessageByIdUseCase> getMessageById, QObject* parent = nullptr);
    ~MessagesCubit() override;

    // The message with its raw Markdown text. Failure: debug hook, then the caller.
    QCoro::Task<MessageEntity> getMessageById(qint64 messageId);
    // The messages with their raw Markdown text. Failure: the caller.
    QCoro::Task<QList<MessageEntity>> getMessagesListByIds(QList<qint64> messageIds);
    // Failure: the caller.
    QCoro::Task<void> addEmojiReaction(qint64 messageId, QString emojiName);
    // Failures of these three stay in the debug hook.
    QCoro::Task<void> removeEmojiReaction(qint64 messageId, QString emojiName);
    QCoro::Task<void> addStarredFlag(qint64 messageId);
    QCoro::Task<void> removeStarredFlag(qint64 messageId);
    // Failure: debug hook, then the caller.
    QCoro::Task<void> deleteMessage(qint64 messageId);

private:
    QCoro::Task<void> setStarred(qint64 messageId, bool starred);

    std::shared_ptr<GetMessagesUseCase> m_getMessages;
    std::shared_ptr<AddEmojiReactionUseCase> m_addEmojiReaction;
    std::shared_ptr<RemoveEmojiReactionUseCase> m_removeEmojiReaction;
    std::shared_ptr<UpdateMessagesFlagsUseCase> m_updateMessagesFlags;
    std::shared_ptr<DeleteMessageUseCase> m_deleteMessage;
    std::shared_ptr<GetMessageByIdUseCase> m_getMessageById;
};
