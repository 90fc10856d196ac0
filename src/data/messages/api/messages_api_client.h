#pragma once

#include "data/messages/dto/delete_message_response_dto.h"
#include "data/messages/dto/emoji_reaction_response_dto.h"
#include "data/messages/dto/message_readers_response.h"
#include "data/messages/dto/messages_response_dto.h"
#include "data/messages/dto/single_message_response_dto.h"
#include "data/messages/dto/update_message_response_dto.h"
#include "data/messages/dto/update_messages_flags_narrow_response_dto.h"
#include "data/messages/dto/upload_file_response_dto.h"

#include "core/enums/message_flag.h"
#include "core/enums/update_message_flags_op.h"
#include "core/http_adapters/http_body.h"
#include "core/http_adapters/http_query_value.h"
#include "core/http_adapters/http_response.h"

#include <QCoro/QCoroTask>
#include <memory>

class HttpClient;
class HttpCancelToken;

// The message endpoints of the chat server, over the shared HTTP client
// (paths relative to its base URL). One method per endpoint; each fails with
// the client's HttpException or the reply reader's WireFormatError.
class MessagesApiClient {
public:
    explicit MessagesApiClient(std::shared_ptr<HttpClient> client);

    QCoro::Task<MessagesResponseDto> getMessages(HttpQuery query);
    QCoro::Task<SingleMessageResponseDto> getMessageById(qint64 messageId, bool applyMarkdown);
    // Form fields type, to, content, stream_id, topic, read_by_sender, and
    // queue_id and local_id from `echo`; absent ones left out. Gives the new
    // message's id.
    QCoro::Task<qint64> sendMessage(QString type, QString to, QString content, std::optional<qint64> streamId,
                                    std::optional<QString> topic, bool readBySender,
                                    std::optional<std::pair<QString, QString>> echo = std::nullopt);
    QCoro::Task<UpdateMessageResponseDto> updateMessage(qint64 messageId, QString content);
    QCoro::Task<DeleteMessageResponseDto> deleteMessage(qint64 messageId);
    QCoro::Task<void> updateMessagesFlags(QString messages, UpdateMessageFlagsOp op, MessageFlag flag);
    QCoro::Task<UpdateMessagesFlagsNarrowResponseDto> updateMessagesFlagsNarrow(HttpQuery query);
    QCoro::Task<EmojiReactionResponseDto> addEmojiReaction(qint64 messageId, QString emojiName);
    QCoro::Task<EmojiReactionResponseDto> removeEmojiReaction(qint64 messageId, QString emojiName);
    QCoro::Task<MessageReadersResponse> getMessageReaders(qint64 messageId);
    // POST "/user_uploads" with the multipart form.
    QCoro::Task<UploadFileResponseDto> uploadFile(HttpBody form, std::function<void(qint64, qint64)> onSendProgress,
                                                  std::shared_ptr<HttpCancelToken> cancelToken);
    // POST "/tus" creating a resumable upload; the caller reads the reply's headers.
    QCoro::Task<HttpResponse> createUpload(QString uploadLength, QString uploadMetadata,
                                           std::shared_ptr<HttpCancelToken> cancelToken = {});

    static QString messagePath(qint64 messageId);
    // How many messages a page query asks for; its reply's size limit follows.
    static qint64 messagesAsked(const HttpQuery& query);

private:
    std::shared_ptr<HttpClient> m_client;
};
