/*
 * Abstract boundary between callers that hold wire records and whatever carries them to the
 * server. An operation takes one record, or a bare message id, and returns a coroutine task that
 * gives the parsed reply or rethrows the failure when awaited. Records are taken by value because
 * a coroutine copies its parameters into its own frame: they stay valid while it is suspended,
 * where a reference to the caller's temporary could dangle.
 */
#pragma once

#include "data/messages/dto/delete_message_response_dto.h"
#include "data/messages/dto/emoji_reaction_response_dto.h"
#include "data/messages/dto/message_readers_response.h"
#include "data/messages/dto/message_requests_dto.h"
#include "data/messages/dto/messages_request_dto.h"
#include "data/messages/dto/messages_response_dto.h"
#include "data/messages/dto/single_message_response_dto.h"
#include "data/messages/dto/update_message_response_dto.h"
#include "data/messages/dto/update_messages_flags_narrow_request_dto.h"
#include "data/messages/dto/update_messages_flags_narrow_response_dto.h"
#include "data/messages/dto/upload_file_request_dto.h"
#include "data/messages/dto/upload_file_response_dto.h"

#include <QCoro/QCoroTask>
#include <memory>

// The token appears here only inside a shared_ptr parameter, so a forward declaration is enough.
class HttpCancelToken;

// The message operations in wire records.
class MessagesDataSource {
public:
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~MessagesDataSource() = default;

    virtual QCoro::Task<MessagesResponseDto> getMessages(MessagesRequestDto request) = 0;
    virtual QCoro::Task<SingleMessageResponseDto> getMessageById(SingleMessageRequestDto request) = 0;
    virtual QCoro::Task<qint64> sendMessage(SendMessageRequestDto request) = 0;
    virtual QCoro::Task<UpdateMessageResponseDto> updateMessage(UpdateMessageRequestDto request) = 0;
    virtual QCoro::Task<DeleteMessageResponseDto> deleteMessage(DeleteMessageRequestDto request) = 0;
    // There is no reply value, so a failure shows only as an exception from the awaited task.
    virtual QCoro::Task<void> updateMessagesFlags(UpdateMessagesFlagsRequestDto request) = 0;
    virtual QCoro::Task<UpdateMessagesFlagsNarrowResponseDto> updateMessagesFlagsNarrow(
        UpdateMessagesFlagsNarrowRequestDto request) = 0;
    virtual QCoro::Task<EmojiReactionResponseDto> addEmojiReaction(EmojiReactionRequestDto request) = 0;
    virtual QCoro::Task<EmojiReactionResponseDto> removeEmojiReaction(EmojiReactionRequestDto request) = 0;
    virtual QCoro::Task<MessageReadersResponse> getMessageReaders(qint64 messageId) = 0;
    // Up to 15 MiB in one multipart request, larger files by tus.
    virtual QCoro::Task<UploadFileResponseDto> uploadFile(UploadFileRequestDto request,
                                                          std::shared_ptr<HttpCancelToken> cancelToken,
                                                          UploadProgress onProgress) = 0;
};
