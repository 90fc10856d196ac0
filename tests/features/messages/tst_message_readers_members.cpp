/*
 * Runs the readers and channel members cubits against a chat server fixture, through the real use
 * cases, repositories and data sources, so a test covers the whole path from HTTP reply to cubit
 * state. Tests put data in the server's store or queue a special reply, run a load to its end and
 * then check the state and the kinds passed on the way. The fixture is rebuilt for each test, so
 * neither store changes nor queued replies carry over.
 */
#include "../../data/messages/chat_server_fixture.h"

#include "core/errors/http_exception.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "data/users/repositories_impl/users_repository_impl.h"
#include "domain/messages/usecases/get_message_readers_use_case.h"
#include "domain/users/usecases/get_all_presences_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "features/messages/channel_members_info_cubit.h"
#include "features/messages/message_readers_cubit.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QUrl>
#include <QtTest>

namespace {

using ReadersKind = MessageReadersState::Kind;
using MembersKind = ChannelMembersInfoState::Kind;

// The kinds a holder went through, in order.
struct KindLog {
    // Kept as int so that one log serves both Kind enums; expected lists cast the same way.
    QList<int> kinds;
    // Must be called before the load, since earlier states are not recorded. The holder is also
    // the connection's context, so the connection ends with it. The lambda keeps the log's
    // address, so the log must not be moved while the holder can still emit.
    template <typename Holder>
    void follow(Holder& holder)
    {
        QObject::connect(&holder, &CubitBase::stateChanged, &holder,
                         [this, &holder] { kinds.append(int(holder.state().kind)); });
    }
};

// One user's entry in a presence reply. The website detail is always there; the aggregated one,
// with the same values, only on request, which lets a test leave it out.
QJsonObject presence(const QString& status, qint64 timestamp, bool aggregated)
{
    const QJsonObject detail{{QStringLiteral("client"), QStringLiteral("website")},
                             {QStringLiteral("status"), status},
                             {QStringLiteral("timestamp"), timestamp}};
    QJsonObject entry{{QStringLiteral("website"), detail}};
    if (aggregated)
        entry.insert(QStringLiteral("aggregated"), detail);
    return entry;
}

} // namespace

class TestMessageReadersMembers : public QObject {
    Q_OBJECT

private:
    // Owns the server and the client that both repositories are built on.
    std::unique_ptr<ChatServerFixture> m_chat;
    std::shared_ptr<MessagesRepositoryImpl> m_messages;
    std::shared_ptr<UsersRepositoryImpl> m_users;

    // A reference into the fixture's own organization, so writes show up in later replies. It is
    // valid only until cleanup resets the fixture.
    devserver::ChatStore& store() { return m_chat->organization().chat; }
    std::unique_ptr<MessageReadersCubit> readersCubit()
    {
        return std::make_unique<MessageReadersCubit>(std::make_shared<GetMessageReadersUseCase>(m_messages));
    }
    std::unique_ptr<ChannelMembersInfoCubit> membersCubit()
    {
        return std::make_unique<ChannelMembersInfoCubit>(std::make_shared<GetUsersUseCase>(m_users),
                                                         std::make_shared<GetAllPresencesUseCase>(m_users));
    }
    // Adds a message sent by Ann and returns only its id; tests look the message up in the store
    // again to set flags.
    qint64 annMessage()
    {
        return store().addStreamMessage(m_chat->organization(), m_chat->annId, m_chat->generalId, QStringLiteral("t"),
                                        QStringLiteral("hello")).id;
    }
    void setPresence(qint64 userId, const QString& status, qint64 timestamp)
    {
        store().profile(userId).presenceStatus = status;
        store().profile(userId).presenceTimestamp = timestamp;
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Both repositories share
    // one users data source, as readers and members both need user data.
    void init()
    {
        m_chat = std::make_unique<ChatServerFixture>();
        auto users = std::make_shared<UsersRemoteDataSourceImpl>(m_chat->client);
        m_messages = std::make_shared<MessagesRepositoryImpl>(std::make_shared<MessagesDataSourceImpl>(m_chat->client),
                                                              users);
        m_users = std::make_shared<UsersRepositoryImpl>(users);
    }
    void cleanup()
    {
        // The repositories go first because their data sources were built on the fixture's client.
        m_messages.reset();
        m_users.reset();
        m_chat.reset();
    }

    void readersLoad()
    {
        const qint64 id = annMessage();
        // Read flags are kept per user id. Bob and the demo user get one and Ann, the sender, does
        // not, so two readers are expected.
        store().message(id)->flags[m_chat->bobId].insert(QStringLiteral("read"));
        store().message(id)->flags[m_chat->demoId].insert(QStringLiteral("read"));
        auto cubit = readersCubit();
        KindLog log;
        log.follow(*cubit);
        runTask(cubit->getMessageReaders(id));
        // The whole sequence is compared, so an extra or repeated state would fail here too.
        QCOMPARE(log.kinds, (QList<int>{int(ReadersKind::loading), int(ReadersKind::success)}));
        QStringList names;
        for (const UserEntity& user : cubit->state().readers)
            names << user.fullName;
        QCOMPARE(names.size(), 2);
        QVERIFY(names.contains(QStringLiteral("Bob Stone")));
    }

    // A failed load never leaves the dialog spinning: it ends in the failure
    // kind, the caller gets the error, and a retry starts over.
    void readersFailure()
    {
        const qint64 id = annMessage();
        // Only one request fails, which is what lets the retry below reach the normal reply.
        m_chat->server().failNext(QStringLiteral("/messages/%1/read_receipts").arg(id), 1, 500);
        auto cubit = readersCubit();
        KindLog log;
        log.follow(*cubit);
        // The error must pass through the awaited task to the caller as well as set the failure
        // kind.
        QVERIFY_THROWS_EXCEPTION(HttpException, runTask(cubit->getMessageReaders(id)));
        QCOMPARE(log.kinds, (QList<int>{int(ReadersKind::loading), int(ReadersKind::failure)}));
        // Nobody has read this message, so the retry also shows that an empty reader list counts
        // as success.
        runTask(cubit->getMessageReaders(id));
        QCOMPARE(cubit->state().kind, ReadersKind::success);
        QVERIFY(cubit->state().readers.isEmpty());
    }

    // Members in the reply's order, with the aggregated presence where there
    // is one and idle at 0 otherwise.
    void membersWithPresence()
    {
        // Only Ann gets a presence; Bob keeps none, which gives the idle and 0 case.
        setPresence(m_chat->annId, QStringLiteral("active"), 1700000000);
        auto cubit = membersCubit();
        runTask(cubit->getUsers(OrderedIdSet{m_chat->bobId, m_chat->annId}));
        QCOMPARE(cubit->state().kind, MembersKind::loaded);
        const QList<DmUserEntity>& users = cubit->state().users;
        QCOMPARE(users.size(), 2);
        // Picked by user id, so the checks hold whichever of the two comes first.
        const auto& ann = users.at(0).userId == m_chat->annId ? users.at(0) : users.at(1);
        const auto& bob = users.at(0).userId == m_chat->bobId ? users.at(0) : users.at(1);
        QCOMPARE(ann.presenceStatus, PresenceStatus::active);
        QCOMPARE(ann.presenceTimestamp, 1700000000);
        QCOMPARE(bob.presenceStatus, PresenceStatus::idle);  // no presence entry at all
        QCOMPARE(bob.presenceTimestamp, 0);
        // The query is percent-encoded on the wire, so it is decoded before the search. The ids
        // must appear as one bracketed list in the order they were asked for, Bob before Ann.
        QCOMPARE(QUrl::fromPercentEncoding(m_chat->lastQuery(QStringLiteral("/users"))).contains(
                     QStringLiteral("user_ids=[%1,%2]").arg(m_chat->bobId).arg(m_chat->annId)),
                 true);
    }

    // Ann's entry says active at 1700000000, but only under website, so she must come out as idle
    // at 0. Bob's has an aggregated detail, so his offline and 1600000000 are taken over.
    void memberWithoutAggregatedDetail()
    {
        const QJsonObject reply{{QStringLiteral("result"), QStringLiteral("success")},
                                {QStringLiteral("msg"), QString()},
                                {QStringLiteral("server_timestamp"), 1700000100.5},
                                {QStringLiteral("presences"),
                                 QJsonObject{{QStringLiteral("ann@halvory.local"),
                                              presence(QStringLiteral("active"), 1700000000, false)},
                                             {QStringLiteral("bob@halvory.local"),
                                              presence(QStringLiteral("offline"), 1600000000, true)}}}};
        // With status 200 and a body this replaces the next presence reply instead of failing it.
        m_chat->server().failNext(QStringLiteral("/realm/presence"), 1, 200, reply);
        auto cubit = membersCubit();
        runTask(cubit->getUsers(OrderedIdSet{m_chat->annId, m_chat->bobId}));
        QCOMPARE(cubit->state().kind, MembersKind::loaded);
        for (const DmUserEntity& user : cubit->state().users) {
            if (user.userId == m_chat->annId) {
                QCOMPARE(user.presenceStatus, PresenceStatus::idle);
                QCOMPARE(user.presenceTimestamp, 0);
            } else {
                QCOMPARE(user.presenceStatus, PresenceStatus::offline);
                QCOMPARE(user.presenceTimestamp, 1600000000);
            }
        }
    }

    // A load needs both requests, so each row breaks one of them and expects the same result.
    void membersFailure_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("users") << QStringLiteral("/users");
        QTest::newRow("presences") << QStringLiteral("/realm/presence");
    }
    void membersFailure()
    {
        QFETCH(QString, path);
        m_chat->server().failNext(path, 1, 500);
        DebugHookRecorder hook;
        auto cubit = membersCubit();
        KindLog log;
        log.follow(*cubit);
        // Unlike the readers load, this one does not throw to the caller: an exception here would
        // fail the test. The error goes to the debug hook instead, exactly once.
        runTask(cubit->getUsers(OrderedIdSet{m_chat->annId}));
        QCOMPARE(log.kinds, (QList<int>{int(MembersKind::loading), int(MembersKind::failure)}));
        QCOMPARE(hook.reports().size(), 1);
    }

    // The same cubit loads one member and then two. The second load goes back through loading and
    // replaces the list: the size is 2, not 3, so Ann is not kept twice.
    void secondLoadPassesThroughLoading()
    {
        auto cubit = membersCubit();
        KindLog log;
        log.follow(*cubit);
        runTask(cubit->getUsers(OrderedIdSet{m_chat->annId}));
        runTask(cubit->getUsers(OrderedIdSet{m_chat->annId, m_chat->bobId}));
        QCOMPARE(log.kinds, (QList<int>{int(MembersKind::loading), int(MembersKind::loaded), int(MembersKind::loading),
                                        int(MembersKind::loaded)}));
        QCOMPARE(cubit->state().users.size(), 2);
    }
};

// Runs with a core application only, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestMessageReadersMembers)
#include "tst_message_readers_members.moc"
