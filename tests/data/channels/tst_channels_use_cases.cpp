/*
 * Drives the channel use cases over real HTTP requests to a development server. A call goes from
 * the use case through the repository and the data source to the HttpClient, and the answer comes
 * back the same way as an entity or an exception. The tests look at both ends: what the caller
 * receives, and what the server recorded as request text or holds as state afterwards. A new
 * fixture and repository are made for each test, so ids start from the same numbers and changes do
 * not carry over.
 */
#include "../messages/chat_server_fixture.h"
#include "core/errors/http_exception.h"
#include "core/errors/wire_format_error.h"
#include "core/http_adapters/http_client.h"
#include "data/channels/datasources/channels_data_source_impl.h"
#include "data/channels/repositories_impl/channels_repository_impl.h"
#include "devserver/dev_router.h"
#include "domain/channels/usecases/create_channel_use_case.h"
#include "domain/channels/usecases/get_channel_by_id_use_case.h"
#include "domain/channels/usecases/get_channel_members_use_case.h"
#include "domain/channels/usecases/get_subscribed_channels_use_case.h"
#include "domain/channels/usecases/get_topics_use_case.h"
#include "domain/channels/usecases/update_subscription_settings_use_case.h"
#include "domain/channels/usecases/update_topic_muting_use_case.h"
#include "domain/common/entities/server_exception_entity.h"
#include "support/task_helpers.h"

#include <QUrl>

namespace {

// Builds the layers below the use cases around the given client. The client is a parameter so that
// a test can talk to another base address than the fixture's.
std::shared_ptr<ChannelsRepository> repositoryOver(std::shared_ptr<HttpClient> client)
{
    return std::make_shared<ChannelsRepositoryImpl>(std::make_shared<ChannelsDataSourceImpl>(std::move(client)));
}

// Encodes the value but not the name, so the name must be plain ASCII that needs no escaping. A
// space becomes %20 and not a plus sign, and "a=b" under the name topic gives topic=a%3Db.
QByteArray formField(const char* name, const QString& value)
{
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

// The error a create call raises, caught as `E`.
template <typename E>
std::optional<E> createError(std::shared_ptr<ChannelsRepository> repository, CreateChannelRequestEntity request)
{
    // An exception of another type is not caught and fails the calling test, so a filled result
    // also proves the type. An empty result means that the channel was created.
    try {
        runTask(CreateChannelUseCase(std::move(repository))(std::move(request)));
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

Q_DECLARE_METATYPE(QList<SubscriptionUpdateEntity>)

class TestChannelsUseCases : public QObject {
    Q_OBJECT

private:
    // Owns the server and its client. The repository below shares that client, so the fixture has
    // to be made first and released last.
    std::unique_ptr<ChatServerFixture> m_chat;
    std::shared_ptr<ChannelsRepository> m_repository;

    // Without a request to this path the body is empty, so the caller sees a failed comparison;
    // last() on an empty list would be undefined.
    QByteArray lastBody(const QString& path) const
    {
        const auto requests = m_chat->server().requestsTo(path);
        return requests.isEmpty() ? QByteArray() : requests.last().body;
    }

private slots:
    // Qt Test calls this before every test and also before every data row, so one row cannot see
    // the channels or mutes of another.
    void init()
    {
        m_chat = std::make_unique<ChatServerFixture>();
        m_repository = repositoryOver(m_chat->client);
    }
    void cleanup()
    {
        // The repository goes first, so its hold on the client ends before the fixture is taken
        // down.
        m_repository.reset();
        m_chat.reset();
    }

    void subscriptionsComeWithoutSubscribers()
    {
        const QList<SubscriptionEntity> subscriptions = runTask(GetSubscribedChannelsUseCase(m_repository)());
        QCOMPARE(subscriptions.size(), 2);
        QCOMPARE(subscriptions[0].streamId, m_chat->generalId);
        QCOMPARE(subscriptions[1].name, QStringLiteral("Проекты"));
        for (const SubscriptionEntity& subscription : subscriptions) {
            // Having no value tells the caller that subscribers were not asked for; an empty list
            // would claim that the channel has none.
            QVERIFY(!subscription.subscribers.has_value());
            QVERIFY(subscription.color.startsWith('#'));
        }
        // Ties the missing lists to the request: the flag must be sent as false, and must be the
        // whole query.
        QCOMPARE(m_chat->lastQuery("/users/me/subscriptions"), QByteArray("include_subscribers=false"));
    }

    void channelHeaderAndMembers()
    {
        const auto channel = runTask(GetChannelByIdUseCase(m_repository)(ChannelByIdRequestEntity{m_chat->projectsId}));
        QCOMPARE(channel.stream, (StreamEntity{m_chat->projectsId, "Проекты", 3}));
        const auto members =
            runTask(GetChannelMembersUseCase(m_repository)(ChannelMembersRequestEntity{m_chat->generalId}));
        // Lists compare element by element, so the order of the members counts here, not just the
        // set of ids.
        QCOMPARE(members.subscribers, (QList<qint64>{m_chat->demoId, m_chat->annId, m_chat->bobId}));
        // A failed exchange reaches the caller unchanged.
        QVERIFY_THROWS_EXCEPTION(HttpException,
                                 runTask(GetChannelByIdUseCase(m_repository)(ChannelByIdRequestEntity{999})));
    }

    void subscriptionData_data()
    {
        QTest::addColumn<QList<SubscriptionUpdateEntity>>("updates");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<SubscriptionUpdateEntity>{} << "[]";
        QTest::newRow("mute and unmute in order")
            << QList<SubscriptionUpdateEntity>{{1, true}, {2, false}}
            << R"([{"stream_id":1,"property":"is_muted","value":true},{"stream_id":2,"property":"is_muted","value":false}])";
    }
    void subscriptionData()
    {
        QFETCH(QList<SubscriptionUpdateEntity>, updates);
        QFETCH(QString, text);
        // The fixture's channels are 1 and 2; the rows name them by those ids.
        QCOMPARE(m_chat->generalId, 1);
        QCOMPARE(m_chat->projectsId, 2);
        auto& state = m_chat->organization().chat.channelState;
        // Channel 2 starts out muted so that the update {2, false} has something to change.
        // Otherwise the final loop could pass for it even if the server had ignored the update.
        state.settings(m_chat->demoId, 2).isMuted = true;
        runTask(UpdateSubscriptionSettingsUseCase(m_repository)(UpdateSubscriptionRequestEntity{updates}));
        // Looked up after the task has run. The row without updates still sends a request, so
        // last() has an entry to return there as well.
        const auto request = m_chat->server().requestsTo("/users/me/subscriptions/properties").last();
        // The JSON array travels as the text of one form field, not as a JSON body. For no updates
        // the body is subscription_data=%5B%5D.
        QCOMPARE(request.body, formField("subscription_data", text));
        QCOMPARE(request.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // Follows each update through to the server's own state. With no updates there is nothing
        // to visit, and the request text alone decides.
        for (const SubscriptionUpdateEntity& update : updates)
            QCOMPARE(state.settings(m_chat->demoId, update.streamId).isMuted, update.isMuted);
    }

    void createChannelSendsWhatTheUserChose_data()
    {
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<bool>("inviteOnly");
        QTest::addColumn<QByteArray>("body");
        // The name "C++ & co" needs both of its special characters escaped, because a bare plus
        // would read as a space and a bare ampersand would end the field. The subscriber list is
        // the JSON text [9,8] in escaped form.
        QTest::newRow("private with description")
            << std::optional<QString>("Plans & ideas") << true
            << QByteArray("name=C%2B%2B%20%26%20co&subscribers=%5B9%2C8%5D&description=Plans%20%26%20ideas"
                          "&announce=true&invite_only=true");
        // With no description the field is left out altogether, not sent as an empty one.
        QTest::newRow("public without description")
            << std::optional<QString>() << false
            << QByteArray("name=C%2B%2B%20%26%20co&subscribers=%5B9%2C8%5D&announce=true&invite_only=false");
    }
    void createChannelSendsWhatTheUserChose()
    {
        QFETCH(std::optional<QString>, description);
        QFETCH(bool, inviteOnly);
        QFETCH(QByteArray, body);
        // The expected bodies spell out the ids 9 and 8. Checking the fixture's numbering first
        // makes a change there fail here, with a clearer cause than a long body mismatch.
        QCOMPARE(m_chat->annId, 9);
        QCOMPARE(m_chat->bobId, 10);
        CreateChannelRequestEntity request{"C++ & co", description, {m_chat->annId, m_chat->demoId}, true, inviteOnly};
        const CreateChannelResponseEntity created = runTask(CreateChannelUseCase(m_repository)(request));
        QCOMPARE(lastBody("/channels/create"), body);
        devserver::Channel* channel = m_chat->organization().chat.channel(created.id);
        // Stops the test before the pointer is used when the server has no channel with the
        // returned id.
        QVERIFY(channel);
        QCOMPARE(channel->name, QStringLiteral("C++ & co"));
        // A description that was not sent ends up as empty text on the server.
        QCOMPARE(channel->description, description.value_or(QString()));
        auto& state = m_chat->organization().chat.channelState;
        QCOMPARE(state.isInviteOnly(created.id), inviteOnly);
        // The request named id 9 before id 8, but the server lists the demo user first, so the
        // sending order does not survive.
        QCOMPARE(state.members(created.id), (QList<qint64>{m_chat->demoId, m_chat->annId}));
    }

    void createChannelErrors()
    {
        // The fixture already has a channel named "General", so this refusal comes from the
        // server's own check and carries a code.
        const CreateChannelRequestEntity taken{"General", std::nullopt, {m_chat->demoId}, false, false};
        const auto exists = createError<ServerExceptionEntity>(m_repository, taken);
        QVERIFY(exists);
        QCOMPARE(exists->code, QStringLiteral("CHANNEL_ALREADY_EXISTS"));

        const CreateChannelRequestEntity fresh{"fresh", std::nullopt, {m_chat->demoId}, false, false};
        // The name is free this time, so the error can come just from this planted answer, whose
        // body has a message but no code.
        m_chat->server().failNext("/channels/create", 1, 400,
                                  {{"result", "error"}, {"msg", "Insufficient permission"}});
        const auto withoutCode = createError<ServerExceptionEntity>(m_repository, fresh);
        QVERIFY(withoutCode);
        QCOMPARE(withoutCode->msg, QStringLiteral("Insufficient permission"));
        // A missing code must stay without a value, so that callers can tell it from a code that
        // was sent.
        QVERIFY(!withoutCode->code.has_value());
    }

    void createChannelHtmlErrorIsAFormatError()
    {
        // Stands in for a proxy that answers with a web page. The route is mounted at the root,
        // and the client below has a base address ending in /gateway, so its create request lands
        // on this handler.
        m_chat->server().router().add(
            "POST", "/gateway/channels/create", devserver::Access::Public,
            [](const devserver::ExchangePtr& exchange) {
                exchange->respond(devserver::Response::text(502, "<html><body>Bad gateway</body></html>",
                                                            "text/html"));
            },
            devserver::Mount::Root);
        auto client = std::make_shared<HttpClient>(HttpClientOptions{m_chat->fixture.url() + "/gateway"});
        const CreateChannelRequestEntity request{"fresh", std::nullopt, {1}, false, false};
        // The page cannot be read as an error record, so the caller gets a format error instead of
        // a server exception.
        QVERIFY(createError<WireFormatError>(repositoryOver(client), request));
    }

    void topicsAndVisibility()
    {
        // Each name holds something a query must escape: plus and ampersand, Cyrillic letters with
        // a space, and an equals sign.
        const QStringList names{"C++ & co", "тема 1", "a=b"};
        // A topic comes into being with its first message, so one message per name is enough to
        // fill the list.
        for (const QString& name : names)
            m_chat->organization().chat.addStreamMessage(m_chat->organization(), m_chat->annId, m_chat->generalId,
                                                         name, "hello");
        const QList<TopicEntity> topics = runTask(GetTopicsUseCase(m_repository)(m_chat->generalId));
        QStringList received;
        for (const TopicEntity& topic : topics)
            received << topic.topicName;
        QCOMPARE(received, (QStringList{"a=b", "тема 1", "C++ & co"}));  // newest first, as the server orders them

        auto& state = m_chat->organization().chat.channelState;
        for (const QString& name : names) {
            // The topic is first muted directly on the server (1), so the change to unmuted (2) is
            // a visible effect of the call.
            state.setVisibilityPolicy(m_chat->demoId, m_chat->generalId, name, 1);
            runTask(UpdateTopicMutingUseCase(m_repository)(
                UpdateTopicMutingRequestEntity{m_chat->generalId, name, TopicVisibilityPolicy::unmuted}));
            QCOMPARE(state.visibilityPolicy(m_chat->demoId, m_chat->generalId, name), 2);
            const auto request = m_chat->server().requestsTo("/user_topics").last();
            // The update travels entirely in the query string, so a value moved into the body
            // would fail here.
            QVERIFY(request.body.isEmpty());
            // For "a=b" the whole query is stream_id=1&topic=a%3Db&visibility_policy=2. An
            // unescaped ampersand in "C++ & co" would cut the topic short.
            QCOMPARE(m_chat->lastQuery("/user_topics"),
                     "stream_id=1&" + formField("topic", name) + "&visibility_policy=2");
        }
    }
};

QTEST_GUILESS_MAIN(TestChannelsUseCases)
#include "tst_channels_use_cases.moc"
