/*
 * Runs the pin, unpin, reorder and read use cases through the real repository against the
 * environment's development server. A pin is an ordinary folder item that carries a pin time, so
 * the tests seed items in the server's store and then check the returned pins, the requests sent
 * and the rows of the local pinned_chats table. That table is a mirror refreshed by reading a
 * folder's items, and a failure to write it must not fail the read.
 */
#include "all_chats_test_stack.h"

#include "core/config/app_constants.h"
#include "core/errors/http_exception.h"
#include "data/all_chats/repositories_impl/pinned_chats_repository_impl.h"
#include "domain/all_chats/entities/pinned_chat_entity.h"
#include "domain/all_chats/usecases/get_pinned_chats_use_case.h"
#include "domain/all_chats/usecases/pin_chat_use_case.h"
#include "domain/all_chats/usecases/unpin_chat_use_case.h"
#include "domain/all_chats/usecases/update_pinned_chat_order_use_case.h"
#include "support/debug_hook_recorder.h"

#include <QTemporaryDir>

using devserver::ExtensionStore;

class TestPinnedChats : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ExtensionTestEnv> m_env;
    std::unique_ptr<AllChatsTestStack> m_stack;
    std::shared_ptr<PinnedChatsRepositoryImpl> m_pins;
    // The uuid of the one folder that init() creates; the path and item helpers below depend on
    // it.
    QString m_folder;

    ExtensionTestEnv& env() { return *m_env; }
    AllChatsTestStack& stack() { return *m_stack; }
    // Built in the form of a request log entry, method first, so it can be compared with the log
    // directly.
    QString itemsPath() const { return QStringLiteral("GET /halvory/v1/folders/") + m_folder + QStringLiteral("/items/"); }
    ExtensionStore::Item& pinnedItem(qint64 chatId, qint64 orderIndex)
    {
        // Pins directly in the store, so no request is logged and no mirror row exists until the
        // repository reads the folder. The returned reference lets a test change the item on the
        // server later.
        ExtensionStore::Item* item = env().store().addItem(m_folder, chatId, orderIndex);
        item->pinnedAt = env().store().now();
        return *item;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<ExtensionTestEnv>();
        m_stack = std::make_unique<AllChatsTestStack>(*m_env);
        m_pins = std::make_shared<PinnedChatsRepositoryImpl>(stack().itemsRemote, stack().pinnedLocal);
        // Needs the environment created above, and has to run before any helper that uses the
        // folder.
        m_folder = env().store().addFolder(env().userId(), QStringLiteral("F"), 1, QStringLiteral("created")).uuid;
    }
    void cleanup()
    {
        m_pins.reset();
        m_stack.reset();
        m_env.reset();
    }

    // Only items with a parsable pin time are pins; the server's order stays.
    void pinsAreItemsWithAPinTime()
    {
        pinnedItem(30, 2);
        env().store().addItem(m_folder, 31);  // never pinned: "pinned_at" null
        // This item and the next cover a pin time that is text but no time, and one that is
        // undefined. Neither may become a pin or raise an error.
        env().store().addItem(m_folder, 32)->pinnedAtOverride = QJsonValue(QStringLiteral("garbage"));
        env().store().addItem(m_folder, 33)->pinnedAtOverride = QJsonValue(QJsonValue::Undefined);
        // Has a lower order index than chat 30 but was added later. It is expected second, which
        // shows that the client does not sort by the index.
        pinnedItem(34, 1);
        AppConstants::setSelectedOrganizationId(4);

        const QList<PinnedChatEntity> pins = runTask(GetPinnedChatsUseCase(m_pins).call(m_folder));
        QCOMPARE(pins.size(), 2);
        QCOMPARE(pins[0].chatId, qint64(30));
        QCOMPARE(pins[0].orderIndex, std::optional<qint64>(2));
        QCOMPARE(pins[1].chatId, qint64(34));
        QVERIFY(pins[1].pinnedAt.isValid());
        QVERIFY(pins[1].updatedAt.has_value());
        // The three items without a usable pin time must not reach the mirror either, and the rows
        // carry the organization selected above.
        QCOMPARE(stack().rows("SELECT chat_id || ':' || organization_id FROM pinned_chats ORDER BY chat_id"),
                 QStringList({QStringLiteral("30:4"), QStringLiteral("34:4")}));
    }

    // Each folder's read replaces only that folder's rows of the organization.
    void mirrorReplacesOnlyThatFolder()
    {
        const QString other =
            env().store().addFolder(env().userId(), QStringLiteral("G"), 1, QStringLiteral("created")).uuid;
        env().store().addItem(other, 50)->pinnedAt = env().store().now();
        // Mirrors the other folder first, so its row is present when this folder's rows are
        // replaced.
        runTask(m_pins->getPinnedChats(other));
        ExtensionStore::Item& pin = pinnedItem(60, 0);
        runTask(m_pins->getPinnedChats(m_folder));
        // Unpins on the server only. The next read finds no pins in this folder and has to delete
        // the row of chat 60 while leaving that of chat 50.
        pin.pinnedAt.reset();
        runTask(m_pins->getPinnedChats(m_folder));
        QCOMPARE(stack().rows("SELECT chat_id FROM pinned_chats"), QStringList{QStringLiteral("50")});
    }

    // Two pinned items for one chat, or a stale row, never fail the read.
    void duplicatePinsDoNotFailTheRead()
    {
        pinnedItem(70, 0);
        ExtensionStore::Item* twin = env().store().addItem(m_folder, 70, 1, true);
        twin->pinnedAt = env().store().now();
        DebugHookRecorder hook;
        // The caller gets both pins as the server sent them, while the mirror keeps a single row
        // for the chat. The clash must not even be reported.
        QCOMPARE(runTask(m_pins->getPinnedChats(m_folder)).size(), 2);
        QVERIFY(hook.reports().isEmpty());
        QCOMPARE(stack().rows("SELECT COUNT(*) FROM pinned_chats"), QStringList{QStringLiteral("1")});
    }

    void failingMirrorIsReported()
    {
        QTemporaryDir dir;
        // The directory path cannot be opened as a database file, so the mirror write fails while
        // the remote side still reaches the working server.
        AllChatsTestStack broken(env(), std::make_shared<AppDatabase>(dir.path()));
        PinnedChatsRepositoryImpl repository(broken.itemsRemote, broken.pinnedLocal);
        pinnedItem(80, 0);
        DebugHookRecorder hook;
        // The pin comes from the server's reply, so it is returned although it could not be
        // stored; the failure shows up once in the hook.
        QCOMPARE(runTask(repository.getPinnedChats(m_folder)).size(), 1);
        QCOMPARE(hook.reports().size(), 1);
    }

    void pinWithoutAnItemCreatesItFirst()
    {
        env().takeRequests();
        runTask(PinChatUseCase(m_pins).call(90, m_folder));
        const QList<ExtensionStore::Item> items = env().store().items(m_folder);
        QCOMPARE(items.size(), 1);
        QVERIFY(items.first().pinnedAt.has_value());
        // The new item's uuid is part of the path, so the item has to be created before the pin
        // request can be sent.
        const QString pinPath = QStringLiteral("POST /halvory/v1/folders/") + m_folder + QStringLiteral("/items/")
            + items.first().uuid + QStringLiteral("/actions/pin/invoke");
        // The order matters: a read that finds no item for the chat, the creation, the pin, and a
        // closing read that refreshes the mirror.
        QCOMPARE(env().takeRequests(),
                 QStringList({itemsPath(), QStringLiteral("POST /halvory/v1/folders/") + m_folder
                                               + QStringLiteral("/items/"),
                              pinPath, itemsPath()}));
        QCOMPARE(stack().rows("SELECT chat_id FROM pinned_chats"), QStringList{QStringLiteral("90")});
    }

    // Every change ends with exactly one read of the folder's items.
    void changesEndWithOneRead_data()
    {
        QTest::addColumn<QString>("change");
        // The text expected after the item's path. It is empty for a reorder, which writes to the
        // item itself and invokes no action.
        QTest::addColumn<QString>("sent");
        QTest::newRow("pin an existing item") << QStringLiteral("pin") << QStringLiteral("/actions/pin/invoke");
        QTest::newRow("unpin") << QStringLiteral("unpin") << QStringLiteral("/actions/unpin/invoke");
        QTest::newRow("reorder") << QStringLiteral("order") << QString();
    }
    void changesEndWithOneRead()
    {
        QFETCH(QString, change);
        QFETCH(QString, sent);
        ExtensionStore::Item& item = pinnedItem(100, 0);
        const QString itemUuid = item.uuid;
        // Copied before the change, since the item in the store is about to be modified.
        const qint64 updatedBefore = item.updatedAt;
        env().takeRequests();
        if (change == QLatin1String("pin"))
            runTask(PinChatUseCase(m_pins).call(100, m_folder));
        else if (change == QLatin1String("unpin"))
            runTask(UnpinChatUseCase(m_pins).call(100, m_folder));
        else
            runTask(UpdatePinnedChatOrderUseCase(m_pins).call(itemUuid, m_folder, 5));
        const QStringList requests = env().takeRequests();
        QCOMPARE(requests.last(), itemsPath());
        // Pin and unpin get a chat id and first read the folder to find its item, which makes two
        // reads. A reorder already has the item's uuid and needs only the closing one.
        QCOMPARE(requests.count(itemsPath()), change == QLatin1String("order") ? 1 : 2);
        const QString itemPath = QStringLiteral("/halvory/v1/folders/") + m_folder + QStringLiteral("/items/") + itemUuid;
        // The change is the last request but one. For a pin the log is GET, POST, GET; for a
        // reorder it is PUT, GET.
        QCOMPARE(requests[requests.size() - 2],
                 (change == QLatin1String("order") ? QStringLiteral("PUT ") : QStringLiteral("POST ")) + itemPath + sent);
        const ExtensionStore::Item* after = env().store().item(m_folder, itemUuid);
        QVERIFY(after->updatedAt > updatedBefore);
        QCOMPARE(after->pinnedAt.has_value(), change != QLatin1String("unpin"));
        // The seeded pin bypassed the mirror, so the row counted here can only come from the
        // closing read.
        QCOMPARE(stack().rows("SELECT COUNT(*) FROM pinned_chats"),
                 QStringList{change == QLatin1String("unpin") ? QStringLiteral("0") : QStringLiteral("1")});
    }

    void unpinOfAChatOutsideTheFolderSendsNothing()
    {
        pinnedItem(110, 0);
        env().takeRequests();
        runTask(UnpinChatUseCase(m_pins).call(111, m_folder));
        // The lookup finds no item for chat 111, so there is nothing to unpin and no closing read.
        // The pinned chat 110 keeps the folder from being empty.
        QCOMPARE(env().takeRequests(), QStringList{itemsPath()});
    }
};

QTEST_GUILESS_MAIN(TestPinnedChats)
#include "tst_pinned_chats.moc"
