/*
 * Runs conversation tests against local development servers through the program's own data
 * sources, repositories and use cases. The constructor seeds each server with the same users and
 * channel, builds one HTTP client and one polling hub over them, and ends by selecting
 * organization 1. Cubits are then assembled on that client and hub, history is put straight into a
 * server's store, and the requests a server logged are decoded for a test to compare. Queues
 * opened with connect() are remembered, so the destructor can close them before hub and client go.
 * The makers at the end build event records that a test emits on the hub itself, with no server
 * involved.
 */
#include "conversation_rig.h"

#include "app/registrations/organization_writers.h"
#include "core/config/app_constants.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/logout_hook.h"
#include "data/channels/datasources/channels_data_source_impl.h"
#include "data/channels/repositories_impl/channels_repository_impl.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "data/users/repositories_impl/users_repository_impl.h"
#include "domain/channels/usecases/get_channel_by_id_use_case.h"
#include "domain/channels/usecases/get_channel_members_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/send_message_use_case.h"
#include "domain/messages/usecases/update_message_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "domain/messages/usecases/upload_file_use_case.h"
#include "domain/users/usecases/get_user_by_id_use_case.h"
#include "domain/users/usecases/get_user_presence_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "core/logger/app_logger.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

// Cuts the raw text at each '&' and every piece at its first '=', then percent-decodes the value,
// so "a=1&b=%5B2%5D" gives a as "1" and b as "[2]". Keys are not decoded, and a '+' stays a '+'.
// Empty input gives one item with an empty key, which a lookup by name passes over.
QUrlQuery decodedQuery(const QByteArray& raw)
{
    QUrlQuery query;
    for (const QByteArray& pair : raw.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        query.addQueryItem(QString::fromUtf8(pair.left(equals)),
                           QUrl::fromPercentEncoding(pair.mid(equals + 1)));
    }
    return query;
}

} // namespace

// Needs at least one organization, because the closing select(1) reads the first server's address.
// The id fields are overwritten on every pass and end up with the last server's ids, so using them
// with another organization relies on the servers numbering users and channels alike.
ConversationRig::ConversationRig(int organizations)
{
    for (int i = 1; i <= organizations; ++i) {
        DevServer& added = realTime.addServer();
        devserver::Organization& org = added.organization();
        demoId = realTime.servers.back()->demoUser->id;
        annId = org.addUser(QStringLiteral("ann@halvory.local"), QStringLiteral("Ann Lee"), QStringLiteral("pw-a")).id;
        bobId = org.addUser(QStringLiteral("bob@halvory.local"), QStringLiteral("Bob Stone"), QStringLiteral("pw-b")).id;
        cidId = org.addUser(QStringLiteral("cid@halvory.local"), QStringLiteral("Cid Moss"), QStringLiteral("pw-c")).id;
        // Looked up again by id once the three users are in, so the stored pointer does not depend
        // on the user list staying in place while it grows.
        realTime.servers.back()->demoUser = org.userById(demoId);
        generalId = org.chat.channelByName(QStringLiteral("general"))->id;
        org.chat.channelState.setMembers(generalId, {demoId, annId, bobId, cidId});
    }
    preferences = std::make_shared<MemoryPreferencesStore>();
    // The client is built on the same preferences object that select() writes to, which is why the
    // store has to exist first.
    client = HttpClientFactory(std::make_shared<AppLogger>(), std::make_shared<LogoutHook>())
                 .buildShared(preferences, realTime.tokenStorage);
    hub = std::shared_ptr<MultiPollingService>(realTime.makeHub());
    select(1);
}

// The new client shares preferences and token storage with the old one, so the selection and the
// sign-in carry over. Cubits made earlier were handed the previous client, so call this before
// making the cubit whose timeout matters.
void ConversationRig::setReceiveTimeout(std::chrono::milliseconds timeout)
{
    client = HttpClientFactory(std::make_shared<AppLogger>(), std::make_shared<LogoutHook>(), timeout)
                 .buildShared(preferences, realTime.tokenStorage);
}

ConversationRig::~ConversationRig()
{
    // Queues are deleted while their servers still answer.
    for (const qint64 organizationId : m_connected)
        runTask(hub->closeConnection(organizationId));
    // Hub and client are let go here, in the body, while the servers in realTime still exist;
    // members are destroyed only after the body ends.
    hub.reset();
    client.reset();
    // These constants belong to the whole process, not to the rig. Left set, they would point the
    // next test at a server that is gone.
    AppConstants::setSelectedOrganizationId(std::nullopt);
    AppConstants::setBaseUrl(QString());
}

// Ids start at 1 and the list at 0, so organization 2 is servers.at(1). The id must lie between 1
// and the number of organizations given to the constructor.
DevServer& ConversationRig::server(qint64 organizationId)
{
    return *realTime.servers.at(organizationId - 1)->server;
}

// Id and address are written as a pair, both to the process-wide constants and to the preferences.
// Changing one alone would leave one organization's id beside another's address.
void ConversationRig::select(qint64 organizationId)
{
    const QString url = server(organizationId).url();
    AppConstants::setBaseUrl(url);
    AppConstants::setSelectedOrganizationId(organizationId);
    preferences->setInt(QStringLiteral("selectedOrganizationId"), organizationId);
    preferences->setString(QStringLiteral("baseUrl"), url);
}

// Takes the address from the named server, so an organization can be connected without being the
// selected one, and the selection stays as it was.
void ConversationRig::connect(qint64 organizationId)
{
    runTask(hub->addConnection(organizationId, server(organizationId).url()));
    // Noted before the wait: if the queue does not come up within 10 seconds, the macro below
    // returns from this method, and the destructor still has to close the connection.
    m_connected.append(organizationId);
    QTRY_VERIFY_WITH_TIMEOUT(hub->connection(organizationId) && hub->connection(organizationId)->isActive(), 10000);
}

// One users data source serves both the messages and the users repository, and the use cases share
// those repositories. A test that passes its own repository gets a default-made
// ConversationWritersFor instead of the client's writers, so that writes are not led past its
// repository.
std::unique_ptr<ChatCubit> ConversationRig::makeChatCubit(int readMarkDebounceMs,
                                                          std::shared_ptr<MessagesRepository> messages)
{
    auto users = std::make_shared<UsersRemoteDataSourceImpl>(client);
    // A repository of the test's own serves every organization.
    const bool ownRepository = messages != nullptr;
    // The flag above must be taken before this, since afterwards messages is set in both cases.
    if (!messages)
        messages = std::make_shared<MessagesRepositoryImpl>(std::make_shared<MessagesDataSourceImpl>(client), users);
    auto usersRepository = std::make_shared<UsersRepositoryImpl>(users);
    // The entries are matched by position. The channel cubit's list has a different order, with
    // the flags use case before the send one, so lines cannot be copied across unchecked.
    ChatCubitDependencies deps{
        hub,
        std::make_shared<GetMessagesUseCase>(messages),
        std::make_shared<SendMessageUseCase>(messages),
        std::make_shared<UpdateMessagesFlagsUseCase>(messages),
        std::make_shared<GetUserByIdUseCase>(usersRepository),
        std::make_shared<GetUserPresenceUseCase>(usersRepository),
        std::make_shared<UploadFileUseCase>(messages),
        std::make_shared<UpdateMessageUseCase>(messages),
        std::make_shared<GetUsersUseCase>(usersRepository),
        ownRepository ? ConversationWritersFor() : writersFor(),
    };
    return std::make_unique<ChatCubit>(std::move(deps), timingsWith(readMarkDebounceMs));
}

// Differs from makeChatCubit in its channels repository, which supplies the channel and its
// members, and in having no way to swap the messages repository, so the client's writers are used
// in every case.
std::unique_ptr<ChannelChatCubit> ConversationRig::makeChannelChatCubit(int readMarkDebounceMs)
{
    auto users = std::make_shared<UsersRemoteDataSourceImpl>(client);
    auto messages = std::make_shared<MessagesRepositoryImpl>(std::make_shared<MessagesDataSourceImpl>(client), users);
    auto usersRepository = std::make_shared<UsersRepositoryImpl>(users);
    auto channels = std::make_shared<ChannelsRepositoryImpl>(std::make_shared<ChannelsDataSourceImpl>(client));
    ChannelChatCubitDependencies deps{
        hub,
        std::make_shared<GetMessagesUseCase>(messages),
        std::make_shared<UpdateMessagesFlagsUseCase>(messages),
        std::make_shared<SendMessageUseCase>(messages),
        std::make_shared<GetChannelByIdUseCase>(channels),
        std::make_shared<UploadFileUseCase>(messages),
        std::make_shared<UpdateMessageUseCase>(messages),
        std::make_shared<GetUsersUseCase>(usersRepository),
        std::make_shared<GetChannelMembersUseCase>(channels),
        writersFor(),
    };
    return std::make_unique<ChannelChatCubit>(std::move(deps), timingsWith(readMarkDebounceMs));
}

// Reads client at the moment of the call, so after setReceiveTimeout the writers are built on the
// new one.
ConversationWritersFor ConversationRig::writersFor() const
{
    return conversationWritersFor(client);
}

// Uses the raw text as stored, not a rendered form: "hi" under topic "lunch" reads "lunch: hi",
// and a direct "hi" stays "hi".
QStringList ConversationRig::storedTexts(qint64 organizationId)
{
    QStringList texts;
    for (const devserver::ChatMessage& message : server(organizationId).organization().chat.messages())
        texts << (message.isStream ? message.topic + QStringLiteral(": ") + message.raw : message.raw);
    return texts;
}

QList<QUrlQuery> ConversationRig::historyRequests(qint64 organizationId) const
{
    QList<QUrlQuery> queries;
    for (const DevServer::LoggedRequest& request :
         realTime.servers.at(organizationId - 1)->server->requestsTo(QStringLiteral("/messages"))) {
        // Sending a message uses the same path with another method, so without this test sends
        // would be counted as history.
        if (request.method != "GET")
            continue;
        // A request without a query still adds an entry, so the size of the result is the number
        // of history requests.
        const qsizetype question = request.rawTarget.indexOf('?');
        queries.append(decodedQuery(question < 0 ? QByteArray() : request.rawTarget.mid(question + 1)));
    }
    return queries;
}

QList<QList<qint64>> ConversationRig::readMarks(qint64 organizationId) const
{
    QList<QList<qint64>> marks;
    for (const DevServer::LoggedRequest& request :
         realTime.servers.at(organizationId - 1)->server->requestsTo(QStringLiteral("/messages/flags"))) {
        // The flags travel in the query; a form body is read as well.
        const qsizetype question = request.rawTarget.indexOf('?');
        // The '&' keeps the last query item and the first body item apart. When either side is
        // empty it just adds an item with an empty key. If a name is in both, the query's value is
        // found first.
        const QUrlQuery form = decodedQuery(
            (question < 0 ? QByteArray() : request.rawTarget.mid(question + 1)) + '&' + request.body);
        // Changes to other flags go to the same path and are left out. The flag's name alone
        // decides, not whether it was added or removed.
        if (form.queryItemValue(QStringLiteral("flag")) != QLatin1String("read"))
            continue;
        QList<qint64> ids;
        // A "messages" value of "[4,5]" gives 4 and 5. A missing or unreadable one gives an empty
        // list, which is still appended, so each matching request has its entry.
        const QJsonArray list =
            QJsonDocument::fromJson(form.queryItemValue(QStringLiteral("messages")).toUtf8()).array();
        for (const QJsonValue& id : list)
            ids.append(id.toInteger());
        marks.append(ids);
    }
    return marks;
}

// Writes into the server's store without an HTTP request, so the message does not show in the
// request log either. The recipients need not name the sender.
qint64 ConversationRig::postDirect(qint64 sender, const QList<qint64>& to, const QString& text, qint64 organizationId)
{
    devserver::Organization& org = server(organizationId).organization();
    return org.chat.addDirectMessage(org, sender, to, text).id;
}

qint64 ConversationRig::postInGeneral(qint64 sender, const QString& topic, const QString& text, qint64 organizationId)
{
    devserver::Organization& org = server(organizationId).organization();
    return org.chat.addStreamMessage(org, sender, generalId, topic, text).id;
}

namespace conversation_events {

namespace {

// The makers below all start here, so none can leave out the organization, by which a conversation
// tells its own events from those of others.
template <typename Event>
std::shared_ptr<Event> stamped(qint64 organizationId)
{
    auto event = std::make_shared<Event>();
    event->organizationId = organizationId;
    return event;
}

} // namespace

// Recipients keep the order and repeats they are given in, which lets a test build a list that
// nearly matches a conversation. Just their ids are filled in. The flags sit on the event, not on
// the message inside it.
MessageEventPtr directMessage(qint64 organizationId, qint64 id, const QList<qint64>& recipients,
                              const QList<QString>& flags)
{
    auto event = stamped<MessageEventEntity>(organizationId);
    event->type = EventType::message;
    event->message.id = id;
    event->message.type = MessageType::private_;
    DirectMessageRecipients direct;
    for (const qint64 user : recipients)
        direct.recipients.append(RecipientEntity{user, QString(), QString()});
    event->message.displayRecipient = DisplayRecipient(direct);
    event->flags = flags;
    return event;
}

// Names the channel twice, by id in streamId and by name in the display recipient, while the topic
// travels as the subject.
MessageEventPtr channelMessage(qint64 organizationId, qint64 id, qint64 channelId, const QString& channel,
                               const QString& topic)
{
    auto event = stamped<MessageEventEntity>(organizationId);
    event->type = EventType::message;
    event->message.id = id;
    event->message.streamId = channelId;
    event->message.displayRecipient = DisplayRecipient(StreamDisplayRecipient{channel});
    event->message.subject = topic;
    return event;
}

// hasContent marks the event as a change of text; move() leaves it unset and fills in the topics
// instead.
UpdateMessageEventPtr edit(qint64 organizationId, qint64 id, const QString& rendered)
{
    auto event = stamped<UpdateMessageEventEntity>(organizationId);
    event->messageId = id;
    event->messageIds = {id};
    event->hasContent = true;
    event->renderedContent = rendered;
    return event;
}

UpdateMessageEventPtr move(qint64 organizationId, QList<qint64> ids, qint64 streamId, const QString& from,
                           const QString& to)
{
    auto event = stamped<UpdateMessageEventEntity>(organizationId);
    // Read before the list is moved away on the next line. Ids 7 and 8 give messageId 7, and an
    // empty list gives 0.
    event->messageId = ids.isEmpty() ? 0 : ids.constFirst();
    event->messageIds = std::move(ids);
    event->streamId = streamId;
    event->propagateMode = QStringLiteral("change_all");
    event->origSubject = from;
    event->subject = to;
    return event;
}

DeleteMessageEventPtr deletion(qint64 organizationId, qint64 id)
{
    auto event = stamped<DeleteMessageEventEntity>(organizationId);
    event->messageId = id;
    return event;
}

// The emoji code is the same whatever name is passed, so two reactions made here differ by name
// and user, not by code.
ReactionEventPtr reaction(qint64 organizationId, qint64 id, ReactionOp op, qint64 userId, const QString& emoji)
{
    auto event = stamped<ReactionEventEntity>(organizationId);
    event->messageId = id;
    event->op = op;
    event->userId = userId;
    event->emojiName = emoji;
    event->emojiCode = QStringLiteral("1f44d");
    return event;
}

UpdateMessageFlagsEventPtr flags(qint64 organizationId, QList<qint64> ids, MessageFlag flag, UpdateMessageFlagsOp op)
{
    auto event = stamped<UpdateMessageFlagsEventEntity>(organizationId);
    event->messages = std::move(ids);
    event->flag = flag;
    event->op = op;
    return event;
}

// Carries the sender but no recipients, so a conversation can judge it by organization and sender
// alone.
TypingEventPtr typing(qint64 organizationId, qint64 senderId, TypingEventOp op)
{
    auto event = stamped<TypingEventEntity>(organizationId);
    event->op = op;
    event->sender.userId = senderId;
    return event;
}

} // namespace conversation_events
