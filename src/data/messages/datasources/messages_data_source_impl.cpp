/*
 * Unpacks request records into plain arguments, awaits the matching MessagesApiClient method and
 * hands its reply back unchanged. Id lists become JSON text, enums become names, and the history
 * and narrow records build their own query. Nothing is caught here, so exceptions from the calls
 * below reach whoever awaits the task. Uploading is the one operation that picks between two
 * transports, by the size of the file.
 */
#include "data/messages/datasources/messages_data_source_impl.h"

#include "core/errors/state_error.h"
#include "data/messages/dto/id_list_text.h"
#include "data/messages/tus/tus_client.h"

#include <QFileInfo>

// The pointer is copied to all three members, so plain requests and resumable uploads share one
// HttpClient.
MessagesDataSourceImpl::MessagesDataSourceImpl(std::shared_ptr<HttpClient> client)
    : m_api(client), m_client(client), m_tus(std::make_shared<TusClient>(client))
{
}

QCoro::Task<MessagesResponseDto> MessagesDataSourceImpl::getMessages(MessagesRequestDto request)
{
    HttpQuery query = request.toQuery();
    co_return co_await m_api.getMessages(std::move(query));
}

QCoro::Task<SingleMessageResponseDto> MessagesDataSourceImpl::getMessageById(SingleMessageRequestDto request)
{
    // Its one caller quotes the raw text, so Markdown rendering stays off.
    co_return co_await m_api.getMessageById(request.messageId, false);
}

QCoro::Task<qint64> MessagesDataSourceImpl::sendMessage(SendMessageRequestDto request)
{
    QString type = enumName(request.type);
    // Recipients 5 and 7 become the text "[5,7]"; an empty list becomes "[]".
    QString to = idListText(request.to);
    std::optional<std::pair<QString, QString>> echo;
    // The two ids travel as a pair: with just one of them set, echo stays empty and neither field
    // is sent.
    if (request.queueId && request.localId)
        echo = std::make_pair(*request.queueId, *request.localId);
    // The literal true is read_by_sender.
    co_return co_await m_api.sendMessage(std::move(type), std::move(to), request.content, request.streamId,
                                         request.topicName, true, std::move(echo));
}

QCoro::Task<UpdateMessageResponseDto> MessagesDataSourceImpl::updateMessage(UpdateMessageRequestDto request)
{
    co_return co_await m_api.updateMessage(request.messageId, request.content);
}

QCoro::Task<DeleteMessageResponseDto> MessagesDataSourceImpl::deleteMessage(DeleteMessageRequestDto request)
{
    co_return co_await m_api.deleteMessage(request.messageId);
}

QCoro::Task<void> MessagesDataSourceImpl::updateMessagesFlags(UpdateMessagesFlagsRequestDto request)
{
    QString messages = idListText(request.messages);
    co_await m_api.updateMessagesFlags(std::move(messages), request.op, request.flag);
}

QCoro::Task<UpdateMessagesFlagsNarrowResponseDto> MessagesDataSourceImpl::updateMessagesFlagsNarrow(
    UpdateMessagesFlagsNarrowRequestDto request)
{
    HttpQuery query = request.toQuery();
    co_return co_await m_api.updateMessagesFlagsNarrow(std::move(query));
}

QCoro::Task<EmojiReactionResponseDto> MessagesDataSourceImpl::addEmojiReaction(EmojiReactionRequestDto request)
{
    co_return co_await m_api.addEmojiReaction(request.messageId, request.emojiName);
}

QCoro::Task<EmojiReactionResponseDto> MessagesDataSourceImpl::removeEmojiReaction(EmojiReactionRequestDto request)
{
    co_return co_await m_api.removeEmojiReaction(request.messageId, request.emojiName);
}

QCoro::Task<MessageReadersResponse> MessagesDataSourceImpl::getMessageReaders(qint64 messageId)
{
    co_return co_await m_api.getMessageReaders(messageId);
}

QCoro::Task<UploadFileResponseDto> MessagesDataSourceImpl::uploadFile(UploadFileRequestDto request,
                                                                      std::shared_ptr<HttpCancelToken> cancelToken,
                                                                      UploadProgress onProgress)
{
    // Up to 15 MiB (included) in one request; the form's length decides.
    constexpr qint64 singleRequestLimit = 15 * 1024 * 1024;
    // This reference points into the request held in the coroutine frame, so it stays valid across
    // the awaits below.
    const PickedFile& file = request.file;
    const QString mimeType = TusClient::mimeTypeFor(file.name);
    HttpMultipartPart part;
    // A non-empty path wins over bytes when both are set; an empty path counts as none and falls
    // through to the bytes.
    if (file.path && !file.path->isEmpty()) {
        part = HttpMultipartPart::fileFromPath(QStringLiteral("file"), *file.path, file.name, mimeType.toUtf8());
    } else if (file.contents) {
        part = HttpMultipartPart::fileFromBytes(QStringLiteral("file"), *file.contents, file.name, mimeType.toUtf8());
    } else {
        throw StateError(QStringLiteral("Upload: the file has neither a path nor bytes"));
    }
    // Measured on disk for a path, in memory for bytes. The limit is 15 * 1024 * 1024 = 15728640,
    // so a file of exactly that size goes in one request and one byte more goes to tus.
    const qint64 length = part.filePath ? QFileInfo(*part.filePath).size() : part.value.size();
    // Just one of the two branches runs, so moving the token and callback in both is fine. The two
    // calls take them in opposite order.
    if (length > singleRequestLimit)
        co_return co_await m_tus->upload(file, std::move(cancelToken), std::move(onProgress));
    HttpBody form = HttpBody::multipart({part});
    co_return co_await m_api.uploadFile(std::move(form), std::move(onProgress), std::move(cancelToken));
}
