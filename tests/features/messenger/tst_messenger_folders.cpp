#include "messenger_test_env.h"
#include "core/config/app_constants.h"
#include "domain/all_chats/entities/create_folder_entity.h"
#include "domain/all_chats/entities/update_folder_entity.h"
#include "domain/all_chats/entities/pinned_chat_entity.h"
#include "features/messenger/folder_unread_counter.h"
#include "features/messenger/pinned_chat_order_update.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using devserver::ExtensionStore;

namespace {

QCoro::Task<void> flagWhenDone(QCoro::Task<void> task, bool& done)
{
    co_await std::move(task);
    done = true;
}

QStringList titles(const QList<FolderEntity>& folders)
{
    QStringList shown;
    for (const FolderEntity& folder : folders)
        shown << folder.title;
    return shown;
}

QList<qint64> sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// The folders of the chat list against the devserver's extension API, the
// periodic reload driven by a short injected interval.
class TestMessengerFolders : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MessengerTestEnv> m_env;
    std::unique_ptr<MessengerCubit> m_cubit;
    QList<qint64> m_chats;  // general, random, the direct chat with Ann
    QList<qint64> m_unread; // one unread message in each

    MessengerServer& server() { return m_env->server(); }
    ExtensionStore& store() { return server().extension(); }
    MessengerCubit& cubit() { return *m_cubit; }
    QList<DevServer::LoggedRequest> folderListRequests() { return server().server().requestsTo(QStringLiteral("/halvory/v1/folders/")); }
    void makeCubit(std::chrono::milliseconds interval = std::chrono::seconds(60))
    {
        m_cubit = m_env->makeCubit(nullptr, interval);
    }
    QTimer* pollingTimer() { return cubit().findChild<QTimer*>(); }
    QString addFolder(const QString& title, const QString& type = QStringLiteral("created"))
    {
        return store().addFolder(server().demoId, title, 0xFF112233, type).uuid;
    }
    // Pins the chat's item in the folder, made when the chat has none there.
    void pin(const QString& folder, qint64 chatId, qint64 order)
    {
        ExtensionStore::Item* item = nullptr;
        for (const ExtensionStore::Item& known : store().items(folder)) {
            if (known.chatId == chatId)
                item = store().item(folder, known.uuid);
        }
        if (!item)
            item = store().addItem(folder, chatId);
        item->orderIndex = order;
        item->pinnedAt = store().now();
    }
    QList<qint64> pinnedChatIds()
    {
        QList<qint64> ids;
        for (const PinnedChatEntity& pin : cubit().state().pinnedChats)
            ids << pin.chatId;
        return ids;
    }
    // The reference: every folder's ids as the full recount gives them.
    void verifyCounts()
    {
        const MessengerState& state = cubit().state();
        const QList<FolderEntity> expected = FolderUnreadCounter::recalculate(state.chats, state.folders);
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(sorted(state.folders[i].unreadMessages), sorted(expected[i].unreadMessages));
    }
    const FolderEntity& folderNamed(const QString& title)
    {
        for (const FolderEntity& folder : cubit().state().folders) {
            if (folder.title == title)
                return folder;
        }
        qFatal("no folder %s", qPrintable(title));
    }
    // "All" first, then "Work" holding general and the direct chat; messages loaded.
    QString loadAllAndWork()
    {
        addFolder(QStringLiteral("All"), QStringLiteral("all"));
        const QString work = addFolder(QStringLiteral("Work"));
        store().addItem(work, m_chats[0]);
        store().addItem(work, m_chats[2]);
        runTask(cubit().getInitialMessages());
        runTask(cubit().loadFolders());
        return work;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<MessengerTestEnv>();
        m_env->loadProfile();
        makeCubit();
        MessengerServer& s = server();
        m_unread = {s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("g"), 30),
                    s.channelMessage(s.annId, s.randomId, QStringLiteral("t"), QStringLiteral("r"), 20),
                    s.directMessage(s.annId, {s.demoId}, QStringLiteral("d"), 10)};
        for (qint64 id : std::as_const(m_unread))
            m_chats << s.recipientOf(id);
    }
    void cleanup()
    {
        m_cubit.reset();
        m_env.reset();
    }

    // A server without a system folder gets one, made once and placed first.
    void systemFolderIsCreatedFirst()
    {
        addFolder(QStringLiteral("Work"));
        runTask(cubit().loadFolders());
        const QList<DevServer::LoggedRequest> posts = folderListRequests();
        QCOMPARE(std::count_if(posts.cbegin(), posts.cend(), [](const auto& r) { return r.method == "POST"; }), 1);
        const auto post = std::find_if(posts.cbegin(), posts.cend(), [](const auto& r) { return r.method == "POST"; });
        const QJsonObject body = QJsonDocument::fromJson(post->body).object();
        QCOMPARE(body.value(QStringLiteral("title")).toString(), QStringLiteral("All"));
        QCOMPARE(body.value(QStringLiteral("background_color_value")).toInteger(), qint64(4294935608));
        QCOMPARE(body.value(QStringLiteral("system_type")).toString(), QStringLiteral("all"));
        QCOMPARE(titles(cubit().state().folders), (QStringList{QStringLiteral("All"), QStringLiteral("Work")}));
        QCOMPARE(cubit().state().folders.first().systemType, FolderSystemType::all);
    }

    // A system folder listed third stands first, the others keep their order.
    void systemFolderMovesToTheFront()
    {
        addFolder(QStringLiteral("Work"));
        addFolder(QStringLiteral("Home"));
        addFolder(QStringLiteral("Everything"), QStringLiteral("all"));
        addFolder(QStringLiteral("Later"));
        runTask(cubit().loadFolders());
        QCOMPARE(titles(cubit().state().folders),
                 (QStringList{QStringLiteral("Everything"), QStringLiteral("Work"), QStringLiteral("Home"),
                              QStringLiteral("Later")}));
        for (const auto& request : folderListRequests())
            QVERIFY(request.method != "POST");
    }

    // A tick finding the same uuids under a new title takes nothing over.
    void sameUuidsAreDropped()
    {
        makeCubit(std::chrono::milliseconds(20));
        const QString work = loadAllAndWork();
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        store().folder(server().demoId, work)->title = QStringLiteral("Job");
        server().server().clearRequestLog();
        QTRY_VERIFY(folderListRequests().size() >= 2);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(folderNamed(QStringLiteral("Work")).uuid, work);
    }

    void serverChangesArriveAtTheNextTick_data()
    {
        QTest::addColumn<bool>("added");
        QTest::newRow("a folder added there") << true;
        QTest::newRow("a folder removed there") << false;
    }
    // A folder more or less on the server: the list, the members (a chat
    // taken out there is gone here too), the pins and the counts follow.
    void serverChangesArriveAtTheNextTick()
    {
        QFETCH(bool, added);
        makeCubit(std::chrono::milliseconds(20));
        const QString work = loadAllAndWork();
        const QString all = cubit().state().folders.first().uuid;
        const QString home = added ? QString() : addFolder(QStringLiteral("Home"));
        if (!added) {
            runTask(cubit().loadFolders());
            QTRY_COMPARE(cubit().state().folders.size(), 3);
        }
        QVERIFY(pollingTimer());

        // Elsewhere: general leaves Work, random is pinned in All, and a folder comes or goes.
        for (const ExtensionStore::Item& item : store().items(work)) {
            if (item.chatId == m_chats[0])
                store().removeItem(work, item.uuid);
        }
        pin(all, m_chats[1], 0);
        QString play;
        if (added) {
            play = addFolder(QStringLiteral("Play"));
            store().addItem(play, m_chats[1]);
        } else {
            store().removeFolder(server().demoId, home);
        }

        QTRY_COMPARE(cubit().state().folders.size(), added ? 3 : 2);
        QTRY_COMPARE(pinnedChatIds(), QList<qint64>{m_chats[1]});
        QTRY_COMPARE(cubit().state().chats.first().chatId, m_chats[1]);
        QVERIFY(cubit().state().chats.first().isPinned);
        QCOMPARE(folderNamed(QStringLiteral("Work")).folderItems, OrderedIdSet{m_chats[2]});
        QCOMPARE(folderNamed(QStringLiteral("Work")).unreadMessages, QList<qint64>{m_unread[2]});
        // "random" is muted: no folder counts its unread message.
        if (added) {
            QVERIFY(folderNamed(QStringLiteral("Play")).folderItems.contains(m_chats[1]));
            QVERIFY(folderNamed(QStringLiteral("Play")).unreadMessages.isEmpty());
        }
        QCOMPARE(sorted(cubit().state().folders.first().unreadMessages), sorted({m_unread[0], m_unread[2]}));
        verifyCounts();
    }

    // With no organization the load asks nothing, but the reload starts and
    // loads once an organization is there.
    void noOrganization()
    {
        makeCubit(std::chrono::milliseconds(20));
        addFolder(QStringLiteral("All"), QStringLiteral("all"));
        AppConstants::setSelectedOrganizationId(std::nullopt);
        runTask(cubit().loadFolders());
        QVERIFY(folderListRequests().isEmpty());
        QVERIFY(cubit().state().folders.isEmpty());
        QVERIFY(pollingTimer() && pollingTimer()->isActive());

        m_env->select(0);
        QTRY_COMPARE(cubit().state().folders.size(), 1);
    }

    // Ticks while a load waits for its reply start nothing.
    void tickDuringALoad()
    {
        makeCubit(std::chrono::milliseconds(20));
        addFolder(QStringLiteral("All"), QStringLiteral("all"));
        runTask(cubit().loadFolders());
        server().server().holds().holdNext(QStringLiteral("/halvory/v1/folders/"));
        server().server().clearRequestLog();
        QTRY_COMPARE(server().server().holds().heldCount(), 1);
        QSignalSpy ticks(pollingTimer(), &QTimer::timeout);
        QTRY_VERIFY(ticks.count() >= 3);
        QCOMPARE(folderListRequests().size(), 1);
        server().server().holds().releaseAll();
        QTRY_VERIFY(folderListRequests().size() >= 2);
    }

    // A new folder goes at the end, the saving flag only while it is made.
    void addFolderAppends()
    {
        loadAllAndWork();
        QList<bool> saving;
        connect(&cubit(), &CubitBase::stateChanged, this, [&] { saving << cubit().state().isFolderSaving; });
        runTask(cubit().addFolder(CreateFolderEntity{QStringLiteral("New"), QColor(Qt::red), FolderSystemType::created}));
        QCOMPARE(titles(cubit().state().folders).last(), QStringLiteral("New"));
        QVERIFY(saving.contains(true));
        QVERIFY(!cubit().state().isFolderSaving);
        QCOMPARE(store().folders(server().demoId).size(), 3);
    }

    void deleteFolder_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("system folder") << QStringLiteral("system");
        QTest::newRow("another folder") << QStringLiteral("another");
        QTest::newRow("refused") << QStringLiteral("refused");
    }
    void deleteFolder()
    {
        QFETCH(QString, which);
        const QString work = loadAllAndWork();
        runTask(cubit().selectFolder(1));
        const FolderEntity target = which == QLatin1String("system") ? cubit().state().folders.first()
                                                                      : cubit().state().folders.last();
        if (which == QLatin1String("refused"))
            server().server().failNext(QStringLiteral("/halvory/v1/folders/") + work, 1, 500);
        server().server().clearRequestLog();

        runTask(cubit().deleteFolder(target));

        const MessengerState& state = cubit().state();
        QVERIFY(!state.isFolderDeleting);
        if (which == QLatin1String("system")) {
            QVERIFY(server().server().requestLog().isEmpty());
            QCOMPARE(state.folders.size(), 2);
            QCOMPARE(state.selectedFolderIndex, 1);
        } else if (which == QLatin1String("another")) {
            QCOMPARE(titles(state.folders), QStringList{QStringLiteral("All")});
            QTRY_COMPARE(cubit().state().selectedFolderIndex, 0);
            QVERIFY(!cubit().state().filteredChatIds);
        } else {
            QCOMPARE(state.folders.size(), 2);
            QVERIFY(store().folder(server().demoId, work));
        }
    }

    // An edit of a folder the list does not have emits nothing; an edit
    // keeps the folder's members and unread ids.
    void updateFolder()
    {
        const QString work = loadAllAndWork();
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        runTask(cubit().updateFolder(UpdateFolderEntity{ExtensionStore::newUuid(), QStringLiteral("X"), QColor(Qt::red)}));
        QCOMPARE(changes.count(), 0);

        const FolderEntity before = folderNamed(QStringLiteral("Work"));
        runTask(cubit().updateFolder(UpdateFolderEntity{work, QStringLiteral("Job"), QColor(Qt::blue)}));
        const FolderEntity& after = folderNamed(QStringLiteral("Job"));
        QCOMPARE(after.folderItems, before.folderItems);
        QCOMPARE(after.unreadMessages, before.unreadMessages);
        QVERIFY(!cubit().state().isFolderSaving);
        QCOMPARE(store().folder(server().demoId, work)->title, QStringLiteral("Job"));
    }

    // A chat's folders set to none: it leaves every user folder, the counts follow.
    void setFoldersForChatToNone()
    {
        loadAllAndWork();
        addFolder(QStringLiteral("Home"));
        runTask(cubit().loadFolders());
        runTask(cubit().setFoldersForChat({folderNamed(QStringLiteral("Home")).uuid}, m_chats[0]));
        QVERIFY(folderNamed(QStringLiteral("Home")).folderItems.contains(m_chats[0]));
        verifyCounts();
        runTask(cubit().selectFolder(1));

        runTask(cubit().setFoldersForChat({}, m_chats[0]));

        for (const FolderEntity& folder : cubit().state().folders.sliced(1))
            QVERIFY2(!folder.folderItems.contains(m_chats[0]), qPrintable(folder.title));
        QCOMPARE(folderNamed(QStringLiteral("Work")).unreadMessages, QList<qint64>{m_unread[2]});
        QVERIFY(folderNamed(QStringLiteral("Home")).unreadMessages.isEmpty());
        // All but the muted "random".
        QCOMPARE(cubit().state().folders.first().unreadMessages.size(), 2);
        QVERIFY(!cubit().state().filteredChatIds->contains(m_chats[0]));
        verifyCounts();
        QCOMPARE(runTask(cubit().getFolderIdsForChat(m_chats[0])), QStringList());
    }

    // A write the user asked for, or the topics a tap waits on, that the
    // server refuses reaches the debug hook and is said once, in words of
    // what failed; nothing in the list pretends it went through.
    void failuresAreSaid_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("said");
        QTest::newRow("new folder") << QStringLiteral("addFolder") << QStringLiteral("Could not save the folder");
        QTest::newRow("edited folder") << QStringLiteral("updateFolder") << QStringLiteral("Could not save the folder");
        QTest::newRow("deleted folder") << QStringLiteral("deleteFolder") << QStringLiteral("Could not delete the folder");
        QTest::newRow("chat's folders") << QStringLiteral("setFolders") << QStringLiteral("Could not change the chat's folders");
        QTest::newRow("pin") << QStringLiteral("pin") << QStringLiteral("Could not pin the chat");
        QTest::newRow("unpin") << QStringLiteral("unpin") << QStringLiteral("Could not unpin the chat");
        QTest::newRow("pin order") << QStringLiteral("reorder") << QStringLiteral("Could not save the order of the pinned chats");
        QTest::newRow("topics") << QStringLiteral("topics") << QStringLiteral("Could not load the topics");
    }
    void failuresAreSaid()
    {
        QFETCH(QString, action);
        QFETCH(QString, said);
        const QString work = loadAllAndWork();
        pin(work, m_chats[0], 0);
        pin(work, m_chats[2], 1);
        runTask(cubit().selectFolder(1));
        QCOMPARE(cubit().state().pinnedChats.size(), 2);
        const QList<FolderEntity> foldersBefore = cubit().state().folders;
        const QList<PinnedChatEntity> pinsBefore = cubit().state().pinnedChats;
        QSignalSpy told(&cubit(), &MessengerCubit::failureShown);
        DebugHookRecorder hook;
        server().server().failNext(QStringLiteral("*"), 1, 500);

        if (action == QLatin1String("addFolder"))
            runTask(cubit().addFolder(CreateFolderEntity{QStringLiteral("New"), QColor(Qt::red), FolderSystemType::created}));
        else if (action == QLatin1String("updateFolder"))
            runTask(cubit().updateFolder(UpdateFolderEntity{work, QStringLiteral("Job"), QColor(Qt::blue)}));
        else if (action == QLatin1String("deleteFolder"))
            runTask(cubit().deleteFolder(folderNamed(QStringLiteral("Work"))));
        else if (action == QLatin1String("setFolders"))
            runTask(cubit().setFoldersForChat({}, m_chats[0]));
        else if (action == QLatin1String("pin"))
            runTask(cubit().pinChat(m_chats[1]));
        else if (action == QLatin1String("unpin"))
            runTask(cubit().unpinChat(m_chats[0]));
        else if (action == QLatin1String("reorder"))
            runTask(cubit().reorderPinnedChats(work, {PinnedChatOrderUpdate{pinsBefore[1].id, 0},
                                                      PinnedChatOrderUpdate{pinsBefore[0].id, 1}}));
        else
            runTask(cubit().getChannelTopics(server().generalId));

        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), said);
        QVERIFY(!hook.reports().isEmpty());
        QCOMPARE(titles(cubit().state().folders), titles(foldersBefore));
        QCOMPARE(folderNamed(QStringLiteral("Work")).folderItems, foldersBefore[1].folderItems);
        QCOMPARE(cubit().state().pinnedChats.size(), pinsBefore.size());
        QVERIFY(!cubit().state().isFolderSaving && !cubit().state().isFolderDeleting);
    }

    // The folder ids of a chat pass their failure on.
    void folderIdsPassTheirFailureOn()
    {
        loadAllAndWork();
        QCOMPARE(runTask(cubit().getFolderIdsForChat(m_chats[2])), QStringList{folderNamed(QStringLiteral("Work")).uuid});
        // random is in no folder: the answer comes from the server, which fails.
        server().server().failNext(QStringLiteral("/halvory/v1/folders/"), 1, 500);
        QVERIFY_THROWS_EXCEPTION(std::exception, runTask(cubit().getFolderIdsForChat(m_chats[1])));
    }

    // The selected folder deleted on the server: the next tick selects the
    // system folder and shows its list and pins.
    void selectedFolderDeletedOnTheServer()
    {
        makeCubit(std::chrono::milliseconds(20));
        const QString work = loadAllAndWork();
        const QString all = cubit().state().folders.first().uuid;
        pin(work, m_chats[2], 0);
        pin(all, m_chats[0], 0);
        runTask(cubit().selectFolder(1));
        QCOMPARE(pinnedChatIds(), QList<qint64>{m_chats[2]});
        QCOMPARE(cubit().state().visibleChats().size(), 2);

        store().removeFolder(server().demoId, work);

        QTRY_COMPARE(cubit().state().folders.size(), 1);
        QTRY_COMPARE(pinnedChatIds(), QList<qint64>{m_chats[0]});
        QCOMPARE(cubit().state().selectedFolderIndex, 0);
        QVERIFY(!cubit().state().filteredChatIds);
        QCOMPARE(chatIds(cubit().state().visibleChats()), (QList<qint64>{m_chats[0], m_chats[1], m_chats[2]}));
    }
};

// A switch while the previous organization's folder load waits: the new
// organization's folders show at once, the old list never.
class TestMessengerFoldersSwitch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void heldFolderLoad()
    {
        MessengerTestEnv env(2);
        env.loadProfile();
        MessengerCubitDependencies deps = env.dependencies();
        deps.readersFor = env.readersFor();
        auto cubit = std::make_unique<MessengerCubit>(std::move(deps), std::chrono::hours(1));
        cubit->adoptChatListLoad();
        MessengerServer& a = env.server(0);
        MessengerServer& b = env.server(1);
        const QString oldFolder = a.extension().addFolder(a.demoId, QStringLiteral("A all"), 1, QStringLiteral("all")).uuid;
        const QString newFolder = b.extension().addFolder(b.demoId, QStringLiteral("B all"), 1, QStringLiteral("all")).uuid;
        bool oldSeen = false;
        QObject::connect(cubit.get(), &CubitBase::stateChanged, cubit.get(), [&] {
            for (const FolderEntity& folder : cubit->state().folders)
                oldSeen = oldSeen || folder.uuid == oldFolder;
        });
        a.server().holds().holdNext(QStringLiteral("/halvory/v1/folders/"));
        bool oldDone = false;
        auto oldLoad = flagWhenDone(cubit->loadFolders(), oldDone);
        QTRY_COMPARE(a.server().holds().heldCount(), 1);

        env.select(1);
        cubit->resetState();
        runTask(cubit->loadFolders());
        QCOMPARE(titles(cubit->state().folders), QStringList{QStringLiteral("B all")});
        QCOMPARE(cubit->state().folders.first().uuid, newFolder);

        a.server().holds().releaseAll();
        QTRY_VERIFY(oldDone);
        QCOMPARE(cubit->state().folders.first().uuid, newFolder);
        QVERIFY(!oldSeen);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestMessengerFolders folders;
        status |= QTest::qExec(&folders, argc, argv);
    }
    {
        TestMessengerFoldersSwitch switching;
        status |= QTest::qExec(&switching, argc, argv);
    }
    return status;
}

#include "tst_messenger_folders.moc"
