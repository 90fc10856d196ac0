#include "app/open_popups.h"
#include "app/signed_in_app_fixture.h"
#include "features/messages/message_list_model.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "devserver/dev_event_hooks.h"
#include "support/quick_items.h"

#include <QDateTime>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <functional>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

// How many messages of the seeded chat the demo user has read, and how many
// more came after them, unread: more than a first page holds.
constexpr int readBefore = 3;
constexpr int unreadAfter = 40;

} // namespace

// The real program on the demo server, read and aimed at as a person does:
// the unread line counts the whole chat and stands above its oldest unread
// message; reading to the end or answering reads the chat; a message is
// deleted only after one question; a chat row stays under the pointer while
// colleagues write, so a click opens the chat aimed at.
class TstE2eReadingAndAiming : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;
    // The seeded chat's first unread message.
    qint64 firstUnread = -1;
    // The demo user's own seeded message.
    qint64 ownMessage = -1;

    qint64 writer() const { return app.server().demo.colleagues().constLast().id; }

    // A colleague who never wrote before sends the demo user a long run of
    // messages, the first few of them read.
    void startWithUnreadChat()
    {
        app.start([this](DemoServer& server, Harness&) {
            devserver::Organization& organization = server.server->organization();
            const qint64 sender = server.demo.colleagues().constLast().id;
            const qint64 start = QDateTime::currentSecsSinceEpoch() - 3600;
            for (int i = 0; i < readBefore + unreadAfter; ++i) {
                devserver::ChatMessage& message = organization.chat.addDirectMessage(
                    organization, sender, {server.demo.demoUserId()},
                    QStringLiteral("Line %1 of the report").arg(i + 1), start + i * 30);
                if (i < readBefore)
                    message.flags[server.demo.demoUserId()].insert(QStringLiteral("read"));
                else if (i == readBefore)
                    firstUnread = message.id;
            }
        });
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        h->window()->requestActivate();
        QTRY_VERIFY(h->window()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(chat().has_value(), slow);
        QTRY_COMPARE_WITH_TIMEOUT(chat()->unreadMessages.size(), qsizetype(unreadAfter), slow);
    }

    std::optional<ChatEntity> chat() const { return app.directChatWith(writer()); }
    qsizetype chatUnread() const { return chat() ? chat()->unreadMessages.size() : -1; }

    // How many of the seeded messages the server holds unread for the demo user.
    int unreadOnServer() const
    {
        int unread = 0;
        const qint64 me = app.server().demo.demoUserId();
        for (const devserver::ChatMessage& message : app.dev().organization().chat.messages()) {
            if (!message.isStream && message.senderId == writer() && message.participants.contains(me)
                && !message.flags.value(me).contains(QStringLiteral("read")))
                ++unread;
        }
        return unread;
    }

    // The wide pane shows the seeded chat, its rows laid out.
    MessageListModel* openWide()
    {
        app.messenger()->selectChat(*chat());
        return shownList();
    }

    MessageListModel* shownList() const
    {
        QQuickItem* list = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((list = h->findShown(QStringLiteral("messagesList"))) != nullptr, slow); }();
        if (!list)
            return nullptr;
        auto* model = list->property("listModel").value<MessageListModel*>();
        [&] {
            QVERIFY(model);
            QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > 0 && list->property("jumped").toBool(), slow);
        }();
        return model;
    }

    // The row that carries the unread line, or -1.
    static int markerRow(const MessageListModel& model)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.data(model.index(row), MessageListModel::ShowUnreadMarkerRole).toBool())
                return row;
        }
        return -1;
    }

    // Whether a row item shows its model row now (the list keeps items it
    // set aside for reuse in the scene, with what they last showed).
    bool live(QQuickItem* row) const
    {
        ChatListModel* rows = app.messenger()->chatList();
        const QModelIndex index = rows->index(row->property("index").toInt());
        return row->isVisible() && index.isValid()
               && rows->data(index, ChatListModel::ChatIdRole).toDouble() == row->property("chatId").toDouble()
               && rows->data(index, ChatListModel::KindRole).toInt() == row->property("kind").toInt()
               && rows->data(index, ChatListModel::TopicNameRole).toString() == row->property("topicName").toString();
    }

    // The chat and topic of the list row under `point`; chat -1 for none.
    std::pair<double, QString> rowAt(QPoint point) const
    {
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        if (!list)
            return {-1, QString()};
        const QList<QQuickItem*> rows = list->property("contentItem").value<QQuickItem*>()->childItems();
        for (QQuickItem* row : rows) {
            const bool named = row->objectName().startsWith(QLatin1String("chatRow_"))
                               || row->objectName().startsWith(QLatin1String("topicRow_"));
            if (named && live(row) && row->contains(row->mapFromScene(point)))
                return {row->property("chatId").toDouble(), row->property("topicName").toString()};
        }
        return {-1, QString()};
    }

    // The shown topic rows of a chat, top to bottom.
    QList<QQuickItem*> topicRowsOf(double chatId) const
    {
        QList<QQuickItem*> found;
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        if (!list)
            return found;
        for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
            if (row->objectName().startsWith(QLatin1String("topicRow_")) && row->property("kind").toInt() == 1
                && row->property("chatId").toDouble() == chatId && live(row))
                found.append(row);
        }
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return found;
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        h = nullptr;
        app.stop();
    }

    // Opened where the route knows no unread count (the narrow layout's
    // route), the line stands above the oldest unread message and counts
    // every unread message of the chat, in both looks.
    void unreadLineCountsTheWholeChat_data() { SignedInAppFixture::addLookRows(); }
    void unreadLineCountsTheWholeChat()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        startWithUnreadChat();
        if (QTest::currentTestFailed())
            return;
        app.setLook(russian, dark);
        app.resize(420);
        app.pushDirectChat(*chat());
        MessageListModel* model = shownList();
        if (QTest::currentTestFailed())
            return;
        const int row = markerRow(*model);
        QVERIFY2(row >= 0, "no unread line");
        QCOMPARE(model->data(model->index(row), MessageListModel::MessageIdRole).toLongLong(), firstUnread);
        QCOMPARE(model->data(model->index(row), MessageListModel::MarkerUnreadCountRole).toInt(), unreadAfter);
        const QString count = QString::number(unreadAfter);
        QTRY_COMPARE_WITH_TIMEOUT(h->text(QStringLiteral("unreadMarkerText")),
                                  (russian ? QStringLiteral("Непрочитанные сообщения • ")
                                           : QStringLiteral("Unread messages • ")) + count,
                                  slow);
        h->shoot(QStringLiteral("unread_line_") + SignedInAppFixture::lookName(russian, dark));
    }

    // The list opens on the first unread message, the rest below it unseen;
    // reaching the newest message, or answering, reads the whole chat, here
    // and on the server.
    void readingToTheEndOrAnsweringReadsTheChat_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("scrolled to the newest") << false;
        QTest::newRow("answered") << true;
    }
    void readingToTheEndOrAnsweringReadsTheChat()
    {
        QFETCH(bool, answer);
        startWithUnreadChat();
        if (QTest::currentTestFailed())
            return;
        MessageListModel* model = openWide();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(model->firstUnreadRow(), model->rowOfMessage(double(firstUnread)));
        // Most of the run lies below the view, unseen and unread.
        h->settle();
        QVERIFY2(chatUnread() > unreadAfter / 2, qPrintable(QString::number(chatUnread())));

        if (answer) {
            h->typeIntoComposer(QStringLiteral("ok"));
            QTest::keyClick(h->window(), Qt::Key_Return);
        } else {
            QQuickItem* view = h->findShown(QStringLiteral("messagesView"));
            QVERIFY(view);
            // What a person's scrolling to the end arrives at.
            QMetaObject::invokeMethod(view, "positionViewAtBeginning");
        }
        QTRY_COMPARE_WITH_TIMEOUT(chatUnread(), qsizetype(0), slow);
        QTRY_COMPARE_WITH_TIMEOUT(unreadOnServer(), 0, slow);
    }

    // Delete in a message's menu asks once: "Cancel" keeps the message,
    // "Delete" removes it on the server and from the list.
    void deletingAMessageAsksOnce()
    {
        app.start([this](DemoServer& server, Harness&) {
            devserver::Organization& organization = server.server->organization();
            ownMessage = organization.chat
                             .addDirectMessage(organization, server.demo.demoUserId(),
                                               {server.demo.colleagues().constLast().id},
                                               QStringLiteral("A line I may take back"))
                             .id;
        });
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        QTRY_VERIFY_WITH_TIMEOUT(chat().has_value(), slow);
        const qint64 own = ownMessage;
        MessageListModel* model = openWide();
        if (QTest::currentTestFailed())
            return;
        const auto onServer = [&] {
            for (const devserver::ChatMessage& message : app.dev().organization().chat.messages()) {
                if (message.id == own)
                    return true;
            }
            return false;
        };
        const auto openDelete = [&] {
            QQuickItem* row = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((row = h->findShown(QStringLiteral("messageRow_") + QString::number(own))), slow);
            // On a loaded machine the list can still settle under the first
            // press; the menu is asked again then.
            for (int attempt = 0; attempt < 3 && !h->findShown(QStringLiteral("menuDelete")); ++attempt) {
                QQuickItem* bubble = Harness::findIn(row, QStringLiteral("bubble"));
                QVERIFY(bubble && QuickItems::waitUntilStill(bubble));
                const QPoint centre = bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint();
                QuickItems::clickAfterHover(h->window(), Qt::RightButton, centre);
                QTest::qWaitFor([this] { return h->findShown(QStringLiteral("menuDelete")) != nullptr; }, 10000);
            }
            QVERIFY(h->findShown(QStringLiteral("menuDelete")));
            h->click(QStringLiteral("menuDelete"));
            QTRY_VERIFY_WITH_TIMEOUT(openPopup(h->window(), QStringLiteral("deleteMessageDialog")), slow);
        };

        openDelete();
        if (QTest::currentTestFailed())
            return;
        h->shoot(QStringLiteral("delete_message_question"));
        h->click(QStringLiteral("deleteMessageCancel"));
        QTRY_VERIFY(!openPopup(h->window(), QStringLiteral("deleteMessageDialog")));
        // Nothing went to the server: the message stays, there and here.
        QVERIFY(app.dev().requestsTo(QStringLiteral("/messages/") + QString::number(own)).isEmpty());
        QVERIFY(onServer());
        QVERIFY(model->rowOfMessage(double(own)) >= 0);

        openDelete();
        if (QTest::currentTestFailed())
            return;
        h->click(QStringLiteral("deleteMessageConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!onServer(), slow);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowOfMessage(double(own)), -1, slow);
    }

    // While the pointer rests on a row of the chat list, colleagues'
    // messages move nothing under it: neither a chat written to further down
    // (it would rise to the top), nor an older topic of an unfolded channel
    // (it would rise to the top of the channel's topics). The click opens
    // what was aimed at; once the pointer leaves the list, the order catches up.
    void rowsHoldStillUnderThePointer_data()
    {
        QTest::addColumn<bool>("topic");
        QTest::newRow("a chat row") << false;
        QTest::newRow("a topic row") << true;
    }
    void rowsHoldStillUnderThePointer()
    {
        QFETCH(bool, topic);
        app.start();
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        h->window()->requestActivate();
        app.resize(1280);
        QTRY_VERIFY_WITH_TIMEOUT(app.messenger()->state().foundOldestMessage, slow);
        ChatListModel* rows = app.messenger()->chatList();
        QTRY_VERIFY_WITH_TIMEOUT(rows->rowCount() > 4, slow);
        devserver::Organization& organization = app.dev().organization();
        const qint64 me = app.server().demo.demoUserId();

        QString aimedName;
        std::function<void()> write;
        // Whether the order shows the message, once the pointer has left.
        std::function<bool()> caughtUp;
        if (topic) {
            // The channel unfolded, its third topic aimed at, its last one written to.
            const std::optional<ChatEntity> channel = app.channelChat(QStringLiteral("general"));
            QVERIFY(channel);
            const double channelChat = double(channel->chatId);
            app.messenger()->openChatTopics(channelChat);
            if (!rows->rowState(qint64(channelChat)).isExpanded)
                rows->toggleExpanded(channelChat);
            QTRY_VERIFY_WITH_TIMEOUT(topicRowsOf(channelChat).size() > 3, slow);
            aimedName = topicRowsOf(channelChat).at(2)->objectName();
            // The rows show the newest topic first: the last one is the oldest.
            const QString oldest = topicRowsOf(channelChat).constLast()->property("topicName").toString();
            const qint64 streamId = *channel->channelId;
            const qint64 colleague = app.server().demo.colleagues().constFirst().id;
            write = [&organization, this, streamId, colleague, name = oldest] {
                const devserver::ChatMessage& message = organization.chat.addStreamMessage(
                    organization, colleague, streamId, name, QStringLiteral("Back to this one"));
                devserver::event_hooks::messageSent(app.dev(), message);
            };
            caughtUp = [this, channelChat, name = oldest] {
                const QList<QQuickItem*> shown = topicRowsOf(channelChat);
                return !shown.isEmpty() && shown.constFirst()->property("topicName").toString() == name;
            };
        } else {
            // The second chat row aimed at; the last direct chat written to.
            aimedName = QStringLiteral("chatRow_1");
            std::optional<ChatEntity> written;
            for (const ChatEntity& candidate : app.messenger()->state().visibleChats()) {
                if (candidate.dmIds && candidate.dmIds->size() == 2)
                    written = candidate;
            }
            QVERIFY(written);
            const qint64 colleague = written->dmIds->at(0) == me ? written->dmIds->at(1) : written->dmIds->at(0);
            write = [&organization, this, colleague, me] {
                const devserver::ChatMessage& message = organization.chat.addDirectMessage(
                    organization, colleague, {me}, QStringLiteral("Quick question"));
                devserver::event_hooks::messageSent(app.dev(), message);
            };
            // The rows follow the holder's order again.
            caughtUp = [this, rows] {
                QList<qint64> shown;
                for (int row = 0; row < rows->rowCount(); ++row) {
                    const QModelIndex index = rows->index(row);
                    if (rows->data(index, ChatListModel::KindRole).toInt() == int(ChatListRowKind::chat))
                        shown << rows->data(index, ChatListModel::ChatIdRole).toLongLong();
                }
                QList<qint64> ordered;
                for (const ChatEntity& chat : app.messenger()->state().visibleChats())
                    ordered << chat.chatId;
                return shown == ordered;
            };
        }

        QQuickItem* aimed = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((aimed = h->findShown(aimedName)) != nullptr, slow);
        QVERIFY(QuickItems::waitUntilRowsStill(aimed));
        const QPoint point = aimed->mapToScene(QPointF(60, aimed->height() / 2)).toPoint();
        const std::pair<double, QString> target = rowAt(point);
        QVERIFY(target.first >= 0);
        QTest::mouseMove(h->window(), point);
        QTRY_VERIFY(rows->orderHeld());

        const qint64 before = app.dev().organization().chat.messages().constLast().id;
        write();
        const qint64 sent = app.lastMessage()->id;
        QVERIFY(sent != before);
        // The message has reached the list's holder.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(app.messenger()->state().chats.begin(),
                                             app.messenger()->state().chats.end(),
                                             [&](const ChatEntity& c) { return c.lastMessageId == sent; }),
                                 slow);
        h->settle();
        QVERIFY2(rowAt(point) == target, qPrintable(rowAt(point).second));

        QuickItems::clickAfterHover(h->window(), Qt::LeftButton, point);
        if (topic) {
            QTRY_COMPARE_WITH_TIMEOUT(app.messenger()->state().selectedTopic.value_or(QString()), target.second, slow);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(app.messenger()->state().selectedChat.has_value(), slow);
            QCOMPARE(double(app.messenger()->state().selectedChat->chatId), target.first);
        }

        // Away from the list, what was written to moves up to its place.
        QTest::mouseMove(h->window(), QPoint(h->window()->width() - 10, h->window()->height() / 2));
        QTRY_VERIFY(!rows->orderHeld());
        QTRY_VERIFY_WITH_TIMEOUT(caughtUp(), slow);
    }
};

QTEST_MAIN(TstE2eReadingAndAiming)
#include "tst_e2e_reading_and_aiming.moc"
