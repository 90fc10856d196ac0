/*
 * Drives the chat creation and mute cubits and the collection of messages to forward against a
 * running devserver, through the real use cases, repositories and data sources. Before each test
 * init() builds a fresh fixture and a channels repository on its client, and cleanup() takes them
 * down in reverse. A test runs a coroutine to its end, then looks at up to three places: the
 * cubit's state, the organization data held by the server, and the log of requests it received.
 * Faults and delays have to be set before the call they are meant for, and the log is cleared
 * where a test counts requests.
 */
#include "../../data/messages/chat_server_fixture.h"
#include "data/channels/datasources/channels_data_source_impl.h"
#include "data/channels/repositories_impl/channels_repository_impl.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "domain/channels/usecases/create_channel_use_case.h"
#include "domain/channels/usecases/update_subscription_settings_use_case.h"
#include "domain/channels/usecases/update_topic_muting_use_case.h"
#include "domain/messages/usecases/add_emoji_reaction_use_case.h"
#include "domain/messages/usecases/delete_message_use_case.h"
#include "domain/messages/usecases/get_message_by_id_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/remove_emoji_reaction_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "features/messages/messages_cubit.h"
#include "features/messenger/create_chat_cubit.h"
#include "features/messenger/mute_cubit.h"
#include "features/messenger/view/forward_targets.h"
#include "features/messenger/view/user_picker.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

namespace {

// A form field of a request body, decoded.
QString formValue(const QByteArray& body, const QString& name)
{
    // QUrlQuery does not read `+` as a blank, so that is done by hand, and it must happen before
    // the percent decoding. `a+b%2Bc` gives `a b+c`; in the other order the encoded plus would be
    // lost as well.
    QString text = QString::fromUtf8(body);
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrlQuery(text).queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

class TestMessengerHoldersServer : public QObject {
    Q_OBJECT

private:
    // Owns the server, the organization and the client. The helpers below dereference it
    // unchecked, so they may be used only between init() and cleanup().
    std::unique_ptr<ChatServerFixture> m_chat;
    // Built on the fixture's client, so it is released before the fixture.
    std::shared_ptr<ChannelsRepository> m_channels;

    DevServer& server() { return m_chat->server(); }
    devserver::ChannelState& channelState() { return m_chat->organization().chat.channelState; }
    // last() needs a non-empty list: call this only once a request to the path has certainly been
    // made.
    QByteArray lastBody(const QString& path) { return server().requestsTo(path).last().body; }
    // The query of the last request to `path` (the topic change is sent as one).
    QByteArray lastQuery(const QString& path) { return m_chat->lastQuery(path); }

    std::unique_ptr<CreateChatCubit> createChatCubit()
    {
        return std::make_unique<CreateChatCubit>(std::make_shared<CreateChannelUseCase>(m_channels));
    }

    // All six use cases share one repository, which itself needs two data sources, one for
    // messages and one for users.
    std::shared_ptr<MessagesCubit> messagesCubit()
    {
        auto repository = std::make_shared<MessagesRepositoryImpl>(
            std::make_shared<MessagesDataSourceImpl>(m_chat->client),
            std::make_shared<UsersRemoteDataSourceImpl>(m_chat->client));
        return std::make_shared<MessagesCubit>(
            std::make_shared<GetMessagesUseCase>(repository), std::make_shared<AddEmojiReactionUseCase>(repository),
            std::make_shared<RemoveEmojiReactionUseCase>(repository),
            std::make_shared<UpdateMessagesFlagsUseCase>(repository), std::make_shared<DeleteMessageUseCase>(repository),
            std::make_shared<GetMessageByIdUseCase>(repository));
    }

    // The chat id and the channel id differ on purpose of the check: the mute request is expected
    // to carry generalId, so sending 500 by mistake would show up.
    ChatEntity channelChat() const
    {
        ChatEntity chat;
        chat.chatId = 500;
        chat.type = ChatType::channel;
        chat.channelId = m_chat->generalId;
        return chat;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so channels made by
    // one case cannot clash with names used in another.
    void init()
    {
        m_chat = std::make_unique<ChatServerFixture>();
        m_channels = std::make_shared<ChannelsRepositoryImpl>(std::make_shared<ChannelsDataSourceImpl>(m_chat->client));
    }
    // Runs after a failed test too, so nothing is carried over into the next one.
    void cleanup()
    {
        m_channels.reset();
        m_chat.reset();
    }

    void createChannelSucceeds()
    {
        auto cubit = createChatCubit();
        // Connected before the call, because the change to pending happens while the call is
        // starting and would otherwise be missed.
        QSignalSpy changes(cubit.get(), &CubitBase::stateChanged);
        // The form hands on the chosen users in the order chosen, then the own id.
        const OrderedIdSet chosen = UserPicker::toggled(UserPicker::toggled({}, m_chat->bobId), m_chat->annId);
        const std::optional<qint64> id =
            runTask(cubit->createChannel(false, QStringLiteral("About news"), false, QStringLiteral("news"),
                                         UserPicker::channelSubscribers(chosen, m_chat->demoId)));
        QVERIFY(id.has_value());
        // The lookup reads the server's own data, which proves that the channel exists there and
        // not merely that an id came back. QVERIFY leaves the test on null, so the lines after it
        // can dereference the pointer.
        const devserver::Channel* created = m_chat->organization().chat.channel(*id);
        QVERIFY(created);
        QCOMPARE(created->name, QStringLiteral("news"));
        QCOMPARE(cubit->state().kind, CreateChatState::Kind::initial);
        QCOMPARE(changes.size(), 2);  // pending, then initial
        // The field is JSON text inside a form body and is decoded twice. The arrays are compared
        // in order, so sorting the ids, or putting the own id first, would fail.
        const QByteArray body = lastBody(QStringLiteral("/channels/create"));
        QCOMPARE(QJsonDocument::fromJson(formValue(body, QStringLiteral("subscribers")).toUtf8()).array(),
                 (QJsonArray{m_chat->bobId, m_chat->annId, m_chat->demoId}));
        // The server's notice gives the new channel its first message.
        const devserver::ChatMessage& notice = m_chat->organization().chat.messages().last();
        QVERIFY(notice.isStream);
        QCOMPARE(notice.streamId, *id);
        QCOMPARE(notice.topic, QStringLiteral("channel events"));
        // Only the start is compared, up to the opening of the mention, which leaves the creator's
        // name out of the check.
        QVERIFY2(notice.raw.startsWith(QStringLiteral("**Public** channel created by @_**")), qPrintable(notice.raw));
        QVERIFY(notice.raw.contains(QStringLiteral("**Description:**\n```` quote\nAbout news\n````")));
    }

    // `fault` selects what is injected, and an empty one injects nothing. `hooked` says whether
    // the failure should reach the debug hook: a refusal by the server should not, a lost
    // connection should.
    void createChannelFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hooked");
        // No fault is needed, since the fixture already has a channel called General. The error
        // message stays empty because this outcome has a state kind of its own.
        QTest::newRow("name taken") << "" << int(CreateChatState::Kind::alreadyExistError) << QString() << false;
        QTest::newRow("another refusal") << "400" << int(CreateChatState::Kind::error)
                                         << QStringLiteral("Not allowed here") << false;
        QTest::newRow("dropped connection") << "drop" << int(CreateChatState::Kind::error) << QStringLiteral("Error")
                                            << true;
    }
    void createChannelFailures()
    {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, hooked);
        // The `msg` of the reply is what the cubit must show. A dropped connection has no such
        // text, and there the table expects the plain word `Error`.
        if (fault == QLatin1String("400")) {
            server().failNext(QStringLiteral("/channels/create"), 1, 400,
                              {{QStringLiteral("result"), QStringLiteral("error")},
                               {QStringLiteral("msg"), QStringLiteral("Not allowed here")},
                               {QStringLiteral("code"), QStringLiteral("BAD_REQUEST")}});
        } else if (fault == QLatin1String("drop")) {
            server().dropNext(QStringLiteral("/channels/create"), 2);
        }
        // Created before the call so that a report made during it is recorded.
        DebugHookRecorder hook;
        auto cubit = createChatCubit();
        // With a fault the name is a free one, so the failure can come from the fault alone and
        // not from a clash of names.
        const QString name = fault.isEmpty() ? QStringLiteral("General") : QStringLiteral("fresh");
        const std::optional<qint64> id =
            runTask(cubit->createChannel(false, std::nullopt, false, name, {m_chat->demoId}));
        QVERIFY(!id.has_value());
        // The column holds an int, so both sides are compared as numbers.
        QCOMPARE(int(cubit->state().kind), kind);
        // A failure must end the pending state just as a success does.
        QVERIFY(!cubit->isPending());
        QCOMPARE(cubit->errorMessage(), message);
        QCOMPARE(!hook.reports().isEmpty(), hooked);
        // The next try starts pending again.
        server().clearFaults();
        // A new spy, so the changes of the failed attempt are not counted. The same cubit is used
        // again, which shows that an error state does not block a later creation and is replaced
        // on success.
        QSignalSpy changes(cubit.get(), &CubitBase::stateChanged);
        runTask(cubit->createChannel(false, std::nullopt, false, QStringLiteral("another"), {m_chat->demoId}));
        QVERIFY(changes.size() >= 1);
        QCOMPARE(cubit->state().kind, CreateChatState::Kind::initial);
    }

    void pendingWhileTheRequestRuns()
    {
        auto cubit = createChatCubit();
        // The delay holds the answer back, leaving a stretch of time in which the pending state
        // can be seen.
        server().delayNext(QStringLiteral("/channels/create"), 1, std::chrono::milliseconds(200));
        bool done = false;
        // Named, so the coroutine's captures outlive its first suspension.
        auto create = [&]() -> QCoro::Task<void> {
            co_await cubit->createChannel(false, std::nullopt, false, QStringLiteral("slow"), {m_chat->demoId});
            done = true;
        };
        // A QCoro task starts at once and runs up to its first suspension, so the cubit has
        // already become pending when this call returns. No event loop runs before the next check,
        // so the answer cannot have been handled yet.
        auto task = create();
        QVERIFY(cubit->isPending());
        // Spins the event loop until the coroutine sets the flag, or fails after the macro's time
        // limit. The flag is set after the co_await, so the cubit has finished by then.
        QTRY_VERIFY(done);
        QVERIFY(!cubit->isPending());
    }

    void muteChannel()
    {
        MuteCubit cubit(std::make_shared<UpdateSubscriptionSettingsUseCase>(m_channels),
                        std::make_shared<UpdateTopicMutingUseCase>(m_channels));
        // Muting works without any state change in the cubit: after both calls the count is still
        // 0, and the result is visible only on the server.
        QSignalSpy changes(&cubit, &CubitBase::stateChanged);
        const QString path = QStringLiteral("/users/me/subscriptions/properties");
        runTask(cubit.muteChannel(channelChat()));
        QVERIFY(channelState().settings(m_chat->demoId, m_chat->generalId).isMuted);
        // `subscription_data` is an array even for a single change, and its value is a JSON
        // boolean. The text "true" would not compare equal.
        QCOMPARE(QJsonDocument::fromJson(formValue(lastBody(path), QStringLiteral("subscription_data")).toUtf8()).array(),
                 (QJsonArray{QJsonObject{{QStringLiteral("stream_id"), m_chat->generalId},
                                         {QStringLiteral("property"), QStringLiteral("is_muted")},
                                         {QStringLiteral("value"), true}}}));
        runTask(cubit.unmuteChannel(channelChat()));
        QVERIFY(!channelState().settings(m_chat->demoId, m_chat->generalId).isMuted);
        QCOMPARE(changes.size(), 0);

        // A direct chat sends nothing.
        server().clearRequestLog();
        // The chat has members but no channel id, so there is nothing a subscription request could
        // name. The log is cleared first, so an empty log proves that neither call sent anything.
        ChatEntity direct;
        direct.type = ChatType::direct;
        direct.dmIds = QList<qint64>{m_chat->demoId, m_chat->annId};
        runTask(cubit.muteChannel(direct));
        runTask(cubit.unmuteChannel(direct));
        QVERIFY(server().requestLog().isEmpty());
    }

    void muteTopic()
    {
        MuteCubit cubit(std::make_shared<UpdateSubscriptionSettingsUseCase>(m_channels),
                        std::make_shared<UpdateTopicMutingUseCase>(m_channels));
        // Cyrillic letters and a blank make the topic depend on correct encoding in the query. It
        // is checked twice, in the server's state and in the request itself.
        const QString topic = QStringLiteral("Релиз 2");
        runTask(cubit.muteTopic(m_chat->generalId, topic));
        QCOMPARE(channelState().visibilityPolicy(m_chat->demoId, m_chat->generalId, topic), 1);
        QCOMPARE(formValue(lastQuery(QStringLiteral("/user_topics")), QStringLiteral("topic")), topic);
        runTask(cubit.unmuteTopic(m_chat->generalId, topic));
        // Unmuting stores policy 2 and does not return to the absence of a policy. The request
        // must therefore send the value, which is checked next.
        QCOMPARE(channelState().visibilityPolicy(m_chat->demoId, m_chat->generalId, topic), 2);
        QCOMPARE(formValue(lastQuery(QStringLiteral("/user_topics")), QStringLiteral("visibility_policy")),
                 QStringLiteral("2"));
    }

    // The cubit does not swallow a refused request. The exception has to leave the coroutine and
    // runTask, so the caller of a mute action must be ready to handle it.
    void muteFailureReachesTheCaller()
    {
        MuteCubit cubit(std::make_shared<UpdateSubscriptionSettingsUseCase>(m_channels),
                        std::make_shared<UpdateTopicMutingUseCase>(m_channels));
        server().failNext(QStringLiteral("/user_topics"), 1, 400,
                          {{QStringLiteral("result"), QStringLiteral("error")},
                           {QStringLiteral("msg"), QStringLiteral("Invalid channel ID")}});
        QVERIFY(!thrownMessage([&] { runTask(cubit.muteTopic(m_chat->generalId, QStringLiteral("t"))); }).isNull());
    }

    void forwardCollection()
    {
        devserver::ChatStore& store = m_chat->organization().chat;
        QList<MessageEntity> selected;
        // Only the id the server assigned is copied into the selected entities; their content
        // stays empty. Text found later in the fetched messages must therefore come from the
        // server.
        for (const char* text : {"one", "two", "three"}) {
            MessageEntity message;
            message.id = store.addStreamMessage(m_chat->organization(), m_chat->annId, m_chat->generalId,
                                                QStringLiteral("t"), QString::fromLatin1(text))
                             .id;
            selected.append(message);
        }
        // Passed on as a raw pointer, so this local has to outlive each runTask call below.
        const std::shared_ptr<MessagesCubit> messages = messagesCubit();

        // Three selected: one request with exactly those ids.
        server().clearRequestLog();
        // The id of the message under the menu is passed as well, but a selection takes precedence
        // and no extra request is made for it.
        QList<MessageEntity> fetched =
            runTask(ForwardTargets::collectMessages(messages.get(), selected, selected.first().id));
        QCOMPARE(fetched.size(), 3);
        // Checks order and content together: the middle message is still the second one.
        QCOMPARE(fetched.at(1).content, QStringLiteral("two"));
        const QList<DevServer::LoggedRequest> lists = server().requestsTo(QStringLiteral("/messages"));
        QCOMPARE(lists.size(), 1);
        // rawTarget is the path with its query, still encoded. The ids travel as a JSON array in
        // one parameter, so it is decoded first and then parsed.
        const QUrlQuery query(QUrl(QString::fromUtf8(lists.first().rawTarget)));
        QCOMPARE(QJsonDocument::fromJson(query.queryItemValue(QStringLiteral("message_ids"), QUrl::FullyDecoded).toUtf8())
                     .array(),
                 (QJsonArray{selected[0].id, selected[1].id, selected[2].id}));

        // Only the menu's message: fetched by its id.
        server().clearRequestLog();
        // With an empty selection the menu's message is asked for through its own path, not
        // through the list request with a single id.
        fetched = runTask(ForwardTargets::collectMessages(messages.get(), {}, selected.at(2).id));
        QCOMPARE(fetched.size(), 1);
        QCOMPARE(fetched.first().id, selected.at(2).id);
        QCOMPARE(server().requestsTo(QStringLiteral("/messages/%1").arg(selected.at(2).id)).size(), 1);

        // Neither: nothing asked.
        server().clearRequestLog();
        // Without a selection and without an id the result is an empty list and not an error.
        QVERIFY(runTask(ForwardTargets::collectMessages(messages.get(), {}, std::nullopt)).isEmpty());
        QVERIFY(server().requestLog().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMessengerHoldersServer)
#include "tst_messenger_holders_server.moc"
