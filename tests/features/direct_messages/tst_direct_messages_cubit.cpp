/*
 * Loads users, presences and direct messages from a chat test server through the real repositories
 * and use cases, and checks what the cubit derives from them: ranking, unread messages, groups,
 * recent partners and search results. Before each function and data row, init seeds one small
 * organization and builds a cubit on it. A test that needs a fault, a delay or a canned reply
 * queues it before getUsers sends its requests. The expected lists depend on the seeded names,
 * presences and message times together, so a change to the seed shifts the results of several
 * tests.
 */
#include "../../data/messages/chat_server_fixture.h"

#include "core/config/app_constants.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "data/users/repositories_impl/users_repository_impl.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/users/usecases/get_all_presences_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "features/direct_messages/direct_messages_cubit.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QUrl>
#include <QtTest>

namespace {

// Keeps the order and any duplicates, so one comparison of names checks both who is listed and how
// they are ranked.
QStringList namesOf(const QList<DmUserEntity>& users)
{
    QStringList names;
    for (const DmUserEntity& user : users)
        names << user.fullName;
    return names;
}

// Matches the exact name, case included, and returns null when there is none. The pointer leads
// into the given list and lasts only as long as that list is unchanged. The tests dereference it
// unchecked, so they must ask for seeded names.
const DmUserEntity* find(const QList<DmUserEntity>& users, const QString& name)
{
    for (const DmUserEntity& user : users) {
        if (user.fullName == name)
            return &user;
    }
    return nullptr;
}

} // namespace

// The organization: Zed wrote two unread direct messages, Ann one that is
// read, Bob one unread to a group of three; Yan is active, Ann idle, Oscar
// offline, the others never reported a presence.
class TestDirectMessagesCubit : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChatServerFixture> m_chat;
    std::unique_ptr<DirectMessagesCubit> m_cubit;
    QHash<QString, qint64> m_ids;

    devserver::ChatStore& store() { return m_chat->organization().chat; }
    qint64 addUser(const QString& login, const QString& name)
    {
        const qint64 id = m_chat->organization().addUser(login + QStringLiteral("@halvory.local"), name,
                                                         QStringLiteral("pw")).id;
        m_ids.insert(name, id);
        return id;
    }
    // Users who never pass through here have no presence at all, which is a different case from
    // offline. Adding the id gives each user a timestamp of their own, for example 1700000007 for
    // id 7.
    void setPresence(qint64 userId, const QString& status)
    {
        store().profile(userId).presenceStatus = status;
        store().profile(userId).presenceTimestamp = 1700000000 + userId;
    }
    // The recipients exclude the sender, so two of them make a group of three. The message counts
    // as unread for a recipient until a read flag is added, for which the returned id is needed.
    qint64 direct(qint64 sender, QList<qint64> to, qint64 timestamp)
    {
        return store().addDirectMessage(m_chat->organization(), sender, std::move(to), QStringLiteral("hi"), timestamp).id;
    }
    const DirectMessagesState& state() const { return m_cubit->state(); }

private Q_SLOTS:
    void init()
    {
        // The selected id is process-wide and switchDropsTheLoad leaves it at 2, so it is set back
        // before every test.
        AppConstants::setSelectedOrganizationId(1);
        m_chat = std::make_unique<ChatServerFixture>();
        m_ids = {{QStringLiteral("Demo User"), m_chat->demoId},
                 {QStringLiteral("Ann Lee"), m_chat->annId},
                 {QStringLiteral("Bob Stone"), m_chat->bobId}};
        const qint64 zed = addUser(QStringLiteral("zed"), QStringLiteral("Zed Unread"));
        setPresence(addUser(QStringLiteral("yan"), QStringLiteral("Yan Active")), QStringLiteral("active"));
        setPresence(addUser(QStringLiteral("oscar"), QStringLiteral("Oscar Offline")), QStringLiteral("offline"));
        addUser(QStringLiteral("bea"), QStringLiteral("Bea"));
        // The lower-case name tests the tie-break: 'a' (97) comes after 'Z' (90), so abe follows
        // every capitalized name of equal rank.
        addUser(QStringLiteral("abe"), QStringLiteral("abe"));
        setPresence(m_chat->annId, QStringLiteral("idle"));
        const qint64 demo = m_chat->demoId;
        // The times fix the recent order: Zed 1000 and 3000, Ann 2000, Bob 2500. Taking each
        // sender's newest gives Zed, Bob, Ann; taking Zed's first message would put him last.
        direct(zed, {demo}, 1000);
        const qint64 fromAnn = direct(m_chat->annId, {demo}, 2000);
        // Flags are kept per reader, so this marks the message as read for Demo User alone.
        store().message(fromAnn)->flags[demo].insert(QStringLiteral("read"));
        direct(m_chat->bobId, {demo, m_chat->annId}, 2500);
        direct(zed, {demo}, 3000);

        auto users = std::make_shared<UsersRepositoryImpl>(std::make_shared<UsersRemoteDataSourceImpl>(m_chat->client));
        auto messages = std::make_shared<MessagesRepositoryImpl>(
            std::make_shared<MessagesDataSourceImpl>(m_chat->client),
            std::make_shared<UsersRemoteDataSourceImpl>(m_chat->client));
        m_cubit = std::make_unique<DirectMessagesCubit>(std::make_shared<GetAllPresencesUseCase>(users),
                                                        std::make_shared<GetUsersUseCase>(users),
                                                        std::make_shared<GetMessagesUseCase>(messages));
    }
    void cleanup()
    {
        // The cubit goes first because its repositories work through the chat fixture's client.
        m_cubit.reset();
        m_chat.reset();
    }

    // Unread first, then active, idle (also without any presence), offline;
    // equal ones by name, upper-case before lower-case.
    void rankOrder()
    {
        runTask(m_cubit->getUsers());
        // Zed leads on unread messages although he has no presence, ahead of Yan, the one active
        // user. Ann Lee to abe are all idle and sorted by name; Bob's group message does not lift
        // him out of that block.
        QCOMPARE(namesOf(state().users),
                 (QStringList{"Zed Unread", "Yan Active", "Ann Lee", "Bea", "Bob Stone", "Demo User", "abe",
                              "Oscar Offline"}));
        // With no search made, the filtered list mirrors the full one.
        QCOMPARE(namesOf(state().filteredUsers), namesOf(state().users));
        QCOMPARE(state().users.first().unreadMessages.size(), 2);
        QCOMPARE(find(state().users, QStringLiteral("Yan Active"))->presenceStatus, PresenceStatus::active);
        QCOMPARE(find(state().users, QStringLiteral("Oscar Offline"))->presenceStatus, PresenceStatus::offline);
        const DmUserEntity* bea = find(state().users, QStringLiteral("Bea"));
        // A user missing from the presence reply is idle with timestamp 0, not offline.
        QCOMPARE(bea->presenceStatus, PresenceStatus::idle);
        QCOMPARE(bea->presenceTimestamp, 0);
        QVERIFY(!state().isUsersPending);
        // The decoded query is compared as a whole, so the order of the parameters counts too, and
        // an absent message_ids goes out as the word null.
        QCOMPARE(QUrl::fromPercentEncoding(m_chat->lastQuery(QStringLiteral("/messages"))),
                 QStringLiteral("anchor=newest&narrow=[{\"operator\":\"is\",\"operand\":\"dm\"}]&num_before=1500"
                                "&num_after=0&apply_markdown=true&client_gravatar=false&include_anchor=true"
                                "&message_ids=null"));
    }

    // A group's unread message raises the group's count and no user's.
    void groupUnreadCountsForTheGroupOnly()
    {
        runTask(m_cubit->getUsers());
        QCOMPARE(state().groupChats.size(), 1);
        const GroupChatEntity& group = state().groupChats.first();
        QCOMPARE(group.unreadCount, 1);
        QStringList members;
        for (const RecipientEntity& member : group.members)
            members << member.fullName;
        // The group lists all three participants, Demo User included.
        QCOMPARE(members, (QStringList{"Ann Lee", "Bob Stone", "Demo User"}));
        QVERIFY(find(state().users, QStringLiteral("Bob Stone"))->unreadMessages.isEmpty());
        QVERIFY(find(state().users, QStringLiteral("Ann Lee"))->unreadMessages.isEmpty());
        // Unread are Zed's two and Bob's one to the group; Ann's read message makes the total
        // four.
        QCOMPARE(state().unreadMessages.size(), 3);
        QCOMPARE(state().allMessages.size(), 4);
    }

    void recentPartnersNewestFirst()
    {
        runTask(m_cubit->getUsers());
        // Bob is listed although his only message went to the group. Users who sent nothing, such
        // as Yan, are left out.
        QCOMPARE(namesOf(state().recentDmsUsers), (QStringList{"Zed Unread", "Bob Stone", "Ann Lee"}));
        QCOMPARE(namesOf(state().filteredRecentDmsUsers), namesOf(state().recentDmsUsers));
        // The records carry what the load learnt about them.
        QCOMPARE(state().recentDmsUsers.first().unreadMessages.size(), 2);
        QCOMPARE(state().recentDmsUsers.last().presenceStatus, PresenceStatus::idle);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QStringList>("recent");
        QTest::newRow("empty shows all in rank order")
            << "" << QStringList{"Zed Unread", "Yan Active", "Ann Lee", "Bea", "Bob Stone", "Demo User", "abe",
                                 "Oscar Offline"}
            << QStringList{"Zed Unread", "Bob Stone", "Ann Lee"};
        QTest::newRow("a fragment in any case and position") << "sToNe" << QStringList{"Bob Stone"}
                                                            << QStringList{"Bob Stone"};
        // Matches the start of Bea and the end of abe; neither has written, so the recent list is
        // empty.
        QTest::newRow("lower-case fragment") << "be" << QStringList{"Bea", "abe"} << QStringList{};
        // The @ occurs in no name, so only the address can match.
        QTest::newRow("by e-mail") << "oscar@" << QStringList{"Oscar Offline"} << QStringList{};
        // The space matches inside "Yan Active". If the query were trimmed to "a", Ann Lee, Bea
        // and others would match as well.
        QTest::newRow("a leading space is part of the query") << " a" << QStringList{"Yan Active"} << QStringList{};
        QTest::newRow("no match") << "zzz" << QStringList{} << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, users);
        QFETCH(QStringList, recent);
        // Searching filters what is already loaded, so the load has to finish first.
        runTask(m_cubit->getUsers());
        m_cubit->searchUsers(query);
        QCOMPARE(namesOf(state().filteredUsers), users);
        QCOMPARE(namesOf(state().filteredRecentDmsUsers), recent);
        // The search narrows only the filtered lists. The full list keeps its eight users: three
        // from the fixture and five added in init.
        QCOMPARE(state().users.size(), 8);
    }

    // Pending on; the users as listed; the messages; the recent partners; the
    // ranking; pending off.
    void stateSequence()
    {
        QStringList states;
        // Connected before the load so that the first pending state is caught. The lambda writes
        // to a local list, so the load must run to its end inside this function.
        connect(m_cubit.get(), &CubitBase::stateChanged, this, [&] {
            const DirectMessagesState& s = state();
            states << QStringLiteral("pending:%1 users:%2 first:%3 messages:%4 recent:%5")
                          .arg(s.isUsersPending)
                          .arg(s.users.size())
                          .arg(s.users.isEmpty() ? QStringLiteral("-") : s.users.first().fullName)
                          .arg(s.allMessages.size())
                          .arg(s.recentDmsUsers.size());
        });
        runTask(m_cubit->getUsers());
        // One string per signal, so an extra, missing or merged step fails. Demo User is first
        // while the users stand as the server listed them; Zed takes over once the ranking is
        // applied, which comes before pending goes off.
        QCOMPARE(states, (QStringList{
                             "pending:1 users:0 first:- messages:0 recent:0",
                             "pending:1 users:8 first:Demo User messages:0 recent:0",
                             "pending:1 users:8 first:Demo User messages:4 recent:0",
                             "pending:1 users:8 first:Demo User messages:4 recent:3",
                             "pending:1 users:8 first:Zed Unread messages:4 recent:3",
                             "pending:0 users:8 first:Zed Unread messages:4 recent:3",
                         }));
    }

    // No endless spinner: a failed users request ends the pending state; a
    // failed messages or presences request only loses what it would add.
    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("users");
        QTest::newRow("users") << "/users" << QStringList{};
        // Without messages nobody has unread ones, so Zed drops into the idle block, between Demo
        // User and abe.
        QTest::newRow("messages") << "/messages"
                                  << QStringList{"Yan Active", "Ann Lee", "Bea", "Bob Stone", "Demo User",
                                                 "Zed Unread", "abe", "Oscar Offline"};
        // Without presences everyone is idle: Zed still leads on unread messages, while Yan and
        // Oscar fall into name order.
        QTest::newRow("presences") << "/realm/presence"
                                   << QStringList{"Zed Unread", "Ann Lee", "Bea", "Bob Stone", "Demo User",
                                                  "Oscar Offline", "Yan Active", "abe"};
    }
    void failures()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, users);
        m_chat->server().failNext(path, 1, 500);
        // The recorder has to exist before the load in order to catch the report.
        DebugHookRecorder hook;
        runTask(m_cubit->getUsers());
        QVERIFY(!state().isUsersPending);
        // The failure does not pass silently, and it is reported once and not again by later steps
        // of the load.
        QCOMPARE(hook.reports().size(), 1);
        QCOMPARE(namesOf(state().users), users);
    }

    // The presence walk stops at an entry without an aggregated detail:
    // entries before it count, later ones are left idle.
    void presenceWalkStopsAtAnEntryWithoutAggregate()
    {
        // The website detail is always present and equal to the aggregated one, so the missing
        // aggregated key is the only thing that sets the second entry apart.
        const auto entry = [](const QString& status, bool aggregated) {
            const QJsonObject detail{{QStringLiteral("status"), status}, {QStringLiteral("timestamp"), 1700000000}};
            QJsonObject presence{{QStringLiteral("website"), detail}};
            if (aggregated)
                presence.insert(QStringLiteral("aggregated"), detail);
            return presence;
        };
        // Keys in alphabetical order, as the server's object arrives here.
        const QJsonObject presences{{QStringLiteral("abe@halvory.local"), entry(QStringLiteral("active"), true)},
                                    {QStringLiteral("bea@halvory.local"), entry(QStringLiteral("active"), false)},
                                    {QStringLiteral("yan@halvory.local"), entry(QStringLiteral("active"), true)}};
        // With status 200 and a body, failNext serves a canned reply in place of the seeded
        // presences.
        m_chat->server().failNext(QStringLiteral("/realm/presence"), 1, 200,
                                  {{QStringLiteral("result"), QStringLiteral("success")},
                                   {QStringLiteral("msg"), QString()},
                                   {QStringLiteral("server_timestamp"), 1700000001.0},
                                   {QStringLiteral("presences"), presences}});
        DebugHookRecorder hook;
        runTask(m_cubit->getUsers());
        QCOMPARE(find(state().users, QStringLiteral("abe"))->presenceStatus, PresenceStatus::active);
        QCOMPARE(find(state().users, QStringLiteral("Bea"))->presenceStatus, PresenceStatus::idle);
        // Yan's own entry is complete and active, as is his seeded presence. He is idle here only
        // because the walk ended at bea, one entry earlier.
        QCOMPARE(find(state().users, QStringLiteral("Yan Active"))->presenceStatus, PresenceStatus::idle);
        // Stopping early is reported once, and the load still goes on to its end.
        QCOMPARE(hook.reports().size(), 1);
        QVERIFY(!state().isUsersPending);
    }

    // A load that an organization switch overtook changes nothing more.
    void switchDropsTheLoad()
    {
        // The delay keeps the users request under way while the organization changes.
        m_chat->server().delayNext(QStringLiteral("/users"), 1, std::chrono::milliseconds(200));
        // The task starts at once, so the load has begun under organization 1 before the next line
        // selects 2.
        QCoro::Task<void> load = m_cubit->getUsers();
        AppConstants::setSelectedOrganizationId(2);
        // Waits until the delayed reply has been dealt with; checked earlier, the list would be
        // empty in any case.
        runTask(std::move(load));
        QVERIFY(state().users.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDirectMessagesCubit)
#include "tst_direct_messages_cubit.moc"
