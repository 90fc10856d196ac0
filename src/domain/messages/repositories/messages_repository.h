/*
 * Declares the asynchronous message operations as an abstract interface, so the use cases can run
 * without knowing how the data is fetched. A use case holds a shared pointer to an implementation
 * and forwards its request to a method here. Requests are taken by value, so a coroutine
 * implementing a method owns its request while suspended, and results arrive through the awaited
 * task.
 */
#pragma once

#include "domain/messages/entities/delete_message_request_entity.h"
#include "domain/messages/entities/delete_message_response_entity.h"
#include "domain/messages/entities/emoji_reaction_request_entity.h"
#include "domain/messages/entities/emoji_reaction_response_entity.h"
#include "domain/messages/entities/messages_request_entity.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "domain/messages/entities/send_message_request_entity.h"
#include "domain/messages/entities/single_message_request_entity.h"
#include "domain/messages/entities/single_message_response_entity.h"
#include "domain/messages/entities/update_message_request_entity.h"
#include "domain/messages/entities/update_message_response_entity.h"
#include "domain/messages/entities/update_messages_flags_narrow_request_entity.h"
#include "domain/messages/entities/update_messages_flags_narrow_response_entity.h"
#include "domain/messages/entities/update_messages_flags_request_entity.h"
#include "domain/messages/entities/upload_file_request_entity.h"
#include "domain/messages/entities/upload_file_response_entity.h"
#include "domain/users/entities/user_entity.h"

#include <QCoro/QCoroTask>
#include <memory>

// A forward declaration is enough, since the token is only passed through a shared pointer.
class HttpCancelToken;

// The message operations in entities.
class MessagesRepository {
public:
    // Virtual, so that deleting through this interface runs the implementation's destructor.
    virtual ~MessagesRepository() = default;

    virtual QCoro::Task<MessagesResponseEntity> getMessages(MessagesRequestEntity request) = 0;
    virtual QCoro::Task<SingleMessageResponseEntity> getMessageById(SingleMessageRequestEntity request) = 0;
    // The new message's id.
    virtual QCoro::Task<qint64> sendMessage(SendMessageRequestEntity request) = 0;
    virtual QCoro::Task<UpdateMessageResponseEntity> updateMessage(UpdateMessageRequestEntity request) = 0;
    virtual QCoro::Task<DeleteMessageResponseEntity> deleteMessage(DeleteMessageRequestEntity request) = 0;
    // Yields no value, so a caller learns only that the task completed or failed.
    virtual QCoro::Task<void> updateMessagesFlags(UpdateMessagesFlagsRequestEntity request) = 0;
    // Covers a single window; the last processed id and foundNewest in the response let the caller
    // choose the next anchor or stop.
    virtual QCoro::Task<UpdateMessagesFlagsNarrowResponseEntity> updateMessagesFlagsNarrow(
        UpdateMessagesFlagsNarrowRequestEntity request) = 0;
    // Adding and removing take the same request type, so the method chosen, not the request's
    // type, decides the direction.
    virtual QCoro::Task<EmojiReactionResponseEntity> addEmojiReaction(EmojiReactionRequestEntity request) = 0;
    virtual QCoro::Task<EmojiReactionResponseEntity> removeEmojiReaction(EmojiReactionRequestEntity request) = 0;
    // The users who read the message, in the order the users request returns them.
    virtual QCoro::Task<QList<UserEntity>> getMessageReaders(qint64 messageId) = 0;
    // The token is shared, so the caller can keep its own copy and use it while the upload is
    // awaited.
    virtual QCoro::Task<UploadFileResponseEntity> uploadFile(UploadFileRequestEntity request,
                                                             std::shared_ptr<HttpCancelToken> cancelToken,
                                                             UploadProgress onProgress) = 0;
};
