/*
 * Runs the folder and folder membership use cases through the real repositories against the
 * environment's development server. A test seeds or changes the server's store directly, calls a
 * use case, and then compares up to three views: the store, the log of requests and the rows of
 * the local database. The two repositories share one membership cache, so a folder change made
 * through one must show in the answers of the other. The request log empties when it is taken, so
 * tests take it just before the step they want to count.
 */
#include "all_chats_test_stack.h"

#include "core/config/app_constants.h"
#include "core/errors/http_exception.h"
#include "data/all_chats/repositories_impl/folder_membership_repository_impl.h"
#include "data/all_chats/repositories_impl/folder_repository_impl.h"
#include "domain/all_chats/entities/create_folder_entity.h"
#include "domain/all_chats/entities/delete_folder_entity.h"
#include "domain/all_chats/entities/folder_entity.h"
#include "domain/all_chats/entities/folder_item_entity.h"
#include "domain/all_chats/entities/update_folder_entity.h"
#include "domain/all_chats/usecases/add_folder_use_case.h"
#include "domain/all_chats/usecases/delete_folder_use_case.h"
#include "domain/all_chats/usecases/get_all_folders_items_use_case.h"
#include "domain/all_chats/usecases/get_folder_ids_for_chat_use_case.h"
#include "domain/all_chats/usecases/get_folders_use_case.h"
#include "domain/all_chats/usecases/set_folders_for_chat_use_case.h"
#include "domain/all_chats/usecases/update_folder_use_case.h"
#include "support/debug_hook_recorder.h"

#include <QTemporaryDir>

using devserver::ExtensionStore;

// Folders (server first, then the mirror) and the folder membership of chats.
class TestFolders : public QObject {
    Q_OBJECT

private:
    // The environment owns the server and the default database that the other members work on, so
    // it is created first and released last.
    std::unique_ptr<ExtensionTestEnv> m_env;
    std::unique_ptr<AllChatsTestStack> m_stack;
    std::shared_ptr<FolderRepositoryImpl> m_folders;
    std::shared_ptr<FolderMembershipRepositoryImpl> m_membership;

    ExtensionTestEnv& env() { return *m_env; }
    AllChatsTestStack& stack() { return *m_stack; }

    // Writes straight into the server's store: no request is logged and the local mirror knows
    // nothing of the folder until a fetch.
    QString addFolder(const QString& title, const QString& type = QStringLiteral("created"))
    {
        return env().store().addFolder(env().userId(), title, 0xFF000000, type).uuid;
    }
    QList<qint64> chatsIn(const QString& folderUuid)
    {
        QList<qint64> chats;
        for (const auto& item : env().store().items(folderUuid))
            chats << item.chatId;
        return chats;
    }
    // Mutating requests that reached the server.
    QStringList changes()
    {
        // Taking the requests empties the log, so a second call sees only what was sent after the
        // first. Reads are dropped but are consumed as well.
        QStringList found;
        for (const QString& request : env().takeRequests()) {
            if (!request.startsWith(QLatin1String("GET ")))
                found << request;
        }
        return found;
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each test function and each data row, so no rows, folders or
        // requests carry over from one case to the next. The stack needs the environment, and the
        // repositories need the stack.
        m_env = std::make_unique<ExtensionTestEnv>();
        m_stack = std::make_unique<AllChatsTestStack>(*m_env);
        m_folders = std::make_shared<FolderRepositoryImpl>(stack().folderLocal, stack().foldersRemote,
                                                           stack().membershipLocal);
        // Gets the same membershipLocal as the folder repository. Without that sharing, deleting
        // or fetching folders could not clear the memberships this repository answers from.
        m_membership = std::make_shared<FolderMembershipRepositoryImpl>(stack().itemsRemote, stack().foldersRemote,
                                                                        stack().membershipLocal);
    }
    void cleanup()
    {
        // Releases in the reverse order of init(), so that nothing outlives the environment whose
        // client and database it uses.
        m_folders.reset();
        m_membership.reset();
        m_stack.reset();
        m_env.reset();
    }

    void foldersAreEqualByUuid()
    {
        FolderEntity a;
        a.uuid = QStringLiteral("u");
        a.title = QStringLiteral("A");
        // The copy keeps the uuid but differs in items, and below in title and colour, so equality
        // can rest on the uuid alone.
        FolderEntity b = a.copyWith(OrderedIdSet{1, 2});
        b.title = QStringLiteral("B");
        b.backgroundColor = Qt::red;
        QCOMPARE(a, b);
        // Equal values must hash equally, or hash containers would hold the same folder twice.
        QCOMPARE(qHash(a), qHash(b));
        b.uuid = QStringLiteral("v");
        QVERIFY(a != b);
    }

    void fetchReplacesOnlyThatOrganizationsRows()
    {
        FolderEntity elsewhere;
        elsewhere.uuid = QStringLiteral("other-org-folder");
        elsewhere.title = QStringLiteral("Kept");
        // Seeds one row under organization 2 and, below, one under organization 1. The server
        // knows neither, so only the organization of the fetch decides which of them goes.
        runTask(stack().folderLocal->add(elsewhere, 2));
        FolderEntity stale;
        stale.uuid = QStringLiteral("stale");
        stale.title = QStringLiteral("Gone");
        runTask(stack().folderLocal->add(stale, 1));
        addFolder(QStringLiteral("All"), QStringLiteral("all"));
        addFolder(QStringLiteral("Work"));

        GetFoldersUseCase getFolders(m_folders);
        const QList<FolderEntity> folders = runTask(getFolders.call(1));
        QCOMPARE(folders.size(), 2);
        QCOMPARE(folders.first().systemType, FolderSystemType::all);
        QCOMPARE(folders.last().title, QStringLiteral("Work"));
        QVERIFY(folders.last().folderItems.isEmpty());
        // The rowid order shows that the kept row was left in place and that the fetched ones were
        // inserted after it in the server's order.
        QCOMPARE(stack().rows("SELECT title || ':' || organization_id FROM folders ORDER BY rowid"),
                 QStringList({QStringLiteral("Kept:2"), QStringLiteral("All:1"), QStringLiteral("Work:1")}));

        // With both folders gone the server's list is empty. An empty answer must still clear the
        // rows of organization 1, not be taken as nothing to do.
        env().store().removeFolder(env().userId(), folders.first().uuid);
        env().store().removeFolder(env().userId(), folders.last().uuid);
        QCOMPARE(runTask(getFolders.call(1)), QList<FolderEntity>());
        QCOMPARE(stack().rows("SELECT title FROM folders"), QStringList{QStringLiteral("Kept")});
    }

    // The colour travels and is stored as one unsigned ARGB number; with no
    // organization selected the row goes under -1.
    void addAndUpdateWithoutOrganization()
    {
        AddFolderUseCase add(m_folders);
        UpdateFolderUseCase update(m_folders);
        const QColor orange = QColor::fromRgba(0xFFFF8438);
        const FolderEntity created =
            runTask(add.call(CreateFolderEntity{QStringLiteral("Work"), orange, FolderSystemType::created}));
        QCOMPARE(created.backgroundColor.rgba(), orange.rgba());
        // The number is above the signed 32-bit maximum of 2147483647. Squeezed into a signed int,
        // 4294935608 would turn into -31688, hence the 64-bit comparison here and the decimal text
        // in the row below.
        QCOMPARE(env().store().folders(env().userId()).first().backgroundColorValue, qint64(0xFFFF8438));
        QCOMPARE(stack().rows("SELECT background_color_value || ':' || organization_id FROM folders"),
                 QStringList{QStringLiteral("4294935608:-1")});

        // Selecting an organization between the add and the update shows that the update rewrites
        // the row's organization too: the single row moves from -1 to 7.
        AppConstants::setSelectedOrganizationId(7);
        // An alpha below 255 proves that transparency survives the trip. 0x80123456 is 2148676694,
        // the number expected in the row.
        const QColor translucent = QColor::fromRgba(0x80123456);
        const FolderEntity changed =
            runTask(update.call(UpdateFolderEntity{created.uuid, QStringLiteral("Home"), translucent}));
        QCOMPARE(changed.title, QStringLiteral("Home"));
        QCOMPARE(changed.backgroundColor.rgba(), translucent.rgba());
        QVERIFY(changed.updatedAt > created.updatedAt);
        QCOMPARE(stack().rows("SELECT title || ':' || background_color_value || ':' || organization_id FROM folders"),
                 QStringList{QStringLiteral("Home:2148676694:7")});
    }

    void deleteDropsMirrorAndMembershipCache()
    {
        const QString work = addFolder(QStringLiteral("Work"));
        const QString home = addFolder(QStringLiteral("Home"));
        env().store().addItem(work, 5);
        env().store().addItem(home, 5);
        GetFolderIdsForChatUseCase folderIds(m_membership);
        // Fills the folder mirror under -1, the organization used when none is selected. The
        // lookup on the next line then fills the membership cache, so the delete has something to
        // drop in both tables.
        runTask(GetFoldersUseCase(m_folders).call(-1));
        QCOMPARE(runTask(folderIds.call(5)), QStringList({work, home}));

        DeleteFolderUseCase remove(m_folders);
        // Makes one request to this folder's path answer 500. The server is asked before the
        // mirror is touched, so the exception must leave both rows in place.
        env().server().failNext(QStringLiteral("/halvory/v1/folders/") + work, 1, 500);
        QVERIFY_THROWS_EXCEPTION(HttpException, runTask(remove.call(DeleteFolderEntity{work})));
        QCOMPARE(stack().rows("SELECT title FROM folders ORDER BY title"),
                 QStringList({QStringLiteral("Home"), QStringLiteral("Work")}));

        runTask(remove.call(DeleteFolderEntity{work}));
        QCOMPARE(stack().rows("SELECT title FROM folders"), QStringList{QStringLiteral("Home")});
        // Before the delete the cache named both folders for chat 5. A membership row left behind
        // for the deleted folder would show up here.
        QCOMPARE(runTask(folderIds.call(5)), QStringList{home});
    }

    // A folder that vanished from the server (deleted elsewhere) leaves the cache on the next fetch.
    void fetchForgetsMembershipsOfVanishedFolders()
    {
        const QString work = addFolder(QStringLiteral("Work"));
        const QString home = addFolder(QStringLiteral("Home"));
        env().store().addItem(work, 5);
        env().store().addItem(home, 5);
        GetFolderIdsForChatUseCase folderIds(m_membership);
        // Caches both memberships, so that the last lookup of this test would still name the
        // removed folder if the fetch did not prune the cache.
        QCOMPARE(runTask(folderIds.call(5)), QStringList({work, home}));
        // Removes the folder behind the client's back. Only the folder fetch that follows can
        // reveal it.
        env().store().removeFolder(env().userId(), home);
        runTask(GetFoldersUseCase(m_folders).call(-1));
        QCOMPARE(runTask(folderIds.call(5)), QStringList{work});
    }

    // The server already changed: a failing mirror is reported, not raised.
    void failingMirrorIsReportedNotRaised()
    {
        // Declared before the database that uses its path, so the directory is removed only after
        // the database object is gone.
        QTemporaryDir dir;
        // A folder where the database file belongs: every statement fails.
        auto broken = std::make_shared<AppDatabase>(dir.path());
        // Shares the environment, so the remote sources reach the working server and only the
        // local side is broken.
        AllChatsTestStack brokenStack(env(), broken);
        auto repository = std::make_shared<FolderRepositoryImpl>(brokenStack.folderLocal, brokenStack.foldersRemote,
                                                                 brokenStack.membershipLocal);
        DebugHookRecorder hook;
        const FolderEntity created = runTask(repository->addFolder(
            CreateFolderEntity{QStringLiteral("Once"), Qt::blue, FolderSystemType::created}));
        QCOMPARE(created.title, QStringLiteral("Once"));
        QCOMPARE(env().store().folders(env().userId()).size(), 1);
        // Counted before the two calls below, which run into the same broken database.
        QCOMPARE(hook.reports().size(), 1);
        QCOMPARE(hook.reports().first().first, QStringLiteral("FolderRepositoryImpl.addFolder: mirror"));
        // The read returns the server's list although it cannot be stored, and the delete after it
        // still reaches the server.
        QCOMPARE(runTask(repository->getFolders(-1)).size(), 1);
        runTask(repository->deleteFolder(DeleteFolderEntity{created.uuid}));
        QVERIFY(env().store().folders(env().userId()).isEmpty());
    }

    void folderIdsForChatAreCached()
    {
        addFolder(QStringLiteral("All"), QStringLiteral("all"));
        QStringList folders;
        for (int i = 1; i <= 4; ++i)
            folders << addFolder(QStringLiteral("F%1").arg(i));
        // The first folder holds only another chat and the third stays empty, so the answer for
        // chat 5 has to skip both.
        env().store().addItem(folders[0], 9);
        env().store().addItem(folders[1], 5);
        env().store().addItem(folders[3], 5);
        env().takeRequests();

        GetFolderIdsForChatUseCase folderIds(m_membership);
        QCOMPARE(runTask(folderIds.call(5)), QStringList({folders[1], folders[3]}));
        // The store holds five folders, but the system folder's items are not asked for: one list
        // plus four item reads make five requests.
        QCOMPARE(env().takeRequests().size(), 5);  // the folder list and four folders' items
        // Only the memberships of the chat asked for are cached; chat 9 was in the replies but
        // gets no row. A row's uuid is the folder's uuid, an underscore and the chat id.
        QCOMPARE(stack().rows("SELECT uuid || '|' || organization_id FROM folder_items ORDER BY rowid"),
                 QStringList({folders[1] + QStringLiteral("_5|-1"), folders[3] + QStringLiteral("_5|-1")}));
        QCOMPARE(runTask(folderIds.call(5)), QStringList({folders[1], folders[3]}));
        QVERIFY(env().takeRequests().isEmpty());

        // Rows cached under another organization are not this one's.
        AppConstants::setSelectedOrganizationId(3);
        // The rows under -1 do not count for organization 3, so the full round of five requests is
        // made again.
        QCOMPARE(runTask(folderIds.call(5)), QStringList({folders[1], folders[3]}));
        QCOMPARE(env().takeRequests().size(), 5);

        // A chat in no folder is asked for every time.
        QCOMPARE(runTask(folderIds.call(77)), QStringList());
        QCOMPARE(runTask(folderIds.call(77)), QStringList());
        // An empty answer leaves nothing that a later call could recognise as cached, so two
        // lookups cost twice five requests.
        QCOMPARE(env().takeRequests().size(), 10);
    }

    void setFoldersForChat_data()
    {
        QTest::addColumn<QList<int>>("initially");  // folder indexes holding chat 5
        QTest::addColumn<QList<int>>("wanted");     // -1 stands for the system folder
        QTest::addColumn<int>("creates");
        QTest::addColumn<int>("deletes");
        // The wanted list names the same folders in another order, which must not count as a
        // change.
        QTest::newRow("already exactly so: no change") << QList<int>{0, 2} << QList<int>{2, 0} << 0 << 0;
        QTest::newRow("empty list: removed everywhere") << QList<int>{0, 1, 2} << QList<int>{} << 0 << 3;
        // Chat 5 leaves folder 0, one DELETE, and enters folders 1 and 2, two POSTs.
        QTest::newRow("move between folders") << QList<int>{0} << QList<int>{1, 2} << 2 << 1;
        // Index 99 becomes a uuid the server does not know. Of the three wanted entries only
        // folder 1 leads to a request.
        QTest::newRow("system folder and unknown uuids ignored") << QList<int>{} << QList<int>{-1, 99, 1} << 1 << 0;
    }
    void setFoldersForChat()
    {
        QFETCH(QList<int>, initially);
        QFETCH(QList<int>, wanted);
        QFETCH(int, creates);
        QFETCH(int, deletes);
        const QString all = addFolder(QStringLiteral("All"), QStringLiteral("all"));
        const QStringList folders{addFolder(QStringLiteral("A")), addFolder(QStringLiteral("B")),
                                  addFolder(QStringLiteral("C"))};
        for (int index : initially)
            env().store().addItem(folders[index], 5);
        // A different chat in one of the folders, which has to survive every row, including the
        // one that removes chat 5 everywhere.
        env().store().addItem(folders[1], 8);
        QStringList wantedUuids;
        // The two special indexes are tested before the subscript, since neither is a valid
        // position in the list.
        for (int index : wanted)
            wantedUuids << (index == -1 ? all : index == 99 ? QStringLiteral("no-such-folder") : folders[index]);
        // Starts the log afresh, so changes() counts only what the use case sends.
        env().takeRequests();

        runTask(SetFoldersForChatUseCase(m_membership).call(5, wantedUuids));
        const QStringList sent = changes();
        QCOMPARE(sent.filter(QStringLiteral("POST ")).size(), creates);
        QCOMPARE(sent.filter(QStringLiteral("DELETE ")).size(), deletes);
        QStringList expected;
        // Collects the expected folders in the server's order, not in that of the wanted list: {2,
        // 0} gives A, then C. The values -1 and 99 never equal an index here and so drop out.
        for (int i = 0; i < folders.size(); ++i) {
            const bool in = wanted.contains(i);
            QCOMPARE(chatsIn(folders[i]).contains(5), in);
            if (in)
                expected << folders[i];
        }
        QVERIFY(chatsIn(all).isEmpty());
        QCOMPARE(chatsIn(folders[1]).contains(8), true);
        // The use case also has to leave the cache up to date: its rows match the new state, and
        // the lookup on the next line must agree with them.
        QCOMPARE(stack().rows("SELECT folder_uuid FROM folder_items WHERE chat_id = 5 ORDER BY rowid"), expected);
        QCOMPARE(runTask(GetFolderIdsForChatUseCase(m_membership).call(5)), expected);
    }

    void removingDropsOnlyTheFirstOfTwoItems()
    {
        const QString folder = addFolder(QStringLiteral("A"));
        const QString first = env().store().addItem(folder, 5)->uuid;
        const QString second = env().store().addItem(folder, 5, std::nullopt, true)->uuid;
        // An empty wanted list removes the chat from the folder, but only one item per folder is
        // deleted. The item added first goes and the second keeps the chat there.
        runTask(SetFoldersForChatUseCase(m_membership).call(5, {}));
        QCOMPARE(env().store().items(folder).size(), 1);
        QCOMPARE(env().store().items(folder).first().uuid, second);
        // Guards the check above, which would prove nothing if both items had the same uuid.
        QVERIFY(first != second);
    }

    // A failure midway keeps what the server already did; the cache stays as it was.
    void failureMidwayKeepsEarlierChanges()
    {
        const QStringList folders{addFolder(QStringLiteral("A")), addFolder(QStringLiteral("B")),
                                  addFolder(QStringLiteral("C"))};
        env().store().addItem(folders[2], 5);
        GetFolderIdsForChatUseCase folderIds(m_membership);
        // Caches folder C as the only membership, the state the cache must still show after the
        // failure.
        QCOMPARE(runTask(folderIds.call(5)), QStringList{folders[2]});

        // The first request for B's items fails, after A has gained the chat and before C has lost
        // it. The server thus ends with the chat in both A and C.
        env().server().failNext(QStringLiteral("/halvory/v1/folders/") + folders[1] + QStringLiteral("/items/"), 1, 500);
        QVERIFY_THROWS_EXCEPTION(HttpException,
                                 runTask(SetFoldersForChatUseCase(m_membership).call(5, {folders[0], folders[1]})));
        QCOMPARE(chatsIn(folders[0]), QList<qint64>{5});
        QCOMPARE(chatsIn(folders[2]), QList<qint64>{5});
        // The cache is rewritten only after all changes succeed, so it still answers C alone
        // although the server now has A as well.
        QCOMPARE(runTask(folderIds.call(5)), QStringList{folders[2]});
    }

    void itemsOfAllFoldersInServerOrder()
    {
        const QString a = addFolder(QStringLiteral("A"));
        const QString b = addFolder(QStringLiteral("B"));
        env().store().addItem(b, 3);
        env().store().addItem(a, 1);
        env().store().addItem(b, 2);
        const QList<FolderItemEntity> items = runTask(GetAllFoldersItemsUseCase(m_membership).call());
        QCOMPARE(items.size(), 3);
        // The items come back in the order they were added, 3, 1, 2, and are not grouped by
        // folder. The outer parentheses keep the macro from splitting its arguments at the commas
        // inside the braces.
        QCOMPARE((QList<qint64>{items[0].chatId, items[1].chatId, items[2].chatId}), (QList<qint64>{3, 1, 2}));
        QCOMPARE(items[0].folderUuid, b);
        // One request covers all folders, unlike the lookup for a single chat, which reads folder
        // by folder.
        QCOMPARE(env().takeRequests(), QStringList{QStringLiteral("GET /halvory/v1/folder_items/")});
    }
};

// Runs on a core application without a GUI. The moc include that follows is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
