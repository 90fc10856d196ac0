#include "messenger_test_env.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

using devserver::ExtensionStore;

class TestMessengerPins : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MessengerTestEnv> m_env;
    std::unique_ptr<MessengerCubit> m_cubit;
    QString m_all;
    QString m_work;
    QList<qint64> m_chats;  // general, random, the direct chat with Ann

    MessengerServer& server() { return m_env->server(); }
    MessengerCubit& cubit() { return *m_cubit; }
    QStringList extensionRequests() { return server().requests(QString()).filter(QStringLiteral("/halvory/v1/")); }
    QString pinWith(const QString& folder, qint64 chatId, std::optional<qint64> orderIndex)
    {
        ExtensionStore::Item* item = server().extension().addItem(folder, chatId, orderIndex);
        item->pinnedAt = server().extension().now();
        return item->uuid;
    }
    QList<qint64> pinnedChatIds()
    {
        QList<qint64> ids;
        for (const PinnedChatEntity& pin : cubit().state().pinnedChats)
            ids << pin.chatId;
        return ids;
    }
    // Folders "All" and "Work" and three chats loaded, the system folder selected.
    void loadWithFolders()
    {
        MessengerServer& s = server();
        m_all = s.extension().addFolder(s.demoId, QStringLiteral("All"), 1, QStringLiteral("all")).uuid;
        m_work = s.extension().addFolder(s.demoId, QStringLiteral("Work"), 2, QStringLiteral("created")).uuid;
        runTask(cubit().loadFolders());
        runTask(cubit().getInitialMessages());
        QCOMPARE(cubit().state().folders.size(), 2);
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<MessengerTestEnv>();
        m_env->loadProfile();
        m_cubit = m_env->makeCubit();
        MessengerServer& s = server();
        m_chats = {s.recipientOf(s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("g"), 30)),
                   s.recipientOf(s.channelMessage(s.annId, s.randomId, QStringLiteral("t"), QStringLiteral("r"), 20)),
                   s.recipientOf(s.directMessage(s.annId, {s.demoId}, QStringLiteral("d"), 10))};
    }
    void cleanup()
    {
        m_cubit.reset();
        m_env.reset();
    }

    // Without folders nothing is pinned or unpinned, and the reload empties the pins.
    void noFolders()
    {
        runTask(cubit().getInitialMessages());
        server().server().clearRequestLog();
        runTask(cubit().pinChat(m_chats[0]));
        runTask(cubit().unpinChat(m_chats[0]));
        runTask(cubit().getPinnedChats());
        QVERIFY(extensionRequests().isEmpty());
        QVERIFY(cubit().state().pinnedChats.isEmpty());
    }

    // Pins belong to the folder they were made in.
    void perFolder()
    {
        loadWithFolders();
        runTask(cubit().selectFolder(1));
        runTask(cubit().pinChat(m_chats[2]));
        QCOMPARE(pinnedChatIds(), QList<qint64>{m_chats[2]});
        QCOMPARE(cubit().state().chats.first().chatId, m_chats[2]);
        QVERIFY(cubit().state().chats.first().isPinned);
        QVERIFY(server().extension().items(m_all).isEmpty());

        runTask(cubit().selectFolder(0));
        QVERIFY(pinnedChatIds().isEmpty());
        QCOMPARE(chatIds(cubit().state().chats), m_chats);

        runTask(cubit().selectFolder(1));
        runTask(cubit().unpinChat(m_chats[2]));
        QVERIFY(pinnedChatIds().isEmpty());
        QVERIFY(!cubit().state().chats.last().isPinned);
    }

    // An empty reorder sends and emits nothing; a reorder sends one PUT per
    // update in list order, then shows the pins in their new order.
    void reorder()
    {
        loadWithFolders();
        const QString a = pinWith(m_all, m_chats[0], 0);
        const QString b = pinWith(m_all, m_chats[1], 1);
        const QString c = pinWith(m_all, m_chats[2], 2);
        runTask(cubit().getPinnedChats());
        server().server().clearRequestLog();
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);

        runTask(cubit().reorderPinnedChats(m_all, {}));
        QCOMPARE(changes.count(), 0);
        QVERIFY(extensionRequests().isEmpty());

        runTask(cubit().reorderPinnedChats(m_all, {{c, 0}, {a, 1}, {b, 2}}));
        const QString items = QStringLiteral("/halvory/v1/folders/") + m_all + QStringLiteral("/items/");
        // (Each order change is followed by the repository's own read of the pins.)
        QCOMPARE(extensionRequests().filter(QStringLiteral("PUT ")),
                 (QStringList{QStringLiteral("PUT ") + items + c, QStringLiteral("PUT ") + items + a,
                              QStringLiteral("PUT ") + items + b}));
        QCOMPARE(extensionRequests().last(), QStringLiteral("GET ") + items);
        QCOMPARE(chatIds(cubit().state().chats), (QList<qint64>{m_chats[2], m_chats[0], m_chats[1]}));
    }

    void failureStopsTheSequence_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
        QTest::newRow("third") << 2;
    }
    // A failure at the k-th update stops after it: nothing later is sent,
    // the pins are not reloaded.
    void failureStopsTheSequence()
    {
        QFETCH(int, failing);
        loadWithFolders();
        const QStringList uuids{pinWith(m_all, m_chats[0], 0), pinWith(m_all, m_chats[1], 1),
                                pinWith(m_all, m_chats[2], 2)};
        runTask(cubit().getPinnedChats());
        const QList<PinnedChatEntity> before = cubit().state().pinnedChats;
        const QString items = QStringLiteral("/halvory/v1/folders/") + m_all + QStringLiteral("/items/");
        server().server().failNext(items + uuids[failing], 1, 500);
        server().server().clearRequestLog();

        runTask(cubit().reorderPinnedChats(m_all, {{uuids[0], 2}, {uuids[1], 1}, {uuids[2], 0}}));

        const QStringList sent = extensionRequests().filter(QStringLiteral("PUT "));
        QCOMPARE(sent.size(), failing + 1);
        QVERIFY(sent.last().endsWith(uuids[failing]));
        QCOMPARE(cubit().state().pinnedChats, before);
    }
};

QTEST_GUILESS_MAIN(TestMessengerPins)
#include "tst_messenger_pins.moc"
