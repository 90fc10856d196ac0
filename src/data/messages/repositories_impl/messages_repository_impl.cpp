/*
 * Carries out message operations by turning each request entity into a wire record, awaiting a
 * data source and turning the reply back into an entity. Most methods are a single round trip; the
 * reader list needs two, the second one through the users data source. No method catches anything,
 * so a failure in a data source reaches the awaiting caller. The only state is the two shared data
 * sources set at construction.
 */
#include "data/messages/repositories_impl/messages_repository_impl.h"

#include "data/messages/datasources/messages_data_source.h"
#include "data/messages/dto/messages_request_dto.h"
#include "data/messages/dto/update_messages_flags_narrow_request_dto.h"
#include "data/messages/dto/upload_file_request_dto.h"
#include "data/users/datasources/users_remote_data_source.h"

MessagesRepositoryImpl::MessagesRepositoryImpl(std::shared_ptr<MessagesDataSource> dataSource,
                                               std::shared_ptr<UsersRemoteDataSource> usersDataSource)
    : m_dataSource(std::move(dataSource)), m_usersDataSource(std::move(usersDataSource))
{
}

// The request is taken by value, so it lives in the coroutine's frame and stays valid across the
// suspension.
QCoro::Task<MessagesResponseEntity> MessagesRepositoryImpl::getMessages(MessagesRequestEntity request)
{
    MessagesRequestDto dto = toDto(request);
    const MessagesResponseDto response = co_await m_dataSource->getMessages(std::move(dto));
    co_return response.toEntity();
}

QCoro::Task<SingleMessageResponseEntity> MessagesRepositoryImpl::getMessageById(SingleMessageRequestEntity request)
{
    // The second field is fixed to false here; callers of the repository have no say in it.
    SingleMessageRequestDto dto{request.messageId, false};
    const SingleMessageResponseDto response = co_await m_dataSource->getMessageById(dto);
    co_return response.toEntity();
}

QCoro::Task<qint64> MessagesRepositoryImpl::sendMessage(SendMessageRequestEntity request)
{
    // The record is filled by position, so this order must follow the field order of
    // SendMessageRequestDto. Swapping two fields of the same type there would still compile and
    // send the wrong values.
    SendMessageRequestDto dto{request.type,     request.to,      request.content, request.topicName,
                              request.streamId, request.queueId, request.localId};
    // The data source already yields a plain number, so there is no reply to convert.
    co_return co_await m_dataSource->sendMessage(std::move(dto));
}

QCoro::Task<UpdateMessageResponseEntity> MessagesRepositoryImpl::updateMessage(UpdateMessageRequestEntity request)
{
    UpdateMessageRequestDto dto{request.messageId, request.content};
    const UpdateMessageResponseDto response = co_await m_dataSource->updateMessage(std::move(dto));
    co_return response.toEntity();
}

QCoro::Task<DeleteMessageResponseEntity> MessagesRepositoryImpl::deleteMessage(DeleteMessageRequestEntity request)
{
    const DeleteMessageResponseDto response = co_await m_dataSource->deleteMessage(DeleteMessageRequestDto{request.messageId});
    co_return response.toEntity();
}

QCoro::Task<void> MessagesRepositoryImpl::updateMessagesFlags(UpdateMessagesFlagsRequestEntity request)
{
    UpdateMessagesFlagsRequestDto dto{request.messages, request.op, request.flag};
    // Awaited although nothing is returned, so that the caller's task ends after the change and
    // carries its failure.
    co_await m_dataSource->updateMessagesFlags(std::move(dto));
}

QCoro::Task<UpdateMessagesFlagsNarrowResponseEntity> MessagesRepositoryImpl::updateMessagesFlagsNarrow(
    UpdateMessagesFlagsNarrowRequestEntity request)
{
    UpdateMessagesFlagsNarrowRequestDto dto = toDto(request);
    const UpdateMessagesFlagsNarrowResponseDto response = co_await m_dataSource->updateMessagesFlagsNarrow(std::move(dto));
    co_return response.toEntity();
}

QCoro::Task<EmojiReactionResponseEntity> MessagesRepositoryImpl::addEmojiReaction(EmojiReactionRequestEntity request)
{
    EmojiReactionRequestDto dto{request.messageId, request.emojiName};
    const EmojiReactionResponseDto response = co_await m_dataSource->addEmojiReaction(std::move(dto));
    co_return response.toEntity();
}

QCoro::Task<EmojiReactionResponseEntity> MessagesRepositoryImpl::removeEmojiReaction(EmojiReactionRequestEntity request)
{
    // Builds the same record as addEmojiReaction(); only the data source method called differs.
    EmojiReactionRequestDto dto{request.messageId, request.emojiName};
    const EmojiReactionResponseDto response = co_await m_dataSource->removeEmojiReaction(std::move(dto));
    co_return response.toEntity();
}

// Fetches the ids of the readers first and then the users for those ids. The second request
// depends on the first reply, so the two cannot run side by side, and a failure of the first means
// the second is not sent.
QCoro::Task<QList<UserEntity>> MessagesRepositoryImpl::getMessageReaders(qint64 messageId)
{
    const MessageReadersResponse readers = co_await m_dataSource->getMessageReaders(messageId);
    // An empty reader list still asks for users, with an empty id list.
    UsersRequestDto request{readers.userIds};
    const UsersResponseDto users = co_await m_usersDataSource->getUsers(std::move(request));
    // The result follows the order and content of the users reply, not of the id list: an id the
    // reply leaves out is simply missing here.
    QList<UserEntity> result;
    result.reserve(users.members.size());
    for (const UserDto& member : users.members)
        result.append(member.toEntity());
    co_return result;
}

QCoro::Task<UploadFileResponseEntity> MessagesRepositoryImpl::uploadFile(UploadFileRequestEntity request,
                                                                         std::shared_ptr<HttpCancelToken> cancelToken,
                                                                         UploadProgress onProgress)
{
    UploadFileRequestDto dto = toDto(request);
    const UploadFileResponseDto response =
        co_await m_dataSource->uploadFile(std::move(dto), std::move(cancelToken), std::move(onProgress));
    co_return response.toEntity();
}
