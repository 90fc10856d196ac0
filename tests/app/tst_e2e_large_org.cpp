#include "app/e2e_harness.h"
#include "devserver/endpoints/extension_store.h"
#include "devserver/large/large_organization.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"

#include <QMap>
#include <algorithm>

using namespace e2e;
using namespace devserver;

namespace {

constexpr int slow = 60000;
// Small enough to sign in within seconds, big enough for every kind of row:
// 100 users, 40 channels (12 subscribed), 4,000 messages, 400 unread.
constexpr double scale = 0.02;
constexpr int checkedRows = 8;

// One chat of the demo user as the server holds it.
struct ServerChat {
    qint64 newestId = 0;
    int unread = 0;
    QString channelName;  // empty for direct chats
};

struct ShownRow {
    qint64 chatId = 0;
    QString title;
    int unread = 0;
    bool pinned = false;
};

} // namespace

// The program signed in to a scaled-down large organization: what its chat
// list, a folder and a channel's topics show agrees with the server.
class TestE2eLargeOrg : public QObject {
    Q_OBJECT

private:
    Profile m_profile;
    std::unique_ptr<DevServer> m_server;
    std::optional<LargeOrganization> m_large;
    std::unique_ptr<Harness> h;

    // The demo user's chats by chat id (the recipient id), from the server's store.
    QMap<qint64, ServerChat> serverChats() const
    {
        QMap<qint64, ServerChat> chats;
        const qint64 me = m_large->demoUserId();
        QSet<qint64> subscribed;
        for (const LargeOrganization::ChannelInfo& info : m_large->channels()) {
            if (info.subscribed)
                subscribed.insert(info.streamId);
        }
        for (const ChatMessage& message : m_server->organization().chat.messages()) {
            if (message.isStream ? !subscribed.contains(message.streamId) : !message.participants.contains(me))
                continue;
            ServerChat& chat = chats[message.recipientId];
            chat.newestId = std::max(chat.newestId, message.id);
            chat.unread += !message.flags.value(me).contains(QStringLiteral("read"));
            if (message.isStream)
                chat.channelName = m_server->organization().chat.channel(message.streamId)->name;
        }
        return chats;
    }

    // The pinned chats of a folder in their order, and all its chats.
    QPair<QList<qint64>, QSet<qint64>> folderChats(const QString& title) const
    {
        ExtensionStore& extensions = ExtensionStore::of(*m_server);
        QList<ExtensionStore::Item> pinned;
        QSet<qint64> all;
        for (const ExtensionStore::Folder& folder : extensions.folders(m_large->demoUserId())) {
            if (folder.title != title)
                continue;
            for (const ExtensionStore::Item& item : extensions.items(folder.uuid)) {
                all.insert(item.chatId);
                if (item.pinnedAt)
                    pinned << item;
            }
        }
        std::sort(pinned.begin(), pinned.end(), [](const auto& a, const auto& b) { return a.orderIndex < b.orderIndex; });
        QList<qint64> pinnedIds;
        for (const ExtensionStore::Item& item : pinned)
            pinnedIds << item.chatId;
        return {pinnedIds, all};
    }

    // The shown items named "<prefix><row>", by row.
    QMap<int, QQuickItem*> shownRowsNamed(const QString& prefix) const
    {
        QMap<int, QQuickItem*> found;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            if (item->objectName().startsWith(prefix))
                found.insert(item->objectName().mid(prefix.size()).toInt(), item);
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(h->window()->contentItem());
        return found;
    }

    // The chat rows drawn on screen, top first.
    QList<ShownRow> shownRows() const
    {
        QList<ShownRow> rows;
        for (QQuickItem* row : shownRowsNamed(QStringLiteral("chatRow_")))
            rows << ShownRow{qint64(row->property("chatId").toDouble()), row->property("title").toString(),
                             row->property("unreadCount").toInt(), row->property("isPinned").toBool()};
        return rows;
    }

    // Every chat row of the list (drawn or scrolled away), top first.
    QList<qint64> modelChatIds() const
    {
        ChatListModel* model = h->app()->messengerCubit()->chatList();
        QList<qint64> ids;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row);
            if (model->data(index, ChatListModel::KindRole).toInt() == 0)
                ids << qint64(model->data(index, ChatListModel::ChatIdRole).toDouble());
        }
        return ids;
    }

    // The server's order: pinned chats in their order, then the newest message first.
    static QList<qint64> expectedOrder(const QMap<qint64, ServerChat>& chats, const QList<qint64>& pinned,
                                       const QSet<qint64>& within)
    {
        QList<qint64> order;
        for (qint64 id : pinned) {
            if (chats.contains(id))
                order << id;
        }
        QList<qint64> rest;
        for (auto it = chats.cbegin(); it != chats.cend(); ++it) {
            if (!pinned.contains(it.key()) && (within.isEmpty() || within.contains(it.key())))
                rest << it.key();
        }
        std::sort(rest.begin(), rest.end(), [&](qint64 a, qint64 b) { return chats[a].newestId > chats[b].newestId; });
        return order + rest;
    }

    void waitForTheWholeHistory() const
    {
        MessengerCubit* messenger = h->app()->messengerCubit();
        QTRY_VERIFY_WITH_TIMEOUT(messenger->state().foundOldestMessage && !messenger->state().chats.isEmpty(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatRow_0")), slow);
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareScreenTests();
        QVERIFY(m_profile.dir.isValid());
        // The plain order: pins, then the newest chat first.
        m_profile.preferences->setBool(QStringLiteral("prioritizePersonalUnread"), false);
        m_profile.preferences->setBool(QStringLiteral("prioritizeUnmutedUnreadChannels"), false);
        m_server = std::make_unique<DevServer>();
        m_large = LargeOrganization::seed(*m_server, QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword),
                                          LargeSizes::scaled(scale));
        QVERIFY(m_server->start());
        h = std::make_unique<Harness>(m_profile);
        h->start(m_server->url());
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), m_server->url(), slow);
        h->signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/messenger"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("messengerPage"), slow);
    }
    // Every case starts in the system folder.
    void init()
    {
        if (h->app()->messengerCubit()->state().selectedFolderIndex == 0)
            return;
        h->click(QStringLiteral("folderItem_0"));
        QTRY_COMPARE_WITH_TIMEOUT(h->app()->messengerCubit()->state().selectedFolderIndex, 0, slow);
    }
    void cleanupTestCase()
    {
        h.reset();
        QTest::qWait(300);
        m_server.reset();
    }

    // The first rows: the system folder's pins, then the newest chats, each
    // with the server's count of unread messages.
    void firstRowsInOrderWithUnreadCounts()
    {
        waitForTheWholeHistory();
        const QMap<qint64, ServerChat> chats = serverChats();
        const QList<qint64> expected = expectedOrder(chats, folderChats(QStringLiteral("All")).first, {});
        QList<ShownRow> rows;
        QTRY_VERIFY_WITH_TIMEOUT((rows = shownRows()).size() >= checkedRows, slow);
        h->shoot(QStringLiteral("large_org_first_rows"));
        for (int i = 0; i < checkedRows; ++i) {
            const ShownRow& row = rows.at(i);
            QVERIFY2(row.chatId == expected.value(i),
                     qPrintable(QStringLiteral("row %1 shows %2 (%3), the server's order has %4")
                                    .arg(i).arg(row.chatId).arg(row.title).arg(expected.value(i))));
            const ServerChat& chat = chats[row.chatId];
            QCOMPARE(row.unread, chat.unread);
            if (!chat.channelName.isEmpty())
                QCOMPARE(row.title, chat.channelName);
        }
    }

    // A folder shows its own chats, its pins first.
    void aFolderShowsItsMembers()
    {
        waitForTheWholeHistory();
        MessengerCubit* messenger = h->app()->messengerCubit();
        const QString title = QStringLiteral("Work");
        int index = -1;
        for (int i = 0; i < messenger->state().folders.size(); ++i) {
            if (messenger->state().folders.at(i).title == title)
                index = i;
        }
        QVERIFY(index >= 0);
        h->click(QStringLiteral("folderItem_%1").arg(index));
        QTRY_COMPARE_WITH_TIMEOUT(messenger->state().selectedFolderIndex, index, slow);
        const auto [pinned, members] = folderChats(title);
        const QMap<qint64, ServerChat> chats = serverChats();
        QSet<qint64> expected;
        for (qint64 id : members) {
            if (chats.contains(id))
                expected.insert(id);
        }
        const auto shownSet = [this] {
            const QList<qint64> ids = modelChatIds();
            return QSet<qint64>(ids.cbegin(), ids.cend());
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownSet(), expected, slow);
        const QList<qint64> order = expectedOrder(chats, pinned, members).mid(0, checkedRows);
        // The rows move to their places: what counts is where they end.
        QTRY_COMPARE_WITH_TIMEOUT(modelChatIds().mid(0, checkedRows), order, slow);
        h->shoot(QStringLiteral("large_org_folder"));
        ChatListModel* model = messenger->chatList();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row);
            const qint64 chatId = qint64(model->data(index, ChatListModel::ChatIdRole).toDouble());
            QCOMPARE(model->data(index, ChatListModel::IsPinnedRole).toBool(), pinned.contains(chatId));
        }
    }

    // The busiest channel unfolds into its topics, the newest first.
    void aChannelShowsItsTopics()
    {
        waitForTheWholeHistory();
        const qint64 streamId = m_large->busiestChannelId();
        const qint64 chatId = m_server->organization().chat.channel(streamId)->recipientId;
        QMap<qint64, QString> newest;  // newest message id of each topic -> name
        QHash<QString, qint64> byTopic;
        for (const ChatMessage& message : m_server->organization().chat.messages()) {
            if (message.isStream && message.streamId == streamId)
                byTopic[message.topic] = std::max(byTopic.value(message.topic), message.id);
        }
        for (auto it = byTopic.cbegin(); it != byTopic.cend(); ++it)
            newest.insert(it.value(), it.key());
        QStringList expected = newest.values();
        std::reverse(expected.begin(), expected.end());

        ChatListModel* model = h->app()->messengerCubit()->chatList();
        model->toggleExpanded(double(chatId));
        const auto topicNames = [this] {
            QStringList names;
            const QMap<int, QQuickItem*> rows = shownRowsNamed(QStringLiteral("topicRow_"));
            for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
                // A row without a place in the list yet does not count.
                if (it.key() < 0)
                    continue;
                QQuickItem* row = it.value();
                // Placeholders stand in while the topics load.
                if (row->property("kind").toInt() != 1)
                    return QStringList();
                names << row->property("topicName").toString();
            }
            return names;
        };
        QStringList shown;
        QTRY_VERIFY_WITH_TIMEOUT(!(shown = topicNames()).isEmpty(), slow);
        h->shoot(QStringLiteral("large_org_topics"));
        QCOMPARE(shown, expected.mid(0, shown.size()));
        model->toggleExpanded(double(chatId));
    }
};

QTEST_MAIN(TestE2eLargeOrg)
#include "tst_e2e_large_org.moc"
