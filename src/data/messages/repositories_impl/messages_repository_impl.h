/*
 * Declares the repository that stands between the domain's message interface and the data sources.
 * Its methods are coroutines that take entities by value, which keeps the arguments alive while a
 * request is pending.
 */
#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// Forward declarations are enough, since a shared_ptr member can hold an incomplete type; the full
// types are needed only in the source file.
class MessagesDataSource;
class UsersRemoteDataSource;

// Converts between entities and wire records around the messages data
// source; the users data source serves the read receipts.
class MessagesRepositoryImpl : public MessagesRepository {
public:
    MessagesRepositoryImpl(std::shared_ptr<MessagesDataSource> dataSource,
                           std::shared_ptr<UsersRemoteDataSource> usersDataSource);

    QCoro::Task<MessagesResponseEntity> getMessages(MessagesRequestEntity request) override;
    QCoro::Task<SingleMessageResponseEntity> getMessageById(SingleMessageRequestEntity request) override;
    // Gives back the number from the data source directly, without a response entity.
    QCoro::Task<qint64> sendMessage(SendMessageRequestEntity request) override;
    QCoro::Task<UpdateMessageResponseEntity> updateMessage(UpdateMessageRequestEntity request) override;
    QCoro::Task<DeleteMessageResponseEntity> deleteMessage(DeleteMessageRequestEntity request) override;
    QCoro::Task<void> updateMessagesFlags(UpdateMessagesFlagsRequestEntity request) override;
    QCoro::Task<UpdateMessagesFlagsNarrowResponseEntity> updateMessagesFlagsNarrow(
        UpdateMessagesFlagsNarrowRequestEntity request) override;
    QCoro::Task<EmojiReactionResponseEntity> addEmojiReaction(EmojiReactionRequestEntity request) override;
    QCoro::Task<EmojiReactionResponseEntity> removeEmojiReaction(EmojiReactionRequestEntity request) override;
    // Makes two requests in a row, one to each data source.
    QCoro::Task<QList<UserEntity>> getMessageReaders(qint64 messageId) override;
    // The token and the callback are passed through to the data source.
    QCoro::Task<UploadFileResponseEntity> uploadFile(UploadFileRequestEntity request,
                                                     std::shared_ptr<HttpCancelToken> cancelToken,
                                                     UploadProgress onProgress) override;

private:
    // Shared ownership lets the data sources be used elsewhere too. Both are dereferenced without
    // a check, so neither may be null.
    std::shared_ptr<MessagesDataSource> m_dataSource;
    std::shared_ptr<UsersRemoteDataSource> m_usersDataSource;
};
