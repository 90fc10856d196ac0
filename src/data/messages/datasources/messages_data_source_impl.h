/*
 * Declares the MessagesDataSource implementation that works over HTTP. Ordinary operations go
 * through m_api, while uploads above the single-request limit go through m_tus; both are built
 * from the same client in the constructor.
 */
#pragma once

#include "data/messages/api/messages_api_client.h"
#include "data/messages/datasources/messages_data_source.h"

#include <memory>

class HttpClient;
// A shared_ptr member accepts an incomplete type, so the tus header is needed just where the
// object is created.
class TusClient;

// Turns wire records into the REST client's arguments (JSON texts, enum
// names, fixed values). Takes the shared HTTP client; it keeps it for the
// raw calls of resumable uploads.
class MessagesDataSourceImpl : public MessagesDataSource {
public:
    explicit MessagesDataSourceImpl(std::shared_ptr<HttpClient> client);

    QCoro::Task<MessagesResponseDto> getMessages(MessagesRequestDto request) override;
    // The record's applyMarkdown is not read: the call passes false whatever it holds.
    QCoro::Task<SingleMessageResponseDto> getMessageById(SingleMessageRequestDto request) override;
    QCoro::Task<qint64> sendMessage(SendMessageRequestDto request) override;
    QCoro::Task<UpdateMessageResponseDto> updateMessage(UpdateMessageRequestDto request) override;
    QCoro::Task<DeleteMessageResponseDto> deleteMessage(DeleteMessageRequestDto request) override;
    QCoro::Task<void> updateMessagesFlags(UpdateMessagesFlagsRequestDto request) override;
    QCoro::Task<UpdateMessagesFlagsNarrowResponseDto> updateMessagesFlagsNarrow(
        UpdateMessagesFlagsNarrowRequestDto request) override;
    QCoro::Task<EmojiReactionResponseDto> addEmojiReaction(EmojiReactionRequestDto request) override;
    QCoro::Task<EmojiReactionResponseDto> removeEmojiReaction(EmojiReactionRequestDto request) override;
    QCoro::Task<MessageReadersResponse> getMessageReaders(qint64 messageId) override;
    QCoro::Task<UploadFileResponseDto> uploadFile(UploadFileRequestDto request,
                                                  std::shared_ptr<HttpCancelToken> cancelToken,
                                                  UploadProgress onProgress) override;

private:
    // Held by value, which is why the client's full header is included above.
    MessagesApiClient m_api;
    std::shared_ptr<HttpClient> m_client;
    // Created once in the constructor and reused by later large uploads.
    std::shared_ptr<TusClient> m_tus;
};
