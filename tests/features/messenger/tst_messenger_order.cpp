#include "messenger_test_env.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

// Order and search through the holder, over chats loaded from the devserver.
class TestMessengerOrder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MessengerTestEnv> m_env;
    std::unique_ptr<MessengerCubit> m_cubit;
    qint64 m_lab = 0;
    qint64 m_abc = 0;

    MessengerServer& server() { return m_env->server(); }
    MessengerCubit& cubit() { return *m_cubit; }
    qint64 channelChat(const QString& name, qint64 timestamp, bool unread)
    {
        MessengerServer& s = server();
        const qint64 channel = s.chat().addChannel(name).id;
        const qint64 id = s.channelMessage(s.annId, channel, QStringLiteral("t"), QStringLiteral("m"), timestamp);
        if (!unread)
            s.markRead(id);
        return s.recipientOf(id);
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<MessengerTestEnv>();
        m_env->loadProfile();
        m_cubit = m_env->makeCubit();
        m_lab = channelChat(QStringLiteral("lab notes"), 300, false);
        m_abc = channelChat(QStringLiteral("ABC"), 200, true);
        channelChat(QStringLiteral("тестовый"), 100, true);
        runTask(cubit().getInitialMessages());
    }
    void cleanup()
    {
        m_cubit.reset();
        m_env.reset();
    }

    // Preferences equal to the stored ones neither sort nor emit.
    void unchangedPreferences()
    {
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        cubit().applyChatSortingPreferences(false, false);
        QCOMPARE(changes.count(), 0);
        cubit().applyChatSortingPreferences(false, true);
        QVERIFY(changes.count() > 0);
        changes.clear();
        cubit().applyChatSortingPreferences(false, true);
        QCOMPARE(changes.count(), 0);
    }

    // An unread direct chat goes before newer unread channels once asked to.
    void personalFirst()
    {
        MessengerServer& s = server();
        const qint64 direct = s.recipientOf(s.directMessage(s.annId, {s.demoId}, QStringLiteral("x"), 10));
        runTask(cubit().getInitialMessages());
        QCOMPARE(cubit().state().chats.last().chatId, direct);
        cubit().applyChatSortingPreferences(true, false);
        const QList<qint64> order = chatIds(cubit().state().chats);
        QVERIFY(order.indexOf(direct) < order.indexOf(m_abc));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("white space and case") << QStringLiteral("  ab ")
                                              << QStringList{QStringLiteral("lab notes"), QStringLiteral("ABC")};
        QTest::newRow("Cyrillic") << QStringLiteral("ТЕСТ") << QStringList{QStringLiteral("тестовый")};
        QTest::newRow("nothing found") << QStringLiteral("zzz") << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        cubit().searchChats(query);
        QVERIFY(cubit().state().filteredChats.has_value());
        QStringList titles;
        for (const ChatEntity& chat : cubit().state().visibleChats())
            titles << chat.displayTitle;
        QCOMPARE(titles, expected);
        QCOMPARE(chatIds(*cubit().state().filteredChats), chatIds(cubit().state().visibleChats()));
    }

    // Clearing the search emits once; clearing it again emits nothing.
    void clearingEmitsOnce()
    {
        cubit().searchChats(QStringLiteral("ab"));
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        cubit().searchChats(QString());
        QCOMPARE(changes.count(), 1);
        QVERIFY(!cubit().state().filteredChats);
        cubit().searchChats(QStringLiteral("   "));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(chatIds(cubit().state().visibleChats()), chatIds(cubit().state().chats));
    }

    // With a folder selected the search covers only its members.
    void searchWithinTheFolder()
    {
        MessengerServer& s = server();
        s.extension().addFolder(s.demoId, QStringLiteral("All"), 1, QStringLiteral("all"));
        const QString work = s.extension().addFolder(s.demoId, QStringLiteral("Work"), 2, QStringLiteral("created")).uuid;
        s.extension().addItem(work, m_lab);
        runTask(cubit().loadFolders());
        cubit().searchChats(QStringLiteral("ab"));

        runTask(cubit().selectFolder(1));
        QCOMPARE(chatIds(*cubit().state().filteredChats), QList<qint64>{m_lab});
        QCOMPARE(chatIds(cubit().state().folderChats()), QList<qint64>{m_lab});

        runTask(cubit().selectFolder(0));
        QCOMPARE(chatIds(*cubit().state().filteredChats), (QList<qint64>{m_lab, m_abc}));
    }
};

QTEST_GUILESS_MAIN(TestMessengerOrder)
#include "tst_messenger_order.moc"
