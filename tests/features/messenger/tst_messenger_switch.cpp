#include "messenger_test_env.h"
#include "app/registrations/organization_writers.h"
#include "core/http_adapters/organization_contexts.h"
#include "support/task_helpers.h"

#include <QtTest>

using devserver::ExtensionStore;

namespace {

QCoro::Task<void> flagWhenDone(QCoro::Task<void> task, bool& done)
{
    co_await std::move(task);
    done = true;
}

} // namespace

// An organization switch while a load of the previous organization waits for
// its reply: the reply arrives after the new organization has loaded, and
// nothing of it may reach the new state or the new server.
class TestMessengerSwitch : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MessengerTestEnv> m_env;
    std::unique_ptr<MessengerCubit> m_cubit;
    QString m_folderA;
    QStringList m_itemsA;

    MessengerServer& a() { return m_env->server(0); }
    MessengerServer& b() { return m_env->server(1); }
    MessengerCubit& cubit() { return *m_cubit; }

    // A: 1,200 messages "from A" in its own channels, folders with two pins.
    // B: three messages "from B" and a renamed own user.
    void seed()
    {
        const qint64 alpha = a().chat().addChannel(QStringLiteral("alpha")).id;
        for (int i = 0; i < 1200; ++i)
            a().channelMessage(a().annId, i % 2 ? alpha : a().generalId, QStringLiteral("t"), QStringLiteral("from A"),
                               1000 + i);
        a().extension().addFolder(a().demoId, QStringLiteral("All"), 1, QStringLiteral("all"));
        m_folderA = a().extension().folders(a().demoId).first().uuid;
        for (qint64 chatId : {a().chat().channel(alpha)->recipientId, a().chat().channel(a().generalId)->recipientId}) {
            ExtensionStore::Item* item = a().extension().addItem(m_folderA, chatId, m_itemsA.size());
            item->pinnedAt = a().extension().now();
            m_itemsA << item->uuid;
        }
        for (int i = 0; i < 3; ++i)
            b().channelMessage(b().annId, b().generalId, QStringLiteral("t"), QStringLiteral("from B"), 5000 + i);
        b().organization().userById(b().demoId)->fullName = QStringLiteral("Bea Other");
    }

    // What the screen runs for a newly selected organization, to the end.
    void loadB()
    {
        m_env->select(1);
        cubit().resetState();
        cubit().searchChats(QString());
        QVERIFY(!cubit().state().selfUser);  // A's user is not B's
        m_env->loadProfile();
        runTask(cubit().loadFolders());
        runTask(cubit().getInitialMessages());
        runTask(cubit().getUnreadMessages());
        runTask(cubit().lazyLoadAllMessages());
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<MessengerTestEnv>(2);
        m_env->loadProfile();
        // As the program has it: each organization's reads and changes over
        // its own client, taken up when the screen runs the holder's loads.
        MessengerCubitDependencies deps = m_env->dependencies();
        deps.readersFor = m_env->readersFor();
        m_cubit = std::make_unique<MessengerCubit>(std::move(deps));
        m_cubit->adoptChatListLoad();
        seed();
    }
    void cleanup()
    {
        m_cubit.reset();
        m_env.reset();
    }

    void heldReplyOfThePreviousOrganization_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("first page") << QStringLiteral("first page");
        QTest::newRow("unread load") << QStringLiteral("unread load");
        QTest::newRow("older page") << QStringLiteral("older page");
        QTest::newRow("pins") << QStringLiteral("pins");
        QTest::newRow("pin order") << QStringLiteral("pin order");
        // Changes of several requests: the ones after the held reply go to
        // the organization the change began in, as does its pins' re-read.
        QTest::newRow("pin") << QStringLiteral("pin");
        QTest::newRow("unpin") << QStringLiteral("unpin");
        QTest::newRow("chat folders") << QStringLiteral("chat folders");
    }
    void heldReplyOfThePreviousOrganization()
    {
        QFETCH(QString, held);
        const QString items = QStringLiteral("/halvory/v1/folders/") + m_folderA + QStringLiteral("/items/");
        if (held != QLatin1String("first page")) {
            runTask(cubit().loadFolders());
            runTask(cubit().getInitialMessages());
            QCOMPARE(cubit().state().pinnedChats.size(), 2);
        }
        std::optional<QCoro::Task<void>> work;
        if (held == QLatin1String("first page") || held == QLatin1String("unread load")
            || held == QLatin1String("older page"))
            a().server().holds().holdNext(QStringLiteral("/messages"));
        else if (held == QLatin1String("pins") || held == QLatin1String("pin") || held == QLatin1String("unpin"))
            a().server().holds().holdNext(items);
        else if (held == QLatin1String("chat folders"))
            a().server().holds().holdNext(QStringLiteral("/halvory/v1/folders/"));
        else
            a().server().holds().holdNext(items + m_itemsA[1]);
        const qint64 randomChat = a().chat().channel(a().randomId)->recipientId;
        const QString workA =
            a().extension().addFolder(a().demoId, QStringLiteral("Work"), 2, QStringLiteral("created")).uuid;
        bool done = false;
        if (held == QLatin1String("first page"))
            work.emplace(flagWhenDone(cubit().getInitialMessages(), done));
        else if (held == QLatin1String("unread load"))
            work.emplace(flagWhenDone(cubit().getUnreadMessages(), done));
        else if (held == QLatin1String("older page"))
            work.emplace(flagWhenDone(cubit().lazyLoadAllMessages(), done));
        else if (held == QLatin1String("pins"))
            work.emplace(flagWhenDone(cubit().getPinnedChats(), done));
        else if (held == QLatin1String("pin"))
            work.emplace(flagWhenDone(cubit().pinChat(randomChat), done));
        else if (held == QLatin1String("unpin"))
            work.emplace(flagWhenDone(cubit().unpinChat(a().chat().channel(a().generalId)->recipientId), done));
        else if (held == QLatin1String("chat folders"))
            work.emplace(flagWhenDone(cubit().setFoldersForChat({workA}, randomChat), done));
        else
            work.emplace(flagWhenDone(cubit().reorderPinnedChats(m_folderA, {{m_itemsA[1], 0}, {m_itemsA[0], 1}}), done));
        QTRY_COMPARE(a().server().holds().heldCount(), 1);

        loadB();
        const qsizetype requestsToB = b().server().requestLog().size();
        a().server().holds().releaseAll();
        QTRY_VERIFY(done);

        const MessengerState& state = cubit().state();
        QCOMPARE(state.messages.size(), 3);
        for (const MessagePtr& message : state.messages)
            QCOMPARE(message->content, QStringLiteral("<p>from B</p>"));
        for (const MessagePtr& message : state.unreadMessages)
            QCOMPARE(message->content, QStringLiteral("<p>from B</p>"));
        QCOMPARE(chatIds(state.chats), QList<qint64>{b().chat().channel(b().generalId)->recipientId});
        QVERIFY(state.pinnedChats.isEmpty());
        QVERIFY(state.foundOldestMessage);
        QCOMPARE(state.selfUser->fullName, QStringLiteral("Bea Other"));
        // Nothing more went to B once A's reply came, and nothing of A ever did.
        const QList<DevServer::LoggedRequest>& log = b().server().requestLog();
        for (qsizetype i = requestsToB; i < log.size(); ++i)
            QFAIL(log[i].rawTarget.constData());
        for (const DevServer::LoggedRequest& request : log)
            QVERIFY2(!request.rawTarget.contains(m_folderA.toUtf8()), request.rawTarget.constData());
        // The change itself reached A, with A's credentials.
        const auto itemOf = [&](const QString& folder, qint64 chatId) {
            for (const ExtensionStore::Item& item : a().extension().items(folder))
                if (item.chatId == chatId)
                    return std::optional<ExtensionStore::Item>(item);
            return std::optional<ExtensionStore::Item>();
        };
        if (held == QLatin1String("pin"))
            QVERIFY(itemOf(m_folderA, randomChat).value_or(ExtensionStore::Item{}).pinnedAt);
        else if (held == QLatin1String("unpin"))
            QVERIFY(!itemOf(m_folderA, a().chat().channel(a().generalId)->recipientId)->pinnedAt);
        else if (held == QLatin1String("chat folders"))
            QVERIFY(itemOf(workA, randomChat));
        // The folder reload of A's run is not B's.
        QCOMPARE(state.folders.size(), 1);
        QVERIFY(state.folders.first().uuid != m_folderA);
    }

    // A load keeps to the organization it began for: its next request, made
    // after another organization became current (before the screen followed),
    // goes to its own server with its own credentials, and the organization
    // now current hears nothing of it.
    void aLoadAsksOnlyItsOwnServer()
    {
        MessengerCubitDependencies deps = m_env->dependencies();
        deps.readersFor = messengerReadersFor(std::make_shared<OrganizationContexts>(m_env->http));
        MessengerCubit holder(std::move(deps));
        holder.adoptChatListLoad();
        a().server().holds().holdNext(QStringLiteral("/messages"));
        bool done = false;
        QCoro::Task<void> work = flagWhenDone(holder.getInitialMessages(), done);
        QTRY_COMPARE(a().server().holds().heldCount(), 1);

        m_env->select(1);
        const qsizetype requestsToB = b().server().requestLog().size();
        a().server().holds().releaseAll();
        QTRY_VERIFY(done);
        QCOMPARE(b().server().requestLog().size(), requestsToB);
        QCOMPARE(a().server().requestsTo(QStringLiteral("/users/me/subscriptions")).size(), 1);
        QVERIFY(!holder.firstPageFailed());
        for (const MessagePtr& message : holder.state().messages)
            QCOMPARE(message->content, QStringLiteral("<p>from A</p>"));
        QVERIFY(!holder.state().messages.isEmpty());
        // The avatars name the server they came from.
        QVERIFY(holder.state().messages.first()->avatarUrl.value_or(QString()).startsWith(a().url()));
    }

    // The folders, their members and the pins keep to the organization the
    // load began for too: a folder list that comes back after another
    // organization became current is followed by that organization's own
    // members and pins, asked of its own server.
    void aFolderLoadAsksOnlyItsOwnServer()
    {
        MessengerCubitDependencies deps = m_env->dependencies();
        deps.readersFor = messengerReadersFor(std::make_shared<OrganizationContexts>(m_env->http), m_env->folderMirrors());
        MessengerCubit holder(std::move(deps));
        holder.adoptChatListLoad();
        a().server().holds().holdNext(QStringLiteral("/halvory/v1/folders/"));
        bool done = false;
        QCoro::Task<void> work = flagWhenDone(holder.loadFolders(), done);
        QTRY_COMPARE(a().server().holds().heldCount(), 1);

        m_env->select(1);
        const qsizetype requestsToB = b().server().requestLog().size();
        a().server().holds().releaseAll();
        QTRY_VERIFY(done);
        QCOMPARE(b().server().requestLog().size(), requestsToB);
        QCOMPARE(a().server().requestsTo(QStringLiteral("/halvory/v1/folder_items/")).size(), 1);
        QCOMPARE(a().server().requestsTo(QStringLiteral("/halvory/v1/folders/") + m_folderA + QStringLiteral("/items/")).size(),
                 1);
        QCOMPARE(holder.state().folders.size(), 1);
        QCOMPARE(holder.state().folders.first().uuid, m_folderA);
        QCOMPARE(holder.state().pinnedChats.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMessengerSwitch)
#include "tst_messenger_switch.moc"
