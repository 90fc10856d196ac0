/*
 * Builds the HTTP requests for messages, flags, reactions, read receipts and uploads, and decodes
 * their replies. Parameters travel as a form body, a query or path parts depending on the
 * endpoint, and messagePath() supplies the common prefix for calls about one message. Most replies
 * become DTOs, but sending returns just the new id, updating flags by id list returns nothing, and
 * starting a resumable upload hands back the raw response. Fetched messages also have their avatar
 * addresses resolved before they are returned.
 */
#include "data/messages/api/messages_api_client.h"

#include "core/config/reply_limits.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/organization_pin.h"
#include "core/utils/json_reader.h"
#include "data/messages/dto/wire_number.h"

#include <algorithm>

namespace {

// A sender's avatar names the server it came from from here on, whatever
// organization is on screen when it is drawn.
void resolveAvatar(MessageDto& message, const HttpResponse& response)
{
    // The organization is taken from the request that produced this response, so switching
    // organizations while it was in flight does not change the result. A message without an avatar
    // is left alone.
    if (message.avatarUrl)
        message.avatarUrl = organizationUrl(OrganizationPin::organizationOf(response.request), *message.avatarUrl);
}

} // namespace

MessagesApiClient::MessagesApiClient(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QString MessagesApiClient::messagePath(qint64 messageId)
{
    return QStringLiteral("/messages/") + QString::number(messageId);
}

// Those before and after the anchor, the anchor, or the ids it names.
qint64 MessagesApiClient::messagesAsked(const HttpQuery& query)
{
    // The total sizes the reply limit in getMessages(). With num_before 50 and num_after 50 it is
    // 50 + 50 + 1 = 101.
    qint64 asked = 0;
    for (const auto& [key, value] : query) {
        if (key == QLatin1String("num_before") || key == QLatin1String("num_after"))
            asked += std::max<qint64>(value.text().toLongLong(), 0);
        else if (key == QLatin1String("message_ids"))
            asked += value.text().count(QLatin1Char(',')) + 1;
    }
    return asked + 1;
}

QCoro::Task<MessagesResponseDto> MessagesApiClient::getMessages(HttpQuery query)
{
    HttpRequestOptions options;
    // Has to come before the request line, because the query is moved away there. The allowed body
    // size follows the number of messages asked for.
    options.maxBodyBytes = ReplyLimits::messagePage(messagesAsked(query));
    const HttpResponse response = co_await m_client->get(QStringLiteral("/messages"), std::move(query), std::move(options));
    MessagesResponseDto reply = MessagesResponseDto::fromJson(response.jsonObject());
    // Taken by reference so that the resolved address lands in the reply itself.
    for (MessageDto& message : reply.messages)
        resolveAvatar(message, response);
    co_return reply;
}

QCoro::Task<SingleMessageResponseDto> MessagesApiClient::getMessageById(qint64 messageId, bool applyMarkdown)
{
    // Tells the server whether to return the content rendered or as its Markdown source.
    HttpQuery query{{QStringLiteral("apply_markdown"), applyMarkdown}};
    const HttpResponse response = co_await m_client->get(messagePath(messageId), std::move(query));
    SingleMessageResponseDto reply = SingleMessageResponseDto::fromJson(response.jsonObject());
    resolveAvatar(reply.message, response);
    co_return reply;
}

QCoro::Task<qint64> MessagesApiClient::sendMessage(QString type, QString to, QString content,
                                                   std::optional<qint64> streamId, std::optional<QString> topic,
                                                   bool readBySender, std::optional<std::pair<QString, QString>> echo)
{
    // These three fields are always sent. The stream id and topic are added independently of each
    // other and are not checked against the type, so the caller must pass a fitting combination.
    HttpBody::Fields fields{{QStringLiteral("type"), type}, {QStringLiteral("to"), to}, {QStringLiteral("content"), content}};
    if (streamId)
        fields.append({QStringLiteral("stream_id"), QString::number(*streamId)});
    if (topic)
        fields.append({QStringLiteral("topic"), *topic});
    // Sent in both cases as the word "true" or "false", since form fields carry text.
    fields.append({QStringLiteral("read_by_sender"), readBySender ? QStringLiteral("true") : QStringLiteral("false")});
    // The pair is the event queue id first and the local message id second. Being one optional,
    // the two are sent together or not at all; both are strings, so a swapped pair would compile.
    if (echo) {
        fields.append({QStringLiteral("queue_id"), echo->first});
        fields.append({QStringLiteral("local_id"), echo->second});
    }
    HttpBody body = HttpBody::form(std::move(fields));
    const HttpResponse response = co_await m_client->post(QStringLiteral("/messages"), std::move(body));
    // A reply without a usable id fails the call, even though the server may already have accepted
    // the message; repeating the call could then post it twice.
    co_return WireNumber::require(JsonReader(response.jsonObject()), QStringLiteral("id"));
}

QCoro::Task<UpdateMessageResponseDto> MessagesApiClient::updateMessage(qint64 messageId, QString content)
{
    // Only the content is sent, so this call cannot change a topic or move a message.
    HttpBody body = HttpBody::form({{QStringLiteral("content"), content}});
    const HttpResponse response = co_await m_client->patch(messagePath(messageId), std::move(body));
    co_return UpdateMessageResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<DeleteMessageResponseDto> MessagesApiClient::deleteMessage(qint64 messageId)
{
    const HttpResponse response = co_await m_client->deleteRequest(messagePath(messageId));
    co_return DeleteMessageResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<void> MessagesApiClient::updateMessagesFlags(QString messages, UpdateMessageFlagsOp op, MessageFlag flag)
{
    // Although this is a POST, the parameters go in the query and no body is set. The message list
    // arrives as finished text and is passed on as it is.
    HttpRequestOptions options;
    options.method = "POST";
    options.path = QStringLiteral("/messages/flags");
    options.query = {{QStringLiteral("messages"), messages}, {QStringLiteral("op"), op}, {QStringLiteral("flag"), flag}};
    co_await m_client->send(std::move(options));
}

QCoro::Task<UpdateMessagesFlagsNarrowResponseDto> MessagesApiClient::updateMessagesFlagsNarrow(HttpQuery query)
{
    HttpRequestOptions options;
    options.method = "POST";
    options.path = QStringLiteral("/messages/flags/narrow");
    // The caller composes the whole query; nothing is added or checked here.
    options.query = std::move(query);
    const HttpResponse response = co_await m_client->send(std::move(options));
    co_return UpdateMessagesFlagsNarrowResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<EmojiReactionResponseDto> MessagesApiClient::addEmojiReaction(qint64 messageId, QString emojiName)
{
    HttpRequestOptions options;
    options.method = "POST";
    options.path = messagePath(messageId) + QStringLiteral("/reactions");
    // Adding sends the emoji name in the query of a POST, and removing uses the same path and
    // parameter with DELETE, so the two should be changed together.
    options.query = {{QStringLiteral("emoji_name"), emojiName}};
    const HttpResponse response = co_await m_client->send(std::move(options));
    co_return EmojiReactionResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<EmojiReactionResponseDto> MessagesApiClient::removeEmojiReaction(qint64 messageId, QString emojiName)
{
    HttpQuery query{{QStringLiteral("emoji_name"), emojiName}};
    const HttpResponse response =
        co_await m_client->deleteRequest(messagePath(messageId) + QStringLiteral("/reactions"), std::move(query));
    co_return EmojiReactionResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<MessageReadersResponse> MessagesApiClient::getMessageReaders(qint64 messageId)
{
    const HttpResponse response = co_await m_client->get(messagePath(messageId) + QStringLiteral("/read_receipts"));
    co_return MessageReadersResponse::fromJson(response.jsonObject());
}

QCoro::Task<UploadFileResponseDto> MessagesApiClient::uploadFile(HttpBody form,
                                                                 std::function<void(qint64, qint64)> onSendProgress,
                                                                 std::shared_ptr<HttpCancelToken> cancelToken)
{
    // The progress callback and the cancel token belong to this one request and are moved into its
    // options.
    HttpRequestOptions options;
    options.onSendProgress = std::move(onSendProgress);
    options.cancelToken = std::move(cancelToken);
    const HttpResponse response =
        co_await m_client->post(QStringLiteral("/user_uploads"), std::move(form), std::move(options));
    co_return UploadFileResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<HttpResponse> MessagesApiClient::createUpload(QString uploadLength, QString uploadMetadata,
                                                          std::shared_ptr<HttpCancelToken> cancelToken)
{
    // Opens a resumable upload under the tus protocol. The body stays empty because this step only
    // announces the length and metadata. A tus server names the new upload in the Location header,
    // so the caller gets the whole response instead of parsed JSON.
    HttpRequestOptions options;
    options.cancelToken = std::move(cancelToken);
    // The length and metadata must already be in the form tus expects; here they are only
    // converted to bytes.
    options.headers = {{"Tus-Resumable", "1.0.0"},
                       {"Upload-Length", uploadLength.toUtf8()},
                       {"Upload-Metadata", uploadMetadata.toUtf8()}};
    co_return co_await m_client->post(QStringLiteral("/tus"), HttpBody(), std::move(options));
}
